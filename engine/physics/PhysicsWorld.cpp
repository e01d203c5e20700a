#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"

namespace engine {
namespace {

// Smallest shape kept after scaling, world units: Box2D needs polygons with area.
constexpr float kMinShapeSize = 0.001f;
// Sub-steps of one frame at most: a sweep up to the teleport distance.
constexpr int kMaxSubsteps =
    static_cast<int>(PhysicsWorld::TeleportDistance / PhysicsWorld::MaxSubstepDistance) + 1;
// Penetration a mover ignores, world units: pushing out leaves the shapes exactly touching,
// and rounding must not count as a block on the next move.
constexpr float kSkin = 1e-5f;
constexpr int kPushIterations = 4;
constexpr int kMaxMoveSlices = 256;

Collider* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}

int ClampLayer(int layer) {
    return std::clamp(layer, 0, PhysicsWorld::LayerCount - 1);
}

// Key of a collider pair: the two serials, lower first.
uint64_t PairKey(const Collider& a, const Collider& b) {
    const uint32_t lo = std::min(a.Serial(), b.Serial());
    const uint32_t hi = std::max(a.Serial(), b.Serial());
    return (static_cast<uint64_t>(lo) << 32) | hi;
}

float BandAt(float y, float offset) {
    return std::isinf(offset) ? offset : y + offset;
}

// Penetration of shape b into shape a: `normal` points from a to b, `separation` is negative
// when they overlap. False when they are apart.
bool Penetration(const b2Shape* a, const b2Transform& xa, const b2Shape* b, const b2Transform& xb,
                 b2Vec2& normal, float& separation) {
    b2Manifold m;
    bool flip = false;
    const bool circleA = a->GetType() == b2Shape::e_circle;
    const bool circleB = b->GetType() == b2Shape::e_circle;
    if (circleA && circleB) {
        b2CollideCircles(&m, static_cast<const b2CircleShape*>(a), xa, static_cast<const b2CircleShape*>(b),
                         xb);
    } else if (!circleA && circleB) {
        b2CollidePolygonAndCircle(&m, static_cast<const b2PolygonShape*>(a), xa,
                                  static_cast<const b2CircleShape*>(b), xb);
    } else if (circleA && !circleB) {
        b2CollidePolygonAndCircle(&m, static_cast<const b2PolygonShape*>(b), xb,
                                  static_cast<const b2CircleShape*>(a), xa);
        flip = true;
    } else {
        b2CollidePolygons(&m, static_cast<const b2PolygonShape*>(a), xa,
                          static_cast<const b2PolygonShape*>(b), xb);
    }
    if (m.pointCount == 0) return false;
    b2WorldManifold wm;
    if (flip)
        wm.Initialize(&m, xb, b->m_radius, xa, a->m_radius);
    else
        wm.Initialize(&m, xa, a->m_radius, xb, b->m_radius);
    separation = wm.separations[0];
    for (int i = 1; i < m.pointCount; ++i) separation = std::min(separation, wm.separations[i]);
    normal = flip ? -wm.normal : wm.normal;
    return true;
}

}  // namespace

struct PhysicsWorld::Impl {
    struct NodePairKey {
        const Node* a;
        const Node* b;
        bool operator==(const NodePairKey& o) const { return a == o.a && b == o.b; }
    };
    struct NodePairHash {
        size_t operator()(const NodePairKey& k) const {
            const size_t ha = std::hash<const Node*>()(k.a);
            return ha ^ (std::hash<const Node*>()(k.b) + 0x9e3779b97f4a7c15ull + (ha << 6) + (ha >> 2));
        }
    };
    /// Two colliders whose outlines touch in Box2D; `counted` once their bands overlap too.
    struct TouchPair {
        Collider* a;
        Collider* b;
        bool counted = false;
    };
    /// Contact state of two nodes: how many of their collider pairs touch, and what was told.
    struct NodePair {
        Handle<Node> a;  ///< node of the lower serial in the pair that first joined them
        Handle<Node> b;
        uint64_t order = 0;
        int count = 0;
        bool changed = false;  ///< listed in `changedPairs` since the last collection
        bool begun = false;    ///< the last event queued for the two was a begin
        bool told = false;     ///< the last event delivered for the two was a begin
        int pending = 0;       ///< events of the two queued and not yet delivered
    };
    /// A begin or end waiting in the queue; the handles say whether both nodes still exist.
    struct Event {
        bool begin;
        uint64_t order;
        NodePairKey key;
        Handle<Node> a;
        Handle<Node> b;
    };
    struct Call {
        Handle<Behaviour> target;
        Handle<Node> self;
        Handle<Node> other;
        bool enter;
    };

    class Listener : public b2ContactListener {
    public:
        explicit Listener(Impl& impl) : impl_(impl) {}
        void BeginContact(b2Contact* c) override {
            Collider* a = ColliderOf(c->GetFixtureA());
            Collider* b = ColliderOf(c->GetFixtureB());
            if (!a || !b) return;
            if (a->Serial() > b->Serial()) std::swap(a, b);
            impl_.touching.emplace(PairKey(*a, *b), TouchPair{a, b, false});
        }
        void EndContact(b2Contact* c) override {
            Collider* a = ColliderOf(c->GetFixtureA());
            Collider* b = ColliderOf(c->GetFixtureB());
            if (!a || !b) return;
            auto it = impl_.touching.find(PairKey(*a, *b));
            if (it == impl_.touching.end()) return;
            if (it->second.counted) impl_.Adjust(it->first, it->second, -1);
            impl_.touching.erase(it);
        }

    private:
        Impl& impl_;
    };

    class Filter : public b2ContactFilter {
    public:
        explicit Filter(Impl& impl) : impl_(impl) {}
        bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
            const Collider* a = ColliderOf(fa);
            const Collider* b = ColliderOf(fb);
            if (!a || !b || a->GetNode() == b->GetNode()) return false;
            if (!a->trigger_ && !b->trigger_) return false;  // solids only block movers
            return impl_.Collides(a->layer_, b->layer_);
        }

    private:
        Impl& impl_;
    };

    class Query : public b2QueryCallback {
    public:
        std::vector<b2Fixture*> found;
        bool ReportFixture(b2Fixture* f) override {
            found.push_back(f);
            return true;
        }
    };

    explicit Impl(PhysicsWorld& owner)
        : self(owner), world(b2Vec2(0.0f, 0.0f)), listener(*this), filter(*this) {
        world.SetContactListener(&listener);
        world.SetContactFilter(&filter);
        world.SetAllowSleeping(false);      // a sleeping body's contacts stop updating
        world.SetContinuousPhysics(false);  // sweeps are ours (sub-steps), bodies have no speed
        world.SetAutoClearForces(false);    // no force is ever applied: nothing to clear each step
        matrix.fill(~0u);
    }

    bool Collides(int a, int b) const { return (matrix[static_cast<size_t>(a)] >> b) & 1u; }

    // ---- poses ----

    /// Reads the node's world transform into the collider's target pose; returns the node's
    /// world scale on x and z.
    static glm::vec2 ReadPose(Collider& c) {
        const glm::mat4& m = c.GetNode()->WorldMatrix();
        const float scaleY = glm::length(glm::vec3(m[1]));
        const glm::vec3 p(m * glm::vec4(c.center, 1.0f));
        c.targetPos_ = glm::vec2(p.x, p.z);
        c.targetAngle_ = std::atan2(m[0].z, m[0].x);  // the node's local x axis on the ground plane
        c.targetY_ = m[3].y;
        c.bandLow_ = std::isinf(c.minY) ? c.minY : c.minY * scaleY;
        c.bandHigh_ = std::isinf(c.maxY) ? c.maxY : c.maxY * scaleY;
        return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[2]))};
    }

    /// What every step looks at for one collider, kept side by side with the other colliders'
    /// (the collider list's order): a quiet collider costs its polled fields and its node's
    /// layer and transform version, and no walk through the rest of the collider.
    struct Slot {
        Collider* collider;
        Node* node;
        uint64_t version = 0;  ///< the node's transform version the pose was read at
        int layer = 0;         ///< the collider's layer_, copied
        /// The target pose was read since the step last placed this collider. Without a new
        /// target, placing it again changes nothing: it stands where the last step left it.
        bool moved = true;
    };

    /// Brings the collider's target pose and filter up to date with its node.
    void RefreshTarget(Slot& s) {
        Collider& c = *s.collider;
        const int layer = ClampLayer(s.node->layer);
        if (layer != s.layer) {
            s.layer = c.layer_ = layer;
            Refilter(c);
        }
        const uint64_t version = s.node->TransformVersion();
        if (version == s.version) return;
        s.version = version;
        s.moved = true;
        const glm::vec2 scale = ReadPose(c);
        if (std::abs(scale.x - c.scale_.x) > 1e-6f || std::abs(scale.y - c.scale_.y) > 1e-6f) {
            c.scale_ = scale;
            c.body_->DestroyFixture(c.fixture_);  // its contacts end here and begin again next step
            MakeFixture(c);
        }
    }

    /// Filters the collider's contacts again; new pairs are looked for at the next step.
    static void Refilter(Collider& c) {
        c.fixture_->Refilter();
        // Refilter alone finds new pairs only a step late; placing the body flags the search.
        c.body_->SetTransform(c.body_->GetPosition(), c.body_->GetAngle());
    }

    void PlaceBody(Collider& c, glm::vec2 pos, float angle) {
        if (c.placedPos_ == pos && c.placedAngle_ == angle) return;
        c.placedPos_ = pos;
        c.placedAngle_ = angle;
        c.body_->SetTransform(b2Vec2(pos.x, pos.y), angle);
    }

    /// Brings every target up to date before a step. Shapes whose fields were changed since
    /// they were built are built again (their contacts end now and begin again in this step),
    /// so game code may simply set a field; one pass over the colliders does both.
    void PrepareStep() {
        changed.clear();
        for (Slot& s : slots) {
            if (s.collider->FieldsChanged())
                changed.emplace_back(s.collider);
            else
                RefreshTarget(s);
        }
        for (Handle<Collider>& h : changed)
            if (Collider* c = h.Get()) c->Refresh();
    }

    /// Brings every target up to date; with `place`, bodies jump to their targets now.
    void SyncTargets(bool place) {
        for (Slot& s : slots) {
            RefreshTarget(s);
            if (place) PlaceBody(*s.collider, s.collider->targetPos_, s.collider->targetAngle_);
        }
    }

    void MakeFixture(Collider& c) {
        const ColliderShape shape = c.Shape();
        b2FixtureDef def;
        def.isSensor = true;  // nothing is resolved by Box2D: contacts are only reported
        def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        b2PolygonShape box;
        b2CircleShape circle;
        if (shape.kind == ColliderShape::Kind::Box) {
            const float hx = std::max(shape.halfExtents.x * c.scale_.x, kMinShapeSize);
            const float hy = std::max(shape.halfExtents.y * c.scale_.y, kMinShapeSize);
            box.SetAsBox(hx, hy);
            box.m_radius = 0.0f;  // exact outlines: a 0.3 volume is 0.3 wide, walls stop flush
            def.shape = &box;
        } else {
            circle.m_radius = std::max(shape.radius * std::max(c.scale_.x, c.scale_.y), kMinShapeSize);
            def.shape = &circle;
        }
        c.fixture_ = c.body_->CreateFixture(&def);
    }

    // ---- contact bookkeeping ----

    void Adjust(uint64_t touchKey, const TouchPair& tp, int delta) {
        const Node* na = tp.a->GetNode();
        const Node* nb = tp.b->GetNode();
        const NodePairKey key = std::less<const Node*>()(na, nb) ? NodePairKey{na, nb} : NodePairKey{nb, na};
        auto [it, inserted] = nodePairs.try_emplace(key);
        NodePair& p = it->second;
        if (inserted) {
            p.a = const_cast<Node*>(na);
            p.b = const_cast<Node*>(nb);
            p.order = touchKey;
        }
        p.count += delta;
        if (!p.changed) {
            p.changed = true;
            changedPairs.push_back(key);
        }
    }

    /// Counts or uncounts touching outlines by whether their height bands overlap now.
    void UpdateBands() {
        for (auto& [key, tp] : touching) {
            const Collider& a = *tp.a;
            const Collider& b = *tp.b;
            const bool overlap = BandAt(a.bandY_, a.bandLow_) <= BandAt(b.bandY_, b.bandHigh_) &&
                                 BandAt(b.bandY_, b.bandLow_) <= BandAt(a.bandY_, a.bandHigh_);
            if (overlap == tp.counted) continue;
            tp.counted = overlap;
            Adjust(key, tp, overlap ? 1 : -1);
        }
    }

    /// Forgets a pair once nothing touches and nothing is left to tell.
    void EraseIfSettled(const NodePairKey& key) {
        auto it = nodePairs.find(key);
        if (it == nodePairs.end()) return;
        const NodePair& p = it->second;
        if (p.count == 0 && !p.begun && !p.changed && p.pending == 0) nodePairs.erase(it);
    }

    /// Queues an event for every pair whose state of touching differs from what was last
    /// queued for it: the ends of this batch first, then its begins, each in pair order (the
    /// creation serials of the collider pair that first joined the two nodes). A pair that
    /// began and ended again within the batch queues nothing.
    void Collect() {
        if (changedPairs.empty()) return;
        batch.clear();
        for (const NodePairKey& key : changedPairs) {
            auto it = nodePairs.find(key);
            if (it == nodePairs.end()) continue;
            NodePair& p = it->second;
            p.changed = false;
            const bool touchingNow = p.count > 0;
            if (touchingNow == p.begun) {
                EraseIfSettled(key);
                continue;
            }
            p.begun = touchingNow;
            ++p.pending;
            batch.push_back({touchingNow, p.order, key, p.a, p.b});
        }
        changedPairs.clear();
        std::sort(batch.begin(), batch.end(), [](const Event& x, const Event& y) {
            return x.begin != y.begin ? !x.begin : x.order < y.order;
        });
        events.insert(events.end(), batch.begin(), batch.end());
    }

    /// Delivers the queue in order, one event at a time to every behaviour of both nodes (the
    /// lower-serial side first), never inside another delivery: events that handlers cause
    /// are queued behind the ones waiting and delivered by this same loop.
    void Deliver() {
        if (delivering) return;
        delivering = true;
        Collect();
        while (eventHead < events.size()) {
            const Event e = events[eventHead++];
            if (auto it = nodePairs.find(e.key); it != nodePairs.end()) {
                --it->second.pending;
                it->second.told = e.begin;
            }
            calls.clear();
            QueueCalls(e.begin, e.a, e.b);
            QueueCalls(e.begin, e.b, e.a);
            for (size_t i = 0; i < calls.size(); ++i) {
                const Call c = calls[i];
                Behaviour* target = c.target.Get();
                Node* other = c.other.Get();
                if (!target || !other || !c.self) continue;
                if (c.enter)
                    target->OnTriggerEnter(*other);
                else
                    target->OnTriggerExit(*other);
            }
            EraseIfSettled(e.key);
            Collect();
        }
        events.clear();
        eventHead = 0;
        delivering = false;
    }

    /// One call per behaviour the node has now. Begins skip behaviours being destroyed; ends
    /// reach every behaviour still on the node, so each begin a behaviour heard is matched.
    void QueueCalls(bool enter, const Handle<Node>& self, const Handle<Node>& other) {
        Node* node = self.Get();
        if (!node || !other) return;
        for (const auto& b : node->Behaviours())
            if (!enter || !b->IsDestroying()) calls.push_back({b.get(), self, other, enter});
    }

    /// Forgets the settled pairs of a node that is being freed without callbacks, and
    /// whatever was still to be told about it.
    void ForgetNode(const Node* node) {
        const auto involves = [node](const NodePairKey& k) { return k.a == node || k.b == node; };
        events.erase(std::remove_if(events.begin() + static_cast<std::ptrdiff_t>(eventHead), events.end(),
                                    [&](const Event& e) { return involves(e.key); }),
                     events.end());
        for (auto it = nodePairs.begin(); it != nodePairs.end();) {
            if (involves(it->first) && it->second.count == 0)
                it = nodePairs.erase(it);
            else
                ++it;
        }
    }

    // ---- stepping ----

    void Step() {
        lastSubsteps = 0;
        Deliver();  // what game code ended since the last hand-out
        PrepareStep();
        if (colliders.empty()) {
            Deliver();
            return;
        }
        float longest = 0.0f;
        moving.clear();
        for (Slot& s : slots) {
            if (!s.moved) continue;
            s.moved = false;
            Collider* c = s.collider;
            if (c->targetPos_ == c->startPos_ && c->targetY_ == c->startY_) {  // standing still
                c->bandY_ = c->targetY_;
                PlaceBody(*c, c->targetPos_, c->targetAngle_);
                continue;
            }
            const glm::vec3 d(c->targetPos_.x - c->startPos_.x, c->targetY_ - c->startY_,
                              c->targetPos_.y - c->startPos_.y);
            const float dist = glm::length(d);
            if (dist > TeleportDistance) {
                c->startPos_ = c->targetPos_;
                c->startY_ = c->targetY_;
            }
            if (dist > 0.0f && dist <= TeleportDistance) {
                moving.push_back(c);
                longest = std::max(longest, dist);
            } else {
                c->bandY_ = c->targetY_;
                PlaceBody(*c, c->targetPos_, c->targetAngle_);
            }
        }
        const int n = std::clamp(static_cast<int>(std::ceil(longest / MaxSubstepDistance)), 1, kMaxSubsteps);
        lastSubsteps = n;
        // No game code runs until the sub-steps are done (events wait in the queue), so no
        // collider leaves the world under this loop.
        for (int i = 1; i <= n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(n);
            for (Collider* c : moving) {
                const bool last = i == n;
                const glm::vec2 pos = last ? c->targetPos_ : glm::mix(c->startPos_, c->targetPos_, t);
                c->bandY_ = last ? c->targetY_ : c->startY_ + (c->targetY_ - c->startY_) * t;
                PlaceBody(*c, pos, c->targetAngle_);
            }
            UpdateContacts();
            UpdateBands();
            Collect();
        }
        for (Collider* c : moving) {
            c->startPos_ = c->targetPos_;
            c->startY_ = c->targetY_;
        }
        moving.clear();
        Deliver();
    }

    /// Bodies are placed, never integrated: a step of zero time only updates contacts, which is
    /// all that b2World::Step(0, ...) does (pairs of moved proxies, then every contact), less
    /// its profiling clocks, which cost more than the contacts of a quiet frame. Finding pairs
    /// every time matches Step's own test: every proxy move here comes with a body placement
    /// or a new fixture, which is what sets that test.
    void UpdateContacts() {
        auto& contacts = const_cast<b2ContactManager&>(world.GetContactManager());
        contacts.FindNewContacts();
        contacts.Collide();
    }

    // ---- colliders ----

    void Add(Collider& c) {
        CL_ASSERT(!world.IsLocked(), "colliders change only outside the physics step");
        Node* n = c.GetNode();
        c.built_ = c.CurrentFields();
        c.world_ = &self;
        c.serial_ = nextSerial++;
        c.index_ = static_cast<int>(colliders.size());
        colliders.push_back(&c);
        c.trigger_ = c.isTrigger;
        c.layer_ = ClampLayer(n->layer);
        slots.push_back({&c, n, n->TransformVersion(), c.layer_, true});
        c.scale_ = ReadPose(c);
        c.startPos_ = c.placedPos_ = c.targetPos_;
        c.startY_ = c.bandY_ = c.targetY_;
        c.placedAngle_ = c.targetAngle_;
        b2BodyDef def;
        def.type = c.isStatic ? b2_staticBody : b2_dynamicBody;
        def.position = b2Vec2(c.targetPos_.x, c.targetPos_.y);
        def.angle = c.targetAngle_;
        def.fixedRotation = true;
        def.allowSleep = false;
        def.gravityScale = 0.0f;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        c.body_ = std::unique_ptr<b2Body, BodyDeleter>(world.CreateBody(&def), BodyDeleter{&self});
        MakeFixture(c);
    }

    /// Ends the collider's contacts and queues their ends; with `forget`, what the node still
    /// had to be told is dropped instead (its scene is closing or it is being freed).
    void Remove(Collider& c, bool forget) {
        if (c.world_ != &self) return;
        CL_ASSERT(!world.IsLocked(), "colliders change only outside the physics step");
        c.body_.reset();  // Box2D ends the contacts here (EndContact)
        c.fixture_ = nullptr;
        const size_t index = static_cast<size_t>(c.index_);
        colliders[index] = colliders.back();
        colliders[index]->index_ = static_cast<int>(index);
        colliders.pop_back();
        slots[index] = slots.back();
        slots.pop_back();
        c.index_ = -1;
        c.world_ = nullptr;
        if (forget)
            ForgetNode(c.GetNode());
        else
            Collect();
    }

    glm::vec2 SlideMove(Node& node, glm::vec2 delta, bool& blocked);

    PhysicsWorld& self;
    b2World world;
    Listener listener;
    Filter filter;
    std::array<uint32_t, LayerCount> matrix{};
    std::vector<Collider*> colliders;
    std::vector<Slot> slots;  ///< one per collider, in the same order
    std::vector<Collider*> moving;
    std::vector<Handle<Collider>> changed;  // scratch of PrepareStep
    uint32_t nextSerial = 1;
    std::unordered_map<uint64_t, TouchPair> touching;
    std::unordered_map<NodePairKey, NodePair, NodePairHash> nodePairs;
    std::vector<NodePairKey> changedPairs;  ///< pairs whose count moved since the last Collect
    std::vector<Event> batch;               // scratch of Collect
    std::vector<Event> events;              ///< the queue; delivered from `eventHead` on
    size_t eventHead = 0;
    std::vector<Call> calls;  // scratch of Deliver: the behaviours one event goes to
    bool delivering = false;
    int lastSubsteps = 0;
    Query query;
};

void BodyDeleter::operator()(b2Body* body) const {
    if (body && world) world->impl_->world.DestroyBody(body);
}

glm::vec2 PhysicsWorld::Impl::SlideMove(Node& node, glm::vec2 delta, bool& blocked) {
    blocked = false;
    const glm::vec3 origin = node.Position();
    glm::vec2 pos(origin.x, origin.z);
    const float length = glm::length(delta);
    if (!(length > 0.0f)) return pos;
    SyncTargets(true);

    struct Own {
        const Collider* c;
        b2Vec2 offset;  ///< shape centre from the node's origin
        b2Rot rot;
        float low, high;
    };
    std::vector<Own> own;
    float smallest = 1e30f;
    b2AABB box;
    bool haveBox = false;
    for (Collider* c : node.GetComponents<Collider>()) {
        if (c->world_ != &self || c->trigger_) continue;
        own.push_back({c, b2Vec2(c->targetPos_.x - pos.x, c->targetPos_.y - pos.y), b2Rot(c->targetAngle_),
                       BandAt(c->targetY_, c->bandLow_), BandAt(c->targetY_, c->bandHigh_)});
        const b2Shape* s = c->fixture_->GetShape();
        if (s->GetType() == b2Shape::e_circle) {
            smallest = std::min(smallest, s->m_radius);
        } else {
            const auto* p = static_cast<const b2PolygonShape*>(s);
            b2AABB local;
            p->ComputeAABB(&local, b2Transform(b2Vec2_zero, b2Rot(0.0f)), 0);
            const b2Vec2 half = local.GetExtents();
            smallest = std::min(smallest, std::min(half.x, half.y));
        }
        const b2AABB& a = c->fixture_->GetAABB(0);
        if (haveBox) {
            box.Combine(a);
        } else {
            box = a;
            haveBox = true;
        }
    }
    if (own.empty()) return pos + delta;

    // Everything the swept shapes may reach; candidates in creation order for a stable result.
    b2AABB swept = box;
    swept.lowerBound += b2Vec2(std::min(delta.x, 0.0f), std::min(delta.y, 0.0f));
    swept.upperBound += b2Vec2(std::max(delta.x, 0.0f), std::max(delta.y, 0.0f));
    swept.lowerBound -= b2Vec2(0.01f, 0.01f);
    swept.upperBound += b2Vec2(0.01f, 0.01f);
    query.found.clear();
    world.QueryAABB(&query, swept);
    std::vector<const Collider*> obstacles;
    const int layer = ClampLayer(node.layer);
    for (b2Fixture* f : query.found) {
        const Collider* o = ColliderOf(f);
        if (!o || o->trigger_) continue;
        const Node* on = o->GetNode();
        if (on == &node || on->IsChildOf(&node) || !Collides(layer, o->layer_)) continue;
        obstacles.push_back(o);
    }
    if (obstacles.empty()) return pos + delta;
    std::sort(obstacles.begin(), obstacles.end(),
              [](const Collider* x, const Collider* y) { return x->Serial() < y->Serial(); });

    // Small slices (half the smallest own extent) keep the push-out on the near side of walls.
    const float slice = std::max(0.5f * smallest, 0.005f);
    const int slices = std::clamp(static_cast<int>(std::ceil(length / slice)), 1, kMaxMoveSlices);
    const glm::vec2 step = delta / static_cast<float>(slices);
    for (int s = 0; s < slices; ++s) {
        pos += step;
        for (int iter = 0; iter < kPushIterations; ++iter) {
            bool pushed = false;
            for (const Collider* o : obstacles) {
                const float oLow = BandAt(o->targetY_, o->bandLow_);
                const float oHigh = BandAt(o->targetY_, o->bandHigh_);
                const b2Transform& xo = o->body_->GetTransform();
                for (const Own& m : own) {
                    if (!(m.low <= oHigh && oLow <= m.high)) continue;
                    const b2Transform xm(b2Vec2(pos.x, pos.y) + m.offset, m.rot);
                    b2Vec2 normal;
                    float sep = 0.0f;
                    if (!Penetration(o->fixture_->GetShape(), xo, m.c->fixture_->GetShape(), xm, normal, sep))
                        continue;
                    if (sep >= -kSkin) continue;
                    pos += glm::vec2(normal.x, normal.y) * -sep;
                    pushed = true;
                    blocked = true;
                }
            }
            if (!pushed) break;
        }
    }
    return pos;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() {
    // The scene frees its nodes first; anything still here loses its body with the world.
    for (Collider* c : impl_->colliders) {
        c->body_.release();
        c->fixture_ = nullptr;
        c->world_ = nullptr;
        c->index_ = -1;
    }
    impl_->colliders.clear();
    impl_->slots.clear();
    impl_->world.SetContactListener(nullptr);
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= LayerCount || b < 0 || b >= LayerCount) {
        Log::Warningf("PhysicsWorld: layer pair {} {} out of range 0..{}", a, b, LayerCount - 1);
        return;
    }
    auto& m = impl_->matrix;
    const uint32_t bitA = 1u << a;
    const uint32_t bitB = 1u << b;
    m[static_cast<size_t>(a)] =
        collide ? (m[static_cast<size_t>(a)] | bitB) : (m[static_cast<size_t>(a)] & ~bitB);
    m[static_cast<size_t>(b)] =
        collide ? (m[static_cast<size_t>(b)] | bitA) : (m[static_cast<size_t>(b)] & ~bitA);
    // Existing contacts are filtered again and new pairs looked for on the next step.
    for (Collider* c : impl_->colliders) Impl::Refilter(*c);
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
    if (a < 0 || a >= LayerCount || b < 0 || b >= LayerCount) return false;
    return impl_->Collides(a, b);
}

void PhysicsWorld::Step(float deltaTime) {
    (void)deltaTime;  // poses come from the nodes; the frame's length changes nothing here
    impl_->Step();
}

void PhysicsWorld::OnPhase(FramePhase phase, Scene& scene) {
    if (phase == FramePhase::Physics) Step(scene.Time().deltaTime);
}

size_t PhysicsWorld::ColliderCount() const {
    return impl_->colliders.size();
}

bool PhysicsWorld::AreTouching(const Node& a, const Node& b) const {
    const Impl::NodePairKey key =
        std::less<const Node*>()(&a, &b) ? Impl::NodePairKey{&a, &b} : Impl::NodePairKey{&b, &a};
    auto it = impl_->nodePairs.find(key);
    return it != impl_->nodePairs.end() && it->second.told;
}

int PhysicsWorld::LastSubstepCount() const {
    return impl_->lastSubsteps;
}

void PhysicsWorld::AddCollider(Collider& collider) {
    impl_->Add(collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider, bool forget) {
    impl_->Remove(collider, forget);
}

void PhysicsWorld::DeliverEvents(Scene& scene) {
    if (!scene.IsClosing()) impl_->Deliver();
}

glm::vec2 PhysicsWorld::SlideMove(Node& node, glm::vec2 delta, bool& blocked) {
    return impl_->SlideMove(node, delta, blocked);
}

}  // namespace engine
