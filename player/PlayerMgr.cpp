/*
 * Spawns the player character, turns touch messages into walking and facing, keeps the capacity
 * and speed levels with their prices in the save, and flies coins to pay-in pads. The joystick
 * handlers only record state (MouseEnter, MouseDrag, nowDirection, keepFacing); OnUpdate reads it
 * once a frame and moves the character. Init must run before play and leaves movement locked until
 * StartBattle sets canMove. Clear drops the node handles and listeners, after which Init can build
 * the next world.
 */
#include "player/PlayerMgr.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/InputState.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"
#include "engine/ui/RectTransform.h"
#include "framework/EMath.h"
#include "framework/LevelMgr.h"
#include "framework/LocalSave.h"
#include "framework/ObjectPool.h"
#include "framework/SavedInt.h"
#include "framework/Send.h"
#include "framework/SoundMgr.h"
#include "framework/Util.h"
#include "framework/WorldKey.h"
#include "player/AnimatorParams.h"
#include "player/ArrowMgr.h"
#include "player/AttrackControl.h"
#include "player/PlayerControl.h"
#include "sdkbundle/AdManager.h"

#if __has_include("engine/physics/CharacterMover.h")
#include "engine/physics/CharacterMover.h"
#define COCOA_HAS_CHARACTER_MOVER 1
#endif

namespace {

// Without a current scene or input state, 540 x 960 stands in, so the joystick conversions still
// get a usable size.
glm::vec2 ScreenSize() {
    engine::Scene* scene = engine::Scene::Current();
    const auto* input = scene ? scene->GetSystem<engine::InputState>() : nullptr;
    return input ? input->screenSize : glm::vec2(540.0f, 960.0f);
}

constexpr const char* kOwner = "PlayerMgr";

}  // namespace

// Filled from the top down with integer division: level 1 costs 7000 / 14 = 500, level 10 costs
// 7000 / 5 = 1400 and level 14 costs 7000 / 1 = 7000. Levels 0 and 15 lie outside the loop and are
// set by hand.
std::array<int, PlayerMgr::PowerLvMax + 1> PlayerMgr::PowerLvMoney() {
    std::array<int, PowerLvMax + 1> table{};
    table[0] = 100;
    for (int j = 1; j < PowerLvMax; ++j) table[static_cast<size_t>(PowerLvMax - j)] = 7000 / j;
    table[PowerLvMax] = 0;
    return table;
}

// ---------------------------------------------------------------- lifecycle

void PlayerMgr::UseJoystick(engine::Handle<engine::Node> root, engine::Handle<engine::Node> base,
                            engine::Handle<engine::Node> knob) {
    MouseControl = std::move(root);
    In = std::move(base);
    Out = std::move(knob);
}

void PlayerMgr::SetInterfaceSize(float width, float height) {
    initwidth = width;
    initheight = height;
}

// The order matters: the levels are loaded first because speed and Power are computed from them,
// and InitPlayer must have found playerControl before Power can be written to it.
void PlayerMgr::Init() {
    canMove = false;
    // The root is created only while the handle is empty; Clear destroys it and resets the handle,
    // so each new world gets a fresh one.
    if (!PlayerF) {
        if (engine::Scene* scene = engine::Scene::Current()) PlayerF = scene->CreateNode("PlayerF");
    }
    LoadUpgrades();
    InitPlayer();
    speed = SpeedOf(m_SpeedLv);
    if (PlayerControl* pc = playerControl.Get()) pc->Power = m_PowerLv + 5;
    InitMsg();
}

void PlayerMgr::InitPlayer() {
    // On failure Player stays empty and the method returns early; OnUpdate and ShowDecreaseGold
    // both test for that and do nothing.
    engine::Node* character = ObjectPool::Instance().GetGO("Player", "Char", PlayerF.Get(), false);
    Player = character;
    if (!character) {
        engine::Log::Error("PlayerMgr: no player character (Player/Char)");
        return;
    }
    const int world = LevelMgr::Instance().level();
    // Only worlds 0 and 1 set a start point; in any other world the character stays where the pool
    // delivered it.
    if (world == 0 || world == 1) character->SetPosition(glm::vec3(0.0f, 0.0f, -21.0f));
    playerControl = character->GetComponent<PlayerControl>();
    if (!playerControl) engine::Log::Warningf("PlayerMgr: {} has no PlayerControl", character->Path());
    attrackControl = Util::GetChildControl<AttrackControl>(character, "AttrackPos");
    ArrowRoot = character->Find("GuideArrowRoot");
    if (engine::Node* arrow = ArrowRoot.Get())
        arrow->SetActive(false);
    else
        engine::Log::Warningf("PlayerMgr: {} has no \"GuideArrowRoot\"", character->Path());
    // Counterpart of the ClearSlots call in Clear: the stack slots have to be gathered again for
    // each character that is spawned.
    if (PlayerControl* pc = playerControl.Get()) pc->CollectSlots();
}

void PlayerMgr::InitMsg() {
    if (!busListeners_.empty()) return;  // heard once however often the world is built
    // The callbacks capture this and last as long as their connections in busListeners_. ClearMsg
    // empties that list, which also lets the guard above pass again at the next Init.
    busListeners_.push_back(Send::Listen<SendType::CtrlUp>([this](const auto& p) { OnCtrlUp(p); }));
    busListeners_.push_back(Send::Listen<SendType::CtrlDown>([this](const auto& p) { OnCtrlDown(p); }));
    busListeners_.push_back(Send::Listen<SendType::CtrlDrag>([this](const auto& p) { OnCtrlDrag(p); }));
}

void PlayerMgr::ClearMsg() {
    busListeners_.clear();
}

void PlayerMgr::Clear() {
    // Slots are forgotten while the PlayerControl can still be reached, before its root is
    // destroyed and the handles are reset.
    if (PlayerControl* pc = playerControl.Get()) pc->ClearSlots();
    if (engine::Node* root = PlayerF.Get()) root->Destroy();
    // Equals SpeedOf(0); Init replaces it with the factor of the loaded level.
    speed = 0.14f;
    PlayerF.Reset();
    Player.Reset();
    playerControl.Reset();
    attrackControl.Reset();
    ArrowRoot.Reset();
    ClearMsg();
}

// ---------------------------------------------------------------- joystick

glm::vec3 PlayerMgr::JoystickPoint(glm::vec2 pointer) {
    // Pointer events count y downwards from the top; the joystick works with y up.
    return glm::vec3(pointer.x, ScreenSize().y - pointer.y, 0.0f);
}

// Starts a touch: its point becomes the origin that drags are measured from. MouseDrag still holds
// the previous touch's point here, which is why keepFacing is raised until a drag arrives.
void PlayerMgr::OnCtrlDown(const SendPayload<SendType::CtrlDown>& payload) {
    MouseEnter = JoystickPoint(payload.position);
    keepFacing = true;
    if (engine::Node* root = MouseControl.Get()) root->SetActive(true);
    const glm::vec2 screen = ScreenSize();
    if (engine::Node* base = In.Get()) {
        // Pixels become interface units by proportion: a touch at x = 270 on a 540-pixel screen
        // puts the base at half of initwidth.
        Util::SetPosX(base, initwidth * (MouseEnter.x / screen.x));
        Util::SetPosY(base, initheight * (MouseEnter.y / screen.y));
    }
}

void PlayerMgr::OnCtrlDrag(const SendPayload<SendType::CtrlDrag>& payload) {
    MouseDrag = JoystickPoint(payload.position);
    const glm::vec3 d = MouseDrag - MouseEnter;
    const float len = glm::length(d);
    // Caps the length at 40 pixels while keeping the direction: a drag of (30, 40) has length 50
    // and becomes (24, 32). A zero drag takes the first branch, so nothing is divided by zero.
    nowDirection = len < JoystickRadius ? d : d / len * JoystickRadius;
    keepFacing = false;
    // Walking takes at most the 40-pixel deflection; the knob follows the finger itself, in
    // interface units, up to the base's rim, so the stick visibly moves under the thumb.
    if (engine::Node* knob = Out.Get()) {
        const glm::vec2 screen = ScreenSize();
        // A screen size of zero falls back to a scale of 1 instead of dividing by it.
        const glm::vec2 scale(screen.x > 0.0f ? initwidth / screen.x : 1.0f,
                              screen.y > 0.0f ? initheight / screen.y : 1.0f);
        glm::vec2 at(d.x * scale.x, d.y * scale.y);
        const float rim = BaseRadius();
        // With a rim of 100, an offset of (120, 160) has length 200 and shrinks to (60, 80). When
        // BaseRadius returns 0 the knob is not limited at all.
        if (const float reach = glm::length(at); rim > 0.0f && reach > rim) at *= rim / reach;
        Util::SetPosX(knob, at.x);
        Util::SetPosY(knob, at.y);
    }
}

float PlayerMgr::BaseRadius() const {
    const engine::Node* base = In.Get();
    const auto* rect = base ? base->GetComponent<engine::RectTransform>() : nullptr;
    // Half the shorter side, so the circle fits inside a base that is not square: 200 x 160 gives
    // 80.
    return rect ? std::min(rect->LayoutSize().x, rect->LayoutSize().y) * 0.5f : 0.0f;
}

// Only the deflection is cleared. MouseEnter and MouseDrag stay, so OnUpdate goes on computing the
// same yaw and the character keeps facing the way it last walked.
void PlayerMgr::OnCtrlUp(const SendPayload<SendType::CtrlUp>&) {
    nowDirection = glm::vec3(0.0f);
    if (engine::Node* root = MouseControl.Get()) root->SetActive(false);
}

// ---------------------------------------------------------------- walking

void PlayerMgr::MoveCharacter(engine::Node& character, const glm::vec3& delta) {
#ifdef COCOA_HAS_CHARACTER_MOVER
    // Both paths take delta as this frame's displacement, already multiplied by the frame time.
    if (auto* mover = character.GetComponent<engine::CharacterMover>()) {
        mover->Move(delta);
        return;
    }
#endif
    character.SetPosition(character.Position() + delta);
}

void PlayerMgr::OnUpdate() {
    if (!canMove) return;
    engine::Node* character = Player.Get();
    if (!character) return;
    ArrowMgr::Instance().PlayerStep(ArrowRoot.Get());
    // Squared share of full deflection, from 0 to 1. A 20-pixel deflection gives 400 / 1600 = 0.25
    // and counts as walking; the 0.1 threshold is crossed at about 12.6 pixels.
    const float a = glm::dot(nowDirection, nowDirection) / (JoystickRadius * JoystickRadius);
    PlayerControl* pc = playerControl.Get();
    engine::Node* animator = pc ? pc->AnimatorNode() : nullptr;
    AnimatorParams::SetFloat(animator, "speed", a);
    AnimatorParams::SetFloat(animator, "movespeed", a * speed * 5.0f);
    const bool moving = a > MoveThreshold;
    playerMoveCondition = moving ? PlayerMoveCondition::Move : PlayerMoveCondition::Idle;
    if (AttrackControl* reach = attrackControl.Get()) reach->IsMove = moving;

    engine::Scene* scene = character->GetScene();
    const float dt = scene ? scene->Time().deltaTime : 0.0f;
    // Stick up (y) maps to world +z and the height is left alone. At full deflection and speed
    // 0.14 this is 40 x 0.14 = 5.6 units per second.
    MoveCharacter(*character, glm::vec3(nowDirection.x * speed * dt, 0.0f, nowDirection.y * speed * dt));
    SoundMgr::SetPlayerPosition(character->Position());
    // Has to follow the update of playerMoveCondition above, which it reads to tell walking from
    // standing.
    Footsteps(*character, animator);

    // Facing follows the drag from where the touch began; with no drag yet it is -90. A press
    // not yet dragged keeps the facing it found.
    if (keepFacing) return;
    const glm::vec3 drag = MouseDrag - MouseEnter;
    const float len = glm::length(drag);
    const glm::vec3 u = len > 0.0f ? drag / len : glm::vec3(0.0f);
    // Angle between the drag and straight up. The clamp keeps rounding from pushing the value past
    // 1, where acos would return NaN and spoil the rotation.
    const float theta = std::acos(std::clamp(u.y, -1.0f, 1.0f));
    // The angle from acos has no side, so the sign comes from x: a drag to the right gives +90
    // degrees, one to the left -90, straight up 0.
    const float yaw = MouseDrag.x > MouseEnter.x ? theta * 57.29578f : theta * -57.29578f;
    character->SetLocalEulerAngles(glm::vec3(0.0f, yaw, 0.0f));
}

void PlayerMgr::Footsteps(engine::Node& character, engine::Node* animatorNode) {
    // A foot lands at the start and the middle of the walk clip: the steps keep time with the
    // legs at any speed.
    engine::Animator* a = animatorNode ? animatorNode->GetComponent<engine::Animator>() : nullptr;
    const engine::AnimatorStateInfo state = a ? a->GetCurrentState(0) : engine::AnimatorStateInfo{};
    if (playerMoveCondition != PlayerMoveCondition::Move || !state.IsName("walk")) {
        // -1 marks that no step has been counted, so the first walking frame only records its
        // position in the clip and makes no sound.
        stepsTaken_ = -1;
        return;
    }
    // Numbers the half cycles: 0.4 gives 0 and 0.5 gives 1, and that change plays one footstep. A
    // frame that skips several halves still plays just one.
    const int steps = static_cast<int>(std::floor(state.normalizedTime * 2.0f));
    if (stepsTaken_ >= 0 && steps != stepsTaken_) SoundMgr::Footstep(character.Position());
    stepsTaken_ = steps;
}

// ---------------------------------------------------------------- upgrades

void PlayerMgr::LoadUpgrades() {
    // Fields are assigned directly, not through the setters, so loading plays no level-up sound
    // and writes nothing back here. Each level is loaded before its price because the level picks
    // the table entry handed to SavedInt::Price.
    const int rate = LevelMgr::Instance().MoneyRate();
    // A saved level outside its track is clamped so that no price table is read past its end.
    m_PowerLv = SavedInt(kOwner, WorldKey::Of(POWERLV)).Range(0, PowerLvMax).Load();
    m_PowerMoney = SavedInt::Price(kOwner, WorldKey::Of(POWERMONEY),
                                   PowerLvMoney()[static_cast<size_t>(m_PowerLv)] * rate)
                       .Load();
    m_SpeedLv = SavedInt(kOwner, WorldKey::Of(SPEEDLV)).Range(0, SpeedLvMax).Load();
    m_SpeedMoney =
        SavedInt::Price(kOwner, WorldKey::Of(SPEEDMONEY), SpeedLvMoney[static_cast<size_t>(m_SpeedLv)] * rate)
            .Load();
}

// The range checks come first because value indexes the price table. Level 15 gives a capacity of
// 20 and a price of 0. This method takes no gold.
void PlayerMgr::PowerLv(int value) {
    if (value > PowerLvMax) return;
    if (value < 0) {
        engine::Log::Warningf("PlayerMgr: capacity level {} refused", value);
        return;
    }
    // Compared before m_PowerLv is overwritten; setting the same or a lower level stays silent.
    if (value > m_PowerLv) SoundMgr::Play("levelup");
    if (PlayerControl* pc = playerControl.Get()) pc->Power = value + 5;
    PowerMoney(PowerLvMoney()[static_cast<size_t>(value)] * LevelMgr::Instance().MoneyRate());
    m_PowerLv = value;
    LocalSave::SetInt(WorldKey::Of(POWERLV), value);
}

void PlayerMgr::PowerMoney(int value) {
    m_PowerMoney = value;
    LocalSave::SetInt(WorldKey::Of(POWERMONEY), value);
}

// Works like PowerLv, but changes the walking factor: level 6 gives 0.14 + 0.12 = 0.26 and a price
// of 0.
void PlayerMgr::SpeedLv(int value) {
    if (value > SpeedLvMax) return;
    if (value < 0) {
        engine::Log::Warningf("PlayerMgr: speed level {} refused", value);
        return;
    }
    if (value > m_SpeedLv) SoundMgr::Play("levelup");
    speed = SpeedOf(value);
    SpeedMoney(SpeedLvMoney[static_cast<size_t>(value)] * LevelMgr::Instance().MoneyRate());
    m_SpeedLv = value;
    LocalSave::SetInt(WorldKey::Of(SPEEDLV), value);
}

void PlayerMgr::SpeedMoney(int value) {
    m_SpeedMoney = value;
    LocalSave::SetInt(WorldKey::Of(SPEEDMONEY), value);
}

// ---------------------------------------------------------------- pay-in pads

void PlayerMgr::ShowDecreaseGold(glm::vec3 EndPos) {
    engine::Node* character = Player.Get();
    if (!character) return;
    const glm::vec3 p = character->Position() + glm::vec3(0.0f, 0.7f, 0.0f);
    // All coins leave together and differ only in flight time, so they land one after another
    // between 0.5 and 1.2 seconds.
    static constexpr float kSeconds[] = {0.5f, 0.7f, 0.9f, 1.2f};
    auto& pool = ObjectPool::Instance();
    for (float seconds : kSeconds) {
        engine::Node* coin = pool.GetGO("MainRoad", "money", pool.GetTrans(), false);
        if (!coin) break;
        coin->SetPosition(p);
        // The callbacks hold a handle, not the raw pointer, because the coin may be gone before
        // its flight ends; RecycleGold accepts the null this yields.
        engine::Handle<engine::Node> coinH(coin);
        // The player stands on the pad, so a straight flight would stay hidden behind the
        // character: each coin is tossed up over the head and drops onto the pad's label,
        // flipping as it goes.
        engine::Tween::Float([] { return 0.0f; },
                             [coinH, p, EndPos](float t) {
                                 engine::Node* c = coinH.Get();
                                 if (!c) return;
                                 c->SetPosition(EMath::Parabola(p, EndPos, CoinArcHeight, t));
                                 // t runs from 0 to 1, so a coin makes one and a half turns on its
                                 // way.
                                 c->SetLocalEulerAngles(glm::vec3(0.0f, t * CoinFlipDegrees, 0.0f));
                             },
                             1.0f, seconds)
            .SetEase(engine::Ease::Linear)
            .SetTarget(coin)
            .OnComplete([this, coinH] { RecycleGold(coinH.Get()); });
    }
    // Requested once per call, at launch and not on landing, even if the pool gave no coin.
    AdManager::ShowInterstitialAD();
}

void PlayerMgr::RecycleGold(engine::Node* coin) {
    if (!coin) return;
    // The sound needs the coin's position, so it is played before the node goes back to the pool.
    SoundMgr::Play("coin", coin->Position());
    ObjectPool::Instance().Recycle(coin, false);
}
