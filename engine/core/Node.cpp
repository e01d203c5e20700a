#include "engine/core/Node.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// Euler order z, then x, then y (yaw outermost), in degrees.

glm::vec3 QuatToEuler(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz; m[col][row].
    const float sx = -m[2][1];
    // cos(x) from the other two entries of its column keeps the angles exact close to straight
    // up or down, where asin(sx) loses digits and a wide lock test would drop the roll.
    const float cx = std::sqrt(m[2][0] * m[2][0] + m[2][2] * m[2][2]);
    const float x = std::atan2(sx, cx);
    float y, z;
    // Below this, float noise in y and z costs more than treating the pitch as locked does.
    if (cx > 3e-4f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i)
        if (deg[i] < 0.0f) deg[i] += 360.0f;
    return deg;
}

// `world` in the space of the matrix `m`. A matrix scaled to zero on an axis (a window opening
// from scale 0) has no inverse: there each axis is solved on its own, 0 along a collapsed one,
// instead of filling the node with infinities that outlive the collapse.
glm::vec3 IntoSpace(const glm::mat4& m, const glm::vec3& world) {
    // An unrotated, unscaled parent (folders, pool roots) only moves: no inverse to build.
    if (glm::mat3(m) == glm::mat3(1.0f)) return world - glm::vec3(m[3]);
    if (std::abs(glm::determinant(glm::mat3(m))) > 1e-20f)
        return glm::vec3(glm::inverse(m) * glm::vec4(world, 1.0f));
    const glm::vec3 d = world - glm::vec3(m[3]);
    glm::vec3 local(0.0f);
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 axis(m[i]);
        const float len2 = glm::dot(axis, axis);
        if (len2 > 1e-20f) local[i] = glm::dot(d, axis) / len2;
    }
    return local;
}

}  // namespace

Node::Node(std::string name) : name_(std::move(name)), token_(std::make_shared<LifeToken>()) {}

Node::~Node() {
    // Children first, then behaviours; lifecycle callbacks were delivered by DestroyNow.
    children_.clear();
    behaviours_.clear();
}

std::string Node::Path() const {
    if (!parent_ || (scene_ && parent_ == &scene_->Root())) return name_;
    return parent_->Path() + "/" + name_;
}

Node* Node::CreateChild(std::string name) {
    return AddChild(std::make_unique<Node>(std::move(name)));
}

Node* Node::AddChild(std::unique_ptr<Node> child) {
    CL_ASSERT(child && !child->parent_, "AddChild takes a detached node");
    Node* raw = child.get();
    raw->parent_ = this;
    children_.push_back(std::move(child));
    raw->MarkTransformDirty();
    raw->AttachToScene(scene_);
    // A parent already being torn down has walked its children: one joining now goes with it
    // (without waking), or it would be freed without its OnDisable and OnDestroy.
    if (destroying_) raw->DestroyNow();
    raw->RefreshActive(activeInHierarchy_);
    return raw;
}

std::unique_ptr<Node> Node::Detach() {
    if (!parent_) return nullptr;
    Node* oldParent = parent_;
    auto it = std::find_if(oldParent->children_.begin(), oldParent->children_.end(),
                           [this](const auto& c) { return c.get() == this; });
    CL_ASSERT(it != oldParent->children_.end(), "child list out of sync");
    std::unique_ptr<Node> self = std::move(*it);
    oldParent->children_.erase(it);
    RefreshActive(false);
    // The caller may free the subtree at once: what its leaving caused is told while it exists.
    if (scene_) scene_->HandOutEvents();
    parent_ = nullptr;
    AttachToScene(nullptr);
    MarkTransformDirty();
    return self;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    if (!parent && scene_) parent = &scene_->Root();
    if (parent == parent_ || parent == this) return;
    CL_ASSERT(!parent || !parent->IsChildOf(this), "a node cannot become its own descendant");
    const glm::vec3 wp = Position();
    const glm::quat wr = Rotation();
    const glm::vec3 ws = LossyScale();
    const glm::mat4 wasWorld = WorldMatrix();
    Node* oldParent = parent_;
    std::unique_ptr<Node> self;
    if (oldParent) {
        auto it = std::find_if(oldParent->children_.begin(), oldParent->children_.end(),
                               [this](const auto& c) { return c.get() == this; });
        self = std::move(*it);
        oldParent->children_.erase(it);
    } else {
        CL_ASSERT(false, "SetParent on a root node that nobody owns");
    }
    if (!parent) {
        // Leaving every tree: nobody would own the node, so keep it with the old parent.
        oldParent->children_.push_back(std::move(self));
        return;
    }
    parent_ = parent;
    parent->children_.push_back(std::move(self));
    if (scene_ != parent->scene_) AttachToScene(parent->scene_);
    if (worldPositionStays) {
        localPosition_ = IntoSpace(parent->WorldMatrix(), wp);
        localRotation_ = glm::normalize(glm::inverse(parent->Rotation()) * wr);
        const glm::vec3 ps = parent->LossyScale();
        localScale_ = glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                ps.z != 0 ? ws.z / ps.z : ws.z);
        // Lengths carry no sign: an axis that now points backwards was mirrored (a negative
        // scale), and flipping its scale flips just that axis back.
        const glm::mat4 nowWorld = parent->WorldMatrix() * LocalMatrix();
        for (int i = 0; i < 3; ++i)
            if (glm::dot(glm::vec3(nowWorld[i]), glm::vec3(wasWorld[i])) < 0.0f)
                localScale_[i] = -localScale_[i];
    }
    MarkTransformDirty();
    if (parent->destroying_) DestroyNow();  // see AddChild
    RefreshActive(parent->activeInHierarchy_);
}

bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* p = parent_; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

int Node::SiblingIndex() const {
    if (!parent_) return 0;
    const auto& c = parent_->children_;
    for (size_t i = 0; i < c.size(); ++i)
        if (c[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& c = parent_->children_;
    const int from = SiblingIndex();
    const int to = std::clamp(index, 0, static_cast<int>(c.size()) - 1);
    if (from == to) return;
    std::unique_ptr<Node> self = std::move(c[from]);
    c.erase(c.begin() + from);
    c.insert(c.begin() + to, std::move(self));
}

Node* Node::Find(std::string_view path) const {
    const Node* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string_view part =
            path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        const Node* next = nullptr;
        for (const auto& c : cur->children_)
            if (c->name_ == part && !c->destroying_) {
                next = c.get();
                break;
            }
        cur = next;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return path.empty() ? nullptr : const_cast<Node*>(cur);
}

Node* Node::FindDeep(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name && !c->destroying_) return c.get();
        if (Node* n = c->FindDeep(name)) return n;
    }
    return nullptr;
}

// ---- transform ----

void Node::MarkTransformDirty() {
    // Invariant: a dirty node's descendants are all dirty, so the walk can stop early.
    if (worldDirty_) {
        ++transformVersion_;
        return;
    }
    worldDirty_ = true;
    ++transformVersion_;
    for (auto& c : children_) c->MarkTransformDirty();
}

// Setting the value a node already has is no move: animation tracks and followers set every
// frame what mostly stands still, and a move costs the subtree's matrices, its cached draw
// bounds and its bodies' sync.
void Node::SetLocalPosition(const glm::vec3& p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    MarkTransformDirty();
}
void Node::SetLocalRotation(const glm::quat& q) {
    const glm::quat n = glm::normalize(q);
    if (n == localRotation_) return;
    localRotation_ = n;
    MarkTransformDirty();
}
void Node::SetLocalScale(const glm::vec3& s) {
    if (s == localScale_) return;
    localScale_ = s;
    MarkTransformDirty();
}
glm::vec3 Node::LocalEulerAngles() const {
    return QuatToEuler(localRotation_);
}
void Node::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(EulerRotation(degrees));
}

glm::quat Node::EulerRotation(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::mat4 Node::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

const glm::mat4& Node::WorldMatrix() const {
    if (worldDirty_) {
        world_ = parent_ ? parent_->WorldMatrix() * LocalMatrix() : LocalMatrix();
        worldDirty_ = false;
    }
    return world_;
}

uint64_t Node::TransformVersion() const {
    return transformVersion_;
}

glm::vec3 Node::Position() const {
    return glm::vec3(WorldMatrix()[3]);
}

void Node::SetPosition(const glm::vec3& world) {
    // Movers and followers set every frame where they mostly already are: as SetLocalPosition.
    SetLocalPosition(parent_ ? IntoSpace(parent_->WorldMatrix(), world) : world);
}

glm::quat Node::Rotation() const {
    return parent_ ? glm::normalize(parent_->Rotation() * localRotation_) : localRotation_;
}

void Node::SetRotation(const glm::quat& world) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * world : world);
}

glm::vec3 Node::EulerAngles() const {
    return QuatToEuler(Rotation());
}
void Node::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerRotation(degrees));
}

glm::vec3 Node::LossyScale() const {
    const glm::mat4& m = WorldMatrix();
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

glm::vec3 Node::Forward() const {
    return glm::normalize(Rotation() * glm::vec3(0, 0, 1));
}
glm::vec3 Node::Right() const {
    return glm::normalize(Rotation() * glm::vec3(1, 0, 0));
}
glm::vec3 Node::Up() const {
    return glm::normalize(Rotation() * glm::vec3(0, 1, 0));
}

void Node::LookAt(const glm::vec3& target) {
    glm::vec3 dir = target - Position();
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    glm::vec3 up(0, 1, 0);
    if (std::abs(glm::dot(dir, up)) > 0.999f) up = glm::vec3(0, 0, 1);
    // quatLookAtLH makes +z face the direction, as the rest of the engine expects.
    SetRotation(glm::quatLookAtLH(dir, up));
}

glm::vec3 Node::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(WorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Node::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(WorldMatrix()) * glm::vec4(world, 1.0f));
}

// ---- activation and lifecycle ----

void Node::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : (scene_ != nullptr));
}

void Node::AttachToScene(Scene* scene) {
    if (scene_ == scene) return;
    // A behaviour joins the new scene's frame loop at its first OnEnable there: hidden
    // pieces waiting in a pool cost the frame nothing.
    if (scene_)
        for (auto& b : behaviours_) scene_->Unregister(*b);
    scene_ = scene;
    for (auto& c : children_) c->AttachToScene(scene);
}

void Node::RefreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_ && scene_ != nullptr && !destroying_;
    if (now == activeInHierarchy_) {
        // Children may still differ when this node just joined a scene.
        if (now) {
            for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(true);
            CatchUpChildren(true);
        }
        return;
    }
    activeInHierarchy_ = now;
    if (now) {
        // Index loops: a callback may add behaviours or children.
        for (size_t i = 0; i < behaviours_.size(); ++i) {
            Behaviour& b = *behaviours_[i];
            if (!activeInHierarchy_) return;
            if (b.destroying_) continue;
            WakeBehaviour(b);
            // Awake may have hidden the node again.
            if (b.enabled_ && activeInHierarchy_) EnableBehaviour(b);
        }
        for (size_t i = 0; i < children_.size() && activeInHierarchy_; ++i) children_[i]->RefreshActive(true);
        CatchUpChildren(true);
    } else {
        for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(false);
        CatchUpChildren(false);
        for (size_t i = 0; i < behaviours_.size(); ++i) DisableBehaviour(*behaviours_[i]);
    }
}

void Node::CatchUpChildren(bool parentActive) {
    // A callback that reorders siblings (a window brought to the front in OnEnable) shifts an
    // unvisited child under the index loop, which then skips it: visit whichever still differs.
    for (size_t i = 0; i < children_.size();) {
        if (activeInHierarchy_ != parentActive) return;  // a callback flipped this node meanwhile
        Node& c = *children_[i];
        const bool want = parentActive && c.activeSelf_ && c.scene_ != nullptr && !c.destroying_;
        if (c.activeInHierarchy_ == want) {
            ++i;
            continue;
        }
        c.RefreshActive(parentActive);
        i = 0;
    }
}

void Node::WakeBehaviour(Behaviour& b) {
    if (b.awoken_) return;
    b.awoken_ = true;
    b.Awake();
}

void Node::EnableBehaviour(Behaviour& b) {
    if (b.enableSent_ || b.destroying_) return;
    b.enableSent_ = true;
    if (scene_) {
        scene_->Register(b);
        scene_->AddRenderable(b);
    }
    b.OnEnable();
}

void Node::DisableBehaviour(Behaviour& b) {
    if (!b.enableSent_) return;
    b.enableSent_ = false;
    if (scene_) {
        scene_->RefreshSlots(b);
        scene_->RemoveRenderable(b);
    }
    b.OnDisable();
}

Behaviour* Node::AddBehaviour(std::unique_ptr<Behaviour> behaviour) {
    CL_ASSERT(behaviour && !behaviour->node_, "a behaviour belongs to one node");
    Behaviour* raw = behaviour.get();
    raw->node_ = this;
    behaviours_.push_back(std::move(behaviour));
    if (activeInHierarchy_) {
        WakeBehaviour(*raw);
        if (raw->enabled_ && !raw->destroying_ && activeInHierarchy_) EnableBehaviour(*raw);
    }
    return raw;
}

void Node::SendMessage(std::string_view method) {
    for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->CallMethod(method);
}

void Node::Destroy() {
    if (destroying_) return;
    if (scene_) {
        scene_->QueueDestroy(*this);
        return;
    }
    // Outside a scene nothing runs, so the subtree goes at once.
    DestroyNow();
    if (parent_) Detach();  // the returned owner deletes the subtree here
}

void Node::DestroyNow() {
    if (destroying_) return;
    destroying_ = true;
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->DestroyNow();
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour& b = *behaviours_[i];
        DisableBehaviour(b);
        if (b.awoken_ && !b.destroyed_) {
            b.destroyed_ = true;
            b.OnDestroy();
        }
        b.destroying_ = true;
        if (scene_) scene_->Unregister(b);
    }
    activeInHierarchy_ = false;
}

void Node::RemoveDestroyedBehaviours() {
    for (size_t i = 0; i < behaviours_.size();) {
        Behaviour& b = *behaviours_[i];
        if (!b.destroying_) {
            ++i;
            continue;
        }
        DisableBehaviour(b);
        if (b.awoken_ && !b.destroyed_) {
            b.destroyed_ = true;
            b.OnDestroy();
        }
        if (scene_) scene_->Unregister(b);
        // OnDestroy may have added behaviours: find the slot again.
        auto it = std::find_if(behaviours_.begin(), behaviours_.end(),
                               [&](const auto& p) { return p.get() == &b; });
        behaviours_.erase(it);
        i = 0;
    }
}

}  // namespace engine
