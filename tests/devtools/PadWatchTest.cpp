// The price pads on show, and the purchases told by the pads that go.
#include "devtools/PadWatch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/Text.h"

namespace devtools {
namespace {

class PadWatchTest : public ::testing::Test {
protected:
    /// A pad "Unlock" under a node `owner` at x, z showing `price`.
    engine::Node* Pad(const std::string& owner, float x, float z, const std::string& price) {
        engine::Node* pad = scene.CreateNode(owner)->CreateChild("Unlock");
        pad->SetPosition({x, 0.0f, z});
        pad->CreateChild("num")->AddComponent<engine::Text>()->text = price;
        return pad;
    }
    std::vector<std::string> Gone(std::optional<int> world) {
        std::vector<std::string> out;
        for (const PadWatch::Gone& g : watch.Look(scene, world))
            out.push_back(g.what + " " + std::to_string(g.price));
        return out;
    }

    engine::Scene scene;
    PadWatch watch;
};

TEST_F(PadWatchTest, APadThatGoesIsAPurchaseAtTheHighestPriceSeenOnIt) {
    engine::Node* tree = Pad("cocoaBase(Clone)", -16.0f, -29.0f, "50");
    Pad("checkOut", 6.0f, -9.0f, "not a price");  // no number: not a pad
    EXPECT_TRUE(Gone(0).empty()) << "the first look only sees";
    ASSERT_EQ(PadWatch::Visible(scene).size(), 1u);
    tree->Find("num")->GetComponent<engine::Text>()->text = "20";  // being paid
    EXPECT_TRUE(Gone(0).empty());
    tree->SetActive(false);
    EXPECT_EQ(Gone(0), std::vector<std::string>{"cocoaBase at (-16, -29) 50"});
}

TEST_F(PadWatchTest, PadsThatGoWithTheirWorldAreNotPurchases) {
    engine::Node* tree = Pad("cocoaBase(Clone)", -16.0f, -29.0f, "50");
    EXPECT_TRUE(Gone(0).empty());
    // The switch: nothing is looked at while it runs, and the new world starts afresh.
    EXPECT_TRUE(Gone(std::nullopt).empty());
    tree->SetActive(false);
    EXPECT_TRUE(Gone(0).empty()) << "a look after the switch only sees";
    tree->SetActive(true);
    EXPECT_TRUE(Gone(0).empty());
    tree->SetActive(false);
    EXPECT_TRUE(Gone(1).empty()) << "another world's first look only sees";
}

}  // namespace
}  // namespace devtools
