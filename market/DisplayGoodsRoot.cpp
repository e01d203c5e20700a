/*
 * Stocks and empties one goods area by moving two counts: nowTureNum rises when a slot is
 * reserved, nowNum when a flight lands. Bodies entering the volume start repeating passes. The
 * player and porter passes go through TakeFrom to GetChocolateView, which reserves a slot and
 * launches a flight whose callback does the landing; the customer pass takes landed chocolates and
 * lowers both counts. The rule to keep is nowNum <= nowTureNum <= SlotCount(), since both counts
 * also serve as slot indices. Collect must have filled the slot list before either count means
 * anything, so SetGoods and GetChocolateView call it themselves.
 */
#include "market/DisplayGoodsRoot.h"

#include <algorithm>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "framework/SoundMgr.h"
#include "market/ChocolateFlight.h"
#include "market/CustomerControl.h"
#include "market/DisplayGoodsControl.h"
#include "market/MarketContacts.h"
#include "player/CarriedStack.h"
#include "player/PlayerControl.h"
#include "player/PlayerMgr.h"

CL_REGISTER_COMPONENT(DisplayGoodsRoot);

namespace {

constexpr const char* kFromPlayer = "DisplayChocolate";
constexpr const char* kFromPorter = "DisplayChocolatePorter";
constexpr const char* kToCustomer = "DisplayChocolateCustomer";

void AddOnce(std::vector<engine::Handle<engine::Node>>& list, engine::Node& n) {
    const engine::Handle<engine::Node> h(&n);
    if (std::find(list.begin(), list.end(), h) == list.end()) list.push_back(h);
}

void RemoveFrom(std::vector<engine::Handle<engine::Node>>& list, engine::Node& n) {
    const engine::Handle<engine::Node> h(&n);
    // Handles that test false go out too, so they cannot keep a list non-empty and its pass
    // running after the last real visitor has left.
    list.erase(std::remove_if(list.begin(), list.end(), [&h](const auto& e) { return !e || e == h; }),
               list.end());
}

}  // namespace

DisplayGoodsRoot::DisplayGoodsRoot() {
    BindMethod(kFromPlayer, [this] { DisplayChocolate(); });
    BindMethod(kFromPorter, [this] { DisplayChocolatePorter(); });
    BindMethod(kToCustomer, [this] { DisplayChocolateCustomer(); });
}

void DisplayGoodsRoot::Awake() {
    Collect();
}

void DisplayGoodsRoot::Collect() {
    if (collected_) return;
    collected_ = true;
    engine::Node* self = GetNode();
    engine::Node* shelf = self->Parent() ? self->Parent()->Parent() : nullptr;
    displayGoodsControl = shelf ? shelf->GetComponent<DisplayGoodsControl>() : nullptr;
    if (!displayGoodsControl)
        engine::Log::Warningf("DisplayGoodsRoot: {} is not two levels below a shelf", self->Path());
    else
        bh = displayGoodsControl->bh;
    chocolateSum.clear();
    for (const auto& c : self->Children()) {
        // The match is a case-sensitive substring: "chocolate3" becomes a slot, while a child
        // without that text is left alone and keeps its active state.
        if (c->Name().find("chocolate") == std::string::npos) continue;
        chocolateSum.emplace_back(c.get());
        c->SetActive(false);
    }
    if (chocolateSum.empty())
        engine::Log::Warningf("DisplayGoodsRoot: {} has no chocolate slots", self->Path());
    SetChocolateView();
}

void DisplayGoodsRoot::OnDisable() {
    // A level replaced by the next one stops stocking and handing out at once.
    CancelInvoke();
    CustomerSum.clear();
    porterSum.clear();
    // Left true, this flag would make the next OnTriggerEnter return early, and the player's pass
    // cancelled above would not start again.
    playerInside_ = false;
}

// Draws from the reserved count, so a call while chocolates are in flight would show them before
// they land.
void DisplayGoodsRoot::SetChocolateView() {
    for (size_t i = 0; i < chocolateSum.size(); ++i)
        if (engine::Node* slot = chocolateSum[i].Get()) slot->SetActive(static_cast<int>(i) < nowTureNum);
}

int DisplayGoodsRoot::GetChocoaNum() const {
    // Counts children of every name, so it can exceed SlotCount() when the area has children that
    // are not slots.
    return static_cast<int>(GetNode()->ChildCount());
}

bool DisplayGoodsRoot::JudgeMax() const {
    // Uses the landed count, unlike RecomputeFull. With 6 slots, 6 reserved and 4 landed, the
    // condition is already Full but this still returns false.
    return nowNum >= SlotCount();
}

void DisplayGoodsRoot::RecomputeFull() {
    // Judged by reservations, so stocking stops as soon as the last free slot has a chocolate on
    // its way. An area without slots counts as Full.
    goodsRootCondition = nowTureNum >= SlotCount() ? GoodsRootCondition::Full : GoodsRootCondition::None;
}

void DisplayGoodsRoot::SetGoods(int count) {
    Collect();
    // With 6 slots, a count of 8 becomes 6 and a negative count becomes 0; the surplus is logged
    // and dropped.
    const int kept = std::clamp(count, 0, SlotCount());
    if (kept != count)
        engine::Log::Warningf("DisplayGoodsRoot: {} holds {} chocolates, not {}", GetNode()->Path(),
                              SlotCount(), count);
    nowTureNum = kept;
    nowNum = kept;
    RecomputeFull();
    SetChocolateView();
}

void DisplayGoodsRoot::ClearGoods() {
    ++generation_;
    nowTureNum = 0;
    nowNum = 0;
    goodsRootCondition = GoodsRootCondition::None;
    SetChocolateView();
}

void DisplayGoodsRoot::GetChocolateView(const glm::vec3& startPos, int code) {
    Collect();
    // Never reserve a slot the area does not have.
    if (nowTureNum >= SlotCount()) {
        RecomputeFull();
        return;
    }
    // Slots below nowTureNum are taken or awaited, so this index is the first free one; the check
    // above keeps it inside the list.
    engine::Node* slot = chocolateSum[static_cast<size_t>(nowTureNum)].Get();
    // The caller passes an item code, not a kind: TakeFrom sends 2 * bh, so kind 3 arrives as 6
    // and takes item 7.
    engine::Node* item = ChocolateFlight::Take(code + 1, nullptr, startPos, glm::quat(1, 0, 0, 0));
    // Reserved before the flight starts, so the next launch aims at the following slot even though
    // this one has not landed.
    ++nowTureNum;
    RecomputeFull();
    // The flight can outlast this component, so the callback holds a handle and looks it up on
    // landing instead of keeping a raw this.
    engine::Handle<DisplayGoodsRoot> self(this);
    const int generation = generation_;
    ChocolateFlight::Fly(item, slot, GetNode(), [self, generation] {
        DisplayGoodsRoot* root = self.Get();
        if (!root || root->generation_ != generation) return;
        // Shows the slot at nowNum, not necessarily the one flown to. Landed chocolates thus fill
        // slots 0 to nowNum - 1 without gaps whatever order flights end in, which the customer
        // pass relies on.
        if (root->nowNum < root->SlotCount())
            if (engine::Node* s = root->chocolateSum[static_cast<size_t>(root->nowNum)].Get())
                s->SetActive(true);
        root->nowNum = std::min(root->nowNum + 1, root->nowTureNum);
    });
}

// Callers check for Full first: GetChocolateView quietly returns on a full area, but GiveFor would
// still run. The top position is read before GiveFor changes the stack.
bool DisplayGoodsRoot::TakeFrom(CarriedStack& stack) {
    if (!stack.CarriesFor(bh)) return false;
    GetChocolateView(stack.TopPosition(), 2 * bh);
    stack.GiveFor(bh);
    SoundMgr::Play("shelf", GetNode()->Position());
    return true;
}

void DisplayGoodsRoot::DisplayChocolate() {
    if (goodsRootCondition == GoodsRootCondition::Full) return;
    if (PlayerControl* player = PlayerMgr::Instance().playerControl.Get()) TakeFrom(*player);
}

void DisplayGoodsRoot::DisplayChocolatePorter() {
    if (goodsRootCondition == GoodsRootCondition::Full) return;
    // The pass walks a copy, so a trigger event that edits porterSum meanwhile cannot upset the
    // loop.
    const std::vector<engine::Handle<engine::Node>> inside = porterSum;
    for (const auto& h : inside) {
        engine::Node* body = h.Get();
        CarriedStack* porter = body ? body->GetComponent<CarriedStack>() : nullptr;
        if (!porter) continue;
        // A porter not delivering blocks the ones behind it for this pass.
        if (!porter->HandsOver()) return;
        TakeFrom(*porter);
        // An earlier porter in this same pass may have reserved the last slot.
        if (goodsRootCondition == GoodsRootCondition::Full) return;
    }
}

void DisplayGoodsRoot::DisplayChocolateCustomer() {
    if (nowNum <= 0) return;
    const std::vector<engine::Handle<engine::Node>> inside = CustomerSum;
    for (const auto& h : inside) {
        engine::Node* body = h.Get();
        CustomerControl* customer = body ? body->GetComponent<CustomerControl>() : nullptr;
        if (!customer || customer->chocolateBh != bh) continue;
        // A Sad customer ends the pass for those behind, whereas one of another kind or with a
        // full load is merely passed over.
        if (customer->customerFace == CustomerFace::Sad) return;
        if (customer->IsChocolateMax()) continue;
        // Taking the highest landed slot keeps the rest contiguous from 0.
        engine::Node* slot = chocolateSum[static_cast<size_t>(nowNum - 1)].Get();
        if (slot) {
            customer->GetChocolate(slot);
            slot->SetActive(false);
        }
        goodsRootCondition = GoodsRootCondition::None;
        // Both counts drop together, so the number in flight is unchanged: 5 landed of 6 reserved
        // becomes 4 of 5, with one still flying.
        --nowNum;
        --nowTureNum;
        if (nowNum <= 0) return;
    }
}

void DisplayGoodsRoot::OnTriggerEnter(engine::Node& other) {
    if (MarketContacts::IsPlayerBody(other)) {
        // A second contact of the same body would otherwise restart the timer and push the next
        // pass back.
        if (playerInside_) return;
        playerInside_ = true;
        CancelInvoke(kFromPlayer);
        InvokeRepeating(kFromPlayer, PassSeconds, PassSeconds);
    } else if (MarketContacts::IsCustomer(other)) {
        AddOnce(CustomerSum, other);
        // Customers share one timer; a newcomer joins the running rhythm instead of resetting it.
        if (!IsInvoking(kToCustomer)) InvokeRepeating(kToCustomer, PassSeconds, PassSeconds);
    } else if (MarketContacts::IsPorter(other)) {
        AddOnce(porterSum, other);
        if (!IsInvoking(kFromPorter)) InvokeRepeating(kFromPorter, PassSeconds, PassSeconds);
    }
}

void DisplayGoodsRoot::OnTriggerExit(engine::Node& other) {
    if (MarketContacts::IsPlayerBody(other)) {
        playerInside_ = false;
        CancelInvoke(kFromPlayer);
    } else if (MarketContacts::IsCustomer(other)) {
        RemoveFrom(CustomerSum, other);
        if (CustomerSum.empty()) CancelInvoke(kToCustomer);
    } else if (MarketContacts::IsPorter(other)) {
        RemoveFrom(porterSum, other);
        if (porterSum.empty()) CancelInvoke(kFromPorter);
    }
}
