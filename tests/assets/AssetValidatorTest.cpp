// Every prefab and window must build without complaint, and every node a behaviour looks up by
// path, tag, layer or component must be where the behaviour expects it.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/DrawnMesh.h"
#include "engine/gfx/ModelRenderer.h"
#include "engine/gfx/WorldText.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/Collider.h"
#include "framework/LevelMgr.h"
#include "player/PlayerControl.h"
#include "support/AssetFiles.h"
#include "support/FreshGame.h"

namespace {

namespace fs = std::filesystem;

// In spdlog's numbering info is 2 and warn is 3, so a prefab may log information while it builds
// without failing, while a warning, error or critical entry is collected by Build.
constexpr int kWarnLevel = 3;  // spdlog: warn and above count as asset faults

using testing_support::AssetsUnder;

/// A need met by whatever the renderer draws there: unit shapes or a model.
constexpr const char* Drawn = "a mesh or model";

// Looks at this node's own behaviours, not at those of its children. Drawn is a phrase and not a
// type name, so it is tested first and matches any behaviour from which DrawnMesh::Of yields
// something; any other string must equal TypeName() exactly. The result is a count and not a yes
// or no because the caller also rejects repeated components.
int CountComponents(const engine::Node& node, const std::string& type) {
    int count = 0;
    for (const auto& b : node.Behaviours())
        if (type == Drawn ? static_cast<bool>(engine::DrawnMesh::Of(b.get())) : b->TypeName() == type)
            ++count;
    return count;
}

// What one behaviour needs of one node of an asset. `path` is relative to the asset's root
// ("" is the root); layer -1 and an empty tag mean "any".
struct Need {
    // Both the path given to Prefab::Instantiate and the key under which the test keeps the built
    // instance, so rows must spell the same asset identically to share one build.
    std::string asset;
    // Child names joined by slashes, resolved by Node::Find from the asset's root.
    std::string path;
    std::string tag;
    int layer;
    // Type names as TypeName() reports them, or Drawn. The pointers are stored without copying the
    // text, so they must refer to literals or other static strings. An empty list still demands
    // that the node exists.
    std::vector<const char*> components;
    // Use an exact number where the children stand for slots or levels, since an extra child is
    // reported just like a missing one.
    int children;  ///< exact number of children, or -1
};

// The table is assembled on the first call and then shared by reference. Fixed rows come first;
// the loops add the rows that repeat per world, shelf, counter and customer kind. To cover a new
// lookup in game code, add a row here: the test that walks the table needs no change.
const std::vector<Need>& Needs() {
    static const std::vector<Need> needs = [] {
        std::vector<Need> n = {
            // The character: body, mover, carrying and the axe in the right hand.
            {"Prefab/Player/Char",
             "",
             "Player",
             11,
             {"CircleCollider", "CharacterMover", "Animator", "PlayerControl"},
             -1},
            {"Prefab/Player/Char", PlayerControl::AxePath, "", -1, {Drawn}, -1},
            {"Prefab/Player/Char", "AttrackPos", "Attrack", -1, {"AttrackControl", "CircleCollider"}, -1},
            {"Prefab/Player/Char", "GuideArrowRoot", "", -1, {}, -1},
            {"Prefab/Player/Char", "BoxSum/woodBacket", "", -1, {"WoodBacketControl"}, -1},
            {"Prefab/Player/Char", "BoxSum/woodBacket/cocoa", "", -1, {}, 10},
            {"Prefab/Player/Char", "BoxSum/ChocolateSum", "", -1, {}, 20},
            {"Prefab/Player/Char", "BoxSum/ChocolateSum 1", "", -1, {}, 20},
            {"Prefab/Player/ChocolateEnd", "", "", -1, {"ChocolateEndControl"}, 12},
            {"Prefab/Player/camPos", "Camera", "", -1, {"Camera"}, -1},
            // A tree base: tree, lock pad, box and the area trigger.
            {"Prefab/garden/cocoaBase", "", "", -1, {"cocoaControl"}, -1},
            {"Prefab/garden/cocoaBase", "cocoaTree", "cocoaTree", -1, {"Animator", "CircleCollider"}, 10},
            {"Prefab/garden/cocoaBase", "Unlock", "", -1, {}, -1},
            {"Prefab/garden/cocoaBase", "Unlock/num", "", -1, {"WorldText"}, -1},
            {"Prefab/garden/cocoaBase", "woodBacket", "", -1, {"BoxControl", "BoxCollider"}, -1},
            {"Prefab/garden/cocoaBase", "woodBacket/cocoa", "", -1, {}, 10},
            {"Prefab/garden/cocoaBase", "woodBacket/sign/num", "", -1, {"WorldText"}, -1},
            {"Prefab/garden/cocoaBase", "Area", "", -1, {"CocoaBaseTrigger", "CircleCollider"}, -1},
            {"Prefab/garden/woodBacket", "", "", -1, {"WoodBacketControl"}, -1},
            {"Prefab/garden/woodBacket", "cocoa", "", -1, {}, 10},
            {"Prefab/garden/cocoa", "", "", -1, {Drawn}, -1},
            {"Prefab/MainRoad/money", "", "", -1, {Drawn}, -1},
        };
        // The loop variable is a std::string so that the paths below can be joined with +. With w
        // = "1" the floor row reads "Prefab/MainRoad/floor/1", and both worlds have to offer the
        // same node layout.
        for (const std::string w : {"0", "1"}) {
            const std::string floor = "Prefab/MainRoad/floor/" + w;
            const std::string garden = "Prefab/MainRoad/garden/" + w;
            n.push_back({floor, "CustomerPosStart", "", -1, {}, -1});
            n.push_back({floor, "CustomerPosEnd", "", -1, {}, -1});
            n.push_back({floor, "Ground", "", -1, {"NavSurface"}, -1});
            n.push_back({garden, "AxeGate", "", -1, {"AxeControl", "BoxCollider"}, -1});
            // The market pieces: five shelf groups (two milk shelves) and two counters.
            const std::string market = "Prefab/Market/commodity/" + w;
            const std::string checkout = "Prefab/Market/checkOut/" + w;
            n.push_back({market, "", "", -1, {"MarketControl"}, -1});
            // Group 1 must hold exactly two shelves and groups 2 to 5 one each, which makes six
            // shelves per world. The minimum number of goals in the market navmesh test counts on
            // the same six.
            n.push_back({market, "1", "", -1, {}, 2});
            for (const char* g : {"2", "3", "4", "5"}) n.push_back({market, g, "", -1, {}, 1});
            for (const char* shelf : {"1/shelf0", "1/shelf1", "2/shelf0", "5/shelf0"}) {
                const std::string s = shelf;
                n.push_back({market, s, "", -1, {"DisplayGoodsControl", "NavObstacle"}, -1});
                // The three children here and the three under LvModel are exact totals, so a level
                // added to or dropped from one of them shows up as a failure until this table
                // agrees.
                n.push_back({market, s + "/LvChocolate", "", -1, {}, 3});
                n.push_back({market,
                             s + "/LvChocolate/chocolateRoot_lv1",
                             "",
                             -1,
                             {"DisplayGoodsRoot", "BoxCollider"},
                             -1});
                n.push_back({market, s + "/LvModel", "", -1, {}, 3});
                // Upgrade signs are demanded on the lv1 and lv2 models; a third model is covered
                // just by the child count of LvModel.
                n.push_back(
                    {market, s + "/LvModel/lv1/upgradeSign", "", -1, {"TriggerProxy", "CircleCollider"}, -1});
                n.push_back(
                    {market, s + "/LvModel/lv2/upgradeSign", "", -1, {"TriggerProxy", "CircleCollider"}, -1});
                n.push_back({market, s + "/sign", "", -1, {"DisplayGoodsSignTrigger", "CircleCollider"}, -1});
                n.push_back({market, s + "/sign/Unlock/num", "", -1, {"WorldText"}, -1});
                for (const char* part : {"modelA", "StandSign", "CustomerPos", "PlayerPos"})
                    n.push_back({market, s + "/" + part, "", -1, {}, -1});
                // The panel's labels need the component called Text, whereas the pad's price above
                // needs WorldText. Type names are compared whole, so one does not satisfy a need
                // for the other.
                n.push_back({market, s + "/UIRoot/upgradeUI/bg/base/num", "", -1, {"Text"}, -1});
                n.push_back({market, s + "/UIRoot/upgradeUI/bg/base/percent", "", -1, {"Image"}, -1});
                n.push_back({market, s + "/UIRoot/upgradeUI/bg/level", "", -1, {"Text"}, -1});
                n.push_back({market, s + "/UIRoot/upgradeUI/bg/speed", "", -1, {"Text"}, -1});
            }
            n.push_back({market, "StaffDoor", "", -1, {"DoorControl", "BoxCollider", "Animator"}, -1});
            n.push_back({checkout, "", "", -1, {"CounterControl"}, -1});
            n.push_back({checkout, "StartPos", "", -1, {}, -1});
            // Both counters of a world get the same rows. Names such as "0/UnLock/work" are
            // case-sensitive paths: "Lock" and "UnLock" are two separate branches under one
            // counter.
            for (const char* c : {"0", "1"}) {
                const std::string k = c;
                n.push_back({checkout, k, "", -1, {"CounterOne", "NavObstacle", "Animator"}, -1});
                n.push_back({checkout, k + "/Lock", "", -1, {"CounterLockTrigger", "CircleCollider"}, -1});
                n.push_back({checkout, k + "/Lock/Sign/Unlock/num", "", -1, {"WorldText"}, -1});
                n.push_back({checkout, k + "/Lock/modelA", "", -1, {}, -1});
                n.push_back({checkout, k + "/UnLock", "", -1, {"CounterUnLockTrigger"}, -1});
                n.push_back({checkout, k + "/UnLock/CustomerPos/2", "", -1, {}, -1});
                for (const char* v : {"upgradeSign", "work", "Customer"})
                    n.push_back(
                        {checkout, k + "/UnLock/" + v, "", -1, {"TriggerProxy", "CircleCollider"}, -1});
                n.push_back({checkout, k + "/UnLock/InCome", "", -1, {}, -1});
                n.push_back({checkout, k + "/UnLock/percent/BG/fill", "", -1, {"Image"}, -1});
                n.push_back({checkout, k + "/UnLock/UIRoot/upgradeUI/bg/Max", "", -1, {}, -1});
                // The bounds include both ends, so lv1 through lv5 must all exist under the
                // counter's model node.
                for (int lv = 1; lv <= 5; ++lv)
                    n.push_back({checkout, k + "/UnLock/model/lv" + std::to_string(lv), "", -1, {}, -1});
            }
            n.push_back({"Prefab/MainRoad/door/" + w,
                         "",
                         "",
                         -1,
                         {"AutoDoorControl", "BoxCollider", "Animator"},
                         -1});
        }
        // The ordinary customer and customer_AD go through identical rows, so a node added to one
        // for CustomerControl's sake has to be added to the other as well.
        for (const std::string c : {"Prefab/Market/customer", "Prefab/Market/customer_AD"}) {
            n.push_back(
                {c, "", "Customer", -1, {"CustomerControl", "NavAgent", "CircleCollider", "Animator"}, -1});
            // The dialog has two lists and the customer two ChocolateEndF roots, each with exactly
            // five children; the rows keep the pairs equal in size.
            n.push_back({c, "Dialog/dialogBG/List", "", -1, {}, 5});
            n.push_back({c, "Dialog/dialogBG/List1", "", -1, {}, 5});
            n.push_back({c, "Dialog/dialogBG/List/3/num", "", -1, {"WorldText"}, -1});
            n.push_back({c, "EmojiHappy", "", -1, {"ParticleEffect"}, -1});
            n.push_back({c, "EmojiDisappointed", "", -1, {"ParticleEffect"}, -1});
            n.push_back({c, "dialog_root", "", -1, {}, -1});
            n.push_back({c, "ChocolateEndF", "", -1, {}, 5});
            n.push_back({c, "ChocolateEndF1", "", -1, {}, 5});
        }
        n.push_back({"Prefab/Market/incomeNum", "", "", -1, {"IncomeNumControl", "Animator"}, -1});
        n.push_back({"Prefab/Market/incomeNum", "num", "", -1, {"WorldText"}, -1});
        n.push_back({"Prefab/AD/Bus", "", "", -1, {"BusControl"}, -1});
        n.push_back({"Prefab/AD/Bus", "Pos", "", -1, {}, -1});
        n.push_back({"Prefab/Player/Char", "dialog_root", "", -1, {"DiaControl"}, -1});
        return n;
    }();
    return needs;
}

// Tests that care about log output go through Build, which ties the log to a single asset. The
// others call Prefab::Instantiate directly and check nodes or run systems on the scene themselves.
class AssetValidatorTest : public FreshGame {
protected:
    // Builds an asset into the scene and runs a frame; returns the faults logged meanwhile.
    engine::Node* Build(const std::string& path, std::vector<std::string>& faults) {
        // Emptying the ring first keeps entries left by an earlier asset, or by its removal, from
        // being blamed on this one.
        engine::Log::Ring().Clear();
        engine::Node* root = engine::Prefab::Instantiate(path);
        // The frame has to run before the ring is read, so that complaints raised by a behaviour's
        // first update are collected along with those from construction.
        StepFrames(1);
        for (const engine::LogEntry& e : engine::Log::Ring().Entries()) {
            // Faults are appended to the caller's list, so pass an empty one for each asset. The
            // root is returned even when faults were found and may be null, which callers have to
            // check.
            if (e.level >= kWarnLevel) faults.push_back(e.text);
        }
        return root;
    }
};

TEST_F(AssetValidatorTest, EveryPrefabAndWindowBuildsAndRunsAFrameWithoutWarnings) {
    std::vector<std::string> assets = AssetsUnder("Prefab");
    const std::vector<std::string> windows = AssetsUnder("ui");
    assets.insert(assets.end(), windows.begin(), windows.end());
    // Without this check, an asset folder that was not found would give an empty loop and a
    // passing test.
    ASSERT_FALSE(assets.empty());
    for (const std::string& path : assets) {
        std::vector<std::string> faults;
        engine::Node* root = Build(path, faults);
        // A failed build is recorded without ending the test, so one run lists the faults of all
        // the assets. The null check further down keeps the cleanup from touching a root that was
        // never made.
        EXPECT_NE(root, nullptr) << path;
        for (const std::string& f : faults) ADD_FAILURE() << path << ": " << f;
        if (root) root->Destroy();
        // The destroyed asset gets a frame to leave the scene before the next is built. Anything
        // logged here is not counted, because the next Build clears the ring first.
        StepFrames(1);
    }
}

TEST_F(AssetValidatorTest, EveryPathTagLayerAndComponentABehaviourNeedsIsThere) {
    // One live instance per asset, kept until the test ends. Many rows name the same prefab, and
    // building it once per row would fill the scene with copies and cost a frame each time.
    std::map<std::string, engine::Node*> built;
    for (const Need& need : Needs()) {
        // This is a reference into the map: a first lookup inserts a null pointer, and the
        // assignment below stores the built root in that entry. Taken by value, the root would be
        // lost and the asset rebuilt for each row.
        engine::Node*& root = built[need.asset];
        if (!root) {
            // The list is dropped on purpose: warnings are the previous test's subject, and this
            // one judges structure.
            std::vector<std::string> faults;
            root = Build(need.asset, faults);
        }
        ASSERT_NE(root, nullptr) << need.asset;
        const engine::Node* node = need.path.empty() ? root : root->Find(need.path);
        if (!node) {
            // A missing node ends just this row, since the checks below would dereference null;
            // the remaining rows still run and report.
            ADD_FAILURE() << need.asset << ": no child \"" << need.path << "\"";
            continue;
        }
        if (!need.tag.empty()) {
            EXPECT_EQ(node->tag, need.tag) << need.asset << " " << need.path;
        }
        if (need.layer >= 0) {
            EXPECT_EQ(node->layer, need.layer) << need.asset << " " << need.path;
        }
        if (need.children >= 0) {
            EXPECT_EQ(static_cast<int>(node->Children().size()), need.children)
                << need.asset << " " << need.path;
        }
        // For example, a node may carry two CircleColliders and pass, while two Animators give a
        // count of 2 where 1 is expected and fail. BoxCollider and CircleCollider both qualify for
        // the looser rule through their ending.
        for (const char* type : need.components) {
            // Meshes and colliders may come several to a node (a trunk and its chopping range);
            // anything else exactly once: a generator that appends to a file it read back
            // repeats what it added (a door once carried seven controls and animators).
            const std::string_view t = type;
            const int count = CountComponents(*node, type);
            if (t == Drawn || t.ends_with("Collider"))
                EXPECT_GE(count, 1) << need.asset << " \"" << need.path << "\" lacks " << type;
            else
                EXPECT_EQ(count, 1) << need.asset << " \"" << need.path << "\" lacks or repeats " << type;
        }
    }
}

TEST_F(AssetValidatorTest, EveryClipTrackFindsItsTargetOnThePrefabThatPlaysIt) {
    // Windows under "ui" are not visited here, so clips played by a window are outside this check.
    for (const std::string& path : AssetsUnder("Prefab")) {
        std::vector<std::string> faults;
        engine::Node* root = Build(path, faults);
        // An asset that does not build is already reported by the first test, so it is passed over
        // here.
        if (!root) continue;
        std::vector<engine::Animator*> animators;
        root->GetComponentsInChildren<engine::Animator>(animators, true);
        for (const engine::Animator* a : animators) {
            const engine::AnimatorController* c = a->Controller();
            ASSERT_NE(c, nullptr) << path << ": animator without a controller on " << a->GetNode()->Path();
            for (const engine::AnimLayerDef& layer : c->layers)
                for (const engine::AnimStateDef& state : layer.states) {
                    // A state may have no clip, and then it has no tracks to check.
                    if (!state.clip) continue;
                    // Track paths start at the node that holds the animator, not at the prefab's
                    // root. On cocoaBase, a track of the tree's animator is therefore looked up
                    // below cocoaTree. An empty path means the animator's own node and needs no
                    // lookup.
                    for (const engine::AnimTrack& track : state.clip->tracks)
                        EXPECT_TRUE(track.path.empty() || a->GetNode()->Find(track.path))
                            << path << ": clip " << state.clip->name << " animates missing " << track.path;
                }
        }
        root->Destroy();
        StepFrames(1);
    }
}

// Parameters the game sets, by animator and type, and the events its clips must raise.
TEST_F(AssetValidatorTest, AnimatorsDeclareTheParametersAndEventsTheGameUses) {
    struct ParamNeed {
        const char* asset;
        const char* path;
        const char* parameter;
        engine::AnimParamType type;
    };
    // Each row names an asset, the node holding the animator ("" for the root), a parameter and
    // its type. The type matters as much as the name: "Carrying" declared as a Trigger would be
    // found and still fail.
    const ParamNeed needs[] = {
        {"Prefab/Player/Char", "", "speed", engine::AnimParamType::Float},
        {"Prefab/Player/Char", "", "movespeed", engine::AnimParamType::Float},
        {"Prefab/Player/Char", "", "Carrying", engine::AnimParamType::Bool},
        {"Prefab/Player/Char", "", "getCocoa", engine::AnimParamType::Trigger},
        {"Prefab/Player/Char", "", "slap", engine::AnimParamType::Trigger},
        {"Prefab/garden/cocoaBase", "cocoaTree", "IsCreate", engine::AnimParamType::Bool},
    };
    std::map<std::string, engine::Node*> built;
    for (const ParamNeed& need : needs) {
        engine::Node*& root = built[need.asset];
        std::vector<std::string> faults;
        if (!root) root = Build(need.asset, faults);
        ASSERT_NE(root, nullptr);
        // Here path is a C string, so *need.path reads its first character; for "" that is the
        // terminator, and the root itself is used.
        const engine::Node* node = *need.path ? root->Find(need.path) : root;
        ASSERT_NE(node, nullptr) << need.asset << " " << need.path;
        const auto* animator = node->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr) << need.asset;
        const engine::AnimatorController* c = animator->Controller();
        ASSERT_NE(c, nullptr);
        const int index = c->FindParameter(need.parameter);
        // FindParameter's result is used as an index right below, so a negative value must stop
        // the test before it is converted to size_t.
        ASSERT_GE(index, 0) << need.asset << " lacks parameter " << need.parameter;
        EXPECT_EQ(c->parameters[static_cast<size_t>(index)].type, need.type) << need.parameter;
    }

    // The swing calls back at its hit moment; the walk's playback follows "movespeed".
    const engine::AnimatorController* player =
        built["Prefab/Player/Char"]->GetComponent<engine::Animator>()->Controller();
    // The loop above has already proved that Char has an animator, a controller and a "movespeed"
    // parameter, which is why this part uses the pointers unchecked. It also means the
    // speedParameter comparison below is made against a real index, not against a "not found"
    // value.
    bool chopEvent = false, walkScaled = false;
    for (const engine::AnimLayerDef& layer : player->layers)
        for (const engine::AnimStateDef& state : layer.states) {
            // One suitable event in any state is enough. Its time must lie strictly inside the
            // clip: in a clip of length 1.0, an event at 0.4 counts, while one at 0.0 or at 1.0
            // does not.
            if (state.clip)
                for (const engine::AnimEvent& e : state.clip->events)
                    chopEvent = chopEvent || (e.function == "JudgeAttrackTree" && e.time > 0.0f &&
                                              e.time < state.clip->length);
            if (state.name == "walk") walkScaled = state.speedParameter == player->FindParameter("movespeed");
        }
    EXPECT_TRUE(chopEvent);
    EXPECT_TRUE(walkScaled);
}

TEST_F(AssetValidatorTest, ChocolateSlotsShowADistinctModelForEveryFinishedKind) {
    engine::Node* slot = engine::Prefab::Instantiate("Prefab/Player/ChocolateEnd");
    ASSERT_NE(slot, nullptr);
    // Stops the test before the loop indexes the children directly; the highest code, 11, needs
    // all twelve to be present.
    ASSERT_EQ(slot->Children().size(), 12u);
    // A look: the model's piece and its tint (the cocoa lumps are one piece in two tints).
    std::set<std::tuple<std::string, std::string, float, float, float>> looks;
    // A slot's item code is both its child index and its name, so a reordered child is caught by
    // the name check even if its model is right. The seven codes listed are the ones that must
    // have a loaded model; the other children are not examined.
    for (int code : {0, 1, 3, 5, 7, 9, 11}) {
        const engine::Node& node = *slot->Children()[static_cast<size_t>(code)];
        EXPECT_EQ(node.Name(), std::to_string(code));
        const auto* model = node.GetComponent<engine::ModelRenderer>();
        ASSERT_NE(model, nullptr) << "code " << code << " has no model";
        EXPECT_NE(model->Model(), nullptr) << "code " << code << ": " << model->ModelPath() << " not loaded";
        looks.insert({model->ModelPath(), model->Piece(), model->color.x, model->color.y, model->color.z});
    }
    // The set merges equal looks, so seven codes must leave seven entries. If two codes shared
    // path, piece and tint, it would hold six. Tints are compared exactly, so even a very small
    // colour difference counts as distinct.
    EXPECT_EQ(looks.size(), 7u) << "two item codes look alike";
}

// Position among the children is what is tested here; the path lookups in the Needs table would
// still succeed after the two nodes were swapped.
TEST_F(AssetValidatorTest, TreeBaseKeepsTreeFirstAndLockPadSecond) {
    engine::Node* base = engine::Prefab::Instantiate("Prefab/garden/cocoaBase");
    ASSERT_NE(base, nullptr);
    ASSERT_GE(base->Children().size(), 2u);
    EXPECT_EQ(base->Children()[0]->tag, "cocoaTree");
    EXPECT_EQ(base->Children()[1]->Name(), "Unlock");
    // The growth clip brings the tree back from 0.1 to full size.
    engine::Node* tree = base->Children()[0].get();
    auto* animator = tree->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // The tree is shrunk first so that the result proves the clip ran: a tree left at its prefab
    // scale could pass without any animation. The 90 frames give the transition and the clip time
    // to finish.
    tree->SetLocalScale(glm::vec3(0.1f));
    animator->SetBool("IsCreate", true);
    StepFrames(90);
    EXPECT_NEAR(tree->LocalScale().x, 1.0f, 1e-3f);
}

TEST_F(AssetValidatorTest, CameraRigLooksAtThePlayerFromTheGameOffset) {
    engine::Node* rig = engine::Prefab::Instantiate("Prefab/Player/camPos");
    ASSERT_NE(rig, nullptr);
    // The rig is placed 11 above and 9 behind the player start at (0, 0, -21), so the wanted
    // direction is (0, -11, 9) normalised, about (0, -0.77, 0.63). A dot product above 0.9999
    // allows the camera to be off by roughly 0.8 degrees.
    rig->SetPosition({0, 11, -30});
    std::vector<engine::Camera*> cameras;
    rig->GetComponentsInChildren<engine::Camera>(cameras, true);
    // Exactly one camera is required, which also makes index 0 below valid.
    ASSERT_EQ(cameras.size(), 1u);
    // Vertical field of view of a portrait screen: narrower shows too little ground around the
    // player to find the way, wider bends the edges of the picture.
    EXPECT_GE(cameras[0]->fieldOfView, 50.0f);
    EXPECT_LE(cameras[0]->fieldOfView, 70.0f);
    const glm::vec3 toPlayer = glm::normalize(glm::vec3(0, 0, -21) - glm::vec3(0, 11, -30));
    EXPECT_GT(glm::dot(cameras[0]->GetNode()->Forward(), toPlayer), 0.9999f);
}

// The garden grid of tree n lies at (3.75 - 7.5 (n mod 2), 0, 6.25 - 6.25 (n div 2)) under the
// garden node; the axe gate must stand north of every tree so that walking in shows the axe.
TEST_F(AssetValidatorTest, GardenTreesFallInsideTheGardenAndTheGateIsNorthOfThem) {
    for (const char* w : {"0", "1"}) {
        engine::Node* garden = engine::Prefab::Instantiate(std::string("Prefab/MainRoad/garden/") + w);
        ASSERT_NE(garden, nullptr);
        const engine::Node* gate = garden->Find("AxeGate");
        ASSERT_NE(gate, nullptr);
        for (int n = 0; n < 6; ++n) {
            // The integer division picks the row and the remainder the column. Tree 3 gives x =
            // 3.75 - 7.5 = -3.75 and z = 6.25 - 6.25 = 0; tree 5 gives x = -3.75 and z = -6.25.
            const glm::vec3 local(3.75f - 7.5f * static_cast<float>(n % 2), 0,
                                  6.25f - 6.25f * static_cast<float>(n / 2));
            // The fourth component is 1 so that the garden's translation applies. The limits below
            // are world coordinates, and the local position alone would be far outside them.
            const glm::vec3 p = glm::vec3(garden->WorldMatrix() * glm::vec4(local, 1));
            EXPECT_TRUE(p.x > -30 && p.x < -8 && p.z > -45 && p.z < -22) << "world " << w << " tree " << n;
            EXPECT_GT(gate->Position().z, p.z + 3.0f) << "world " << w << " tree " << n;
        }
        garden->Destroy();
    }
}

// Walkers must reach every point the game sends them to on the baked floor of each world.
TEST_F(AssetValidatorTest, FloorNavmeshReachesEveryPointTheGameUses) {
    struct Point {
        const char* what;
        glm::vec3 p;
    };
    // These are world positions written out by hand, so a change to one of them in the game or the
    // floor has to be repeated here.
    const Point points[] = {
        {"player start", {0, 0, -21}},    {"farmer start", {-18, 0, -20}}, {"cocoa drop-off", {2, 0, -17}},
        {"porter start", {2.5f, 0, -20}}, {"seller", {6.5f, 0, -9.3f}},    {"seller", {6.5f, 0, -6.43f}},
        {"customer exit", {35, 0, 0}},    {"garden", {-19, 0, -30}},
    };
    for (const char* w : {"0", "1"}) {
        engine::Node* floor = engine::Prefab::Instantiate(std::string("Prefab/MainRoad/floor/") + w);
        ASSERT_NE(floor, nullptr);
        // Both passes of the loop get the same system from the scene, which is why the mesh is
        // cleared at the end of each pass.
        auto& nav = scene->GetOrAddSystem<engine::NavMeshWorld>();
        nav.settings.cellSize = LevelMgr::NavCellSize;  // as a world build bakes it
        ASSERT_TRUE(nav.Bake(*scene)) << "world " << w;
        for (const Point& pt : points) {
            glm::vec3 on;
            // A point passes if the mesh comes within 0.3 of it. This shows that there is floor at
            // the spot, not that a route leads there; the next test looks for routes. The position
            // written to "on" is not needed.
            EXPECT_TRUE(nav.NearestPoint(pt.p, 0.3f, on)) << "world " << w << ": " << pt.what;
        }
        const engine::Node* spawns = floor->Find("CustomerPosStart");
        ASSERT_NE(spawns, nullptr);
        // Without spawn points the loop below would check nothing and pass. The market test loops
        // over the same children and has no such check of its own.
        EXPECT_FALSE(spawns->Children().empty());
        for (const auto& s : spawns->Children()) {
            glm::vec3 on;
            EXPECT_TRUE(nav.NearestPoint(s->Position(), 0.3f, on)) << "world " << w << " spawn " << s->Name();
        }
        // The old floor has to be gone before the next pass bakes, or both worlds' floors would go
        // into one mesh and a gap in one could be covered by the other.
        floor->Destroy();
        StepFrames(1);
        nav.Clear();
    }
}

// Customers walk from the spawn points to every spot the market sends them to, and out again.
TEST_F(AssetValidatorTest, MarketNavmeshReachesEveryShelfSpotQueueEntryDropPointAndTheExit) {
    for (const char* w : {"0", "1"}) {
        std::vector<engine::Node*> pieces;
        // The floor must stay first in this list, because pieces[0] is later searched for the
        // spawn points.
        for (const std::string p : {"Prefab/MainRoad/floor/", "Prefab/Market/commodity/",
                                    "Prefab/Market/checkOut/", "Prefab/MainRoad/door/"})
            pieces.push_back(engine::Prefab::Instantiate(p + w));
        for (engine::Node* p : pieces) ASSERT_NE(p, nullptr);
        engine::Node* bus = engine::Prefab::Instantiate("Prefab/AD/Bus");
        ASSERT_NE(bus, nullptr);
        bus->SetPosition({2.0f, 0.25f, 7.76f});  // where it stops to drop its customers
        bus->SetActive(false);                   // a bus is no obstacle of the bake
        StepFrames(1);
        auto& nav = scene->GetOrAddSystem<engine::NavMeshWorld>();
        ASSERT_TRUE(nav.Bake(*scene)) << "world " << w;
        std::vector<std::pair<std::string, glm::vec3>> goals;
        for (const char* tag : {"CustomerPos", "StartPos"})
            for (engine::Node* piece : pieces) {
                // A depth-first walk with its own stack visits the whole piece, since the wanted
                // nodes sit at different depths. The order of visits does not matter: goals are
                // just collected.
                std::vector<engine::Node*> stack{piece};
                while (!stack.empty()) {
                    engine::Node* n = stack.back();
                    stack.pop_back();
                    // The leaf condition separates two uses of one name: a CustomerPos without
                    // children is itself a place to stand, while a counter's CustomerPos is a
                    // parent whose children are the queue spots, gathered in the next loop.
                    if (n->Name() == tag && n->ChildCount() == 0)
                        goals.emplace_back(n->Path(), n->Position());
                    for (const auto& c : n->Children()) stack.push_back(c.get());
                }
            }
        for (engine::Node* piece : pieces)
            for (const char* c : {"0", "1"})
                if (engine::Node* q = piece->Find(std::string(c) + "/UnLock/CustomerPos"))
                    for (const auto& spot : q->Children())
                        if (spot->Name() != "Mat") goals.emplace_back(spot->Path(), spot->Position());
        glm::vec3 drop = bus->Find("Pos")->Position();
        // The bus stands at y = 0.25, so the drop point is brought down to floor height before a
        // path to it is requested.
        drop.y = 0.0f;
        goals.emplace_back("bus drop point", drop);
        goals.emplace_back("exit", glm::vec3(35, 0, 0));
        // The lower bound of 15 is six shelf spots, six queue spots over the two counters, one
        // StartPos, and the bus drop point plus the exit. It guards against renamed nodes, which
        // would otherwise shorten the list and let the test pass with fewer goals.
        EXPECT_GE(goals.size(), 6u + 6u + 1u + 2u) << "world " << w;
        const engine::Node* spawns = pieces[0]->Find("CustomerPosStart");
        ASSERT_NE(spawns, nullptr);
        // Each spawn point is paired with each goal, because spawns can lie on separate islands of
        // the mesh and success from one proves nothing about the others. The 0.3 is the same
        // tolerance as in the floor test.
        for (const auto& s : spawns->Children())
            for (const auto& [what, at] : goals)
                EXPECT_TRUE(nav.PathExists(s->Position(), at, 0.3f))
                    << "world " << w << ": spawn " << s->Name() << " to " << what;
        // All pieces and the bus leave the scene, a frame passes and the mesh is cleared, so that
        // the second world's routes cannot depend on the first world's shelves or floor.
        for (engine::Node* p : pieces) p->Destroy();
        bus->Destroy();
        StepFrames(1);
        nav.Clear();
    }
}

}  // namespace
