#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/InputState.h"
#include "engine/core/LifeToken.h"
#include "engine/core/SceneSystem.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Behaviour;
class Button;
class Camera;
class Canvas;
class Node;
class Scene;
class TouchArea;

/// One interface node as the UI dump reports it.
struct UiNodeInfo {
    std::string path;                     ///< from the scene root, "a/b/c"
    bool active = false;                  ///< active in the hierarchy
    UiRect rect;                          ///< screen pixels, top-left origin
    std::optional<std::string> text;      ///< the node's Text, when it has one
    float fontPixels = 0.0f;              ///< the Text's font size in screen pixels (0 without one)
    TextAlign align = TextAlign::Center;  ///< the Text's alignment
    bool wrap = false;                    ///< the Text wraps at its rect's width
    bool button = false;                  ///< carries an enabled Button
    bool worldSpace = false;              ///< lies in a world-space canvas
    float alpha = 1.0f;                   ///< the opacity its canvas groups leave it
};

/// Routes pointer events to the interface and turns the interface into draw lists.
///
/// Canvases register themselves while enabled. Draw order: world-space canvases from far to
/// near, then screen-space canvases by ascending sort order (equal orders in the order they
/// were enabled); inside a canvas depth first, a node before its children, children in sibling
/// order. Hit tests run the same order backwards, so later siblings and higher canvases are on
/// top. A press goes to the topmost raycast target under the pointer; the nearest Button or
/// TouchArea on it or above it takes the press, and a press on a target with none is swallowed.
/// Only one press is followed: drags and the release go to the element pressed, even outside it.
class UiSystem : public SceneSystem {
public:
    /// Runs on every button click, before the button's own handlers (one click sound for all).
    UiEvent<> onAnyClick;

    /// Takes the queued pointer events at the input step and routes them.
    void OnPhase(FramePhase phase, Scene& scene) override;

    /// Routes one pointer event (what the input step does for each queued event).
    void HandlePointer(Scene& scene, const PointerEvent& e, glm::vec2 screenSize);
    /// The element a press at `point` would go to: the Button or TouchArea node, or null when
    /// nothing takes it. `blocker`, when given, receives the topmost raycast target hit.
    Node* HitTest(Scene& scene, glm::vec2 point, glm::vec2 screenSize, Node** blocker = nullptr) const;

    /// Replaces `out` with this frame's interface in drawing order.
    void BuildDrawList(UiDrawList& out, glm::vec2 screenSize);
    /// Every node of every root canvas in the scene, active or not, with its screen rect.
    std::vector<UiNodeInfo> Dump(Scene& scene, glm::vec2 screenSize) const;
    /// The dump as a JSON array of {"path", "active", "rect": [x, y, w, h], "button"?, "world"?,
    /// "alpha"? (below 1), and for a Text: "text", "fontPx" (font size in screen pixels)}.
    nlohmann::json DumpJson(Scene& scene, glm::vec2 screenSize) const;

    /// The screen rect of any node inside a canvas (null when it is in none, or off screen).
    static std::optional<UiRect> ScreenRectOf(const Node& node, glm::vec2 screenSize);

    /// Called by Canvas when it is enabled and disabled.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

    /// The node holding the press now (a Button or TouchArea), or null.
    Node* PressedNode() const;

private:
    struct Element {
        Node* node = nullptr;
        UiLayout layout;
        UiRect rect;
        float pixelsPerUnit = 1.0f;
        bool onScreen = false;
    };
    struct Hit {
        Behaviour* handler = nullptr;  ///< Button or TouchArea
        Node* target = nullptr;        ///< the topmost raycast target
    };

    /// Root canvases that are active, in drawing order.
    std::vector<Canvas*> SortedRoots(const Camera* camera, glm::vec2 screenSize) const;
    static void Collect(const CanvasProjection& projection, Node& node, const UiLayout& layout,
                        bool includeInactive, const Node* pressedScaleNode, float pressedScale,
                        std::vector<Element>& out);
    Hit HitAt(Scene& scene, glm::vec2 point, glm::vec2 screenSize) const;
    static bool Interactable(const Behaviour& handler);

    std::vector<Handle<Canvas>> canvases_;
    Handle<Behaviour> pressed_;
    bool pointerDown_ = false;
    glm::vec2 pressPosition_{0.0f};
    glm::vec2 lastPosition_{0.0f};
    Scene* scene_ = nullptr;  ///< set at the first phase; BuildDrawList needs it for the camera
};

}  // namespace engine
