// The factory's assets of both worlds hold every node, component, tag and layer its behaviours
// look up, and the pieces the pool folder "Factory" and "Fx" hand out.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Node.h"
#include "engine/gfx/ModelRenderer.h"
#include "engine/physics/Collider.h"
#include "support/FreshGame.h"

namespace {

// Matches on the exact text of TypeName(), so a component counts only under the very name it
// reports. Only the node itself is searched, not its children.
bool Has(const engine::Node& node, const std::string& type) {
    for (const auto& b : node.Behaviours())
        if (b->TypeName() == type) return true;
    return false;
}

// Each test instantiates a prefab through Build and then walks it by path with the helpers below.
// Most helper checks are non-fatal, so one run can list several absent nodes. The tests use ASSERT
// where a later line would dereference a pointer or index a child list.
class FactoryAssetsTest : public FreshGame {
protected:
    // Uses EXPECT because gtest's fatal ASSERT macros can't be used in a function that returns a
    // value. A failed load therefore comes back as null, and a caller that dereferences the root
    // has to assert on it first.
    engine::Node* Build(const std::string& path) {
        engine::Node* root = engine::Prefab::Instantiate(path);
        EXPECT_NE(root, nullptr) << path;
        return root;
    }
    /// `path` below `root` exists and carries `types`.
    void Expect(const engine::Node* root, const std::string& path, std::vector<std::string> types = {}) {
        // An empty path means the root itself, which lets callers check the components of a
        // prefab's top node.
        const engine::Node* n = path.empty() ? root : root->Find(path);
        // The fatal assertion leaves only this helper, not the calling test. An absent node is
        // reported once, its component checks are skipped, and the test goes on to its next path.
        ASSERT_NE(n, nullptr) << root->Name() << ": no \"" << path << "\"";
        for (const auto& t : types) EXPECT_TRUE(Has(*n, t)) << path << " lacks " << t;
    }
    // Checks the same set of upgrade panel nodes under whichever machine or staff node is passed
    // in `at`. It tests that the nodes exist, not which components they carry.
    static void ExpectPanel(const engine::Node* root, const std::string& at) {
        for (const char* p :
             {"UIRoot", "UIRoot/upgradeUI/bg/base/num", "UIRoot/upgradeUI/bg/base/percent",
              "UIRoot/upgradeUI/bg/level", "UIRoot/upgradeUI/bg/speed", "UIRoot/upgradeUI/bg/Max"})
            EXPECT_NE(root->Find(at + "/" + p), nullptr) << at << "/" << p;
    }
    // A zone is a node on layer 13 whose own collider is a trigger. An absent node, another layer,
    // no collider or a solid collider all give false, so the caller sees one failure without the
    // cause.
    static bool ZoneAt(const engine::Node* root, const std::string& path) {
        const engine::Node* n = root->Find(path);
        return n && n->layer == 13 && n->GetComponent<engine::Collider>() &&
               n->GetComponent<engine::Collider>()->isTrigger;
    }
};

TEST_F(FactoryAssetsTest, TheFirstHallHoldsGrinderRoasterPadsAndDropOff) {
    // Both worlds are held to the same paths, so a node renamed in one prefab must be renamed in
    // the other as well as here. The trace adds the world to each failure message.
    for (const std::string w : {"0", "1"}) {
        SCOPED_TRACE("world " + w);
        engine::Node* f = Build("Prefab/MainRoad/factory/" + w);
        ASSERT_TRUE(f);
        const std::string hall = "flowLine/0";
        const std::string m = hall + "/UnlockMachine/";
        Expect(f, hall, {"Factory0Control"});
        Expect(f, hall + "/UnlockAnim", {"AniFactory0Unlock", "Animator"});
        Expect(f, hall + "/LockMachine");
        Expect(f, hall + "/Lock", {"FactoryLockTrigger", "BoxCollider"});
        Expect(f, hall + "/Lock/Unlock/num", {"WorldText"});
        Expect(f, m + "disintegrator/Smoke", {"ParticleEffect"});
        Expect(f, m + "disintegrator/mech_1_bone", {"Animator"});
        Expect(f, m + "disintegrator/mech_1_bone/Mech_1_root/tube_root/tube_6/cocoa");
        Expect(f, m + "disintegrator/sign/num", {"WorldText"});
        Expect(f, m + "disintegrator/upgradeSign", {"TriggerProxy", "BoxCollider"});
        Expect(f, m + "cocoaEnd");
        Expect(f, m + "dropOff", {"FactoryUnLockTrigger", "BoxCollider"});
        Expect(f, m + "disintegratorStaff", {"disintegratorControl", "BoxCollider", "Animator"});
        ExpectPanel(f, m + "disintegratorStaff");
        Expect(f, m + "roaster", {"Animator"});
        Expect(f, m + "roaster/roaster", {"RoasterTrigger"});
        Expect(f, m + "roaster/roaster/Smoke", {"ParticleEffect"});
        Expect(f, m + "roaster/roaster/light");
        ExpectPanel(f, m + "roaster/roaster");
        // Level marks run from lv1 to lv5 on both machines. The names start at 1, not 0.
        for (int lv = 1; lv <= 5; ++lv) {
            Expect(f, m + "roaster/roaster/lv" + std::to_string(lv));
            Expect(f, m + "disintegrator/lv" + std::to_string(lv));
        }
        EXPECT_TRUE(ZoneAt(f, m + "roaster/RoasterChocolate"));
        EXPECT_TRUE(ZoneAt(f, m + "corner0"));
        Expect(f, m + "corner0", {"corner0Control"});
        // The hall is destroyed and a frame stepped before the next pass builds the other world's
        // prefab. Keep that order, so that the two halls are not built side by side.
        f->Destroy();
        StepFrames(1);
    }
}

TEST_F(FactoryAssetsTest, FiveLinesEachWithEntryMoldPackerTableAndLockPad) {
    for (const std::string w : {"0", "1"}) {
        SCOPED_TRACE("world " + w);
        engine::Node* f = Build("Prefab/MainRoad/factory/" + w);
        ASSERT_TRUE(f);
        const engine::Node* normal = f->Find("flowLine/normal");
        ASSERT_TRUE(normal);
        // The exact count is fatal because the loop below indexes Children() up to 4.
        ASSERT_EQ(normal->Children().size(), 5u);
        for (int n = 1; n <= 5; ++n) {
            SCOPED_TRACE("line " + std::to_string(n));
            const std::string line = "flowLine/normal/" + std::to_string(n);
            const std::string m = line + "/UnlockMachine/";
            EXPECT_EQ(normal->Children()[static_cast<size_t>(n - 1)]->Name(), std::to_string(n));
            Expect(f, line, {"FactoryControl"});
            Expect(f, line + "/UnlockAnim", {"AniFactoryUnlock", "Animator"});
            Expect(f, line + "/LockMachine");
            Expect(f, line + "/LockPad", {"FactoryLockTriggerNormal", "BoxCollider"});
            Expect(f, line + "/LockPad/newlineMesh/Unlock/num", {"WorldText"});
            Expect(f, line + "/LockPad/MoneyEndPos");
            if (n < 5) {
                Expect(f, m + "containers/Container", {"ContainersControl"});
                Expect(f, m + "containers/Container/Canvas/Text", {"WorldText"});
                EXPECT_TRUE(ZoneAt(f, m + "containers/Container"));
            } else {
                Expect(f, m + "corner/Corner", {"corner1Control"});
                Expect(f, m + "corner/Corner/mech_corner_1");
                Expect(f, m + "corner/Corner/mech_corner_2");
                EXPECT_TRUE(ZoneAt(f, m + "corner/Corner"));
            }
            const std::string mold = m + "moldingMachine/Mold";
            Expect(f, m + "moldingMachine", {"Animator"});
            Expect(f, mold, {"MoldControl"});
            Expect(f, mold + "/mech_5_root", {"Animator"});
            Expect(f, mold + "/Trigger", {"TriggerProxy"});
            // The mold keeps its zone on a separate Trigger child, whereas the packer below has it
            // on the Process node itself.
            EXPECT_TRUE(ZoneAt(f, mold + "/Trigger"));
            Expect(f, mold + "/moldFX", {"ParticleEffect"});
            Expect(f, m + "moldingMachine/upgradeSign", {"TriggerProxy", "BoxCollider"});
            ExpectPanel(f, mold);
            const std::string proc = m + "processMachine/Process";
            Expect(f, m + "processMachine", {"Animator"});
            Expect(f, proc, {"ProcessControl"});
            Expect(f, proc + "/mech_6_root", {"Animator"});
            EXPECT_TRUE(ZoneAt(f, proc));
            ExpectPanel(f, proc);
            // The mold carries its level marks twice, under the animated root and under Base, so a
            // new level needs both, plus one on the packer.
            for (int lv = 1; lv <= 5; ++lv) {
                const std::string mark = "lv" + std::to_string(lv);
                Expect(f, mold + "/mech_5_root/" + mark);
                Expect(f, mold + "/Base/" + mark);
                Expect(f, proc + "/" + mark);
            }
            const std::string table = m + "productionDisplay/Display";
            Expect(f, table, {"DisplayControl"});
            Expect(f, table + "/sign/num", {"WorldText"});
            Expect(f, table + "/signC", {"DisplaySignTrigger", "BoxCollider"});
            Expect(f, table + "/intake", {"DisplayProductionTrigger"});
            EXPECT_TRUE(ZoneAt(f, table + "/intake"));
            const engine::Node* slots = f->Find(table + "/production");
            ASSERT_TRUE(slots);
            // Each table has exactly 20 slots, and each slot holds 12 children indexed by
            // chocolate code.
            ASSERT_EQ(slots->Children().size(), 20u);
            for (const auto& slot : slots->Children()) {
                EXPECT_TRUE(Has(*slot, "ChocolateDisplayControl"));
                ASSERT_EQ(slot->Children().size(), 12u);
                EXPECT_TRUE(
                    slot->Children()[static_cast<size_t>(2 * n + 1)]->GetComponent<engine::ModelRenderer>());
            }
            const engine::Node* models = f->Find(m + "productionDisplay/DisplayModel");
            ASSERT_TRUE(models);
            EXPECT_EQ(models->Children().size(), 5u);
            Expect(f, m + "productionDisplay/upgradeSign", {"TriggerProxy", "BoxCollider"});
            ExpectPanel(f, m + "productionDisplay");
        }
        f->Destroy();
        StepFrames(1);
    }
}

TEST_F(FactoryAssetsTest, TheFactoryAnimationsCarryTheParametersStatesAndEventsTheGameUses) {
    engine::Node* f = Build("Prefab/MainRoad/factory/0");
    ASSERT_TRUE(f);
    // One row per animated node. A blank parameter or state means that half of the check is
    // skipped for the row.
    struct Need {
        std::string path, parameter, state;
    };
    const std::string m = "flowLine/0/UnlockMachine/";
    const std::string l = "flowLine/normal/2/UnlockMachine/";
    const Need needs[] = {
        {m + "disintegrator/mech_1_bone", "Working", ""},
        {m + "roaster", "Up", ""},
        {m + "disintegratorStaff", "Up", ""},
        {l + "moldingMachine", "Up", ""},
        {l + "processMachine", "Up", ""},
        {l + "moldingMachine/Mold/mech_5_root", "", "working"},
        {l + "processMachine/Process/mech_6_root", "", "working"},
    };
    for (const Need& n : needs) {
        const engine::Node* node = f->Find(n.path);
        ASSERT_TRUE(node) << n.path;
        const auto* a = node->GetComponent<engine::Animator>();
        // Fatal, since the lookups below go through the controller.
        ASSERT_TRUE(a && a->Controller()) << n.path;
        if (!n.parameter.empty()) {
            // A parameter counts as present when its index is zero or more.
            EXPECT_GE(a->Controller()->FindParameter(n.parameter), 0) << n.path;
        }
        if (!n.state.empty()) {
            bool found = false;
            // The state may sit in any layer of the controller, and its name must match exactly,
            // including case.
            for (const auto& layer : a->Controller()->layers)
                for (const auto& s : layer.states) found = found || s.name == n.state;
            EXPECT_TRUE(found) << n.path << " has no state " << n.state;
        }
    }
    for (const std::string anim : {"flowLine/0/UnlockAnim", "flowLine/normal/3/UnlockAnim"}) {
        const auto* a = f->Find(anim)->GetComponent<engine::Animator>();
        bool ends = false;
        // Looks through every clip of every layer for an event that calls SetUseActive. States
        // without a clip are skipped, and one matching event is enough, wherever it lies in its
        // clip.
        for (const auto& layer : a->Controller()->layers)
            for (const auto& s : layer.states)
                if (s.clip)
                    for (const auto& e : s.clip->events) ends = ends || e.function == "SetUseActive";
        EXPECT_TRUE(ends) << anim << " never ends in SetUseActive";
    }
}

TEST_F(FactoryAssetsTest, ThePoolFolderFactoryHandsOutConveyorItemsAndViews) {
    engine::Node* conveyor = Build("Prefab/Factory/conveyor");
    ASSERT_TRUE(conveyor);
    int splines = 0;
    // Only direct children of the conveyor are counted, so a Spline nested deeper would not add to
    // the 11.
    for (const auto& c : conveyor->Children()) splines += Has(*c, "Spline") ? 1 : 0;
    EXPECT_EQ(splines, 11);
    engine::Node* follow = Build("Prefab/Factory/FollowObj");
    Expect(follow, "", {"SplineFollower"});
    // The second variant's name has a space before the digit, giving "Chocolate 1" and
    // "ChocolateEnd 1". The item and its view are checked as a pair for each suffix.
    for (const std::string suffix : {"", " 1"}) {
        engine::Node* item = Build("Prefab/Factory/Chocolate" + suffix);
        ASSERT_TRUE(item);
        Expect(item, "", {"ChocolateControl"});
        EXPECT_EQ(item->tag, "chocolate");
        // Fatal because the loops below index children by code up to 11.
        ASSERT_EQ(item->Children().size(), 12u);
        engine::Node* view = Build("Prefab/Factory/ChocolateEnd" + suffix);
        Expect(view, "", {"ChocolateEndControl"});
        ASSERT_EQ(view->Children().size(), 12u);
        // The five finished kinds are five bars of the model file (each its own chocolate,
        // wrapper, pattern and label), every one of them there to be drawn.
        std::set<std::string> bars;
        for (int code : {3, 5, 7, 9, 11}) {
            const auto* model =
                item->Children()[static_cast<size_t>(code)]->GetComponent<engine::ModelRenderer>();
            ASSERT_TRUE(model) << code;
            EXPECT_FALSE(model->Pieces().empty())
                << code << ": " << model->ModelPath() << " " << model->Piece();
            // The key joins model path and piece, and the set drops repeats. If two codes shared a
            // bar, only four keys would remain and the count below would fail.
            bars.insert(model->ModelPath() + "/" + model->Piece());
        }
        EXPECT_EQ(bars.size(), 5u);
        // Codes 0 and 1 only need a renderer; their pieces are not checked, nor compared with the
        // finished bars.
        for (int code : {0, 1}) {
            EXPECT_TRUE(item->Children()[static_cast<size_t>(code)]->GetComponent<engine::ModelRenderer>())
                << code;
        }
    }
}

TEST_F(FactoryAssetsTest, TheUpgradeEffectsCarryTheirBehaviours) {
    for (const std::string fx : {"levelUp", "levelUpFX"}) {
        engine::Node* n = Build("Prefab/Fx/" + fx);
        ASSERT_TRUE(n);
        Expect(n, "", {"RecycleFx", "ParticleEffect"});
        // Every direct child must be a particle effect too, so adding a plain grouping node under
        // the root would fail this test.
        for (const auto& c : n->Children()) EXPECT_TRUE(Has(*c, "ParticleEffect")) << fx << "/" << c->Name();
    }
    engine::Node* ani = Build("Prefab/Fx/UpGradeAni");
    Expect(ani, "", {"UpGradeAniControl"});
    // Both nodes are looked up from the prefab's root, so moving them under another parent breaks
    // the path.
    Expect(ani, "percent", {"Image"});
    Expect(ani, "num", {"Text"});
}

}  // namespace
