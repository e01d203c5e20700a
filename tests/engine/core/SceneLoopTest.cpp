/*
 * Steps small scenes frame by frame and checks which behaviours run, in what order, and which are
 * listed for rendering. Small Behaviour types count their calls or write their names to a shared
 * log, and the tests compare those with what each frame should do. Several tests change the scene
 * from inside an Update, so the loop has to cope with entries being disabled, destroyed, flushed
 * or added while it walks its list. Behaviours keep their place in the update order when switched
 * off and on, whereas renderables leave their list and rejoin it at the end.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Counts calls through pointers to the test's own variables, so the totals can still be read after
// the behaviour is destroyed. The pointers may be null only if it never gets to update.
struct Counter : Behaviour {
    int* updates;
    int* lates;
    Counter(int* u, int* l) : updates(u), lates(l) {}
    void Update() override { ++*updates; }
    void LateUpdate() override { ++*lates; }
};

TEST(SceneLoopTest, UpdatesRunOnlyForEnabledBehavioursOnActiveNodes) {
    const struct {
        const char* name;
        void (*change)(Node& parent, Node& node, Counter& c);
        int wantUpdates;  // over two frames after the change
    } cases[] = {
        {"untouched", [](Node&, Node&, Counter&) {}, 2},
        {"disabled", [](Node&, Node&, Counter& c) { c.SetEnabled(false); }, 0},
        {"re-enabled", [](Node&, Node&, Counter& c) { c.SetEnabled(false), c.SetEnabled(true); }, 2},
        {"node inactive", [](Node&, Node& n, Counter&) { n.SetActive(false); }, 0},
        {"parent inactive", [](Node& p, Node&, Counter&) { p.SetActive(false); }, 0},
        {"parent back on", [](Node& p, Node&, Counter&) { p.SetActive(false), p.SetActive(true); }, 2},
        {"behaviour destroyed", [](Node&, Node&, Counter& c) { c.Destroy(); }, 0},
    };
    for (const auto& c : cases) {
        Scene scene;
        Node* parent = scene.CreateNode("p");
        Node* node = parent->CreateChild("n");
        int updates = 0, lates = 0;
        Counter* counter = node->AddComponent<Counter>(&updates, &lates);
        // One frame runs before the change, so each case starts from a behaviour that is already
        // in the loop. The counters are then cleared and cover just the two frames that follow.
        scene.Step(0.016f);
        c.change(*parent, *node, *counter);
        updates = lates = 0;
        scene.Step(0.016f);
        scene.Step(0.016f);
        EXPECT_EQ(updates, c.wantUpdates) << c.name;
        EXPECT_EQ(lates, c.wantUpdates) << c.name;
    }
}

TEST(SceneLoopTest, BehavioursThatWereNeverEnabledStayOutOfTheFrameLoopUntilTheyAre) {
    Scene scene;
    Node* pool = scene.CreateNode("pool");
    pool->SetActive(false);
    int updates = 0, lates = 0;
    for (int i = 0; i < 50; ++i) pool->CreateChild("piece")->AddComponent<Counter>(&updates, &lates);
    Node* host = scene.CreateNode("host");
    host->SetActive(false);
    auto* off = host->AddComponent<Counter>(&updates, &lates);
    // Disabled while its node is still inactive, so switching the node on afterwards does not
    // enable it either.
    off->SetEnabled(false);
    host->SetActive(true);
    scene.Step(0.016f);
    EXPECT_EQ(scene.BehaviourCount(), 0u);
    EXPECT_EQ(scene.UpdateListSize(), 0u);

    pool->SetActive(true);
    off->SetEnabled(true);
    scene.Step(0.016f);
    // The 50 pieces under the pool plus the one on the host.
    EXPECT_EQ(scene.BehaviourCount(), 51u);
    EXPECT_EQ(updates, 51);
    EXPECT_EQ(lates, 51);

    // Once in, a hidden behaviour keeps its place (no reordering when it shows again) but
    // does not run.
    pool->SetActive(false);
    updates = lates = 0;
    scene.Step(0.016f);
    EXPECT_EQ(scene.BehaviourCount(), 51u);
    // Only the host's behaviour still runs; the 50 pieces are hidden with their pool.
    EXPECT_EQ(updates, 1);
}

// Overrides no frame hooks; the render role alone puts it in the scene's list of renderables.
struct Drawn : Behaviour {
    Drawn() : Behaviour(RenderRole::Mesh) {}
};

// Renderables() can hold null gaps where entries were taken out in mid-frame. They are skipped
// here, so the tests compare just the order of the live entries.
std::vector<Behaviour*> Listed(const Scene& scene) {
    std::vector<Behaviour*> out;
    for (Behaviour* b : scene.Renderables())
        if (b) out.push_back(b);
    return out;
}

TEST(SceneLoopTest, TheSceneListsRenderablesWhileTheyAreEnabledOnActiveNodesInTheirOrder) {
    Scene scene;
    Node* a = scene.CreateNode("a");
    Node* b = scene.CreateNode("b");
    Node* hidden = scene.CreateNode("hidden");
    hidden->SetActive(false);
    Drawn* da = a->AddComponent<Drawn>();
    Drawn* db = b->AddComponent<Drawn>();
    Drawn* dh = hidden->AddComponent<Drawn>();
    a->AddComponent<Counter>(nullptr, nullptr)->SetEnabled(false);  // no role: never listed
    EXPECT_EQ(Listed(scene), (std::vector<Behaviour*>{da, db}));

    da->SetEnabled(false);
    EXPECT_EQ(Listed(scene), (std::vector<Behaviour*>{db}));
    // The hidden node is shown before da is enabled again, so dh joins the list ahead of da, and
    // da loses its former first place.
    hidden->SetActive(true);
    da->SetEnabled(true);
    EXPECT_EQ(Listed(scene), (std::vector<Behaviour*>{db, dh, da}));

    // Destroy only marks the node; the Step that follows removes it and its renderable.
    b->Destroy();
    scene.Step(0.016f);
    EXPECT_EQ(Listed(scene), (std::vector<Behaviour*>{dh, da}));
    EXPECT_EQ(scene.Renderables().size(), 2u);  // the gaps close at the end of the frame
    // Detach hands the node to the caller, and its renderable leaves the list at once, without a
    // Step. Adopting the node again adds the renderable at the end.
    std::unique_ptr<Node> taken = hidden->Detach();
    EXPECT_EQ(Listed(scene), (std::vector<Behaviour*>{da}));
    scene.Adopt(std::move(taken));
    EXPECT_EQ(Listed(scene), (std::vector<Behaviour*>{da, dh}));
}

/// Tears a whole subtree down at once from inside its Update, as a world teardown does.
struct Demolisher : Behaviour {
    Handle<Node> target;
    bool done = false;
    void Update() override {
        // Runs once only; later frames must not flush again.
        if (done) return;
        done = true;
        if (Node* t = target.Get()) t->Destroy();
        // Frees the marked nodes now, while the scene is still in its update loop, instead of at
        // the end of the frame.
        GetScene()->FlushDestroyed();
    }
};

TEST(SceneLoopTest, FlushingDestructionMidFrameFreesTheNodesAtOnceAndTheFrameCarriesOn) {
    Scene scene;
    int before = 0, beforeLate = 0, victims = 0, victimsLate = 0, after = 0, afterLate = 0;
    scene.CreateNode("first")->AddComponent<Counter>(&before, &beforeLate);
    Node* doomed = scene.CreateNode("doomed");
    // These come before the demolisher in the update order, so they may already have updated when
    // they are destroyed. That is why only their LateUpdate count is checked, and it must be 0.
    for (int i = 0; i < 5; ++i) doomed->CreateChild("c")->AddComponent<Counter>(&victims, &victimsLate);
    auto* demolisher = scene.CreateNode("demolisher")->AddComponent<Demolisher>();
    demolisher->target = doomed;
    scene.CreateNode("last")->AddComponent<Counter>(&after, &afterLate);
    scene.Step(0.016f);  // Start runs, then the demolition happens in the first Update round
    EXPECT_EQ(scene.Find("doomed"), nullptr);
    // The nodes left are first, demolisher and last.
    EXPECT_EQ(scene.Root().ChildCount(), 3u);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1) << "a behaviour after the flush in the same loop still updates";
    EXPECT_EQ(afterLate, 1);
    EXPECT_EQ(victimsLate, 0);
    scene.Step(0.016f);
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 2);
    // Two counters and the demolisher remain; the five victims are no longer counted.
    EXPECT_EQ(scene.BehaviourCount(), 3u);
}

/// Notes its name in a shared log at Start, Update and LateUpdate; an optional action runs in
/// its Update (once), to change other behaviours in the middle of the loop.
struct Noter : Behaviour {
    std::vector<std::string>* log;
    std::string name;
    std::function<void()> onUpdate;
    Noter(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    void Start() override { log->push_back(name + ".start"); }
    void Update() override {
        // Update logs the bare name, while Start and LateUpdate add a suffix with a dot. Tests
        // pick out the Update round by dropping the lines that contain a dot, so names must not
        // contain one.
        log->push_back(name);
        // The action is moved out before it is called, so it cannot run a second time, and it
        // lives in a local variable while it changes the scene.
        if (auto act = std::exchange(onUpdate, nullptr)) act();
    }
    void LateUpdate() override { log->push_back(name + ".late"); }
};

TEST(SceneLoopTest, ABehaviourEnabledAgainRunsInItsFirstPlaceInTheUpdateOrder) {
    Scene scene;
    std::vector<std::string> log;
    std::vector<Noter*> n;
    for (const char* name : {"a", "b", "c", "d"})
        n.push_back(scene.CreateNode(name)->AddComponent<Noter>(&log, name));
    // c is hidden before it ever started, b after: both keep their places.
    n[2]->GetNode()->SetActive(false);
    scene.Step(0.016f);
    n[1]->SetEnabled(false);
    scene.Step(0.016f);
    log.clear();
    n[2]->GetNode()->SetActive(true);
    n[1]->SetEnabled(true);
    scene.Step(0.016f);
    // c has not started yet, so its Start runs right before its first Update, at its own place in
    // the loop and not ahead of a and b. b started in the first frame and does not start again.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c.start", "c", "d", "a.late", "b.late", "c.late",
                                             "d.late"}));
}

// Each case lets the first behaviour change another during its Update and then lists who updated
// in that same frame. An entry that has not been reached yet follows the change at once, whereas a
// newly added behaviour does not update until a later frame.
TEST(SceneLoopTest, ChangesMadeDuringTheUpdateLoopTakeEffectAtTheEntriesStillAhead) {
    const struct {
        const char* name;
        void (*act)(std::vector<Noter*>& n);  // run by a's Update
        std::vector<std::string> want;        // the Update round of that frame
    } cases[] = {
        {"a later one disabled", [](std::vector<Noter*>& n) { n[2]->SetEnabled(false); }, {"a", "b"}},
        {"a later one enabled again",
         [](std::vector<Noter*>& n) { n[3]->SetEnabled(true); },
         {"a", "b", "c", "d"}},
        {"a later one destroyed", [](std::vector<Noter*>& n) { n[1]->Destroy(); }, {"a", "c"}},
        {"a later node hidden",
         [](std::vector<Noter*>& n) { n[2]->GetNode()->SetActive(false); },
         {"a", "b"}},
        {"a new one added",
         [](std::vector<Noter*>& n) { n[0]->GetNode()->AddComponent<Noter>(n[0]->log, "new"); },
         {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        Scene scene;
        std::vector<std::string> log;
        std::vector<Noter*> n;
        for (const char* name : {"a", "b", "c", "d"})
            n.push_back(scene.CreateNode(name)->AddComponent<Noter>(&log, name));
        scene.Step(0.016f);
        // d is idle in every case, so the round without any change would be a, b, c; only the case
        // that enables d expects it.
        n[3]->SetEnabled(false);
        std::vector<Noter*>* all = &n;
        // The cases hold plain function pointers, which cannot capture anything, so this lambda
        // passes them the list.
        n[0]->onUpdate = [&c, all] { c.act(*all); };
        log.clear();
        scene.Step(0.016f);
        std::vector<std::string> updates;
        for (const std::string& line : log)
            if (line.find('.') == std::string::npos) updates.push_back(line);
        EXPECT_EQ(updates, c.want) << c.name;
    }
}

// A change made by one behaviour's Update reaches the entries ahead of it, running or idle,
// in the same loop, and the loop survives its lists growing under it.
TEST(SceneLoopTest, ChangesMadeDuringTheUpdateLoopReachTheEntriesAheadOfIt) {
    // Large enough to leave running entries on both sides of the idle group, 30 to 35.
    constexpr int Count = 40;
    constexpr int Actor = 3;  // its Update makes the change
    const struct {
        const char* name;
        void (*act)(std::vector<Noter*>& n);
        std::vector<int> skipped;  // running entries that no longer update this frame
        std::vector<int> woken;    // of the idle ones (30 to 35), those that update this frame
    } cases[] = {
        {"one ahead disabled", [](std::vector<Noter*>& n) { n[20]->SetEnabled(false); }, {20}, {}},
        {"the next one disabled and enabled again",
         [](std::vector<Noter*>& n) { n[4]->SetEnabled(false), n[4]->SetEnabled(true); },
         {},
         {}},
        {"an idle one ahead enabled", [](std::vector<Noter*>& n) { n[33]->SetEnabled(true); }, {}, {33}},
        {"one ahead destroyed", [](std::vector<Noter*>& n) { n[12]->Destroy(); }, {12}, {}},
        {"a node ahead hidden", [](std::vector<Noter*>& n) { n[25]->GetNode()->SetActive(false); }, {25}, {}},
        {"a node ahead destroyed and flushed at once",
         [](std::vector<Noter*>& n) {
             // Destroy leaves the behaviour usable until the flush, so n[10] can still be asked
             // for its scene on the next line. After the flush n[10] dangles and must not be used.
             n[10]->GetNode()->Destroy();
             n[10]->GetScene()->FlushDestroyed();
         },
         {10},
         {}},
        {"many added, so the lists grow",
         [](std::vector<Noter*>& n) {
             // The list goes from 40 entries to 140 while it is being walked. None of the new ones
             // may update in this frame, because the expected names are just the numbers 0 to 39.
             for (int i = 0; i < 100; ++i) n[0]->GetNode()->AddComponent<Noter>(n[0]->log, "new");
         },
         {},
         {}},
    };
    for (const auto& c : cases) {
        Scene scene;
        std::vector<std::string> log;
        std::vector<Noter*> n;
        for (int i = 0; i < Count; ++i) {
            const std::string name = std::to_string(i);
            n.push_back(scene.CreateNode(name)->AddComponent<Noter>(&log, name));
        }
        scene.Step(0.016f);
        for (int i = 30; i < 36; ++i) n[static_cast<size_t>(i)]->SetEnabled(false);
        std::vector<Noter*>* all = &n;
        n[Actor]->onUpdate = [&c, all] { c.act(*all); };
        // Drops the Start and Update lines of the first frame, leaving only the frame in which the
        // change happens.
        log.clear();
        scene.Step(0.016f);

        auto listed = [](const std::vector<int>& v, int i) {
            return std::find(v.begin(), v.end(), i) != v.end();
        };
        std::vector<std::string> want;
        for (int i = 0; i < Count; ++i) {
            // Six entries are idle unless the case wakes them. Waking 33 gives 40 - 6 + 1 = 35
            // expected names, and disabling 20 gives 40 - 6 - 1 = 33.
            const bool idle = i >= 30 && i < 36 && !listed(c.woken, i);
            if (!idle && !listed(c.skipped, i)) want.push_back(std::to_string(i));
        }
        std::vector<std::string> updates;
        for (const std::string& line : log)
            if (line.find('.') == std::string::npos) updates.push_back(line);
        EXPECT_EQ(updates, want) << c.name;
    }
}

// Has work for one frame only, so it needs a place in the update list just until its Start has
// run.
struct OnlyStart : Behaviour {
    int* starts;
    explicit OnlyStart(int* s) : starts(s) {}
    void Start() override { ++*starts; }
};
struct NoHooks : Behaviour {};

TEST(SceneLoopTest, BehavioursWithNothingToDoInAFrameTakeNoPlaceInTheUpdateList) {
    Scene scene;
    int starts = 0;
    for (int i = 0; i < 10; ++i) scene.CreateNode("mesh")->AddComponent<NoHooks>();
    Node* waiting = scene.CreateNode("waiting");
    waiting->AddComponent<OnlyStart>(&starts);
    // The behaviour count includes all enabled behaviours, even the ten without hooks; the update
    // list holds only those with something to run.
    EXPECT_EQ(scene.BehaviourCount(), 11u);
    EXPECT_EQ(scene.UpdateListSize(), 1u) << "only the one with a Start to run";
    waiting->SetActive(false);
    scene.Step(0.016f);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(scene.UpdateListSize(), 1u) << "it keeps its place while hidden before it started";
    waiting->SetActive(true);
    scene.Step(0.016f);
    // A second frame shows that Start does not run again.
    scene.Step(0.016f);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(scene.UpdateListSize(), 0u) << "started, it has nothing more to do";
}

}  // namespace
}  // namespace engine
