// The bot's readings of the screen on small hand-made HUDs and scenes: it reads what is shown,
// in whichever world is shown, and nothing hidden.
#include "devtools/bot/BotScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/Text.h"

namespace devtools {
namespace {

class BotScreenTest : public ::testing::Test {
protected:
    /// Makes the nodes of `path` (relative to the scene root) and a text "text" on its last.
    engine::Node* Label(const std::string& path, const std::string& text) {
        engine::Node* node = &scene.Root();
        for (size_t from = 0; from <= path.size();) {
            const size_t to = std::min(path.find('/', from), path.size());
            const std::string name = path.substr(from, to - from);
            engine::Node* next = node->Find(name);
            node = next ? next : node->CreateChild(name);
            from = to + 1;
        }
        node->AddComponent<engine::Text>()->text = text;
        return node;
    }
    engine::Node* Hud(const std::string& path) { return scene.Root().Find(BotScreen::Hud + path); }
    /// Both worlds' rows of counters, world 0's shown (as a fresh HUD has them).
    void TwoRows() {
        Label(BotScreen::Hud + "SourceRoot/gold/num", "45");
        Label(BotScreen::Hud + "SourceRoot/cocoa/num", "3");
        Label(BotScreen::Hud + "SourceRoot/chocolate2/num", "4");
        Label(BotScreen::Hud + "SourceRoot1/gold/num", "900");
        Label(BotScreen::Hud + "SourceRoot1/cocoa/num", "7");
        Label(BotScreen::Hud + "SourceRoot1/chocolate2/num", "1");
        Hud("SourceRoot1")->SetActive(false);
    }

    engine::Scene scene;
};

TEST_F(BotScreenTest, TheCountersAreReadFromTheRowOfTheWorldOnShow) {
    TwoRows();
    EXPECT_EQ(BotScreen::World(scene), 0);
    EXPECT_EQ(BotScreen::Gold(scene), 45);
    EXPECT_EQ(BotScreen::Carried(scene), 3);
    EXPECT_EQ(BotScreen::ChocolateCarried(scene, 2), 4);
    EXPECT_EQ(BotScreen::ChocolateCarried(scene), 4);

    // The second world's HUD shows its own row; the first world's goes.
    Hud("SourceRoot")->SetActive(false);
    Hud("SourceRoot1")->SetActive(true);
    EXPECT_EQ(BotScreen::World(scene), 1);
    EXPECT_EQ(BotScreen::Gold(scene), 900);
    EXPECT_EQ(BotScreen::Carried(scene), 7);
    EXPECT_EQ(BotScreen::ChocolateCarried(scene), 1);
}

TEST_F(BotScreenTest, AHiddenOrMissingCounterReadsAsNothing) {
    TwoRows();
    Hud("SourceRoot/cocoa")->SetActive(false);
    EXPECT_EQ(BotScreen::Carried(scene), 0);
    Hud("SourceRoot/gold/num")->GetComponent<engine::Text>()->text = "Max";
    EXPECT_EQ(BotScreen::Gold(scene), 0);
    engine::Scene empty;
    EXPECT_EQ(BotScreen::Gold(empty), 0);
    EXPECT_EQ(BotScreen::World(empty), 0);
    EXPECT_FALSE(BotScreen::Covered(empty));
    EXPECT_EQ(BotScreen::FindPlayer(empty), nullptr);
}

TEST_F(BotScreenTest, ThePlayerIsTheBodyOnThePlayersLayerUnderItsRoot) {
    engine::Node* root = scene.CreateNode("PlayerF");
    engine::Node* farmer = root->CreateChild("Farmer");  // a worker: tagged "Player" too, layer 7
    farmer->tag = "Player";
    farmer->layer = 7;
    engine::Node* body = root->CreateChild("Char(Clone)");
    body->tag = "Player";
    body->layer = BotScreen::PlayerLayer;
    engine::Node* reach = body->CreateChild("AttrackPos");  // the axe's reach shares the layer
    reach->tag = "Attrack";
    reach->layer = BotScreen::PlayerLayer;
    EXPECT_EQ(BotScreen::FindPlayer(scene), body);
    body->SetActive(false);
    EXPECT_EQ(BotScreen::FindPlayer(scene), nullptr) << "a hidden character is not on show";
}

TEST_F(BotScreenTest, TheCoverUpMeansTheWorldIsSwitching) {
    TwoRows();
    engine::Node* cover = Label(BotScreen::Hud + "shady/label", "");
    EXPECT_TRUE(BotScreen::Covered(scene));
    cover->Parent()->SetActive(false);
    EXPECT_FALSE(BotScreen::Covered(scene));
}

}  // namespace
}  // namespace devtools
