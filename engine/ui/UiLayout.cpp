/*
 * Turns the anchors, pivots and scales of a node tree into rectangles on the screen.
 * CanvasProjection::Make sets up the root layout of a canvas, UiLayout::Child is applied once per
 * level on the way down, and ToScreen maps a finished layout to pixels. Each level starts from a
 * copy of its parent's layout, so offset, scale and group state accumulate and a parent must be
 * computed before its children. LayoutOf does this walk for a single node.
 */
#include "engine/ui/UiLayout.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/gfx/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// A negative scale swaps the mapped corners, hence the componentwise minimum: offset 0, scale -1,
// min 0 and size 10 give corners 0 and -10, and the result is -10.
glm::vec2 UiLayout::CanvasMin() const {
    const glm::vec2 a = offset + scale * min;
    const glm::vec2 b = offset + scale * (min + size);
    return glm::min(a, b);
}

glm::vec2 UiLayout::CanvasSize() const {
    return glm::abs(scale * size);
}

namespace {

// A missing or disabled group leaves the inherited values alone. A group can switch the flags off
// for its subtree but never back on.
void ApplyGroup(const Node& node, UiLayout& layout) {
    if (const auto* g = node.GetComponent<CanvasGroup>(); g && g->Enabled()) {
        layout.alpha *= g->alpha;
        layout.interactable = layout.interactable && g->interactable;
        layout.blocksRaycasts = layout.blocksRaycasts && g->blocksRaycasts;
    }
}

}  // namespace

UiLayout UiLayout::Child(const UiLayout& parent, const Node& child, float extraScale) {
    // Without a RectTransform the child stretches over the parent's whole rectangle.
    glm::vec2 anchorMin{0.0f}, anchorMax{1.0f}, pivot{0.5f}, sizeDelta{0.0f};
    if (const auto* rt = child.GetComponent<RectTransform>()) {
        anchorMin = rt->anchorMin;
        anchorMax = rt->anchorMax;
        pivot = rt->pivot;
        sizeDelta = rt->sizeDelta;
    }
    const glm::vec2 spanMin = parent.min + anchorMin * parent.size;
    const glm::vec2 spanMax = parent.min + anchorMax * parent.size;
    // sizeDelta is added to the anchor span. With a parent from 0 to 200, both anchors 0.5,
    // sizeDelta 40, pivot 0.5 and local position 10, the span is 100 to 100, the size 40, the
    // pivot point 110 and min 90.
    const glm::vec2 size = spanMax - spanMin + sizeDelta;
    const glm::vec2 pivotPoint = glm::mix(spanMin, spanMax, pivot) + glm::vec2(child.LocalPosition());
    const glm::vec2 s = glm::vec2(child.LocalScale()) * extraScale;

    UiLayout out = parent;
    // The child's frame scales about its pivot: parentLocal = pivot + s * (local - pivot).
    out.offset = parent.offset + parent.scale * (pivotPoint - s * pivotPoint);
    // Continuing that example with s = 0.5, the offset is 110 - 55 = 55, so the rectangle 90 to
    // 130 lands on 100 to 120, still centred on 110.
    out.scale = parent.scale * s;
    out.min = pivotPoint - pivot * size;
    out.size = size;
    ApplyGroup(child, out);
    return out;
}

bool CanvasProjection::Make(const Canvas& canvas, glm::vec2 screenSize, const Camera* camera,
                            CanvasProjection& out) {
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f) return false;
    out = CanvasProjection{};
    out.canvas_ = &canvas;
    out.screen_ = screenSize;
    const Node& node = *canvas.GetNode();
    if (canvas.renderMode == CanvasRenderMode::ScreenSpace) {
        out.scale_ = canvas.ScaleFactor(screenSize);
        if (out.scale_ <= 0.0f) return false;
        out.root_.size = screenSize / out.scale_;
    } else {
        // This return must stay ahead of setting world_: after a failure ToScreen then takes the
        // screen branch and does not touch the null camera.
        if (!camera) return false;
        out.world_ = true;
        out.camera_ = camera;
        glm::vec2 size{100.0f}, pivot{0.5f};
        if (const auto* rt = node.GetComponent<RectTransform>()) {
            size = rt->sizeDelta;
            pivot = rt->pivot;
        }
        out.root_.size = size;
        out.root_.min = -pivot * size;
        out.depth_ = camera->WorldToScreen(node.Position(), screenSize).z;
    }
    ApplyGroup(node, out.root_);
    return true;
}

bool CanvasProjection::ToScreen(const UiLayout& layout, UiRect& rect, float& pixelsPerUnit) const {
    const glm::vec2 min = layout.CanvasMin();
    const glm::vec2 size = layout.CanvasSize();
    if (!world_) {
        // Flips y from bottom-up to top-down: with a 1080 pixel high screen, scale 2, min.y 10 and
        // height 40, the top edge is 1080 - 100 = 980.
        rect = {min.x * scale_, screen_.y - (min.y + size.y) * scale_, size.x * scale_, size.y * scale_};
        pixelsPerUnit = scale_ * std::abs(layout.scale.y);
        return true;
    }
    // World canvases are drawn facing the viewer: the centre is projected and the size follows
    // the perspective at that depth.
    const Node& node = *canvas_->GetNode();
    const glm::vec2 centre = min + size * 0.5f;
    const float upp = canvas_->worldUnitsPerPixel;
    const glm::vec3 world = node.TransformPoint(glm::vec3(centre * upp, 0.0f));
    const glm::vec3 s = camera_->WorldToScreen(world, screen_);
    // Also keeps the division by depth below away from zero and negative values, given a near
    // plane that is not negative.
    if (s.z <= camera_->nearClip) return false;
    // Screen height divided by the world height visible at this depth: 1080 pixels, a 90 degree
    // field of view and depth 5 give 1080 / 10 = 108 pixels per world unit.
    const float pixelsPerWorld =
        screen_.y /
        (2.0f * s.z * std::tan(glm::radians(camera_->VerticalFieldOfView(screen_.x / screen_.y)) * 0.5f));
    const glm::vec3 lossy = node.LossyScale();
    const glm::vec2 k = glm::vec2(lossy.x, lossy.y) * upp * pixelsPerWorld;
    rect = {s.x - size.x * k.x * 0.5f, s.y - size.y * k.y * 0.5f, size.x * k.x, size.y * k.y};
    pixelsPerUnit = k.y * std::abs(layout.scale.y);
    return true;
}

Canvas* RootCanvasOf(const Node& node) {
    Canvas* root = nullptr;
    for (const Node* n = &node; n; n = n->Parent())
        if (auto* c = n->GetComponent<Canvas>()) root = c;
    return root;
}

bool LayoutOf(const Node& node, glm::vec2 screenSize, const Camera* camera, UiLayout& layout,
              CanvasProjection& projection) {
    Canvas* canvas = RootCanvasOf(node);
    if (!canvas || !CanvasProjection::Make(*canvas, screenSize, camera, projection)) return false;
    std::vector<const Node*> chain;
    // Ends because the canvas node is this node or one of its ancestors. For the canvas node
    // itself the chain is empty and the root layout is the answer.
    for (const Node* n = &node; n != canvas->GetNode(); n = n->Parent()) chain.push_back(n);
    layout = projection.RootLayout();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) layout = UiLayout::Child(layout, **it);
    return true;
}

}  // namespace engine
