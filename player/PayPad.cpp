/*
 * Moves gold from the player's balance into a price owed, in scheduled steps while the player is
 * on the pad. A contact starts the schedule at once on a one-shot pad; for the upgrade kinds it
 * only sets OnceTrigger, which the next Update consumes. The owner then calls Tick by name, and
 * each tick pays through the hooks until the price is met, selling stops or the player leaves.
 * Bind has to come first, because the schedule needs the owner and the ticks call the required
 * hooks unchecked.
 */
#include "player/PayPad.h"

#include <vector>

#include "framework/Contact.h"
#include "player/Celebration.h"
#include "player/CurrencyMgr.h"
#include "player/PlayerControl.h"
#include "player/PlayerMgr.h"

bool PayPad::IsPlayerBody(const engine::Node& body) {
    return body.tag == Contact::PlayerTag && body.layer == Contact::PlayerLayer &&
           body.GetComponent<PlayerControl>() != nullptr;
}

void PayPad::Bind(engine::Behaviour& owner, Config config, Hooks hooks) {
    owner_ = engine::Handle<engine::Behaviour>(&owner);
    config_ = std::move(config);
    hooks_ = std::move(hooks);
    owner.BindMethod(config_.method, [this] { Tick(); });
}

float PayPad::Interval() const {
    if (config_.interval > 0.0f) return config_.interval;
    return config_.kind == PayPadKind::LumpSumUpgrade ? LongTick : ShortTick;
}

bool PayPad::OnEnter(const engine::Node& body) {
    if (!IsPlayerBody(body)) return false;
    playerOn_ = true;
    // Judged only at the moment of contact: starting to walk while already on the pad does not
    // wake it.
    asleep_ = PlayerMgr::Instance().playerMoveCondition != PlayerMoveCondition::Move;
    if (asleep_) return false;
    if (config_.kind == PayPadKind::OneShot) {
        if (CanPay()) StartTick();
        return true;
    }
    if (hooks_.onShow) hooks_.onShow(true);
    OnceTrigger = true;
    isDecreaseBgPrecent = false;
    return true;
}

bool PayPad::OnExit(const engine::Node& body) {
    if (!IsPlayerBody(body)) return false;
    playerOn_ = false;
    asleep_ = false;
    Stop();
    if (config_.kind == PayPadKind::OneShot) return true;
    OnceTrigger = false;
    isDecreaseBgPrecent = true;
    if (config_.kind == PayPadKind::Instalment) OnceMoney = 0;
    if (hooks_.onShow) hooks_.onShow(false);
    return true;
}

void PayPad::Update() {
    if (config_.kind == PayPadKind::OneShot || isDecreaseBgPrecent || !OnceTrigger) return;
    // Consumed before the checks, so a pad that cannot sell now is not retried every frame but
    // waits for the next step onto it.
    OnceTrigger = false;
    if (endLv || !CanPay()) return;
    // A quarter of what is owed now, rounded down: 100 starts at 25, and a visit resumed at 75
    // starts at 18.
    if (config_.kind == PayPadKind::Instalment) OnceMoney = hooks_.getRemaining() / 4;
    StartTick();
}

void PayPad::StartTick() {
    engine::Behaviour* owner = owner_.Get();
    if (!owner) return;
    // Stepping on again while a tick is scheduled never schedules a second one.
    owner->CancelInvoke(config_.method);
    owner->InvokeRepeating(config_.method, FirstTick, Interval());
}

void PayPad::Stop() {
    if (engine::Behaviour* owner = owner_.Get()) owner->CancelInvoke(config_.method);
}

bool PayPad::Ticking() const {
    const engine::Behaviour* owner = owner_.Get();
    return owner && owner->IsInvoking(config_.method);
}

engine::Node* PayPad::FindPriceLabel(engine::Node& root) {
    // Breadth first, so the pad's own label wins over labels of deeper parts.
    std::vector<engine::Node*> level{&root};
    while (!level.empty()) {
        std::vector<engine::Node*> next;
        for (engine::Node* n : level)
            for (const auto& child : n->Children()) {
                if (child->Name() == PriceLabel && n->Name() == PriceLabelParent) return child.get();
                next.push_back(child.get());
            }
        level = std::move(next);
    }
    return nullptr;
}

glm::vec3 PayPad::CoinTarget() const {
    if (hooks_.coinTarget) return hooks_.coinTarget();
    const engine::Behaviour* owner = owner_.Get();
    engine::Node* node = owner ? owner->GetNode() : nullptr;
    if (!node) return glm::vec3(0.0f);
    // The flag is set even if the search fails, so a pad without a label is searched once only.
    if (!labelSought_) {
        labelSought_ = true;
        label_ = FindPriceLabel(*node);
    }
    const engine::Node* label = label_.Get();
    return label && label->ActiveInHierarchy() ? label->Position() : node->Position();
}

void PayPad::Tick() {
    if (!CanPay() || endLv) {
        Stop();
        return;
    }
    if (config_.kind == PayPadKind::Instalment)
        TickInstalment();
    else
        TickWhole();
}

void PayPad::TickWhole() {
    // Returns without cancelling, so payment resumes on a later tick once the player stands still.
    if (PlayerMgr::Instance().playerMoveCondition == PlayerMoveCondition::Move) return;
    auto& currency = CurrencyMgr::Instance();
    const int g = currency.Gold();
    const int r = hooks_.getRemaining();
    // A balance of zero or below has nothing to give (a negative one would raise the price).
    if (g <= 0 && r > 0) return;
    if (g != 0 && r != 0) PlayerMgr::Instance().ShowDecreaseGold(CoinTarget());
    // With 30 gold and 100 owed, the balance drops to 0 and 70 stays owed; a later tick with 90
    // gold pays the 70, leaves 20 and completes.
    if (g < r) {
        currency.Gold(0);
        hooks_.setRemaining(r - g);
    } else {
        currency.Gold(g - (r > 0 ? r : 0));
        hooks_.setRemaining(0);
        Complete();
    }
    if (hooks_.onTicked) hooks_.onTicked();
}

void PayPad::TickInstalment() {
    auto& currency = CurrencyMgr::Instance();
    const int q = OnceMoney;
    const int balance = currency.Gold();
    // Too little for this instalment ends the visit's payments; the owed price stays, and the next
    // visit computes a new quarter.
    if (balance < q || balance < 0) {
        Stop();
        OnceMoney = 0;
        if (hooks_.onTicked) hooks_.onTicked();
        return;
    }
    const int remaining = hooks_.getRemaining();
    // The last instalment is cut to the rest: 100 is paid as 25, 26 and 27, then 22 instead of 28.
    if (remaining < q) {
        currency.Gold(balance - remaining);
        hooks_.setRemaining(0);
        OnceMoney = 0;
        Complete();
    } else {
        currency.Gold(balance - q);
        hooks_.setRemaining(remaining - q);
        if (q != 0) {
            PlayerMgr::Instance().ShowDecreaseGold(CoinTarget());
            OnceMoney = q + 1;
        } else {
            // A price below 4 starts with an instalment of 0; going on from 1 keeps it from
            // ticking forever without paying.
            OnceMoney = 1;
        }
        // Reached when the instalment matches the rest exactly, which the branch above does not
        // catch.
        if (hooks_.getRemaining() <= 0) {
            OnceMoney = 0;
            Complete();
        }
    }
    if (hooks_.onTicked) hooks_.onTicked();
}

void PayPad::Complete() {
    // One purchase per visit: the next level is paid on the player's next step onto the pad.
    Stop();
    // Runs before the caller's onTicked, so a redraw there already sees the result of the
    // purchase.
    if (hooks_.onComplete) hooks_.onComplete();
    engine::Behaviour* owner = owner_.Get();
    Celebration::Purchase(owner ? owner->GetNode() : nullptr, config_.kind == PayPadKind::OneShot);
}
