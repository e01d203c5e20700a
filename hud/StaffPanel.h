#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "engine/core/Signal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "hud/PriceTag.h"
#include "player/StaffSlot.h"

class BoostPanel;
class EmploySellerControl;

/// What a staff page sells: farmers, porters or sellers.
enum class StaffKind { Farmer = 0, Porter = 1, Seller = 2 };

/// One page of the staff panel: its rows (one per worker slot, laid out in the scene) and the
/// worker control behind each row. The lists are named after the row parts.
struct StaffPage {
    StaffKind kind = StaffKind::Farmer;
    std::vector<engine::Handle<engine::Node>> rows;        ///< the rows, in child order
    std::vector<engine::Handle<engine::Button>> Lock;      ///< "locked": lock overlay, no action
    std::vector<engine::Handle<engine::Node>> select;      ///< first child: counted only
    std::vector<engine::Handle<engine::Node>> select2;     ///< selection highlight
    std::vector<engine::Handle<engine::Button>> employ;    ///< hire button
    std::vector<engine::Handle<engine::Text>> employ_num;  ///< hire price
    std::vector<engine::Handle<engine::Button>> uplv;      ///< upgrade button
    std::vector<engine::Handle<engine::Text>> uplv_num;    ///< upgrade price
    std::vector<engine::Handle<engine::Text>> uplv_lv;     ///< level label
    std::vector<engine::Handle<engine::Button>> Ad;        ///< rewarded-ad button
    std::vector<engine::Handle<engine::Node>> Max;         ///< level-max marker
    std::vector<engine::Handle<engine::Text>> efficiency;  ///< efficiency label
    std::vector<engine::Handle<engine::Text>> lockText;    ///< "locked/label": what opens the row
    std::vector<engine::Handle<engine::Node>> title;       ///< the worker's name
    std::vector<engine::Handle<engine::Node>> bar;         ///< buttons and efficiency, hidden while locked
    std::vector<PriceTag> employTag;                       ///< the hire button's affordable look
    std::vector<PriceTag> uplvTag;                         ///< the upgrade button's affordable look
    std::vector<std::unique_ptr<StaffSlot>> controls;      ///< row k has number k + 1
    /// Frame of the last purchase per row: a second press in the same frame is ignored.
    std::vector<int64_t> pressedFrame;
    /// Per row, a rewarded ad is on screen for it.
    std::vector<bool> adPending;
};

/// The staff panel's worker pages (farmers, porters, sellers): builds the rows from the scene,
/// creates one worker control per row, refreshes them and runs their hire, upgrade, ad and
/// select buttons. Lives on the HUD's root node; the HUD calls its steps.
class StaffPanel : public engine::Behaviour {
public:
    /// Key stems of the open porter and seller slots (+ world number).
    static constexpr const char* LOCKPORTERNUM = "LOCKPORTERNUM";
    static constexpr const char* LOCKSELLERNUM = "LOCKSELLERNUM";

    StaffPage por_farmer;
    StaffPage por_worker;
    StaffPage por_seller;
    /// The speed boosts: a worker hired while its kind is boosted works boosted at once.
    engine::Handle<BoostPanel> boosts;

    /// Loads the open-slot counts, builds the rows of the three page nodes and their controls,
    /// and fills them the first time.
    void InitCtrl(engine::Node* farmerPage, engine::Node* porterPage, engine::Node* sellerPage);
    /// Wires every row's buttons once.
    void InitMsg();
    /// The new world has been built: new controls for its saved levels, its slot counts.
    void ReInit();
    /// Refreshes every row of the three pages.
    void ReSetEmployUI();
    /// Greys the hire and upgrade buttons the gold does not cover and brightens the others.
    void ShowAffordable();
    /// What opens row `k` (0-based) of `kind`'s page, as its lock says: "Opens with line 2".
    static std::string Opener(StaffKind kind, size_t k);

    /// Open farmer slots: counted by the garden as it opens them.
    int32_t LockFarmerNum() const;
    int32_t LockPorterNum() const { return m_LockPorterNum; }
    /// Stores the open porter slots and saves them for the current world.
    void LockPorterNum(int32_t value);
    int32_t LockSellerNum() const { return m_LockSellerNum; }
    /// Stores the open seller slots and saves them for the current world.
    void LockSellerNum(int32_t value);

    /// The page of `kind`.
    StaffPage& Page(StaffKind kind);
    const StaffPage& Page(StaffKind kind) const;
    /// Open rows of a page.
    int OpenCount(StaffKind kind) const;
    /// The seller control of row `k` (0-based), or null.
    EmploySellerControl* employSellerControl(size_t k) const;

    /// Row buttons (public for tests and scripts).
    void OnSelect(StaffKind kind, size_t k);
    void OnEmploy(StaffKind kind, size_t k);
    void OnUpgrade(StaffKind kind, size_t k);
    void OnAd(StaffKind kind, size_t k);

private:
    void LoadSavedSlots();
    void BuildRows(StaffPage& page, engine::Node* pageNode);
    void MakeControls(StaffPage& page);
    void RefreshPage(StaffPage& page, bool initial);
    void ShowAffordable(StaffPage& page);
    /// Pays `price` from the balance; false (with the tip) when short.
    bool Pay(int price);
    /// A hire or upgrade press may go ahead: an open row, and no purchase on it this frame.
    bool TakePress(StaffPage& page, size_t k);
    void AfterPurchase(StaffPage& page, size_t k);
    void Report(StaffPage& page, size_t k, bool hire);

    int32_t m_LockPorterNum = 0;
    int32_t m_LockSellerNum = 0;
    bool wired_ = false;
    engine::Connection counterOpened_;
};
