#pragma once
#include <fstream>
#include <string>

#include "devtools/PadWatch.h"
#include "framework/EventMgr.h"

namespace engine {
class Scene;
}

namespace devtools {

/// The economy of a run as JSON lines (--trace FILE), read by tools/economy-report:
/// - {"type":"start", "t", "world", "gold"} once the game is set up;
/// - {"type":"purchase", "t", "world", "gold", "event", "props"} for every analytics event the
///   game reports (trees, counters, hires, upgrades, the second world's purchase);
/// - {"type":"purchase", "t", "world", "gold", "pad", "price"} for every price pad that has gone
///   from the scene (looked at once a game second): the purchases no event reports (the
///   factory, its lines, shelves), with the highest price seen on the pad;
/// - {"type":"income", "t", "world", "gold", "amount"} the first time gold is earned;
/// - {"type":"minute", "t", "minute", "world", "gold", "earned", "spent", "earnedTotal"} at the
///   end of every game minute, with the gold earned and spent in it.
/// "t" is game seconds. Only one trace may be open at a time (it listens to the analytics front).
class EconomyTrace {
public:
    explicit EconomyTrace(const std::string& path);
    ~EconomyTrace();
    EconomyTrace(const EconomyTrace&) = delete;
    EconomyTrace& operator=(const EconomyTrace&) = delete;

    /// Empty when the file could be opened.
    const std::string& Problem() const { return problem_; }
    /// After each frame: follows the balance and writes the minute lines that are due.
    void AfterFrame(engine::Scene& scene);
    /// Flushes; false when anything could not be written.
    bool Finish();

private:
    static void OnEvent(const std::string& name, const EventProperties& props);
    void Write(const std::string& line);

    std::ofstream file_;
    std::string problem_;
    bool started_ = false;
    int world_ = 0;
    int gold_ = 0;
    long long earned_ = 0, spent_ = 0, earnedTotal_ = 0;
    int minute_ = 0;
    double time_ = 0.0;
    bool firstIncome_ = false;
    PadWatch pads_;
    double nextPadLook_ = 0.0;
};

}  // namespace devtools
