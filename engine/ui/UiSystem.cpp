/*
 * Routes pointer events to buttons and touch areas, and flattens the canvases into draw lists and
 * dumps. Drawing and hit testing share one path: SortedRoots orders the canvases, Collect lists a
 * canvas's nodes parent first, and HitAt reads both lists backwards so that what is drawn last is
 * hit first. A press lives in pointerDown_ and pressed_ from Down to Up; BuildDrawList reads
 * pressed_ to give the held button its pressed look. Canvases and the pressed element are kept as
 * handles, which are resolved again at each use.
 */
#include "engine/ui/UiSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchArea.h"

namespace engine {

void UiSystem::OnPhase(FramePhase phase, Scene& scene) {
    // Stored in every phase, before the early return, because BuildDrawList gets no scene
    // argument.
    scene_ = &scene;
    if (phase != FramePhase::Input) return;
    auto& input = scene.GetOrAddSystem<InputState>();
    // The events are held in a local list, so the loop does not depend on the input queue while
    // click and touch handlers run.
    const std::vector<PointerEvent> events = input.TakePointerEvents();
    for (const PointerEvent& e : events) HandlePointer(scene, e, input.screenSize);
}

void UiSystem::AddCanvas(Canvas& canvas) {
    // Lets BuildDrawList work for a canvas added before the first phase has run.
    if (!scene_) scene_ = canvas.GetScene();
    // A canvas listed twice would be drawn and hit tested twice.
    for (const auto& c : canvases_)
        if (c.Get() == &canvas) return;
    canvases_.emplace_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    // Also sweeps out handles that have become empty, so the list does not gather dead entries.
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                   [&](const Handle<Canvas>& c) { return !c || c.Get() == &canvas; }),
                    canvases_.end());
}

Node* UiSystem::PressedNode() const {
    Behaviour* b = pressed_.Get();
    return b ? b->GetNode() : nullptr;
}

// World canvases come first, so screen canvases cover them. World depths 3 and 8 with screen sort
// orders 5 and 0 give the sequence 8, 3, 0, 5.
std::vector<Canvas*> UiSystem::SortedRoots(const Camera* camera, glm::vec2 screenSize) const {
    struct Entry {
        Canvas* canvas;
        float depth;
    };
    std::vector<Entry> world, screen;
    for (const auto& h : canvases_) {
        Canvas* c = h.Get();
        // Nested canvases are left out because Collect reaches them as ordinary nodes of their
        // root; listing them here would draw them twice.
        if (!c || !c->IsActiveAndEnabled() || !c->IsRoot()) continue;
        if (c->renderMode == CanvasRenderMode::WorldSpace) {
            if (!camera) continue;
            world.push_back({c, camera->WorldToScreen(c->GetNode()->Position(), screenSize).z});
        } else {
            screen.push_back({c, 0.0f});
        }
    }
    // The sorts must be stable: equal keys keep the order of canvases_, which is the order of
    // registration. An unstable sort could make overlapping canvases swap places between frames.
    std::stable_sort(world.begin(), world.end(),
                     [](const Entry& a, const Entry& b) { return a.depth > b.depth; });
    std::stable_sort(screen.begin(), screen.end(), [](const Entry& a, const Entry& b) {
        return a.canvas->sortOrder < b.canvas->sortOrder;
    });
    std::vector<Canvas*> out;
    out.reserve(world.size() + screen.size());
    for (const auto& e : world) out.push_back(e.canvas);
    for (const auto& e : screen) out.push_back(e.canvas);
    return out;
}

// Appends the node and then its subtree, depth first. The starting node is not tested for being
// active, so callers that care must do that beforehand.
void UiSystem::Collect(const CanvasProjection& projection, Node& node, const UiLayout& layout,
                       bool includeInactive, const Node* pressedScaleNode, float pressedScale,
                       std::vector<Element>& out) {
    Element e;
    e.node = &node;
    e.layout = layout;
    // An element that cannot be projected is still listed and its children are still visited,
    // since a child has its own position. Callers check onScreen.
    e.onScreen = projection.ToScreen(layout, e.rect, e.pixelsPerUnit);
    out.push_back(e);
    for (const auto& child : node.Children()) {
        if (child->IsDestroying()) continue;
        if (!includeInactive && !child->ActiveInHierarchy()) continue;
        // The extra scale goes into the child's layout, so the whole subtree of a held button
        // shrinks with it.
        const float extra = child.get() == pressedScaleNode ? pressedScale : 1.0f;
        Collect(projection, *child, UiLayout::Child(layout, *child, extra), includeInactive, pressedScaleNode,
                pressedScale, out);
    }
}

// Climbs all the way to the scene root instead of using a collected layout, so a press can be
// checked without projecting the canvas again. One enabled group that forbids interaction is
// enough to refuse.
bool UiSystem::Interactable(const Behaviour& handler) {
    if (!handler.IsActiveAndEnabled()) return false;
    if (const auto* b = dynamic_cast<const Button*>(&handler); b && !b->interactable) return false;
    if (const auto* t = dynamic_cast<const TouchArea*>(&handler); t && !t->interactable) return false;
    for (const Node* n = handler.GetNode(); n; n = n->Parent())
        if (const auto* g = n->GetComponent<CanvasGroup>(); g && g->Enabled() && !g->interactable)
            return false;
    return true;
}

namespace {

// A Button or TouchArea makes its node a target even without a graphic. A graphic with
// raycastTarget off does not settle the matter, as a later behaviour on the same node may still
// qualify.
bool IsRaycastTarget(const Node& node) {
    for (const auto& b : node.Behaviours()) {
        if (b->IsDestroying() || !b->Enabled()) continue;
        if (const auto* g = dynamic_cast<const Graphic*>(b.get())) {
            if (g->raycastTarget) return true;
        } else if (dynamic_cast<const Button*>(b.get()) || dynamic_cast<const TouchArea*>(b.get())) {
            return true;
        }
    }
    return false;
}

// Searches from the node up to and including the canvas node. Whether the handler is interactable
// is not considered here, so a button that is switched off still takes the hit rather than passing
// it to a button further up.
Behaviour* HandlerAbove(Node& node, const Node& canvasNode) {
    for (Node* n = &node; n; n = n->Parent()) {
        for (const auto& b : n->Behaviours()) {
            if (b->IsDestroying() || !b->Enabled()) continue;
            if (dynamic_cast<Button*>(b.get()) || dynamic_cast<TouchArea*>(b.get())) return b.get();
        }
        if (n == &canvasNode) break;
    }
    return nullptr;
}

}  // namespace

UiSystem::Hit UiSystem::HitAt(Scene& scene, glm::vec2 point, glm::vec2 screenSize) const {
    const Camera* camera = scene.FindComponent<Camera>();
    const std::vector<Canvas*> roots = SortedRoots(camera, screenSize);
    std::vector<Element> elements;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        CanvasProjection projection;
        if (!CanvasProjection::Make(**it, screenSize, camera, projection)) continue;
        elements.clear();
        // Inactive nodes are left out and no pressed scale is applied: a held button keeps its
        // full hit area while it is drawn smaller, so a pointer near its edge does not make it
        // flicker between the two states.
        Collect(projection, *(*it)->GetNode(), projection.RootLayout(), false, nullptr, 1.0f, elements);
        for (auto e = elements.rbegin(); e != elements.rend(); ++e) {
            if (!e->onScreen || !e->layout.blocksRaycasts || !e->rect.Contains(point)) continue;
            if (!IsRaycastTarget(*e->node)) continue;
            // The first target found ends the search even when no handler is above it, which is
            // how a plain panel shields what lies beneath.
            return {HandlerAbove(*e->node, *(*it)->GetNode()), e->node};
        }
    }
    return {};
}

Node* UiSystem::HitTest(Scene& scene, glm::vec2 point, glm::vec2 screenSize, Node** blocker) const {
    const Hit hit = HitAt(scene, point, screenSize);
    // Written on every call, so the caller gets null when nothing was hit.
    if (blocker) *blocker = hit.target;
    return hit.handler ? hit.handler->GetNode() : nullptr;
}

void UiSystem::HandlePointer(Scene& scene, const PointerEvent& e, glm::vec2 screenSize) {
    switch (e.phase) {
        case PointerPhase::Down: {
            // One press at a time: a second finger (or a repeated press) is ignored.
            if (pointerDown_) return;
            // Set before the hit test, so a press that lands on nothing or on a refused handler
            // still occupies the pointer until Up.
            pointerDown_ = true;
            pressPosition_ = lastPosition_ = e.position;
            const Hit hit = HitAt(scene, e.position, screenSize);
            if (!hit.handler || !Interactable(*hit.handler)) return;
            pressed_ = Handle<Behaviour>(hit.handler);
            if (auto* button = dynamic_cast<Button*>(hit.handler)) {
                button->pressed_ = true;
            } else if (auto* area = dynamic_cast<TouchArea*>(hit.handler)) {
                area->Dispatch({PointerEventKind::PointerDown, e.position, pressPosition_, {0.0f, 0.0f}});
            }
            return;
        }
        case PointerPhase::Move: {
            if (!pointerDown_) return;
            // Movement since the previous event, not since the press: Down at x 10, then Moves to
            // 14 and 20, give 4 and 6.
            const glm::vec2 delta = e.position - lastPosition_;
            lastPosition_ = e.position;
            // Null when the press had no handler or the handler is gone. Both casts then yield
            // null and the event has no effect.
            Behaviour* target = pressed_.Get();
            if (auto* button = dynamic_cast<Button*>(target)) {
                // The pressed state follows the pointer: sliding off the button clears it, sliding
                // back sets it again.
                button->pressed_ = HitAt(scene, e.position, screenSize).handler == button;
            } else if (auto* area = dynamic_cast<TouchArea*>(target)) {
                area->Dispatch({PointerEventKind::Drag, e.position, pressPosition_, delta});
            }
            return;
        }
        case PointerPhase::Up: {
            if (!pointerDown_) return;
            pointerDown_ = false;
            const glm::vec2 delta = e.position - lastPosition_;
            lastPosition_ = e.position;
            Behaviour* target = pressed_.Get();
            // Cleared before any handler runs, so code called from a click already sees no press
            // through PressedNode.
            pressed_.Reset();
            if (auto* button = dynamic_cast<Button*>(target)) {
                button->pressed_ = false;
                // A click needs the release to land on the same button, and the button to be
                // interactable at that moment, since it may have been disabled during the press.
                if (Interactable(*button) && HitAt(scene, e.position, screenSize).handler == button) {
                    onAnyClick.Invoke();
                    button->onClick.Invoke();
                }
            } else if (auto* area = dynamic_cast<TouchArea*>(target)) {
                // Sent wherever the finger is lifted and without another Interactable check, so a
                // touch area that received the press also gets its end.
                area->Dispatch({PointerEventKind::PointerUp, e.position, pressPosition_, delta});
            }
            return;
        }
    }
}

void UiSystem::BuildDrawList(UiDrawList& out, glm::vec2 screenSize) {
    out.clear();
    if (!scene_) return;
    const Camera* camera = scene_->FindComponent<Camera>();
    Button* held = dynamic_cast<Button*>(pressed_.Get());
    // A button the pointer has slid off still holds the press but is drawn at rest.
    if (held && !held->IsPressed()) held = nullptr;
    // At most one of the two nodes is set, depending on the transition. Null matches no element,
    // which leaves scale and brightness unchanged.
    const Node* scaleNode = held && held->transition == Button::Transition::Scale ? held->GetNode() : nullptr;
    const Node* darkNode = held && held->transition == Button::Transition::Darken ? held->GetNode() : nullptr;
    const float pressedScale = held ? held->pressedScale : 1.0f;

    std::vector<Element> elements;
    for (Canvas* canvas : SortedRoots(camera, screenSize)) {
        CanvasProjection projection;
        if (!CanvasProjection::Make(*canvas, screenSize, camera, projection)) continue;
        elements.clear();
        Collect(projection, *canvas->GetNode(), projection.RootLayout(), false, scaleNode, pressedScale,
                elements);
        for (const Element& e : elements) {
            if (!e.onScreen || e.layout.alpha <= 0.0f) continue;
            // Darkening applies to the graphics on the button's own node, not to its children,
            // unlike the pressed scale.
            const float darken = e.node == darkNode ? held->pressedDarken : 1.0f;
            for (const auto& b : e.node->Behaviours()) {
                if (b->IsDestroying() || !b->Enabled()) continue;
                if (const auto* image = dynamic_cast<const Image*>(b.get())) {
                    glm::vec4 color = image->color;
                    // Darkening touches the colour and group opacity the alpha: a grey of 0.5 with
                    // darken 0.8 becomes 0.4, and alpha 0.5 in a group at 0.5 becomes 0.25.
                    color = glm::vec4(glm::vec3(color) * darken, color.w * e.layout.alpha);
                    if (color.w <= 0.0f || e.rect.w <= 0.0f || e.rect.h <= 0.0f) continue;
                    UiDrawItem item;
                    item.kind = UiDrawItem::Kind::Quad;
                    item.inWorld = canvas->renderMode == CanvasRenderMode::WorldSpace;
                    item.quad.position = e.rect.Min();
                    item.quad.size = e.rect.Size();
                    item.quad.color = color;
                    // Lengths given in layout units must be converted to pixels: radius 8 at 1.5
                    // pixels per unit becomes 12. Font sizes below get the same treatment.
                    item.quad.cornerRadius = image->cornerRadius * e.pixelsPerUnit;
                    item.quad.fill = image->fillMethod;
                    item.quad.fillAmount = std::clamp(image->fillAmount, 0.0f, 1.0f);
                    item.quad.rotation = image->rotation;
                    out.push_back(std::move(item));
                } else if (const auto* text = dynamic_cast<const Text*>(b.get())) {
                    glm::vec4 color = text->color;
                    color = glm::vec4(glm::vec3(color) * darken, color.w * e.layout.alpha);
                    // Unlike an image, a text is kept when its box has no width.
                    if (color.w <= 0.0f || text->text.empty() || e.rect.h <= 0.0f) continue;
                    UiDrawItem item;
                    item.kind = UiDrawItem::Kind::Text;
                    item.inWorld = canvas->renderMode == CanvasRenderMode::WorldSpace;
                    item.text.position = e.rect.Min();
                    item.text.size = e.rect.Size();
                    item.text.text = text->text;
                    item.text.fontSize = text->fontSize * e.pixelsPerUnit;
                    item.text.color = color;
                    item.text.align = text->alignment;
                    item.text.wrap = text->wrap;
                    item.text.outline = text->outline;
                    out.push_back(std::move(item));
                }
            }
        }
    }
}

// Walks the scene tree instead of canvases_, which holds just the canvases registered at the
// moment.
std::vector<UiNodeInfo> UiSystem::Dump(Scene& scene, glm::vec2 screenSize) const {
    const Camera* camera = scene.FindComponent<Camera>();
    // Every root canvas of the scene, hidden ones too, in tree order.
    std::vector<Canvas*> roots;
    std::vector<Node*> stack{&scene.Root()};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (auto* c = n->GetComponent<Canvas>()) {
            roots.push_back(c);
            // The walk stops at a canvas, so canvases nested in it are reported once, as part of
            // this root.
            continue;
        }
        // Pushed in reverse so that the stack hands the children back in sibling order.
        for (auto it = n->Children().rbegin(); it != n->Children().rend(); ++it) stack.push_back(it->get());
    }
    std::vector<UiNodeInfo> out;
    std::vector<Element> elements;
    for (Canvas* canvas : roots) {
        CanvasProjection projection;
        const bool placed = CanvasProjection::Make(*canvas, screenSize, camera, projection);
        elements.clear();
        // Runs even when the projection failed, so the nodes are still listed; their rect then
        // stays at zero.
        Collect(projection, *canvas->GetNode(), projection.RootLayout(), true, nullptr, 1.0f, elements);
        for (const Element& e : elements) {
            UiNodeInfo info;
            info.path = e.node->Path();
            info.active = e.node->ActiveInHierarchy();
            if (placed && e.onScreen) info.rect = e.rect;
            if (const auto* t = e.node->GetComponent<Text>()) {
                info.text = t->text;
                info.fontPixels = t->fontSize * e.pixelsPerUnit;
                info.align = t->alignment;
                info.wrap = t->wrap;
            }
            const auto* button = e.node->GetComponent<Button>();
            info.button = button && button->Enabled();
            info.worldSpace = canvas->renderMode == CanvasRenderMode::WorldSpace;
            info.alpha = e.layout.alpha;
            out.push_back(std::move(info));
        }
    }
    return out;
}

nlohmann::json UiSystem::DumpJson(Scene& scene, glm::vec2 screenSize) const {
    nlohmann::json out = nlohmann::json::array();
    for (const UiNodeInfo& info : Dump(scene, screenSize)) {
        nlohmann::json j{{"path", info.path},
                         {"active", info.active},
                         {"rect", {info.rect.x, info.rect.y, info.rect.w, info.rect.h}}};
        // Tests for the presence of a Text, not its content, so an empty string is written too.
        // Optional keys are left out at their defaults: no "button" or "world" means false, no
        // "alpha" means 1 or more.
        if (info.text) {
            j["text"] = *info.text;
            j["fontPx"] = info.fontPixels;
        }
        if (info.button) j["button"] = true;
        if (info.worldSpace) j["world"] = true;
        if (info.alpha < 1.0f) j["alpha"] = info.alpha;
        out.push_back(std::move(j));
    }
    return out;
}

// Ignores whether the node is active and leaves out the pressed scale of a held button. A node
// without a scene has no camera, so inside a world canvas it yields nothing.
std::optional<UiRect> UiSystem::ScreenRectOf(const Node& node, glm::vec2 screenSize) {
    const Scene* scene = node.GetScene();
    const Camera* camera = scene ? scene->FindComponent<Camera>() : nullptr;
    UiLayout layout;
    CanvasProjection projection;
    if (!LayoutOf(node, screenSize, camera, layout, projection)) return std::nullopt;
    UiRect rect;
    float ppu = 0.0f;
    if (!projection.ToScreen(layout, rect, ppu)) return std::nullopt;
    return rect;
}

}  // namespace engine
