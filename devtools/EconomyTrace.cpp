/*
 * Follows the gold balance of a run and writes its changes as JSON lines. AfterFrame compares each
 * frame's balance with the previous one and sums gains and losses until a minute line is due,
 * while OnEvent logs analytics events as they are reported. g_trace leads from the static callback
 * to the open trace. Events stay out of the file until the first AfterFrame has written the start
 * line.
 */
#include "devtools/EconomyTrace.h"

#include <nlohmann/json.hpp>

#include <optional>

#include "engine/core/Scene.h"
#include "framework/LevelMgr.h"
#include "player/CurrencyMgr.h"
#include "sdkbundle/SDKBundle.h"

namespace devtools {
namespace {

constexpr double MinuteSeconds = 60.0;
// Pads are looked at this often: a purchase is logged at most this late, game seconds.
constexpr double PadLookSeconds = 1.0;

EconomyTrace* g_trace = nullptr;

int CurrentWorld() {
    return LevelMgr::HasInstance() ? LevelMgr::Instance().level() : 0;
}

/// The world whose pads are on show, or nothing while the world switches.
std::optional<int> PadWorld() {
    if (LevelMgr::HasInstance() && LevelMgr::Instance().IsSwitching()) return std::nullopt;
    return CurrentWorld();
}

int CurrentGold() {
    return CurrencyMgr::HasInstance() ? CurrencyMgr::Instance().Gold() : 0;
}

}  // namespace

EconomyTrace::EconomyTrace(const std::string& path) : file_(path, std::ios::binary | std::ios::trunc) {
    // A failed open leaves g_trace and the sink untouched, so the destructor has nothing to undo.
    if (!file_) {
        problem_ = "cannot be written";
        return;
    }
    g_trace = this;
    // The analytics service keeps receiving every event; the trace listens in between.
    EventMgr::SetSink(&EconomyTrace::OnEvent);
}

EconomyTrace::~EconomyTrace() {
    if (g_trace != this) return;
    g_trace = nullptr;
    EventMgr::SetSink(&SDKBundle::SetEvent);
}

void EconomyTrace::OnEvent(const std::string& name, const EventProperties& props) {
    SDKBundle::SetEvent(name, props);
    EconomyTrace* trace = g_trace;
    if (!trace || !trace->started_) return;
    // The purchase's own payment may have landed this frame: count it before the line.
    nlohmann::ordered_json line;
    line["type"] = "purchase";
    line["t"] = trace->time_;
    // time_ dates from the last AfterFrame, so the current scene's clock replaces it when there is
    // a scene.
    if (const engine::Scene* scene = engine::Scene::Current()) line["t"] = scene->Time().time;
    line["world"] = CurrentWorld();
    line["gold"] = CurrentGold();
    line["event"] = name;
    line["props"] = SDKBundle::PropertiesJson(props);
    trace->Write(line.dump());
}

void EconomyTrace::Write(const std::string& line) {
    if (file_) file_ << line << '\n';
}

void EconomyTrace::AfterFrame(engine::Scene& scene) {
    if (!file_) return;
    time_ = scene.Time().time;
    const int world = CurrentWorld();
    const int gold = CurrentGold();
    if (!started_) {
        started_ = true;
        // The opening balance becomes the baseline; compared with the initial gold_ of 0 it would
        // count as income.
        world_ = world;
        gold_ = gold;
        Write(
            nlohmann::ordered_json{{"type", "start"}, {"t", time_}, {"world", world}, {"gold", gold}}.dump());
        return;
    }
    // A world switch loads the other world's balance: a jump that is neither income nor spending.
    if (world == world_) {
        // Widened before the subtraction, so that two int balances far apart cannot overflow.
        const long long change = static_cast<long long>(gold) - gold_;
        if (change > 0) {
            earned_ += change;
            earnedTotal_ += change;
            if (!firstIncome_) {
                firstIncome_ = true;
                Write(nlohmann::ordered_json{
                    {"type", "income"}, {"t", time_}, {"world", world}, {"gold", gold}, {"amount", change}}
                          .dump());
            }
        } else {
            // change is zero or negative here: a fall from 50 to 20 gives -30 and adds 30 to
            // spent_.
            spent_ -= change;
        }
    }
    // Taken over after a world switch too, so that the next frame compares balances within the new
    // world.
    world_ = world;
    gold_ = gold;
    if (time_ >= nextPadLook_) {
        nextPadLook_ = time_ + PadLookSeconds;
        for (const PadWatch::Gone& gone : pads_.Look(scene, PadWorld()))
            Write(nlohmann::ordered_json{{"type", "purchase"},
                                         {"t", time_},
                                         {"world", world},
                                         {"gold", gold},
                                         {"pad", gone.what},
                                         {"price", gone.price}}
                      .dump());
    }
    // The small slack lets a clock that sums to just under 60 close its minute. A long frame can
    // close several: from minute_ 0, a time of 125 writes minutes 1 and 2, and the second shows 0
    // earned and spent because the sums were cleared after the first.
    while (time_ + 1e-9 >= (minute_ + 1) * MinuteSeconds) {
        ++minute_;
        Write(nlohmann::ordered_json{{"type", "minute"},
                                     {"t", minute_ * MinuteSeconds},
                                     {"minute", minute_},
                                     {"world", world},
                                     {"gold", gold},
                                     {"earned", earned_},
                                     {"spent", spent_},
                                     {"earnedTotal", earnedTotal_}}
                  .dump());
        earned_ = spent_ = 0;
    }
}

bool EconomyTrace::Finish() {
    if (!file_) return false;
    // Flushed before the check, so that buffered lines count; a write that failed earlier still
    // shows in the stream's state.
    file_.flush();
    return static_cast<bool>(file_);
}

}  // namespace devtools
