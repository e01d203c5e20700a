/*
 * Drives the staff panel as a state machine: open it, tap a page's tab, read that page's prices
 * into frame.choice, and buy while the choice names something on the page. A purchase goes through
 * the ad step and back to reading, so new prices are seen before the next buy; otherwise the next
 * page follows. When the pages run out or the panel is not shown, the last step closes it if it is
 * still open and ends the errand.
 */
#include "devtools/bot/ShopErrand.h"

#include <fmt/format.h>

#include <array>
#include <string>

#include "devtools/SceneReading.h"
#include "devtools/bot/BotFrame.h"
#include "devtools/bot/BotHands.h"
#include "devtools/bot/BotScreen.h"
#include "devtools/bot/PurchaseChoice.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace devtools {
namespace {

using Buy = PurchaseChoice::Buy;

/// The staff panel's pages: the tab to tap, the list it shows, the kinds of its purchases
/// (hiring, upgrading; the player page's two bars are capacity and speed).
struct StaffPage {
    const char* tab;
    const char* list;
    Buy hire;
    Buy upgrade;
};
const std::array<StaffPage, 4> StaffPages{{
    {"page_player", "List_player", Buy::Capacity, Buy::Speed},
    {"page_farmer", "List_farmer", Buy::Farmer, Buy::FarmerUpgrade},
    {"page_porter", "List_porter", Buy::Porter, Buy::PorterUpgrade},
    {"page_seller", "List_seller", Buy::Seller, Buy::SellerUpgrade},
}};

std::string ListPath(const StaffPage& page) {
    return fmt::format("{}employUI/{}", BotScreen::Hud, page.list);
}

}  // namespace

// Needs page_ to be below the size of StaffPages: Tap checks this in step 1, before step 2 calls
// here.
void ShopErrand::ReadPage(BotFrame& frame) const {
    const StaffPage& p = StaffPages[page_];
    const std::string list = ListPath(p);
    engine::Node* root = frame.scene.Root().Find(list);
    // A missing or hidden list returns before anything is forgotten, so offers read earlier stay.
    if (!root || !root->ActiveInHierarchy()) return;
    size_t index = 0;
    for (const auto& row : root->Children()) {
        const size_t at = index++;
        const std::string rowPath = fmt::format("{}/{}", list, row->Name());
        for (const char* button : {"bar/Btn/EmployBtn ", "bar/Btn/UpgradeBtn"}) {
            const std::string key = fmt::format("{}/{}", rowPath, button);
            // Forgotten before the checks below, so a row that is now locked, hidden or without a
            // readable price leaves no old offer behind.
            frame.choice.ForgetPanelOffer(key);
            engine::Node* locked = row->Find("locked");
            engine::Node* b = row->Find(button);
            if ((locked && locked->ActiveInHierarchy()) || !b || !b->ActiveInHierarchy()) continue;
            const auto price = SceneReading::Number(SceneReading::Label(b->Find("num")));
            if (!price) continue;
            PurchaseChoice::Offer o;
            o.key = key;
            o.price = *price;
            // On page 0, row 0 gives Capacity and later rows Speed, whichever button shows; on
            // page 1 the Employ button gives Farmer and the other one FarmerUpgrade.
            const bool hire = std::string(button).find("Employ") != std::string::npos;
            // The player page's bars: the first is capacity, the second speed (both "upgrade").
            o.kind = page_ == 0 ? (at == 0 ? p.hire : p.upgrade) : (hire ? p.hire : p.upgrade);
            o.what = fmt::format("{} {} ({})", hire ? "hired" : "upgraded", row->Name(), p.list);
            o.tab = p.tab;
            frame.choice.SeePanelOffer(std::move(o));
        }
    }
}

bool ShopErrand::Tap(BotFrame& frame) {
    const bool shown = BotScreen::Shown(frame.scene, BotScreen::StaffPanel);
    switch (step_) {
        case 0:
            ++step_;
            if (!shown) frame.hands.Tap(frame.scene, BotScreen::StaffButton);
            return true;
        case 1:  // the page's tab
            if (page_ >= StaffPages.size() || !shown) {
                // Step 4 falls to the default case below; page_ is 4 here once the sellers' page
                // is done.
                step_ = 4;
                return true;
            }
            frame.hands.Tap(frame.scene, fmt::format("{}employUI/{}", BotScreen::Hud, StaffPages[page_].tab));
            ++step_;
            return true;
        case 2: {  // look, and buy what is worth it on this page
            ReadPage(frame);
            const std::vector<PurchaseChoice::Offer> offers =
                frame.choice.Offers(frame.scene, frame.time, BotScreen::World(frame.scene));
            const std::optional<PurchaseChoice::Offer> choice =
                frame.choice.Choose(offers, BotScreen::Gold(frame.scene));
            // The choice can be a pad or belong to another tab; then nothing is bought here and
            // the page is left. After MaxBuys purchases the remaining pages are still read, just
            // not bought from.
            if (choice && !choice->pad && choice->tab == StaffPages[page_].tab && buys_ < MaxBuys &&
                frame.hands.Tap(frame.scene, choice->key)) {
                ++buys_;
                frame.Bought(choice->what);
                frame.Note(fmt::format("{} for {}", choice->what, choice->price));
                step_ = 3;
                return true;
            }
            ++page_;
            step_ = 1;
            return true;
        }
        case 3: {  // a free level for an ad, when the row offers one
            // Set first, so that with or without an ad the same page is read again before the next
            // choice.
            step_ = 2;
            const std::string list = ListPath(StaffPages[page_]);
            if (engine::Node* root = frame.scene.Root().Find(list))
                for (const auto& row : root->Children())
                    if (engine::Node* ad = row->Find("bar/Btn/AD_Btn"); ad && ad->ActiveInHierarchy()) {
                        frame.hands.Tap(frame.scene, fmt::format("{}/{}/bar/Btn/AD_Btn", list, row->Name()));
                        frame.Note(fmt::format("watching an ad for a free level ({} {})",
                                               StaffPages[page_].list, row->Name()));
                        break;
                    }
            return true;
        }
        default:
            if (shown) frame.hands.Tap(frame.scene, BotScreen::StaffPanel + "/close");
            return false;
    }
}

}  // namespace devtools
