#pragma once
#include <glm/glm.hpp>

#include <string>

#include "engine/core/InputState.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::uitest {

/// A scene with one screen canvas scaled to the 1080x1920 reference, and helpers to build
/// elements in it. Layout units are reference pixels with y up.
struct UiFixture {
    Scene scene;
    Node* root = nullptr;
    Canvas* canvas = nullptr;
    CanvasScaler* scaler = nullptr;

    explicit UiFixture(glm::vec2 screen = {1080.0f, 1920.0f}) {
        root = scene.CreateNode("UIRoot");
        canvas = root->AddComponent<Canvas>();
        scaler = root->AddComponent<CanvasScaler>();
        SetScreen(screen);
    }

    void SetScreen(glm::vec2 screen) { scene.GetOrAddSystem<InputState>().screenSize = screen; }
    glm::vec2 Screen() { return scene.GetOrAddSystem<InputState>().screenSize; }
    UiSystem& Ui() { return scene.GetOrAddSystem<UiSystem>(); }

    /// An element under `parent` (null: the canvas) anchored at `anchor` with its pivot there.
    Node* Element(const std::string& name, Node* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
        Node* n = (parent ? parent : root)->CreateChild(name);
        auto* rt = n->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(pos);
        return n;
    }
    /// A centred element of `size` whose centre sits `pos` from the parent's centre.
    Node* Centred(const std::string& name, Node* parent, glm::vec2 pos, glm::vec2 size) {
        return Element(name, parent, {0.5f, 0.5f}, pos, size);
    }

    void Press(glm::vec2 p) { Push(PointerPhase::Down, p); }
    void Drag(glm::vec2 p) { Push(PointerPhase::Move, p); }
    void Release(glm::vec2 p) { Push(PointerPhase::Up, p); }
    void Push(PointerPhase phase, glm::vec2 p) { scene.GetOrAddSystem<InputState>().PushPointer({phase, p}); }
    /// Runs one frame so the queued pointer events are routed.
    void Frame() { scene.Step(1.0f / 60.0f); }

    UiRect RectOf(const Node& n) { return UiSystem::ScreenRectOf(n, Screen()).value_or(UiRect{}); }
};

}  // namespace engine::uitest
