/*
 * Runs three pages of hire-and-upgrade rows in which row k, its control and its entry in each
 * per-row list share one index. InitCtrl comes first: it loads the slot counts, builds rows and
 * controls and fills the labels; InitMsg then wires the buttons that were found. A paid press
 * passes TakePress, a level check and Pay before SetLv, then goes on to Report and AfterPurchase,
 * which redraws the pages. The ad path raises the level from a callback and takes no gold. ReInit
 * replaces the controls but keeps rows and listeners.
 */
#include "hud/StaffPanel.h"

#include <string>
#include <utility>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "factory/EmployPorterControl.h"
#include "framework/EventMgr.h"
#include "framework/LevelMgr.h"
#include "framework/LocalSave.h"
#include "framework/SavedInt.h"
#include "framework/SoundMgr.h"
#include "framework/Util.h"
#include "framework/WorldKey.h"
#include "garden/EmployFarmerControl.h"
#include "garden/GardenMgr.h"
#include "hud/BattleWindow.h"
#include "hud/BoostPanel.h"
#include "hud/HudShow.h"
#include "market/CounterUnLockTrigger.h"
#include "market/EmploySellerControl.h"
#include "player/CurrencyMgr.h"
#include "sdkbundle/AdManager.h"

CL_REGISTER_COMPONENT(StaffPanel);

namespace {

using hud_show::SetShown;
using hud_show::SetText;

/// What differs between the three pages.
struct KindInfo {
    const char* title;      ///< row title, followed by the row number
    glm::vec4 colour;       ///< the worker's clothes on the row's icon
    const char* placement;  ///< rewarded-ad placement of a free level
    const char* event;      ///< analytics event, followed by the world number
    const char* noun;       ///< in the event properties: "No" + n + noun + "Grade" / "Unlock"
    const char* opener;     ///< what opens the rows, one each: row k opens with the (k + 1)-th
};

// Info indexes this table with the StaffKind value, so the entries must stay in enum order: Farmer
// 0, Porter 1, Seller 2.
constexpr KindInfo kKinds[3] = {
    // The garden opens a farmer slot with each of its first four trees, the factory a porter
    // slot with each line, the market a seller slot with each counter bought.
    {"Farmer", {0.31f, 0.6f, 0.24f, 1.0f}, "FarmerFree", "UnlockFarmer", "Farmer", "tree"},
    {"Porter", {0.25f, 0.45f, 0.8f, 1.0f}, "PorterFree", "UnlockPorter", "Porter", "line"},
    {"Seller", {0.8f, 0.3f, 0.3f, 1.0f}, "SellerFree", "UnlockSeller", "Seller", "counter"},
};

const KindInfo& Info(StaffKind kind) {
    return kKinds[static_cast<size_t>(kind)];
}

template <typename T>
engine::Handle<T> Part(engine::Node* row, const char* path) {
    return Util::GetChildControl<T>(row, path);
}

// Without a current scene this gives 0, which still differs from the -1 a row starts with, so a
// first press is not taken for a repeat.
int64_t FrameNow() {
    engine::Scene* scene = engine::Scene::Current();
    return scene ? scene->Time().frameCount : 0;
}

/// Efficiency shown for level L: (L x 0.25 + 1) x 100 in single precision, truncated.
int Efficiency(int level) {
    // Level 1 gives 1.25 x 100 = 125 and level 3 gives 175. A quarter is exact in binary, so at
    // such levels the truncation drops nothing.
    return static_cast<int>((static_cast<float>(level) * 0.25f + 1.0f) * 100.0f);
}

}  // namespace

std::string StaffPanel::Opener(StaffKind kind, size_t k) {
    return std::string("Opens with ") + Info(kind).opener + " " + std::to_string(k + 1);
}

// Read from the garden on each call, so this count is neither cached nor saved here and
// LoadSavedSlots leaves it out.
int32_t StaffPanel::LockFarmerNum() const {
    return GardenMgr::Instance().openFarmerSlots;
}

// Changes the cached count and the save together but redraws nothing: the padlocks follow at the
// next RefreshPage of the porter page.
void StaffPanel::LockPorterNum(int32_t value) {
    m_LockPorterNum = value;
    LocalSave::SetInt(WorldKey::Of(LOCKPORTERNUM), value);
}

// As with the porters, the rows keep their old locks until the seller page is refreshed.
void StaffPanel::LockSellerNum(int32_t value) {
    m_LockSellerNum = value;
    LocalSave::SetInt(WorldKey::Of(LOCKSELLERNUM), value);
}

void StaffPanel::LoadSavedSlots() {
    // One porter slot opens with each of the five production lines, one seller slot with each
    // of the two counters beyond the first; the rows are counted with these.
    constexpr int MaxPorterSlots = 5, MaxSellerSlots = 2;
    m_LockPorterNum = SavedInt("StaffPanel", WorldKey::Of(LOCKPORTERNUM)).Range(0, MaxPorterSlots).Load();
    m_LockSellerNum = SavedInt("StaffPanel", WorldKey::Of(LOCKSELLERNUM)).Range(0, MaxSellerSlots).Load();
}

// Borrows the const overload so that the mapping from kind to page is written once; the cast only
// takes off the const that std::as_const put on.
StaffPage& StaffPanel::Page(StaffKind kind) {
    return const_cast<StaffPage&>(std::as_const(*this).Page(kind));
}

const StaffPage& StaffPanel::Page(StaffKind kind) const {
    switch (kind) {
        case StaffKind::Porter:
            return por_worker;
        case StaffKind::Seller:
            return por_seller;
        case StaffKind::Farmer:
            break;
    }
    // Farmer leaves the switch by break and returns here, so there is a result on every path out
    // of the function.
    return por_farmer;
}

int StaffPanel::OpenCount(StaffKind kind) const {
    switch (kind) {
        case StaffKind::Porter:
            return m_LockPorterNum;
        case StaffKind::Seller:
            return m_LockSellerNum;
        case StaffKind::Farmer:
            break;
    }
    return LockFarmerNum();
}

// The downcast holds because MakeControls puts nothing but EmploySellerControl objects into the
// seller page. A row past the end, or a page without controls yet, gives null.
EmploySellerControl* StaffPanel::employSellerControl(size_t k) const {
    return k < por_seller.controls.size() ? static_cast<EmploySellerControl*>(por_seller.controls[k].get())
                                          : nullptr;
}

void StaffPanel::InitCtrl(engine::Node* farmerPage, engine::Node* porterPage, engine::Node* sellerPage) {
    LoadSavedSlots();
    // Counter k, when it opens, links the seller of row k, which from then on sets its speed.
    counterOpened_ = CounterUnLockTrigger::Opened.Connect([this](CounterUnLockTrigger& counter) {
        // The seller is looked up when the signal fires, so after ReInit a counter meets the new
        // control. A negative bh turns into a huge size_t, fails the bounds check and links
        // nothing.
        if (EmploySellerControl* seller = employSellerControl(static_cast<size_t>(counter.bh)))
            seller->LinkCounter(counter);
    });
    // The kinds are set before BuildRows and MakeControls, which take the titles, the colours and
    // the control type from them.
    por_farmer.kind = StaffKind::Farmer;
    por_worker.kind = StaffKind::Porter;
    por_seller.kind = StaffKind::Seller;
    BuildRows(por_farmer, farmerPage);
    BuildRows(por_worker, porterPage);
    BuildRows(por_seller, sellerPage);
    for (StaffPage* page : {&por_farmer, &por_worker, &por_seller}) {
        MakeControls(*page);
        for (const auto& h : page->select2) SetShown(h, false);
        RefreshPage(*page, true);
    }
}

// Adds one entry to each handle list for every child of the page node, whether or not the part is
// found. Skipping a missing part would shift the later rows of that list against the others.
void StaffPanel::BuildRows(StaffPage& page, engine::Node* pageNode) {
    // Assigning a fresh StaffPage empties all lists, and the old controls with them, but also
    // resets the kind to Farmer; it is kept aside and put back.
    const StaffKind kind = page.kind;
    page = StaffPage();
    page.kind = kind;
    if (!pageNode) {
        engine::Log::Warningf("StaffPanel: no page for the {} rows", Info(page.kind).title);
        return;
    }
    int n = 0;
    for (const auto& child : pageNode->Children()) {
        engine::Node* row = child.get();
        ++n;
        page.rows.emplace_back(row);
        page.Lock.push_back(Part<engine::Button>(row, "locked"));
        page.select.emplace_back(row->Child(0));
        engine::Node* second = row->Child(1);
        // The highlight is the second child of the row's second child, the same node on which
        // InitMsg looks for the select button. A row without it gets an empty handle.
        page.select2.emplace_back(second ? second->Child(1) : nullptr);
        // The space after EmployBtn belongs to the node name and returns in the price path on the
        // next line; trimming it would search for another node.
        page.employ.push_back(Part<engine::Button>(row, "bar/Btn/EmployBtn "));
        page.employ_num.push_back(Part<engine::Text>(row, "bar/Btn/EmployBtn /num"));
        page.uplv.push_back(Part<engine::Button>(row, "bar/Btn/UpgradeBtn"));
        page.uplv_num.push_back(Part<engine::Text>(row, "bar/Btn/UpgradeBtn/num"));
        page.uplv_lv.push_back(Part<engine::Text>(row, "bar/Btn/UpgradeBtn/lv"));
        page.Max.push_back(Part<engine::Node>(row, "bar/Btn/LevelMax"));
        page.Ad.push_back(Part<engine::Button>(row, "bar/Btn/AD_Btn"));
        page.efficiency.push_back(Part<engine::Text>(row, "bar/efficiency"));
        page.lockText.push_back(Part<engine::Text>(row, "locked/label"));
        page.title.emplace_back(row->Find("title"));
        page.bar.emplace_back(row->Find("bar"));
        // The tags pair a button with its price through back(), so they must be made after this
        // row's handles have been pushed and before the next row's.
        page.employTag.emplace_back(page.employ.back(), page.employ_num.back());
        page.uplvTag.emplace_back(page.uplv.back(), page.uplv_num.back());
        // The row's title names the worker; rows without one keep their scene text.
        if (auto title = Part<engine::Text>(row, "title"))
            title->text = std::string(Info(page.kind).title) + " " + std::to_string(n);
        if (engine::Node* body = row->Find("icon/body"))
            if (auto* image = body->GetComponent<engine::Image>()) image->color = Info(page.kind).colour;
    }
    // -1 means no purchase yet.
    page.pressedFrame.assign(page.rows.size(), -1);
    page.adPending.assign(page.rows.size(), false);
}

// Clearing the list destroys the old controls, which is how an ad callback still waiting finds its
// slot gone. Controls are numbered from 1: row 0 gets number 1.
void StaffPanel::MakeControls(StaffPage& page) {
    page.controls.clear();
    for (size_t k = 0; k < page.rows.size(); ++k) {
        const int n = static_cast<int>(k) + 1;
        switch (page.kind) {
            case StaffKind::Farmer:
                page.controls.push_back(std::make_unique<EmployFarmerControl>(n));
                break;
            case StaffKind::Porter:
                page.controls.push_back(std::make_unique<EmployPorterControl>(n));
                break;
            case StaffKind::Seller:
                page.controls.push_back(std::make_unique<EmploySellerControl>(n));
                break;
        }
    }
    // A pending mark belonged to the old control; left set, it would block the new one's ad
    // button.
    page.adPending.assign(page.rows.size(), false);
}

void StaffPanel::ReInit() {
    // The counts are loaded before the redraw at the end, which compares each row with them to
    // place the padlocks.
    LoadSavedSlots();
    // The old world's controls go with it; the new ones read the new world's levels.
    for (StaffPage* page : {&por_farmer, &por_worker, &por_seller}) MakeControls(*page);
    ReSetEmployUI();
}

// Draws each row from its control's level, then the locks, then the price colours. The initial
// pass differs in two ways: the level label is the bare number instead of "Lv 3", and ad buttons
// below the top level stay as the scene has them.
void StaffPanel::RefreshPage(StaffPage& page, bool initial) {
    const int top = static_cast<int>(page.rows.size());
    for (int k = 0; k < top; ++k) {
        const size_t i = static_cast<size_t>(k);
        const StaffSlot* c = i < page.controls.size() ? page.controls[i].get() : nullptr;
        if (!c) continue;
        const int L = c->Lv();
        const int P = c->Money();
        // The level picks one of three looks. With a top level of 5, level 0 shows the hire
        // button, 1 to 4 the upgrade button, and 5 or more the level-max marker.
        if (L < 1) {
            SetShown(page.employ[i], true);
            SetShown(page.uplv[i], false);
            SetShown(page.Max[i], false);
            SetText(page.employ_num[i], std::to_string(P));
        } else if (L < c->TopLv()) {
            SetShown(page.employ[i], false);
            SetShown(page.uplv[i], true);
            SetShown(page.Max[i], false);
            SetText(page.uplv_num[i], std::to_string(P));
            SetText(page.uplv_lv[i], initial ? std::to_string(L) : "Lv " + std::to_string(L));
            SetText(page.efficiency[i], "Efficiency:\n" + std::to_string(Efficiency(L)) + "%");
        } else {
            SetShown(page.employ[i], false);
            SetShown(page.uplv[i], false);
            SetShown(page.Max[i], true);
            // A worker loaded at its top level still shows what it does.
            SetText(page.efficiency[i], "Efficiency:\n" + std::to_string(Efficiency(L)) + "%");
        }
        // A row at its top level has nothing left to give for an ad.
        if (!initial || c->IsMax()) SetShown(page.Ad[i], false);
    }
    // A second pass, so that a row skipped above for want of a control still gets its lock state.
    const int open = OpenCount(page.kind);
    for (int k = 0; k < top; ++k) {
        const size_t i = static_cast<size_t>(k);
        // A locked row shows only its padlock and what opens it: the cover is drawn over the
        // row, so its own name, prices and buttons go while it stands there.
        const bool locked = k >= open;
        // With a count of 2, rows 0 and 1 are open and row 2 is the first one locked.
        SetShown(page.Lock[i], locked);
        SetShown(page.title[i], !locked);
        SetShown(page.bar[i], !locked);
        if (locked) SetText(page.lockText[i], Opener(page.kind, i));
    }
    ShowAffordable(page);
}

// Both tags get the same price, because Money() serves as the hire price at level 0 and as the
// upgrade price after that, and RefreshPage shows at most one of the two buttons.
void StaffPanel::ShowAffordable(StaffPage& page) {
    const int gold = CurrencyMgr::Instance().Gold();
    for (size_t i = 0; i < page.controls.size() && i < page.employTag.size(); ++i) {
        const StaffSlot* c = page.controls[i].get();
        if (!c) continue;
        page.employTag[i].Show(gold, c->Money());
        page.uplvTag[i].Show(gold, c->Money());
    }
}

void StaffPanel::ShowAffordable() {
    for (StaffPage* page : {&por_farmer, &por_worker, &por_seller}) ShowAffordable(*page);
}

void StaffPanel::ReSetEmployUI() {
    RefreshPage(por_farmer, false);
    RefreshPage(por_worker, false);
    RefreshPage(por_seller, false);
}

void StaffPanel::InitMsg() {
    // The buttons live inside the HUD, which is never destroyed before them: wired once.
    if (wired_) return;
    wired_ = true;
    // The listeners keep the kind and the row index rather than a control, since ReInit replaces
    // the controls under buttons that stay wired.
    for (StaffPage* page : {&por_farmer, &por_worker, &por_seller}) {
        const StaffKind kind = page->kind;
        for (size_t k = 0; k < page->rows.size(); ++k) {
            engine::Node* row = page->rows[k].Get();
            engine::Node* second = row ? row->Child(1) : nullptr;
            if (auto* b = second ? second->GetComponent<engine::Button>() : nullptr)
                b->onClick.AddListener([this, kind, k] { OnSelect(kind, k); });
        }
        for (size_t k = 0; k < page->rows.size(); ++k) {
            if (engine::Button* b = page->employ[k].Get())
                b->onClick.AddListener([this, kind, k] { OnEmploy(kind, k); });
            if (engine::Button* b = page->uplv[k].Get())
                b->onClick.AddListener([this, kind, k] { OnUpgrade(kind, k); });
            if (engine::Button* b = page->Ad[k].Get())
                b->onClick.AddListener([this, kind, k] { OnAd(kind, k); });
        }
    }
}

// Clears the whole page first, so at most one row per page is highlighted; the other two pages
// keep their own selection.
void StaffPanel::OnSelect(StaffKind kind, size_t k) {
    StaffPage& page = Page(kind);
    for (const auto& h : page.select2) SetShown(h, false);
    if (k < page.select2.size()) SetShown(page.select2[k], true);
}

// Gold equal to the price is enough: 100 gold pays a price of 100 and leaves 0. The caller must
// stop on false, as nothing has been taken then.
bool StaffPanel::Pay(int price) {
    CurrencyMgr& currency = CurrencyMgr::Instance();
    if (currency.Gold() < price) {
        if (BattleWindow* hud = BattleWindow::Instance()) hud->TipAc(BattleWindow::TipNoGold);
        return false;
    }
    currency.Gold(currency.Gold() - price);
    return true;
}

// Only tests the press. The frame is recorded by AfterPurchase, so a press refused for lack of
// gold does not count as a purchase.
bool StaffPanel::TakePress(StaffPage& page, size_t k) {
    if (k >= page.controls.size() || !page.controls[k]) return false;
    if (static_cast<int>(k) >= OpenCount(page.kind)) {
        engine::Log::Infof("StaffPanel: {} {} is not open yet", Info(page.kind).title, k + 1);
        return false;
    }
    // The same press delivered twice in a frame buys once.
    return page.pressedFrame[k] != FrameNow();
}

// Must run after SetLv, as it sends the level just reached. Hiring the first farmer in world 0
// sends "UnlockFarmer0" with "No1FarmerGrade" = 1, then "shop_unlock" with "No1FarmerUnlock" = 1.
void StaffPanel::Report(StaffPage& page, size_t k, bool hire) {
    const KindInfo& info = Info(page.kind);
    const std::string n = std::to_string(k + 1);
    const int level = page.controls[k]->Lv();
    const int world = LevelMgr::Instance().level();
    EventMgr::Instance().SetEvent(info.event + std::to_string(world),
                                  {{"No" + n + info.noun + "Grade", level}});
    if (hire) EventMgr::Instance().SetEvent("shop_unlock", {{"No" + n + info.noun + "Unlock", level}});
}

void StaffPanel::AfterPurchase(StaffPage& page, size_t k) {
    page.pressedFrame[k] = FrameNow();
    SoundMgr::Play("levelup");
    // All three pages are redrawn because the gold spent here changes what the other rows can
    // afford.
    ReSetEmployUI();
    const StaffSlot& c = *page.controls[k];
    // Comes after the redraw, which has just hidden the ad buttons. The row offers an ad only if
    // it can still rise and the remaining gold misses its next price.
    if (!c.IsMax() && CurrencyMgr::Instance().Gold() < c.Money()) SetShown(page.Ad[k], true);
}

void StaffPanel::OnEmploy(StaffKind kind, size_t k) {
    StaffPage& page = Page(kind);
    if (!TakePress(page, k)) return;
    StaffSlot& c = *page.controls[k];
    if (c.Lv() >= 1) return;  // hired already: one worker per row
    // The price is read before SetLv, while the control still stands at the level being paid from.
    if (!Pay(c.Money())) return;
    c.SetLv(1);
    // The kind's number is the index BoostPanel is asked about, so the enum order matters here
    // too. With no boost panel the worker starts unboosted.
    if (BoostPanel* b = boosts.Get(); b && b->Boosting(static_cast<int>(kind))) c.UpSpeed();
    Report(page, k, true);
    AfterPurchase(page, k);
}

void StaffPanel::OnUpgrade(StaffKind kind, size_t k) {
    StaffPage& page = Page(kind);
    if (!TakePress(page, k)) return;
    StaffSlot& c = *page.controls[k];
    // Level 0 is left to OnEmploy, and a row at its top level has nothing to buy; both end before
    // any gold is taken.
    if (c.IsMax() || c.Lv() < 1) return;
    if (!Pay(c.Money())) return;
    c.SetLv(c.Lv() + 1);
    Report(page, k, false);
    AfterPurchase(page, k);
}

void StaffPanel::OnAd(StaffKind kind, size_t k) {
    StaffPage& page = Page(kind);
    // The pending flag lets one ad run per row at a time; other rows are not held up by it.
    if (k >= page.controls.size() || !page.controls[k] || page.adPending[k]) return;
    if (page.controls[k]->IsMax()) {
        SetShown(page.Ad[k], false);
        return;
    }
    // Leaves before the flag is set, so the row can be pressed again once an ad is ready.
    if (!AdManager::IsRewardADReady()) return;
    page.adPending[k] = true;
    // The ad may complete after a world switch: the control then is gone (or of another
    // world) and nothing changes.
    engine::Handle<StaffSlot> slot(page.controls[k].get());
    // The callbacks hold handles instead of raw pointers, because the panel or the control may be
    // destroyed while the ad is on screen.
    engine::Handle<StaffPanel> self(this);
    auto done = [self, slot, kind, k] {
        StaffPanel* panel = self.Get();
        if (!panel) return;
        StaffPage& p = panel->Page(kind);
        // The flag is cleared before the control is checked, so the row can ask for another ad
        // even when this one brings no level.
        if (k < p.adPending.size()) p.adPending[k] = false;
        StaffSlot* c = slot.Get();
        if (!c || c->World() != LevelMgr::Instance().level()) return;
        c->SetLv(c->Lv() + 1);
        if (k < p.Ad.size()) SetShown(p.Ad[k], false);
        panel->ReSetEmployUI();
    };
    // A failed ad only releases the row: the level stays and the button is left as it is for
    // another try.
    auto failed = [self, kind, k] {
        if (StaffPanel* panel = self.Get()) {
            StaffPage& p = panel->Page(kind);
            if (k < p.adPending.size()) p.adPending[k] = false;
        }
    };
    AdManager::ShowRewardAD(Info(kind).placement, done, failed);
}
