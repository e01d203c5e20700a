// One frame of trigger physics: moving bodies wander over a grid of trigger volumes and every
// enter and leave reaches a trivial handler. BM_PhysicsStep goes through the engine's layer,
// BM_RawBox2DStep does the same work on bare Box2D, as the yardstick for the layer's cost.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kGridX = 15;
constexpr float kSpacing = 3.0f;
constexpr float kVolumeSize = 1.0f;
constexpr float kMoverRadius = 0.3f;

// 300 movers give 150 volumes, which fill 10 rows of 15.
int VolumeCount(int movers) {
    return movers / 2;
}

glm::vec2 VolumeAt(int i) {
    // Fills row by row: volume 16 is column 1, row 1, at (3, 3). The engine scene uses the second
    // value as z, the raw one as y.
    return glm::vec2(static_cast<float>(i % kGridX) * kSpacing, static_cast<float>(i / kGridX) * kSpacing);
}

// Every mover wanders on its own Lissajous path over the grid, about 3 units per second.
glm::vec2 MoverAt(int i, int frame, int volumes) {
    // Spans run between the outer volume centres, so one is taken off the count: 14 * 3 = 42.
    const float w = static_cast<float>(kGridX - 1) * kSpacing;
    // Rounds the row count up so that a part-filled row counts: (150 + 14) / 15 = 10 rows, and 9 *
    // 3 = 27.
    const float h = static_cast<float>((volumes + kGridX - 1) / kGridX - 1) * kSpacing;
    const float t = static_cast<float>(frame) * kFrame;
    const float fi = static_cast<float>(i);
    // The two remainders repeat together only after 17 * 23 = 391 movers, so 300 movers all have
    // different pairs of frequencies.
    const float ax = 0.10f + 0.003f * static_cast<float>(i % 17);
    const float az = 0.13f + 0.002f * static_cast<float>(i % 23);
    // 1 + sin lies between 0 and 2, so half the span times it stays within the grid. The result
    // depends only on the arguments, which gives both benchmarks the same paths.
    return glm::vec2(0.5f * w * (1.0f + std::sin(ax * t + fi)),
                     0.5f * h * (1.0f + std::sin(az * t + 2.0f * fi)));
}

struct Tally : engine::Behaviour {
    int enters = 0;
    int exits = 0;
    void OnTriggerEnter(engine::Node&) override { ++enters; }
    void OnTriggerExit(engine::Node&) override { ++exits; }
};

void BM_PhysicsStep(benchmark::State& state) {
    const int movers = static_cast<int>(state.range(0));
    const int volumes = VolumeCount(movers);
    engine::Scene scene;
    engine::PhysicsWorld& world = scene.GetOrAddSystem<engine::PhysicsWorld>();
    for (int i = 0; i < volumes; ++i) {
        engine::Node* n = scene.CreateNode("volume" + std::to_string(i));
        const glm::vec2 p = VolumeAt(i);
        n->SetPosition(glm::vec3(p.x, 0.0f, p.y));
        n->SetActive(false);  // one body, built with its final parameters
        auto* box = n->AddComponent<engine::BoxCollider>();
        box->size = glm::vec3(kVolumeSize);
        box->isTrigger = true;
        box->isStatic = true;
        // Volumes get a handler too, so both sides of a contact have one to call; only the movers'
        // counts are summed later.
        n->AddComponent<Tally>();
        n->SetActive(true);
    }
    std::vector<engine::Node*> nodes;
    std::vector<Tally*> tallies;
    for (int i = 0; i < movers; ++i) {
        engine::Node* n = scene.CreateNode("mover" + std::to_string(i));
        const glm::vec2 p = MoverAt(i, 0, volumes);
        n->SetPosition(glm::vec3(p.x, 0.0f, p.y));
        n->SetActive(false);
        n->AddComponent<engine::CircleCollider>()->radius = kMoverRadius;
        tallies.push_back(n->AddComponent<Tally>());
        n->SetActive(true);
        nodes.push_back(n);
    }
    int frame = 0;
    for (auto _ : state) {
        // Counts from 1, because the movers were placed at their frame 0 positions during setup.
        ++frame;
        for (int i = 0; i < movers; ++i) {
            const glm::vec2 p = MoverAt(i, frame, volumes);
            nodes[static_cast<size_t>(i)]->SetPosition(glm::vec3(p.x, 0.0f, p.y));
        }
        // Steps the physics system directly, so the rest of a scene step is not in the
        // measurement.
        world.Step(kFrame);
    }
    long events = 0;
    // Summing one side counts each mover and volume event once; adding the volumes' tallies would
    // count it twice.
    for (Tally* t : tallies) events += t->enters + t->exits;
    state.counters["events/frame"] = static_cast<double>(events) / static_cast<double>(frame);
}

// The bare library doing the same: same bodies and shapes, movers placed every frame, sensor
// contacts only between movers and volumes (by category bits), begin/end collected by a
// listener and handed to a counter on each side after the step.
struct RawTally {
    int enters = 0;
    int exits = 0;
};

// Stores contact events during the step, and the caller handles them afterwards. Box2D is locked
// while it calls a listener, so handlers that change bodies have to wait until the step returns.
class RawListener : public b2ContactListener {
public:
    struct Event {
        RawTally* a;
        RawTally* b;
        bool begin;
    };
    std::vector<Event> events;
    void BeginContact(b2Contact* c) override { Record(c, true); }
    void EndContact(b2Contact* c) override { Record(c, false); }

private:
    void Record(b2Contact* c, bool begin) {
        // Each fixture must carry the address of a live RawTally in its user data, as the loop
        // after the step dereferences both pointers unchecked.
        events.push_back({reinterpret_cast<RawTally*>(c->GetFixtureA()->GetUserData().pointer),
                          reinterpret_cast<RawTally*>(c->GetFixtureB()->GetUserData().pointer), begin});
    }
};

void BM_RawBox2DStep(benchmark::State& state) {
    const int movers = static_cast<int>(state.range(0));
    const int volumes = VolumeCount(movers);
    b2World world(b2Vec2(0.0f, 0.0f));
    // Box2D updates a contact only if one of its moving bodies is awake, so the placed bodies must
    // not fall asleep.
    world.SetAllowSleeping(false);
    world.SetContinuousPhysics(false);
    RawListener listener;
    world.SetContactListener(&listener);
    // Fixtures keep the raw address of their tally. Holding each one by unique_ptr keeps that
    // address fixed while the vector grows.
    std::vector<std::unique_ptr<RawTally>> volumeTallies;
    for (int i = 0; i < volumes; ++i) {
        volumeTallies.push_back(std::make_unique<RawTally>());
        b2BodyDef def;
        def.type = b2_staticBody;
        const glm::vec2 p = VolumeAt(i);
        def.position.Set(p.x, p.y);
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape box;
        // SetAsBox takes half extents, so 0.5 makes a box 1 wide.
        box.SetAsBox(0.5f * kVolumeSize, 0.5f * kVolumeSize);
        // Removes the skin Box2D puts round polygons, so contact starts at the box's true edge.
        box.m_radius = 0.0f;
        b2FixtureDef fd;
        fd.shape = &box;
        fd.isSensor = true;
        // A pair needs each side's mask to hold the other's category. Volumes are 2 and accept 1,
        // movers are 1 and accept 2, so two movers never form a contact.
        fd.filter.categoryBits = 2;
        fd.filter.maskBits = 1;
        fd.userData.pointer = reinterpret_cast<uintptr_t>(volumeTallies.back().get());
        body->CreateFixture(&fd);
    }
    std::vector<b2Body*> bodies;
    std::vector<std::unique_ptr<RawTally>> tallies;
    for (int i = 0; i < movers; ++i) {
        tallies.push_back(std::make_unique<RawTally>());
        b2BodyDef def;
        // Dynamic even though it is placed by hand: Box2D makes no contact between two bodies when
        // neither is dynamic.
        def.type = b2_dynamicBody;
        def.fixedRotation = true;
        def.allowSleep = false;
        def.gravityScale = 0.0f;
        const glm::vec2 p = MoverAt(i, 0, volumes);
        def.position.Set(p.x, p.y);
        b2Body* body = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = kMoverRadius;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.isSensor = true;
        fd.filter.categoryBits = 1;
        fd.filter.maskBits = 2;
        fd.userData.pointer = reinterpret_cast<uintptr_t>(tallies.back().get());
        body->CreateFixture(&fd);
        bodies.push_back(body);
    }
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < movers; ++i) {
            const glm::vec2 p = MoverAt(i, frame, volumes);
            // Moves the body's shapes in the broad phase too, so it comes before Step, which then
            // finds the new overlaps.
            bodies[static_cast<size_t>(i)]->SetTransform(b2Vec2(p.x, p.y), 0.0f);
        }
        world.Step(0.0f, 1, 1);  // placed bodies: contacts only, no integration
        for (const auto& e : listener.events) {
            // One event is counted on both sides, as the engine version has a handler on the mover
            // and on the volume.
            for (RawTally* t : {e.a, e.b}) {
                if (e.begin)
                    ++t->enters;
                else
                    ++t->exits;
            }
        }
        // Without this the next frame would count the same events again.
        listener.events.clear();
    }
    long events = 0;
    for (const auto& t : tallies) events += t->enters + t->exits;
    state.counters["events/frame"] = static_cast<double>(events) / static_cast<double>(frame);
}

}  // namespace

BENCHMARK(BM_PhysicsStep)->Arg(300);
BENCHMARK(BM_RawBox2DStep)->Arg(300);
