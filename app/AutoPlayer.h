#pragma once
#include <glm/glm.hpp>

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/PadWatch.h"
#include "app/PathWalker.h"
#include "engine/core/Node.h"

namespace engine {
class Scene;
}

namespace app {

/// The autoplay bot (--autoplay). It plays as a person would: it looks at the scene (where
/// things stand, the labels on the pads and boxes, the gold on the HUD) and acts only through
/// the joystick (a press and drags at the joystick's anchor) and taps on the HUD, the same
/// pointer events the platform delivers. It never calls the game's code or writes its keys.
///
/// Each decision picks one errand: buy and enter the second world from the map once the gold
/// is there; carry the cocoa on its back to the factory's drop-off; put the chocolate it carries
/// on an open shelf; pay into the pad whose purchase it can afford (a free pad first, then the
/// cheapest); fetch chocolate from a line's output table; serve at an open counter for a while
/// (until staff serve there, the counter takes gold only with someone at it); chop at an open
/// tree until its box is full and walk off with the box; or pay part of the cheapest pad when
/// nothing else is to be done. It walks on navmesh paths and prints a progress line for every purchase and
/// every game minute, and a summary at the end.
class AutoPlayer {
public:
    /// Longest time one errand may take before the bot thinks again, game seconds.
    static constexpr double ErrandLimitSeconds = 40.0;
    /// A progress line with the gold this often, game seconds.
    static constexpr double StatusEverySeconds = 60.0;
    /// The bot stops after this much game time without reaching the second world (a run
    /// without --frames/--seconds), game seconds: twelve hours.
    static constexpr double GiveUpSeconds = 12.0 * 3600.0;

    explicit AutoPlayer(std::ostream& out) : out_(out) {}

    /// Plays the input of the next frame. False once the bot is done (the second world is
    /// entered, or it gave up).
    bool BeforeFrame(engine::Scene& scene, double frameSeconds);
    /// The second world has been entered.
    bool ReachedSecondWorld() const { return reachedSecondWorld_; }
    /// Prints the final summary.
    void PrintSummary(engine::Scene& scene) const;

private:
    enum class Errand { None, Carry, Pay, Chop, TakeBox, World, Fetch, Stock, Serve };

    void Decide(engine::Scene& scene, glm::vec3 player);
    void StartWalk(engine::Scene& scene, glm::vec3 player, glm::vec3 target);
    /// One frame of the current errand; false when it is over.
    bool Continue(engine::Scene& scene, glm::vec3 player, double frameSeconds);
    void Press(engine::Scene& scene, glm::vec2 point);
    void Move(engine::Scene& scene, glm::vec2 point);
    void Release(engine::Scene& scene);
    bool TapHud(engine::Scene& scene, const std::string& path);
    void Note(engine::Scene& scene, const std::string& text);
    void NoticePurchases(engine::Scene& scene);

    std::ostream& out_;
    Errand errand_ = Errand::None;
    PathWalker walker_;
    bool walking_ = false;
    engine::Handle<engine::Node> target_;  ///< the pad, tree or box of the errand
    std::string targetName_;
    int targetPrice_ = 0;
    double errandTime_ = 0.0;
    double standTime_ = 0.0;  ///< time spent standing at the errand's spot
    int worldStep_ = 0;
    double worldWait_ = 0.0;
    bool touchDown_ = false;
    glm::vec2 touchPoint_{0.0f};
    double time_ = 0.0;
    double nextStatus_ = StatusEverySeconds;
    double thinkAt_ = 0.0;
    double lastServe_ = -1e9;      ///< when the bot last stood at a counter
    int lastCount_ = 0;            ///< what the errand watches (chocolate carried), last frame
    int startCount_ = 0;           ///< chocolate carried when the errand began
    double stockRestUntil_ = 0.0;  ///< full shelves: no stocking before then
    bool reachedSecondWorld_ = false;
    PadWatch pads_;
    struct Purchase {
        double t;
        std::string what;
    };
    std::vector<Purchase> purchases_;
};

}  // namespace app
