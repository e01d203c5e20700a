/*
 * Holds the one registered interface root and sorts windows under its four layers. Instance
 * returns the registered root, or else instantiates the asset, or else builds the nodes in code;
 * in both cases Awake does the registering, and Instance reads the result back. The layer paths
 * have to be set by Load before Awake, which looks them up once.
 */
#include "framework/UIRootTwoD.h"

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "framework/LocalAssetMgr.h"

CL_REGISTER_COMPONENT(UIRootTwoD);

namespace {

// Set by Awake and not cleared here; Registered judges on each read whether the root still counts.
engine::Handle<UIRootTwoD> g_instance;

/// The interface root made in code when its asset is missing: the same canvas and layers.
engine::Node* BuildFallbackRoot(engine::Scene& scene) {
    engine::Node* root = scene.CreateNode("UIRoot");
    root->AddComponent<engine::Canvas>()->sortOrder = 100;
    root->AddComponent<engine::CanvasScaler>();
    // Made in drawing order, under the names that the default layer paths look for.
    for (const char* name : {"normalCanvas", "modalCanvas", "tipCanvas", "systemCanvas"})
        root->CreateChild(name)->AddComponent<engine::RectTransform>()->Stretch();
    // The HUD keeps clear of a notch; modal windows and their dimming cover the whole screen.
    root->Find("normalCanvas")->AddComponent<engine::SafeArea>();
    root->AddComponent<UIRootTwoD>();  // last: its Awake finds the layers
    return root;
}

}  // namespace

UIRootTwoD* UIRootTwoD::Registered() {
    UIRootTwoD* live = g_instance.Get();
    // A root waiting to be freed counts as none, so Instance can already make its successor.
    return live && !live->IsDestroying() ? live : nullptr;
}

UIRootTwoD* UIRootTwoD::Instance() {
    if (UIRootTwoD* live = Registered()) return live;
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) {
        engine::Log::Error("UIRootTwoD: no scene to put the interface root in");
        return nullptr;
    }
    if (auto asset = LocalAssetMgr::Instance().Load_UIPrefab("UIRoot")) {
        // An asset that lacks the component gets one here, with the default paths.
        if (engine::Node* node = engine::Prefab::Instantiate(*asset, &scene->Root()))
            if (!node->GetComponent<UIRootTwoD>()) node->AddComponent<UIRootTwoD>();
    }
    // Asks for a registered root, so it covers a failed instantiation as well as a missing asset.
    if (!Registered()) BuildFallbackRoot(*scene);
    return Registered();
}

void UIRootTwoD::Load(const nlohmann::json& params) {
    normalPath_ = engine::JsonRead::String(params, "normalCanvas", normalPath_);
    modalPath_ = engine::JsonRead::String(params, "modalCanvas", modalPath_);
    tipPath_ = engine::JsonRead::String(params, "tipCanvas", tipPath_);
    systemPath_ = engine::JsonRead::String(params, "systemCanvas", systemPath_);
}

void UIRootTwoD::Awake() {
    if (UIRootTwoD* live = Registered(); live && live != this) {
        engine::Log::Error(" UIRoot2D Already Awaked !!! ");
        // Out of sight at once; freed at the end of the frame.
        GetNode()->SetActive(false);
        GetNode()->Destroy();
        // Leaves before registering: the first root stays in force and this one's layer handles
        // stay empty.
        return;
    }
    g_instance = this;
    engine::Node* node = GetNode();
    const auto find = [node](const std::string& path, const char* field) {
        engine::Node* n = node->Find(path);
        // A missing layer is only logged; its handle stays empty and the other layers are still
        // looked up.
        if (!n) engine::Log::Errorf("UIRootTwoD: no {} at \"{}\"", field, path);
        return engine::Handle<engine::Node>(n);
    };
    normalCanvas = find(normalPath_, "normalCanvas");
    modalCanvas = find(modalPath_, "modalCanvas");
    tipCanvas = find(tipPath_, "tipCanvas");
    systemCanvas = find(systemPath_, "systemCanvas");
}

void UIRootTwoD::SortWindow(engine::Node& winTransform, WindowType winType) {
    engine::Node* target = nullptr;
    switch (winType) {
        case WindowType::Normal:
            target = normalCanvas.Get();
            break;
        case WindowType::Modal:
            target = modalCanvas.Get();
            break;
        case WindowType::Tips:
            target = tipCanvas.Get();
            break;
        case WindowType::System:
            target = systemCanvas.Get();
            break;
    }
    // Without its layer the window keeps its present parent.
    if (target) winTransform.SetParent(target, false);
}
