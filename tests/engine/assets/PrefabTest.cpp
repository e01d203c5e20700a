/*
 * Builds node trees from small JSON prefabs written to a private asset folder, then checks the
 * nodes, their components and the log. Each test writes its files first and then calls
 * Prefab::Instantiate, which places the tree under the fixture's scene, or under a given parent,
 * without being handed the scene. PrefabProbe is the test's own component: Load takes its
 * parameters from the JSON, and Awake notes what the tree looked like at that moment. The probe's
 * notes and the log ring are static, so they outlive a test and are emptied before the next one.
 */
#include "engine/assets/Prefab.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "TempAssetDir.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

/// Records, at Awake, whether the child path named by its "find" parameter already exists.
struct PrefabProbe : Behaviour {
    // The list is static because prefabs create the probes themselves; a test reads their notes
    // here without holding a pointer to any of them. Entries stand in the order the Awake calls
    // ran.
    static std::vector<std::string>& Seen() {
        static std::vector<std::string> seen;
        return seen;
    }
    std::string find;
    int value = 0;
    // Must run before Awake, which reads `find`. Absent keys fall back to "" and 0, so a prefab
    // may give either parameter alone.
    void Load(const nlohmann::json& params) {
        find = params.value("find", "");
        value = params.value("value", 0);
    }
    // An empty `find` records nothing, so probes that carry just a "value" do not disturb the
    // order that the Awake test compares.
    void Awake() override {
        if (!find.empty()) Seen().push_back(find + (GetNode()->Find(find) ? ":found" : ":missing"));
    }
};
// Ties the class to the string "PrefabProbe", which the prefabs below give as a component's
// "type".
CL_REGISTER_COMPONENT(PrefabProbe);

// Members are destroyed in reverse order: the scene and its nodes go first, then the asset folder
// is removed and the old root restored.
class PrefabTest : public ::testing::Test {
protected:
    void SetUp() override {
        PrefabProbe::Seen().clear();
        Log::Ring().Clear();
    }
    TempAssetDir assets;
    Scene scene;
};

// A single number for "scale" sets all three axes, while an array sets them one by one. C has no
// "active" key of its own; it counts as inactive in the hierarchy because its parent B is switched
// off.
TEST_F(PrefabTest, BuildsNamesTransformsFlagsAndComponents) {
    assets.Write("Prefab/garden/base.json", R"({
        "name": "Base", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2,
        "tag": "cocoaTree", "layer": 7,
        "components": [{"type": "PrefabProbe", "value": 5}],
        "children": [
            {"name": "A", "scale": [1, 2, 3]},
            {"name": "B", "active": false, "children": [{"name": "C"}]}
        ]})");
    Node* base = Prefab::Instantiate("Prefab/garden/base");
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->Parent(), &scene.Root());
    EXPECT_EQ(base->Name(), "Base");
    EXPECT_EQ(base->LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(base->LocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(base->LocalScale(), glm::vec3(2));
    EXPECT_EQ(base->tag, "cocoaTree");
    EXPECT_EQ(base->layer, 7);
    ASSERT_NE(base->GetComponent<PrefabProbe>(), nullptr);
    EXPECT_EQ(base->GetComponent<PrefabProbe>()->value, 5);
    ASSERT_EQ(base->ChildCount(), 2u);
    EXPECT_EQ(base->Child(0)->Name(), "A");
    EXPECT_EQ(base->Child(0)->LocalScale(), glm::vec3(1, 2, 3));
    EXPECT_FALSE(base->Find("B")->ActiveSelf());
    EXPECT_NE(base->Find("B/C"), nullptr);
    EXPECT_FALSE(base->Find("B/C")->ActiveInHierarchy());
}

// A reference starts from the referenced prefab's values, and the keys beside "prefab" replace
// them: position (9, 9, 9) becomes (4, 0, 0), not a sum. Components and children are added instead
// of replaced, after those of the referenced prefab, so the probes read 1 then 2 and the children
// are Pod then Extra.
TEST_F(PrefabTest, NestedReferencesTakeOverridesAndExtraComponentsAndChildren) {
    assets.Write("Prefab/garden/cocoa.json", R"({
        "name": "cocoa", "position": [9, 9, 9], "tag": "cocoaTree", "layer": 3,
        "components": [{"type": "PrefabProbe", "value": 1}],
        "children": [{"name": "Pod"}]})");
    assets.Write("Prefab/garden/row.json", R"({
        "name": "Row",
        "children": [
            {"prefab": "Prefab/garden/cocoa"},
            {"prefab": "Prefab/garden/cocoa", "name": "Tree2", "position": [4, 0, 0], "active": false,
             "layer": 8, "components": [{"type": "PrefabProbe", "value": 2}],
             "children": [{"name": "Extra"}]}
        ]})");
    Node* parent = scene.CreateNode("Holder");
    Node* row = Prefab::Instantiate("Prefab/garden/row", parent);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Parent(), parent);
    ASSERT_EQ(row->ChildCount(), 2u);

    Node* plain = row->Child(0);
    EXPECT_EQ(plain->Name(), "cocoa");
    EXPECT_EQ(plain->LocalPosition(), glm::vec3(9));
    EXPECT_EQ(plain->layer, 3);
    EXPECT_NE(plain->Find("Pod"), nullptr);

    Node* over = row->Child(1);
    EXPECT_EQ(over->Name(), "Tree2");
    EXPECT_EQ(over->LocalPosition(), glm::vec3(4, 0, 0));
    EXPECT_FALSE(over->ActiveSelf());
    EXPECT_EQ(over->layer, 8);
    EXPECT_EQ(over->tag, "cocoaTree");  // not overridden: the referenced value stays
    const auto probes = over->GetComponents<PrefabProbe>();
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_EQ(probes[0]->value, 1);
    EXPECT_EQ(probes[1]->value, 2);
    ASSERT_EQ(over->ChildCount(), 2u);
    EXPECT_EQ(over->Child(0)->Name(), "Pod");
    EXPECT_EQ(over->Child(1)->Name(), "Extra");
}

// Had Awake run as each node was made, Char would have reported Body/Hand/Axe missing, since Hand
// comes from another prefab further down. The wanted list also fixes the order: Char before its
// child Body, and Body before its sibling Late. "../nothing" shows that the probe can report a
// miss.
TEST_F(PrefabTest, AwakeSeesTheWholeTreeIncludingNestedPrefabs) {
    assets.Write("Prefab/Player/Hand.json", R"({"name": "Hand", "children": [{"name": "Axe"}]})");
    assets.Write("Prefab/Player/Char.json", R"({
        "name": "Char",
        "components": [{"type": "PrefabProbe", "find": "Body/Hand/Axe"}],
        "children": [
            {"name": "Body",
             "components": [{"type": "PrefabProbe", "find": "Hand/Axe"}],
             "children": [{"prefab": "Prefab/Player/Hand"}]},
            {"name": "Late", "components": [{"type": "PrefabProbe", "find": "../nothing"}]}
        ]})");
    ASSERT_NE(Prefab::Instantiate("Prefab/Player/Char"), nullptr);
    const std::vector<std::string> want{"Body/Hand/Axe:found", "Hand/Axe:found", "../nothing:missing"};
    EXPECT_EQ(PrefabProbe::Seen(), want);
}

// A bad value leaves the node's default: layer 40 gives 0, and a position of two numbers gives the
// origin. A component of unknown type, or with no type, is dropped and the next one is still
// added. A child whose prefab is absent yields no node even though the reference gives it a name.
TEST_F(PrefabTest, BadPartsAreLoggedAndSkippedWhileTheRestBuilds) {
    assets.Write("Prefab/Fx/mixed.json", R"({
        "name": "Mixed", "layer": 40, "position": [1, 2],
        "components": [{"type": "NoSuchComponent"}, {"value": 3}, {"type": "PrefabProbe", "value": 4}],
        "children": [
            {"prefab": "Prefab/Fx/absent", "name": "Gone"},
            7,
            {"name": "Kept"}
        ]})");
    Node* n = Prefab::Instantiate("Prefab/Fx/mixed");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->layer, 0);
    EXPECT_EQ(n->LocalPosition(), glm::vec3(0));
    ASSERT_EQ(n->GetComponents<PrefabProbe>().size(), 1u);
    EXPECT_EQ(n->GetComponent<PrefabProbe>()->value, 4);
    ASSERT_EQ(n->ChildCount(), 1u);
    EXPECT_EQ(n->Child(0)->Name(), "Kept");
    EXPECT_TRUE(Log::Ring().Contains("NoSuchComponent"));
    EXPECT_TRUE(Log::Ring().Contains("Prefab/Fx/absent"));
    EXPECT_TRUE(Log::Ring().Contains("layer"));
}

// The cut falls where a prefab turns up again in its own chain of references. For a -> b -> a, B
// is built without an inner A, while the siblings that follow each reference, Leaf and AfterB,
// still appear. A prefab that refers to itself gives its root with no children.
TEST_F(PrefabTest, ReferenceCyclesAreCutAndLogged) {
    assets.Write("Prefab/a.json",
                 R"({"name": "A", "children": [{"prefab": "Prefab/b"}, {"name": "AfterB"}]})");
    assets.Write("Prefab/b.json", R"({"name": "B", "children": [{"prefab": "Prefab/a"}, {"name": "Leaf"}]})");
    assets.Write("Prefab/self.json", R"({"name": "Self", "children": [{"prefab": "Prefab/self"}]})");
    Node* a = Prefab::Instantiate("Prefab/a");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a->Find("B/Leaf"), nullptr);
    EXPECT_EQ(a->Find("B/A"), nullptr);
    EXPECT_NE(a->Find("AfterB"), nullptr);
    // The log spells out the whole chain, ending with the path that closed it.
    EXPECT_TRUE(Log::Ring().Contains("Prefab/a -> Prefab/b -> Prefab/a"));
    Node* self = Prefab::Instantiate("Prefab/self");
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->ChildCount(), 0u);
}

// The alias file exists, but its root is itself a reference that cannot be resolved, so there is
// no node to return. The child count at the end proves that a failed build leaves nothing behind
// in the scene.
TEST_F(PrefabTest, MissingPrefabOrUnbuildableRootGivesNull) {
    assets.Write("Prefab/alias.json", R"({"prefab": "Prefab/nowhere", "name": "Alias"})");
    EXPECT_EQ(Prefab::Instantiate("Prefab/nowhere"), nullptr);
    EXPECT_TRUE(Log::Ring().Contains("Prefab/nowhere"));
    EXPECT_EQ(Prefab::Instantiate("Prefab/alias"), nullptr);
    EXPECT_EQ(Prefab::Instantiate("../Prefab/alias"), nullptr);
    EXPECT_EQ(scene.Root().ChildCount(), 0u);
}

// Both calls use the same path, and renaming a node in the first tree must not reach the second
// through shared data.
TEST_F(PrefabTest, EachInstanceIsAFreshCopyOfTheCachedAsset) {
    assets.Write("Prefab/Fx/coin.json", R"({"name": "coin", "children": [{"name": "Mesh"}]})");
    Node* first = Prefab::Instantiate("Prefab/Fx/coin");
    Node* second = Prefab::Instantiate("Prefab/Fx/coin");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    first->Find("Mesh")->SetName("Changed");
    EXPECT_NE(second->Find("Mesh"), nullptr);
    EXPECT_EQ(scene.Root().ChildCount(), 2u);
}

}  // namespace
}  // namespace engine
