/*
 * Keeps the number on the gold counter behind the real balance while coins carry the difference
 * across the screen. A payment is converted to layer coordinates, split into shares and handed to
 * pooled coins, whose summed value is the pending gold. Update moves the coins, and a landing
 * releases its share and starts a short count-up of the label. The number aimed at is the balance
 * less the pending gold, so payments must be announced before the balance grows. When spending
 * takes the balance below the pending gold, everything lands at once.
 */
#include "hud/GoldCounterView.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/InputState.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/LevelMgr.h"
#include "player/CurrencyMgr.h"

CL_REGISTER_COMPONENT(GoldCounterView);

namespace {

/// Coin size on the layer, layout units (reference pixels of a 1080-wide canvas).
constexpr float kCoinSize = 72.0f;
/// The punch: extra scale at its peak and its length in seconds.
constexpr float kPunch = 0.22f;
constexpr float kPunchSeconds = 0.16f;
/// A payment's coins leave one after another, this many seconds apart.
constexpr float kStagger = 0.06f;

engine::Handle<GoldCounterView>& Live() {
    static engine::Handle<GoldCounterView> live;
    return live;
}

// Half the width as corner radius turns a square size into a disc. Raycasts are off because the
// coins lie over the HUD's controls.
engine::Image* AddImage(engine::Node* n, glm::vec2 size, glm::vec4 color) {
    auto* rect = n->AddComponent<engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = glm::vec2(0.5f);
    rect->sizeDelta = size;
    auto* image = n->AddComponent<engine::Image>();
    image->color = color;
    image->cornerRadius = size.x * 0.5f;
    image->raycastTarget = false;
    return image;
}

}  // namespace

GoldCounterView* GoldCounterView::Active() {
    return Live().Get();
}

void GoldCounterView::InitCtrl(engine::Node* hudRoot) {
    const char* rows[2] = {"SourceRoot/gold", "SourceRoot1/gold"};
    for (int w = 0; w < 2; ++w) {
        engine::Node* gold = hudRoot ? hudRoot->Find(rows[w]) : nullptr;
        gold_[w] = gold;
        engine::Node* num = gold ? gold->Find("num") : nullptr;
        label_[w] = num ? num->GetComponent<engine::Text>() : nullptr;
    }
    // A repeated call reuses the layer, so the pooled coins below it stay valid.
    if (hudRoot && !layer_) {
        engine::Node* layer = hudRoot->CreateChild("CoinLayer");
        layer->AddComponent<engine::RectTransform>()->Stretch();
        layer_ = layer;
    }
    if (engine::Node* layer = layer_.Get()) layer->SetAsLastSibling();
    Live() = this;
    income_ = CurrencyMgr::Instance().IncomeFrom.Connect(
        [this](int gained, const glm::vec3& from) { IncomeFrom(gained, from); });
    shown_ = countFrom_ = Goal();
}

void GoldCounterView::OnDisable() {
    Snap();
}

void GoldCounterView::OnDestroy() {
    income_.Disconnect();
    // Cleared only if this view is still the registered one; a newer view that took over keeps its
    // place.
    if (Live().Get() == this) Live().Reset();
}

int GoldCounterView::Flying() const {
    return static_cast<int>(
        std::count_if(coins_.begin(), coins_.end(), [](const Coin& c) { return c.flying; }));
}

int32_t GoldCounterView::Goal() const {
    // Subtracted in 64 bits, since the pending sum is wider than the balance shown, and floored at
    // 0.
    const int64_t goal = int64_t{CurrencyMgr::Instance().Gold()} - pending_;
    return static_cast<int32_t>(std::max<int64_t>(goal, 0));
}

int32_t GoldCounterView::Shown() {
    // Gold spent before its coins arrived: they land at once rather than show a wrong sum.
    if (pending_ > CurrencyMgr::Instance().Gold()) Snap();
    // Spending, and income that flies no coins, show at once; only a landing counts up.
    const int32_t goal = Goal();
    // While a count-up runs, the partial value from Update stands unless the goal has dropped
    // below it.
    if (goal < shown_ || countAge_ >= CountSeconds) shown_ = goal;
    return shown_;
}

engine::Node* GoldCounterView::GoldNode() const {
    const int world = LevelMgr::Instance().level();
    return world == 0 || world == 1 ? gold_[world].Get() : nullptr;
}

bool GoldCounterView::ScreenToLayer(glm::vec2 pixel, glm::vec2& out) const {
    const engine::Node* layer = layer_.Get();
    const auto* rect = layer ? layer->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return false;
    const engine::UiRect r = rect->ScreenRect();
    const glm::vec2 units = rect->LayoutSize();
    if (r.w <= 0.0f || r.h <= 0.0f) return false;
    // Pixels count y down from the top, the layer counts it up from its bottom-left corner, hence
    // the flip. With a 540 x 960 pixel rect at the origin and a 1080 x 1920 layout, pixel (270,
    // 240) becomes (540, 1440).
    out = {(pixel.x - r.x) * units.x / r.w, (r.y + r.h - pixel.y) * units.y / r.h};
    return true;
}

glm::vec2 GoldCounterView::Target() const {
    glm::vec2 out{0.0f};
    const engine::Node* gold = GoldNode();
    const engine::Node* icon = gold ? gold->Find("icon") : nullptr;
    // A counter without an icon child is itself the place to land.
    if (!icon) icon = gold;
    if (const auto* rect = icon ? icon->GetComponent<engine::RectTransform>() : nullptr)
        ScreenToLayer(rect->ScreenRect().Center(), out);
    return out;
}

void GoldCounterView::IncomeFrom(int gained, const glm::vec3& worldFrom) {
    if (gained <= 0 || !GetNode()->ActiveInHierarchy()) return;
    const engine::Scene* scene = GetScene();
    const engine::Camera* camera = scene ? scene->FindComponent<engine::Camera>() : nullptr;
    if (!camera) return;
    const auto* input = scene->GetSystem<engine::InputState>();
    const glm::vec2 screen = input ? input->screenSize : glm::vec2(540.0f, 960.0f);
    const glm::vec3 s = camera->WorldToScreen(worldFrom, screen);
    // A counter behind the camera or far off screen earns without a show.
    if (s.z <= camera->nearClip) return;
    glm::vec2 from;
    // A point beyond the screen is clamped to its edge, so its coins start from the border.
    if (!ScreenToLayer(glm::clamp(glm::vec2(s), glm::vec2(0.0f), screen), from)) return;
    // Bigger payments send more coins: 10 gold gives 3, 60 gives 6, and 84 or more gives 8.
    const int count = std::clamp(1 + gained / 12, 3, MaxCoinsPerPayment);
    Launch(gained, from, count, 50.0f);
}

void GoldCounterView::Shower(int gained, glm::vec2 screenFrom) {
    if (gained <= 0 || !GetNode()->ActiveInHierarchy()) return;
    glm::vec2 from;
    if (!ScreenToLayer(screenFrom, from)) return;
    Launch(gained, from, ShowerCoins, 260.0f);
}

// Reuses an idle coin before growing the pool, and returns null at the cap or without a layer.
// Growing may move the coins in memory, so an earlier pointer must not be used after a call that
// added one. The caller marks the coin as flying, or the next call hands out the same one.
GoldCounterView::Coin* GoldCounterView::FreeCoin() {
    for (Coin& c : coins_)
        if (!c.flying) return &c;
    if (static_cast<int>(coins_.size()) >= MaxCoins) return nullptr;
    engine::Node* node = MakeCoin(static_cast<int>(coins_.size()));
    if (!node) return nullptr;
    coins_.push_back(Coin{});
    coins_.back().node = node;
    return &coins_.back();
}

engine::Node* GoldCounterView::MakeCoin(int index) {
    engine::Node* layer = layer_.Get();
    if (!layer) return nullptr;
    engine::Node* coin = layer->CreateChild("coin" + std::to_string(index));
    auto* rect = coin->AddComponent<engine::RectTransform>();
    // Anchored to the layer's bottom-left corner, the origin ScreenToLayer and the flight path
    // use.
    rect->anchorMin = rect->anchorMax = glm::vec2(0.0f);
    rect->sizeDelta = glm::vec2(kCoinSize);
    auto* rim = coin->AddComponent<engine::Image>();
    rim->color = {0.78f, 0.5f, 0.08f, 1.0f};
    rim->cornerRadius = kCoinSize * 0.5f;
    rim->raycastTarget = false;
    engine::Node* face = coin->CreateChild("face");
    AddImage(face, glm::vec2(kCoinSize * 0.76f), {1.0f, 0.83f, 0.2f, 1.0f});
    engine::Node* shine = face->CreateChild("shine");
    AddImage(shine, glm::vec2(kCoinSize * 0.24f), {1.0f, 0.96f, 0.72f, 1.0f});
    shine->SetLocalPosition(glm::vec3(-kCoinSize * 0.13f, kCoinSize * 0.13f, 0.0f));
    coin->SetActive(false);
    return coin;
}

void GoldCounterView::Launch(int gained, glm::vec2 fromLayer, int count, float spread) {
    Coin* last = nullptr;
    int left = gained;
    for (int i = 0; i < count; ++i) {
        // The last share takes the rounding remainder: 100 gold over 8 coins is seven times 12 and
        // then 16. Shares can be 0, as with 2 gold over 3 coins.
        const int share = i == count - 1 ? left : gained / count;
        left -= share;
        Coin* c = FreeCoin();
        // Every coin taken: this one's gold rides on the payment's last coin, or, with none
        // at all, simply shows.
        if (!c) {
            // The pointer to the last coin is still valid here, because a call that returns null
            // has not grown the pool. Its value and the pending sum grow together, so landing
            // releases exactly what was booked.
            if (last) {
                last->value += share;
                pending_ += share;
            }
            continue;
        }
        // A small fixed scatter (no draw from the game's random numbers, which replays share).
        seed_ = seed_ * 1664525u + 1013904223u;
        // The upper 24 bits of the seed, divided by 2^24, give a fraction below 1, here scaled to
        // a full turn. The radius below runs from 35% of the spread up to the whole of it.
        const float a = static_cast<float>(seed_ >> 8) / 16777216.0f * 6.2831853f;
        seed_ = seed_ * 1664525u + 1013904223u;
        const float r = spread * (0.35f + 0.65f * static_cast<float>(seed_ >> 8) / 16777216.0f);
        c->value = share;
        c->from = fromLayer + glm::vec2(std::cos(a), std::sin(a)) * r * 0.4f;
        c->bend = fromLayer + glm::vec2(std::cos(a), std::sin(a)) * r + glm::vec2(0.0f, 160.0f);
        // The eighth coin of a payment waits 0.42 s; a shower halves the gap, so its 22nd waits
        // 0.63 s.
        c->delay = kStagger * static_cast<float>(i) * (count > MaxCoinsPerPayment ? 0.5f : 1.0f);
        c->age = 0.0f;
        // Flight times cycle through 0.7, 0.625 and 0.55 s, so neighbouring coins do not move in
        // step.
        c->seconds = FlightSeconds - 0.15f * static_cast<float>(i % 3) / 2.0f;
        c->flying = true;
        if (engine::Node* n = c->node.Get()) n->SetActive(false);
        pending_ += share;
        last = c;
    }
}

void GoldCounterView::Land(Coin& c) {
    c.flying = false;
    if (engine::Node* n = c.node.Get()) n->SetActive(false);
    pending_ = std::max<int64_t>(0, pending_ - c.value);
    c.value = 0;
    // Counting restarts from the number on display, so a landing during a running count-up carries
    // on without jumping back.
    countFrom_ = shown_;
    countAge_ = 0.0f;
    Punch();
}

void GoldCounterView::Snap() {
    for (Coin& c : coins_) {
        c.flying = false;
        c.value = 0;
        if (engine::Node* n = c.node.Get()) n->SetActive(false);
    }
    pending_ = 0;
    // Marks the count-up as finished, so the next Update does not resume it from an old start.
    countAge_ = CountSeconds;
    punch_.Kill(true);
    Show(Goal());
}

void GoldCounterView::Punch() {
    engine::Node* gold = GoldNode();
    if (!gold) return;
    punch_.Kill();
    engine::Handle<engine::Node> h(gold);
    // A punch cut off midway would leave the counter enlarged, so the scale is reset before the
    // next one starts.
    gold->SetLocalScale(glm::vec3(1.0f));
    // Time runs evenly from 0 to 1 and the sine shapes it: scale 1 at the start, 1.22 halfway, 1
    // again at the end. The handle is captured because the node may be gone before the tween ends.
    punch_ =
        engine::Tween::Float([] { return 0.0f; },
                             [h](float t) {
                                 if (engine::Node* n = h.Get())
                                     n->SetLocalScale(glm::vec3(1.0f + kPunch * std::sin(3.14159265f * t)));
                             },
                             1.0f, kPunchSeconds)
            .SetEase(engine::Ease::Linear)
            .SetTarget(gold);
}

void GoldCounterView::Show(int32_t value) {
    // Remembered even in a world without a counter, so the count-up logic keeps a valid starting
    // value.
    shown_ = value;
    const int world = LevelMgr::Instance().level();
    if (world != 0 && world != 1) return;
    if (engine::Text* label = label_[world].Get()) {
        std::string text = std::to_string(value);
        if (label->text != text) label->text = std::move(text);
    }
}

void GoldCounterView::Update() {
    const engine::Scene* scene = GetScene();
    const float dt = scene ? scene->Time().deltaTime : 0.0f;
    // Where the coins land is asked of the layout only while one is flying: finding it walks the
    // scene for the camera, tens of microseconds in a grown world.
    std::optional<glm::vec2> to;
    for (Coin& c : coins_) {
        if (!c.flying) continue;
        engine::Node* n = c.node.Get();
        if (c.delay > 0.0f) {
            c.delay -= dt;
            continue;
        }
        c.age += dt;
        const float t = std::min(1.0f, c.age / c.seconds);
        if (t >= 1.0f) {
            Land(c);
            continue;
        }
        // Checked only after ageing and landing, so a coin whose node is gone still releases its
        // gold on time.
        if (!n) continue;
        // Out along a curve from the payment, then in fast: a quadratic Bézier eased in.
        const float e = t * t * (3.0f - 2.0f * t) * 0.35f + t * t * 0.65f;
        if (!to) to = Target();
        // At half the flight time e is 0.3375, so a coin covers about a third of the curve
        // parameter in the first half and the rest in the second.
        const glm::vec2 p = (1.0f - e) * (1.0f - e) * c.from + 2.0f * (1.0f - e) * e * c.bend + e * e * *to;
        n->SetActive(true);
        if (auto* rect = n->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition(p);
        n->SetLocalScale(glm::vec3(1.25f - 0.5f * t));
    }
    if (pending_ > CurrencyMgr::Instance().Gold()) Snap();
    const int32_t goal = Goal();
    // Counts only upwards; if spending pulls the goal to the starting value or below, the other
    // branch shows it at once.
    if (countAge_ < CountSeconds && goal > countFrom_) {
        countAge_ += dt;
        const float k = std::min(1.0f, countAge_ / CountSeconds);
        // From 100 towards 112, half of CountSeconds gives 106. The goal is read anew each frame,
        // so the end value follows changes made meanwhile.
        Show(countFrom_ + static_cast<int32_t>(std::lround(static_cast<double>(goal - countFrom_) * k)));
    } else {
        countAge_ = CountSeconds;
        if (shown_ != goal) Show(goal);
    }
}
