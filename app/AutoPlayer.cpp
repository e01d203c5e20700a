#include "app/AutoPlayer.h"

#include <fmt/format.h>

#include <algorithm>
#include <ostream>

#include "app/SceneReading.h"
#include "app/ScriptRunner.h"
#include "engine/core/InputState.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiSystem.h"
#include "framework/LevelMgr.h"
#include "player/CurrencyMgr.h"
#include "player/PlayerMgr.h"

namespace app {
namespace {

const std::string Hud = "UIRoot/normalCanvas/Win_BattleWindow/";
const std::string CarriedLabel = Hud + "SourceRoot/cocoa/num";
const std::string MapButton = Hud + "MapBtn";
const std::string WorldOption = Hud + "WorldUI/outline/BG/worldOption_2/Enable/";
/// Gold the second world costs (the map's price), the bot's cue to open the map.
constexpr int SecondWorldPrice = 100000;
/// The bot looks again this often when there is nothing to do, game seconds.
constexpr double IdleSeconds = 1.0;
/// Standing still on a pad this long without its price moving ends the errand, game seconds.
constexpr double PadPatienceSeconds = 4.0;
/// Chopping stops after this long even when the box is not full, game seconds.
constexpr double ChopSeconds = 12.0;
/// Kinds of chocolate the HUD counts on the player's back ("SourceRoot/chocolate1" to 5).
constexpr int ChocolateKinds = 5;
/// An output table's chocolate is picked up this far in front of it (towards the market), units.
constexpr float TableReach = 1.4f;
/// A shelf takes its chocolate from a player standing this far in front of it, units.
constexpr float ShelfReach = 0.3f;
/// Standing at a counter: this long at a time, and again after this long away, game seconds.
constexpr double ServeSeconds = 15.0;
constexpr double ServeEverySeconds = 30.0;
/// A pick-up or a drop is over once the load has not changed for this long, game seconds.
constexpr double LoadSettleSeconds = 2.0;
/// The joystick finger moves only when its point changes this much, pixels.
constexpr float MoveThresholdPixels = 0.5f;
/// Where the bot stands to chop: this far from the tree's centre, towards the garden's gate.
constexpr float ChopOffset = 1.2f;

float GroundDistance(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(b.x - a.x, b.z - a.z));
}

std::string Clock(double seconds) {
    const long long s = static_cast<long long>(seconds);
    return fmt::format("{}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
}

int Gold() {
    return CurrencyMgr::HasInstance() ? CurrencyMgr::Instance().Gold() : 0;
}

int World() {
    return LevelMgr::HasInstance() ? LevelMgr::Instance().level() : 0;
}

/// Cocoa carried, as the HUD shows it (0 when hidden).
int Carried(engine::Scene& scene) {
    return SceneReading::Number(SceneReading::Label(scene.Root().Find(CarriedLabel))).value_or(0);
}

/// Chocolate carried, as the HUD shows it (every kind together).
int ChocolateCarried(engine::Scene& scene) {
    int n = 0;
    for (int k = 1; k <= ChocolateKinds; ++k)
        n += SceneReading::Number(
                 SceneReading::Label(scene.Root().Find(fmt::format("{}SourceRoot/chocolate{}/num", Hud, k))))
                 .value_or(0);
    return n;
}

/// The nearest node to `from` for which `spot` gives a place to stand.
template <typename Spot>
std::optional<glm::vec3> Nearest(engine::Scene& scene, glm::vec3 from, Spot&& spot) {
    std::optional<glm::vec3> best;
    SceneReading::ForEachActive(scene.Root(), [&](engine::Node& node) {
        if (const std::optional<glm::vec3> p = spot(node))
            if (!best || GroundDistance(from, *p) < GroundDistance(from, *best)) best = p;
    });
    return best;
}

/// A line's output table with chocolate on it ("n/8", n > 0): where to stand to take it.
std::optional<glm::vec3> TableSpot(engine::Node& node) {
    if (node.Name() != "Display" || !node.Parent() || node.Parent()->Name() != "productionDisplay")
        return std::nullopt;
    const std::string label = SceneReading::Label(node.Find("sign/num"));
    const auto held = SceneReading::Number(label.substr(0, label.find('/')));
    if (!held || *held <= 0) return std::nullopt;
    return node.Position() + glm::vec3(0.0f, 0.0f, TableReach);
}

/// An open shelf (its stand sign shows): where the player hands it chocolate.
std::optional<glm::vec3> ShelfSpot(engine::Node& node) {
    if (node.Name().rfind("shelf", 0) != 0 || !node.Find("StandSign") ||
        !node.Find("StandSign")->ActiveInHierarchy())
        return std::nullopt;
    return node.Position() - glm::vec3(0.0f, 0.0f, ShelfReach);
}

/// An open counter's work spot.
std::optional<glm::vec3> CounterSpot(engine::Node& node) {
    if (node.Name() != "work" || !node.Parent() || node.Parent()->Name() != "UnLock") return std::nullopt;
    return node.Position();
}

}  // namespace

void AutoPlayer::Press(engine::Scene& scene, glm::vec2 point) {
    auto& input = scene.GetOrAddSystem<engine::InputState>();
    if (touchDown_) input.PushPointer({engine::PointerPhase::Up, touchPoint_});
    input.PushPointer({engine::PointerPhase::Down, point});
    touchDown_ = true;
    touchPoint_ = point;
}

void AutoPlayer::Move(engine::Scene& scene, glm::vec2 point) {
    // A finger held still sends no motion: only a change of at least half a pixel is a move.
    if (touchDown_ && glm::length(point - touchPoint_) < MoveThresholdPixels) return;
    scene.GetOrAddSystem<engine::InputState>().PushPointer({engine::PointerPhase::Move, point});
    touchPoint_ = point;
}

void AutoPlayer::Release(engine::Scene& scene) {
    if (!touchDown_) return;
    scene.GetOrAddSystem<engine::InputState>().PushPointer({engine::PointerPhase::Up, touchPoint_});
    touchDown_ = false;
}

bool AutoPlayer::TapHud(engine::Scene& scene, const std::string& path) {
    engine::Node* node = scene.Root().Find(path);
    if (!node || !node->ActiveInHierarchy()) return false;
    const glm::vec2 screen = scene.GetOrAddSystem<engine::InputState>().screenSize;
    const auto rect = engine::UiSystem::ScreenRectOf(*node, screen);
    if (!rect) return false;
    Press(scene, rect->Center());
    Release(scene);
    return true;
}

void AutoPlayer::Note(engine::Scene& scene, const std::string& text) {
    (void)scene;
    out_ << fmt::format("autoplay {} gold {}: {}", Clock(time_), Gold(), text) << std::endl;
}

void AutoPlayer::NoticePurchases(engine::Scene& scene) {
    for (const PadWatch::Gone& gone : pads_.Look(scene)) {
        purchases_.push_back({time_, gone.what});
        Note(scene, fmt::format("bought {} for {}", gone.what, gone.price));
    }
}

void AutoPlayer::StartWalk(engine::Scene& scene, glm::vec3 player, glm::vec3 target) {
    const auto result = walker_.Start(scene, player, target);
    walking_ = result == engine::NavMeshWorld::PathResult::Found;
    engine::Log::Debug(fmt::format("autoplay: errand {} to ({:.2f}, {:.2f}): {}", static_cast<int>(errand_),
                                   target.x, target.z, PathWalker::Describe(result)));
    if (walking_)
        Press(scene, ScriptRunner::StickAnchor(scene.GetOrAddSystem<engine::InputState>().screenSize));
}

void AutoPlayer::Decide(engine::Scene& scene, glm::vec3 player) {
    errand_ = Errand::None;
    errandTime_ = standTime_ = 0.0;
    target_.Reset();
    const int gold = Gold();

    // The second world, once it can be paid.
    if (World() == 0 && gold >= SecondWorldPrice && scene.Root().Find(MapButton)) {
        errand_ = Errand::World;
        worldStep_ = 0;
        worldWait_ = 0.0;
        Note(scene, "opening the map to buy the second world");
        return;
    }
    // Cocoa on the back goes to the grinder.
    engine::Node* dropOff = nullptr;
    SceneReading::ForEachActive(scene.Root(), [&](engine::Node& node) {
        if (!dropOff && node.Name() == "dropOff") dropOff = &node;
    });
    if (Carried(scene) > 0 && dropOff) {
        errand_ = Errand::Carry;
        target_ = dropOff;
        StartWalk(scene, player, dropOff->Position());
        return;
    }
    // Chocolate on the back goes onto a shelf.
    if (ChocolateCarried(scene) > 0 && time_ >= stockRestUntil_) {
        if (const auto shelf = Nearest(scene, player, ShelfSpot)) {
            errand_ = Errand::Stock;
            lastCount_ = startCount_ = ChocolateCarried(scene);
            StartWalk(scene, player, *shelf);
            return;
        }
    }
    // The pad that buys the most for its price: a free one first, else the cheapest affordable.
    std::vector<PadWatch::Pad> pads = PadWatch::Visible(scene);
    std::stable_sort(pads.begin(), pads.end(),
                     [](const PadWatch::Pad& a, const PadWatch::Pad& b) { return a.price < b.price; });
    for (const PadWatch::Pad& pad : pads) {
        if (pad.price > gold) break;
        errand_ = Errand::Pay;
        target_ = pad.node;
        targetName_ = pad.what;
        targetPrice_ = pad.price;
        StartWalk(scene, player, pad.node->Position());
        return;
    }
    // Chocolate waiting on a table, to be taken to the shelves.
    if (Carried(scene) == 0 && Nearest(scene, player, ShelfSpot)) {
        if (const auto table = Nearest(scene, player, TableSpot); table && time_ >= stockRestUntil_) {
            errand_ = Errand::Fetch;
            lastCount_ = ChocolateCarried(scene);
            StartWalk(scene, player, *table);
            return;
        }
    }
    // A counter takes the customers' gold while someone stands at it.
    if (time_ - lastServe_ >= ServeEverySeconds) {
        if (const auto counter = Nearest(scene, player, CounterSpot)) {
            errand_ = Errand::Serve;
            lastServe_ = time_;
            StartWalk(scene, player, *counter);
            return;
        }
    }
    // Chop at the open tree nearest to the player while the box is not full.
    engine::Node* tree = nullptr;
    float nearest = 1e9f;
    SceneReading::ForEachActive(scene.Root(), [&](engine::Node& node) {
        if (node.Name() != "cocoaBase(Clone)" || !node.Find("cocoaTree") ||
            !node.Find("cocoaTree")->ActiveInHierarchy())
            return;
        const float d = GroundDistance(player, node.Position());
        if (d < nearest) nearest = d, tree = &node;
    });
    if (tree) {
        errand_ = Errand::Chop;
        target_ = tree;
        StartWalk(scene, player, tree->Position() + glm::vec3(0.0f, 0.0f, ChopOffset));
        return;
    }
    // Nothing affordable: pay what there is into the cheapest pad.
    if (!pads.empty() && gold > 0) {
        errand_ = Errand::Pay;
        target_ = pads.front().node;
        targetName_ = pads.front().what;
        targetPrice_ = pads.front().price;
        StartWalk(scene, player, pads.front().node->Position());
        return;
    }
    thinkAt_ = time_ + IdleSeconds;
}

bool AutoPlayer::Continue(engine::Scene& scene, glm::vec3 player, double frameSeconds) {
    errandTime_ += frameSeconds;
    if (errandTime_ > ErrandLimitSeconds) return false;
    const glm::vec2 screen = scene.GetOrAddSystem<engine::InputState>().screenSize;
    if (errand_ == Errand::World) {
        worldWait_ -= frameSeconds;
        if (worldWait_ > 0.0) return true;
        worldWait_ = 0.5;
        switch (worldStep_++) {
            case 0:
                return TapHud(scene, MapButton);
            case 1:
                TapHud(scene, WorldOption + "btn_unlockEnough");
                return true;
            case 2:
                if (!TapHud(scene, WorldOption + "btn_select")) return false;
                worldWait_ = 3.0;
                return true;
            default:
                if (World() == 1) {
                    reachedSecondWorld_ = true;
                    Note(scene, "entered the second world");
                }
                return false;
        }
    }
    if (walking_) {
        if (engine::Node* node = target_.Get(); node && errand_ != Errand::Chop && errand_ != Errand::TakeBox)
            walker_.Retarget(node->Position());
        if (walker_.Arrived(player)) {
            walking_ = false;
            Release(scene);
            return true;
        }
        const glm::vec2 d = walker_.Steer(scene, player, static_cast<float>(frameSeconds));
        Move(scene, ScriptRunner::StickPoint(ScriptRunner::StickAnchor(screen), d));
        return true;
    }
    standTime_ += frameSeconds;
    switch (errand_) {
        case Errand::Carry:
            return Carried(scene) > 0 && standTime_ < PadPatienceSeconds * 2;
        case Errand::Pay: {
            engine::Node* pad = target_.Get();
            if (!pad || !pad->ActiveInHierarchy()) return false;
            const auto price = SceneReading::Number(SceneReading::Label(pad->Find("num")));
            if (!price) return false;
            if (*price != targetPrice_) {
                targetPrice_ = *price;
                standTime_ = 0.0;
            }
            // A free pad opens with nothing in hand; a priced one needs gold to take.
            return standTime_ < PadPatienceSeconds && (*price == 0 || Gold() > 0);
        }
        case Errand::Chop: {
            engine::Node* tree = target_.Get();
            if (!tree) return false;
            const std::string box = SceneReading::Label(tree->Find("woodBacket/sign/num"));
            if (box == "Max" || standTime_ > ChopSeconds) {
                // Walking off with empty hands takes the box onto the back.
                errand_ = Errand::TakeBox;
                standTime_ = 0.0;
                StartWalk(scene, player, tree->Position() + glm::vec3(0.0f, 0.0f, ChopOffset + 2.5f));
            }
            return true;
        }
        case Errand::TakeBox:
            return false;
        case Errand::Fetch:
        case Errand::Stock: {
            // Over once the load has settled: nothing more comes (or goes) for a moment.
            const int load = ChocolateCarried(scene);
            if (load != lastCount_) {
                lastCount_ = load;
                standTime_ = 0.0;
            }
            if (errand_ == Errand::Stock && load == 0) return false;
            if (standTime_ < LoadSettleSeconds) return true;
            // Shelves that took nothing are full: sell (serve, chop) for a while before trying again.
            if (errand_ == Errand::Stock && load == startCount_) stockRestUntil_ = time_ + 2 * ServeSeconds;
            return false;
        }
        case Errand::Serve:
            lastServe_ = time_;
            return standTime_ < ServeSeconds;
        default:
            return false;
    }
}

bool AutoPlayer::BeforeFrame(engine::Scene& scene, double frameSeconds) {
    time_ += frameSeconds;
    engine::Node* playerNode = PlayerMgr::HasInstance() ? PlayerMgr::Instance().Player.Get() : nullptr;
    if (!playerNode) return true;  // between worlds
    const glm::vec3 player = playerNode->Position();
    if (time_ >= nextStatus_) {
        nextStatus_ += StatusEverySeconds;
        Note(scene, fmt::format("world {}, {} purchases so far", World() + 1, purchases_.size()));
    }
    if (errand_ != Errand::None) {
        if (Continue(scene, player, frameSeconds)) return true;
        Release(scene);
        walking_ = false;
        errand_ = Errand::None;
        if (reachedSecondWorld_) return false;
    }
    if (time_ < thinkAt_) return true;
    NoticePurchases(scene);
    Decide(scene, player);
    if (time_ >= GiveUpSeconds) {
        Note(scene, "giving up: the second world is not reached");
        return false;
    }
    return true;
}

void AutoPlayer::PrintSummary(engine::Scene& scene) const {
    (void)scene;
    out_ << fmt::format("autoplay summary: {} game time, world {}, gold {}, {} purchases{}", Clock(time_),
                        World() + 1, Gold(), purchases_.size(),
                        reachedSecondWorld_ ? ", the second world entered" : ", the second world not reached")
         << std::endl;
    for (const Purchase& p : purchases_) out_ << fmt::format("  {} {}", Clock(p.t), p.what) << std::endl;
}

}  // namespace app
