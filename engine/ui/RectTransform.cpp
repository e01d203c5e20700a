/*
 * Loads an element's anchors and size, and answers where it ends up on screen. The anchored
 * position has no field of its own: it is read from and written to the node's local position. Size
 * and screen queries run the layout afresh on every call and keep no result, so repeated calls
 * repeat that work.
 */
#include "engine/ui/RectTransform.h"

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"
#include "engine/core/InputState.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"
#include "engine/ui/UiLayout.h"

namespace engine {

CL_REGISTER_COMPONENT(RectTransform);

void RectTransform::Load(const nlohmann::json& params) {
    // Runs before the other keys are read, so an explicit anchor or size delta overrides the
    // stretched value.
    if (JsonRead::Bool(params, "stretch", false)) Stretch();
    anchorMin = JsonRead::Vec2(params, "anchorMin", anchorMin);
    anchorMax = JsonRead::Vec2(params, "anchorMax", anchorMax);
    pivot = JsonRead::Vec2(params, "pivot", pivot);
    sizeDelta = JsonRead::Vec2(params, "sizeDelta", sizeDelta);
    if (params.is_object() && params.contains("anchoredPosition"))
        SetAnchoredPosition(JsonRead::Vec2(params, "anchoredPosition", AnchoredPosition()));
}

void RectTransform::Stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    sizeDelta = {0.0f, 0.0f};
}

glm::vec2 RectTransform::AnchoredPosition() const {
    return glm::vec2(GetNode()->LocalPosition());
}

void RectTransform::SetAnchoredPosition(glm::vec2 p) {
    Node* n = GetNode();
    // Only x and y belong to the layout; the node's z is carried over unchanged.
    n->SetLocalPosition({p.x, p.y, n->LocalPosition().z});
}

namespace {

bool Resolve(const RectTransform& rt, UiLayout& layout, CanvasProjection& projection) {
    Scene* scene = rt.GetScene();
    // Outside a scene a 540x960 viewport and no camera are assumed. Inside one, a query may add
    // the InputState system.
    const glm::vec2 screen =
        scene ? scene->GetOrAddSystem<InputState>().screenSize : glm::vec2(540.0f, 960.0f);
    const Camera* camera = scene ? scene->FindComponent<Camera>() : nullptr;
    return LayoutOf(*rt.GetNode(), screen, camera, layout, projection);
}

}  // namespace

UiRect RectTransform::ScreenRect() const {
    UiLayout layout;
    CanvasProjection projection;
    UiRect rect;
    float ppu = 0.0f;
    // When the layout cannot be resolved, the caller gets a default-constructed rectangle.
    if (Resolve(*this, layout, projection)) projection.ToScreen(layout, rect, ppu);
    return rect;
}

glm::vec2 RectTransform::LayoutSize() const {
    UiLayout layout;
    CanvasProjection projection;
    // The fallback equals the real size only when the two anchors coincide, as the size delta
    // excludes their span.
    if (!Resolve(*this, layout, projection)) return sizeDelta;
    return layout.size;
}

}  // namespace engine
