/*
 * Checks how garden models pick the file for the current world. The path rule is tested first as a
 * plain function, then on scene nodes: a component on a piece applies the rule to the models on it
 * and below it, once when it starts and again when the level manager announces a built world.
 */
#include "framework/WorldLook.h"

#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/gfx/ModelRenderer.h"
#include "framework/LevelMgr.h"
#include "support/FreshGame.h"

namespace {

TEST(WorldLookPathTest, AWorldAfterTheFirstTakesItsOwnFileAndWorldZeroThePrefabsOne) {
    struct Case {
        const char* path;
        int world;
        const char* shown;
    };
    // The world number goes before the extension as "_1". A path that already has it is not given
    // a second one, and world 0 strips it: "CocoaTree_1.glb" becomes "CocoaTree.glb". Other file
    // types pass unchanged.
    const Case cases[] = {
        {"Models/Garden/CocoaTree.glb", 1, "Models/Garden/CocoaTree_1.glb"},
        {"Models/Garden/CocoaTree.glb", 0, "Models/Garden/CocoaTree.glb"},
        {"Models/Garden/CocoaTree_1.glb", 0, "Models/Garden/CocoaTree.glb"},
        {"Models/Garden/CocoaTree_1.glb", 1, "Models/Garden/CocoaTree_1.glb"},
        {"Models/Road/Tree2.glb", 1, "Models/Road/Tree2_1.glb"},  // digits without "_" are the name's
        {"Models/Garden/notes.txt", 1, "Models/Garden/notes.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorldLook::PathFor(c.path, c.world), c.shown) << c.path << " " << c.world;
}

using WorldLookTest = FreshGame;

TEST_F(WorldLookTest, EveryModelUnderThePieceShowsTheLoadedWorldsLookAndFollowsAWorldSwitch) {
    engine::Node* piece = scene->CreateNode("cocoaBase(Clone)");
    auto* tree = piece->CreateChild("cocoaTree")->AddComponent<engine::ModelRenderer>();
    tree->SetModel("Models/Garden/CocoaTree.glb");
    engine::Node* hidden = piece->CreateChild("Unlock");
    auto* sapling = hidden->CreateChild("Sapling")->AddComponent<engine::ModelRenderer>();
    sapling->SetModel("Models/Garden/Sapling.glb");
    hidden->SetActive(false);
    piece->AddComponent<WorldLook>();

    StepFrames(1);
    EXPECT_EQ(tree->ModelPath(), "Models/Garden/CocoaTree.glb") << "world 0 keeps the prefab's files";

    LevelMgr::Instance().level(1);
    // Setting the level is followed by the signal, and the paths change within this call, with no
    // frame stepped.
    LevelMgr::Instance().WorldBuilt.Emit();
    EXPECT_EQ(tree->ModelPath(), "Models/Garden/CocoaTree_1.glb");
    EXPECT_EQ(sapling->ModelPath(), "Models/Garden/Sapling_1.glb") << "an inactive part changes too";
    EXPECT_NE(tree->Model(), nullptr) << "world 1's file is there";
}

TEST_F(WorldLookTest, APieceCreatedInTheSecondWorldStartsInItsLook) {
    // Set before the piece exists and with no signal sent, so the look must come from the level
    // read at start.
    LevelMgr::Instance().level(1);
    engine::Node* pod = scene->CreateNode("cocoa(Clone)");
    auto* model = pod->AddComponent<engine::ModelRenderer>();
    model->SetModel("Models/Garden/CocoaPod.glb");
    pod->AddComponent<WorldLook>();
    StepFrames(1);
    EXPECT_EQ(model->ModelPath(), "Models/Garden/CocoaPod_1.glb");
}

}  // namespace
