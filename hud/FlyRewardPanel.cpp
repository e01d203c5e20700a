/*
 * Runs the flying reward on two timers: one counts the time away and ends in Show, the other
 * counts the time on screen and ends in Hide. Show places a proxy node and starts the entry move,
 * whose completion begins a chain of drift legs, each scheduling the next until StopAnim breaks
 * it. Every tween moves the proxy, and its update callback copies the position to the visible
 * object. A tap hides the object, raises the host's `isShow` and opens the window for the current
 * offer.
 */
#include "hud/FlyRewardPanel.h"

#include <cmath>
#include <limits>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "framework/LevelMgr.h"
#include "framework/Util.h"
#include "hud/BattleWindow.h"
#include "hud/FlyReward2Window.h"
#include "hud/FlyRewardWindow.h"

CL_REGISTER_COMPONENT(FlyRewardPanel);

void FlyRewardPanel::InitCtrl(BattleWindow* host) {
    host_ = host;
    engine::Node* root = GetNode();
    FlyObj = root;
    btnFly = Util::GetChildControl<engine::Button>(root, "Button");
    FlyObjModel.clear();
    // The order of the children matters: Show picks a look by its index in this list.
    if (engine::Node* looks = Util::GetChildControl<engine::Node>(root, "Button/fly"))
        for (const auto& look : looks->Children()) FlyObjModel.emplace_back(look.get());
    if (FlyObjModel.size() < 2)
        engine::Log::Warningf("FlyReward: {} looks under Button/fly, expected gold and customers",
                              FlyObjModel.size());
}

void FlyRewardPanel::InitMsg() {
    // A second listener would handle each tap twice, opening the window again and flipping the
    // offer back.
    if (wired_) return;
    wired_ = true;
    if (engine::Button* b = btnFly.Get()) b->onClick.AddListener([this] { OnRewardClick(); });
}

engine::Node* FlyRewardPanel::Proxy() {
    if (engine::Node* p = proxy_.Get()) return p;
    engine::Scene* scene = GetScene();
    if (!scene) scene = engine::Scene::Current();
    if (!scene) return nullptr;
    proxy_ = scene->CreateNode("FlyRewardPath");
    return proxy_.Get();
}

void FlyRewardPanel::OnDestroy() {
    // The tween and routine callbacks capture this panel, so they stop before it goes. The proxy
    // was created through the scene, not under this node, and is destroyed separately.
    StopAnim();
    if (engine::Node* p = proxy_.Get()) p->Destroy();
}

glm::vec2 FlyRewardPanel::ToLayout(const glm::vec3& p) {
    // The start point (4, 0) lands at (440, 150), and the target (2, -3) at (220, -180).
    return {p.x * LayoutUnit, p.y * LayoutUnit + LayoutLift};
}

glm::vec3 FlyRewardPanel::Position() const {
    const engine::Node* p = proxy_.Get();
    return p ? p->Position() : spawnPos;
}

void FlyRewardPanel::FollowProxy() {
    engine::Node* obj = FlyObj.Get();
    if (!obj) return;
    if (auto* rect = obj->GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition(ToLayout(Position()));
}

void FlyRewardPanel::PlaceAt(const glm::vec3& p) {
    if (engine::Node* proxy = Proxy()) proxy->SetPosition(p);
    FollowProxy();
}

void FlyRewardPanel::OnUpdate() {
    engine::Node* obj = FlyObj.Get();
    if (!obj) return;
    const engine::Scene* scene = GetScene();
    const float dt = scene ? scene->Time().deltaTime : 0.0f;
    BattleWindow* hud = host_.Get();
    if (obj->ActiveSelf()) {
        if (nowTime2 < maxTime2) {
            nowTime2 += speed * dt;
        } else {
            Hide();
            // Unclaimed: with two shelves or more the next one offers the other kind.
            if (hud) {
                const int n = FlyRewardMarket::Read().openShelves;
                hud->flyObjCdt =
                    n > 1 ? (hud->flyObjCdt == FlyObjCdt::Money ? FlyObjCdt::Customer : FlyObjCdt::Money)
                          : FlyObjCdt::Money;
            }
            nowTime2 = 0.0f;
        }
    } else if (nowTime < maxTime) {
        nowTime += speed * dt;
    } else {
        Show();
        nowTime = 0.0f;
    }
}

void FlyRewardPanel::ReInit() {
    nowTime = 0.0f;
    nowTime2 = maxTime2;
}

void FlyRewardPanel::Show() {
    const BattleWindow* hud = host_.Get();
    // OnRewardClick applies the same test of shelf count and offer, which keeps the look in step
    // with the window a tap opens. Without a host the gold look is used.
    const bool customers =
        FlyRewardMarket::Read().openShelves > 1 && hud && hud->flyObjCdt == FlyObjCdt::Customer;
    for (size_t i = 0; i < FlyObjModel.size(); ++i)
        if (engine::Node* look = FlyObjModel[i].Get()) look->SetActive(i == (customers ? 1u : 0u));
    if (engine::Node* obj = FlyObj.Get()) obj->SetActive(true);
    Reset();
}

void FlyRewardPanel::Reset() {
    RandomPos();
    PlaceAt(spawnPos);
    // RepeMove flips the side before using it, so the first leg after the entry goes to the left.
    dir = 1;
    engine::Node* proxy = Proxy();
    if (!proxy) return;
    moveTW = engine::Tween::Move(proxy, repePos, 2.0f)
                 .SetEase(engine::Ease::InOutQuad)
                 .OnUpdate([this] { FollowProxy(); })
                 .OnComplete([this] { RepeMove(); });
}

void FlyRewardPanel::RandomPos() {
    // Needs two different targets, or no draw could ever differ from the last one.
    bool anyOther = false;
    for (const glm::vec3& p : posList) anyOther = anyOther || p != repePos;
    if (!anyOther) {
        engine::Log::Warning("FlyReward: posList has no target other than the current one");
        return;
    }
    const int count = static_cast<int>(posList.size());
    // A draw equal to the current target is repeated; the check above guarantees that this loop
    // can end.
    glm::vec3 next = repePos;
    while (next == repePos) next = posList[static_cast<size_t>(engine::Random::Range(0, count))];
    repePos = next;
}

void FlyRewardPanel::RepeMove() {
    RandomPos();
    dir = -dir;
    engine::Node* proxy = Proxy();
    if (!proxy) return;
    // The x of the target is mirrored on alternate legs: (2, 3) becomes (-2, 3) when `dir` is -1,
    // while a target at x 0 is the same for both sides.
    const glm::vec3 target(repePos.x * static_cast<float>(dir), repePos.y, repePos.z);
    repeTW = engine::Tween::Path(proxy, GetMovePath(proxy->Position(), target, 5), ANIM_TIME)
                 .SetEase(engine::Ease::InOutQuad)
                 .OnUpdate([this] { FollowProxy(); });
    // The routine starts the next leg, not the tween's completion: it fires 7 seconds after this
    // leg began, 4 of movement and 3 of rest.
    CoRepeMove();
}

void FlyRewardPanel::CoRepeMove() {
    coDelay = engine::Routine()
                  .SetName("CoRepeMove")
                  .SetOwner(this)
                  .Wait(ANIM_TIME + WAIT_TIME)
                  .Do([this] { RepeMove(); })
                  .Start();
}

std::vector<glm::vec3> FlyRewardPanel::GetMovePath(glm::vec3 StartVec, glm::vec3 EndVec, int number) {
    if (number < 1) return {};
    std::vector<glm::vec3> path(static_cast<size_t>(number));
    path[0] = glm::vec3(StartVec.x, StartVec.y * 1.2f, StartVec.z);
    // From x 2 to x -2 with 5 points the step is -0.8, giving 2, 1.2, 0.4 and -0.4; the last point
    // is then replaced by EndVec, which covers the remaining distance. With one point the path is
    // EndVec alone.
    const float step = (EndVec.x - StartVec.x) / static_cast<float>(number);
    for (int i = 1; i < number; ++i)
        path[static_cast<size_t>(i)] = glm::vec3(path[static_cast<size_t>(i - 1)].x + step,
                                                 StartVec.y * 1.2f + GetRamdomLength(i), Z_POS);
    path.back() = EndVec;
    return path;
}

float FlyRewardPanel::GetRamdomLength(int i) {
    return i % 2 != 0 ? engine::Random::Range(0.05f, 0.15f) : engine::Random::Range(-0.15f, -0.05f);
}

void FlyRewardPanel::Hide() {
    // Stopping comes first so that neither the entry move's completion nor the waiting routine can
    // start another leg on a hidden object.
    StopAnim();
    nowTime2 = 0.0f;
    if (engine::Node* obj = FlyObj.Get()) obj->SetActive(false);
}

void FlyRewardPanel::StopAnim() {
    moveTW.Kill();
    repeTW.Kill();
    coDelay.Stop();
}

int32_t FlyRewardPanel::GoldAmount(const FlyRewardMarket& market, int world) {
    // With both rates at 1, a threshold of 10 and a speed of 0.5, a is 1 and b is 6 x 0.5 x 2.5 x
    // 20 = 150, so world 0 offers 150 gold and world 2 offers 450. The fraction is dropped before
    // the world factor: 150.9 in world 2 still gives 450.
    const float a = (market.priceRate0 + market.priceRate1) * 0.5f;
    const float b = 60.0f / market.customerMaxTime * market.customerSpeed * 2.5f * 20.0f;
    const float g = a * b;
    // A spawn threshold of 0 (or absurd rates) would give no number at all.
    if (!std::isfinite(g) || g < 0.0f || g >= static_cast<float>(std::numeric_limits<int32_t>::max() / 2)) {
        engine::Log::Warningf("FlyReward: no gold amount for rates {} and {}, spawn {} at {}",
                              market.priceRate0, market.priceRate1, market.customerMaxTime,
                              market.customerSpeed);
        return 0;
    }
    return static_cast<int32_t>(g) * (world + 1);
}

void FlyRewardPanel::OnRewardClick() {
    BattleWindow* hud = host_.Get();
    if (!hud) return;
    Hide();
    nowTime = 0.0f;
    nowTime2 = 0.0f;
    // Raised before the window opens, since the dialog lowers it again on closing; raising it
    // afterwards could overwrite that.
    hud->isShow = true;
    const FlyRewardMarket market = FlyRewardMarket::Read();
    const int gold = GoldAmount(market, LevelMgr::Instance().level());
    bool opened = false;
    // The market is read afresh at the tap. Below two open shelves the offer is gold and
    // `flyObjCdt` stays as it is; from two on, each tap switches it to the other kind for next
    // time, even if the window fails to open.
    if (market.openShelves < 2) {
        opened = FlyRewardWindow::OpenWindow(gold);
    } else if (hud->flyObjCdt == FlyObjCdt::Customer) {
        opened = FlyReward2Window::OpenWindow();
        hud->flyObjCdt = FlyObjCdt::Money;
    } else {
        opened = FlyRewardWindow::OpenWindow(gold);
        hud->flyObjCdt = FlyObjCdt::Customer;
    }
    // No window means nothing to close later: the timers go on, or no reward would come again.
    if (!opened) hud->isShow = false;
}
