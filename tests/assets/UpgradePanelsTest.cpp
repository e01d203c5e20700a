// Every upgrade pad of a half-built world, stepped on: its panel shows beside the player as the
// follow camera sees it, never over the player, and its background is opaque, so nothing behind
// it shows through.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/gfx/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "support/WholeGame.h"

namespace {

/// The player's body as the camera sees it: a box this wide and tall around its position.
constexpr float BodyRadius = 0.35f;
constexpr float BodyHeight = 1.9f;

class UpgradePanelsTest : public WholeGame {
protected:
    void SetUp() override {
        WholeGame::SetUp();
        store.SetInt("GARDENLV0", 3);
        store.SetInt("ENDNOW0", 1);
        store.SetInt("FACTORYLV0", 2);
        store.SetInt("ISLOCK10", 0);
        store.SetInt("ISLOCK20", 0);
        for (int kind = 1; kind <= 2; ++kind) {
            store.SetInt("CHOCOLATENUM" + std::to_string(kind) + "0", 1);
            store.SetInt("CHOCOLATELV" + std::to_string(kind) + "0", kind - 1);
            store.SetInt("CHOCOLATEMONEY" + std::to_string(kind) + "0", 500);
        }
        store.SetInt("COUNTERLV0", 1);
        Boot();
        StepFrames(10);  // every part has started and shows its state
    }

    /// Every active upgrade pad: the nodes named "upgradeSign", the grinder's and the
    /// processing machines' own pads.
    std::vector<engine::Node*> Pads() const {
        std::vector<engine::Node*> out;
        Collect(scene->Root(), out);
        return out;
    }
    static void Collect(const engine::Node& n, std::vector<engine::Node*>& out) {
        for (const auto& c : n.Children()) {
            if (!c->ActiveInHierarchy()) continue;
            const std::string& name = c->Name();
            if (name == "upgradeSign" || name == "disintegratorStaff" || name == "Process")
                out.push_back(c.get());
            Collect(*c, out);
        }
    }
    /// The world panels on show (an upgrade panel's "upgradeUI/bg").
    std::vector<engine::Node*> ShownPanels() const {
        std::vector<engine::Node*> out;
        std::vector<const engine::Node*> todo{&scene->Root()};
        while (!todo.empty()) {
            const engine::Node* n = todo.back();
            todo.pop_back();
            for (const auto& c : n->Children()) {
                if (!c->ActiveInHierarchy()) continue;
                if (c->Name() == "UIRoot" && n != &scene->Root())
                    if (engine::Node* bg = c->Find("upgradeUI/bg")) out.push_back(bg);
                todo.push_back(c.get());
            }
        }
        return out;
    }
    /// The screen rectangle around the player's body.
    engine::UiRect PlayerOnScreen() const {
        const auto* camera = scene->FindComponent<engine::Camera>();
        const glm::vec3 p = PlayerMgr::Instance().Player->Position();
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (float dx : {-BodyRadius, BodyRadius})
            for (float dz : {-BodyRadius, BodyRadius})
                for (float y : {0.0f, BodyHeight}) {
                    const glm::vec3 s = camera->WorldToScreen(p + glm::vec3(dx, y, dz), Screen);
                    lo = glm::min(lo, glm::vec2(s)), hi = glm::max(hi, glm::vec2(s));
                }
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    static bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    }
};

TEST_F(UpgradePanelsTest, EachPanelShowsBesideThePlayerOnItsPadAndIsOpaque) {
    const std::vector<engine::Node*> pads = Pads();
    ASSERT_GE(pads.size(), 10u) << "roaster, grinder, two lines' three, two shelves and a counter";
    for (engine::Node* pad : pads) {
        SCOPED_TRACE(pad->Path());
        StepOnto(pad->Position());
        StepFrames(120);  // the camera settles on the player
        const std::vector<engine::Node*> shown = ShownPanels();
        ASSERT_EQ(shown.size(), 1u) << "stepping on shows the pad's panel";
        const auto panel = engine::UiSystem::ScreenRectOf(*shown[0], Screen);
        ASSERT_TRUE(panel.has_value()) << "on screen";
        const engine::UiRect player = PlayerOnScreen();
        EXPECT_FALSE(Overlap(*panel, player))
            << "panel " << panel->x << "," << panel->y << " " << panel->w << "x" << panel->h
            << " covers the player " << player.x << "," << player.y << " " << player.w << "x" << player.h;
        const auto* image = shown[0]->GetComponent<engine::Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->color.w, 1.0f) << "an opaque background";
        StepOnto(glm::vec3(0, 0, -21));  // off again, so the next pad's panel is the only one
    }
}

}  // namespace
