#include "devtools/AutoPlayer.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <ostream>

#include "devtools/SceneReading.h"
#include "devtools/ScriptRunner.h"
#include "engine/core/InputState.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiSystem.h"
#include "framework/LevelMgr.h"
#include "player/CurrencyMgr.h"
#include "player/PlayerMgr.h"

namespace devtools {
namespace {

const std::string Hud = "UIRoot/normalCanvas/Win_BattleWindow/";
const std::string CarriedLabel = Hud + "SourceRoot/cocoa/num";
const std::string MapButton = Hud + "MapBtn";
const std::string WorldOption = Hud + "WorldUI/outline/BG/worldOption_2/Enable/";
const std::string FlyButton = Hud + "FlyReward/Button";
const std::string StaffButton = Hud + "WorkerBtn";
const std::string StaffPanel = Hud + "employUI";
/// The staff panel's pages: the tab to tap, the list it shows, the kinds of its purchases
/// (hiring, upgrading; the player page's two bars are capacity and speed).
struct StaffPage {
    const char* tab;
    const char* list;
    AutoPlayer::Buy hire;
    AutoPlayer::Buy upgrade;
};
const std::array<StaffPage, 4> StaffPages{{
    {"page_player", "List_player", AutoPlayer::Buy::Capacity, AutoPlayer::Buy::Speed},
    {"page_farmer", "List_farmer", AutoPlayer::Buy::Farmer, AutoPlayer::Buy::FarmerUpgrade},
    {"page_porter", "List_porter", AutoPlayer::Buy::Porter, AutoPlayer::Buy::PorterUpgrade},
    {"page_seller", "List_seller", AutoPlayer::Buy::Seller, AutoPlayer::Buy::SellerUpgrade},
}};
/// The interface roots a window may open under.
constexpr std::array<const char*, 4> Canvases{"normalCanvas", "modalCanvas", "tipCanvas", "systemCanvas"};
/// Windows that play an ad: the bot waits until they have closed.
constexpr std::array<const char*, 2> AdWindows{"Win_RewardAd", "Win_InterstitialAd"};
constexpr std::array<const char*, 2> RewardWindows{"Win_FlyRewardWindow", "Win_FlyReward2Window"};
/// Gold the second world costs (the map's price), the bot's cue to open the map.
constexpr int SecondWorldPrice = 100000;
/// The bot looks again this often when there is nothing to do, game seconds.
constexpr double IdleSeconds = 1.0;
/// Standing still on a pad this long without its price moving ends the errand, game seconds.
constexpr double PadPatienceSeconds = 4.0;
/// Chopping stops after this long even when the box is not full, game seconds.
constexpr double ChopSeconds = 12.0;
/// The grinder runs low below this much cocoa in store: time to bring more.
constexpr int GrinderLow = 12;
/// An upgrade panel's price label counts to its number over a second; read after this, game seconds.
constexpr double LabelSettleSeconds = 1.2;
/// A sleeping worker is walked up to from at least this far, so that the reach meets it, units.
constexpr float WakeBackOff = 2.5f;
/// Standing by a sleeping worker this long slaps it awake, game seconds.
constexpr double WakeSeconds = 1.0;
/// A pad's sign hidden this long while stood on means it is bought, game seconds.
constexpr double HiddenPadSeconds = 1.0;
/// While standing at a shelf or a counter the bot looks over the scene this often, game seconds.
constexpr double LookEverySeconds = 0.25;
/// Longest turn at a shelf, game seconds.
constexpr double StockSeconds = 10.0;
/// The player stands on a pad within this distance of its centre, units.
constexpr float PadReach = 0.8f;
/// A pad that took no gold on a visit (no panel, a machine that takes nothing now) is left
/// alone this long, game seconds.
constexpr double PadRestSeconds = 90.0;
/// Kinds of chocolate the HUD counts on the player's back ("SourceRoot/chocolate1" to 5).
constexpr int ChocolateKinds = 5;
/// An output table's chocolate is picked up this far in front of it (towards the market), units.
constexpr float TableReach = 1.4f;
/// A shelf takes its chocolate from a player standing this far in front of it, units.
constexpr float ShelfReach = 0.3f;
/// A customer this close to a queue spot of a counter is queuing there, units.
constexpr float QueueReach = 0.8f;
/// A worker this close to a counter's work spot staffs it, units.
constexpr float StaffReach = 1.0f;
/// A turn at a counter ends once nobody has queued for this long, game seconds.
constexpr double EmptyQueueSeconds = 3.0;
/// Waiting at an empty counter for customers when nothing else is to be done, game seconds.
constexpr double IdleServeSeconds = 10.0;
/// A pick-up or a drop is over once the load has not changed for this long, game seconds.
constexpr double LoadSettleSeconds = 1.5;
/// The joystick finger moves only when its point changes this much, pixels.
constexpr float MoveThresholdPixels = 0.5f;
/// Where the bot stands to chop: this far from the tree's centre, towards the garden's gate.
constexpr float ChopOffset = 1.2f;
/// Between taps on the HUD the bot waits this long for the interface to answer, game seconds.
constexpr double TapSeconds = 0.3;
/// The staff panel is looked through this often for its prices, game seconds.
constexpr double ShopLookSeconds = 120.0;
/// The staff panel is looked through only with at least this much gold (a first hire's price
/// is some hundreds).
constexpr int FirstShopLookGold = 100;
/// A price not yet seen on an upgrade pad is taken as this (the first level of most machines
/// and counters), times the world factor.
constexpr int GuessedUpgradePrice = 200;
/// Purchases that take longer than this to pay themselves back are not made, game minutes.
constexpr double PaybackMinutes = 60.0;
/// A cheaper purchase that earns at least this share of the best one's income per gold is
/// made at once rather than saving for the best.
constexpr double GoodEnoughShare = 0.5;
/// Until the first worker is hired the bot does every job alone: a hire is worth this many
/// times its estimate then (the first porter or farmer frees the player's hands for the counter).
constexpr double FirstWorkerWeight = 3.0;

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

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

int LabelNumber(const engine::Node* node) {
    return SceneReading::Number(SceneReading::Label(node)).value_or(0);
}

/// Cocoa carried, as the HUD shows it (0 when hidden).
int Carried(engine::Scene& scene) {
    return LabelNumber(scene.Root().Find(CarriedLabel));
}

/// Chocolate of kind `kind` (1..5) carried, as the HUD shows it.
int ChocolateCarried(engine::Scene& scene, int kind) {
    return LabelNumber(scene.Root().Find(fmt::format("{}SourceRoot/chocolate{}/num", Hud, kind)));
}

/// Chocolate carried, every kind together.
int ChocolateCarried(engine::Scene& scene) {
    int n = 0;
    for (int k = 1; k <= ChocolateKinds; ++k) n += ChocolateCarried(scene, k);
    return n;
}

/// A window open under any interface root, or null.
engine::Node* OpenWindow(engine::Scene& scene, const char* name) {
    for (const char* canvas : Canvases)
        if (engine::Node* w = scene.Root().Find(fmt::format("UIRoot/{}/{}", canvas, name));
            w && w->ActiveInHierarchy())
            return w;
    return nullptr;
}

bool AdShowing(engine::Scene& scene) {
    return std::any_of(AdWindows.begin(), AdWindows.end(),
                       [&](const char* w) { return OpenWindow(scene, w); });
}

/// The number in a node name such as "3" or "row3"; 0 when there is none.
int NameNumber(const std::string& name) {
    const size_t digits = name.find_first_of("0123456789");
    return digits == std::string::npos ? 0 : SceneReading::Number(name.substr(digits)).value_or(0);
}

/// The upgrade panel of the pad the player stands on, as shown.
struct UpgradePanel {
    bool shown = false;
    bool atMax = false;
    std::string level;
    std::optional<int> price;
};

/// The panel shown nearest to the pad at `pad` (neighbouring pads may show theirs too).
UpgradePanel ReadUpgradePanel(engine::Scene& scene, glm::vec3 pad) {
    UpgradePanel panel;
    float nearest = 1e9f;
    SceneReading::ForEachActive(scene.Root(), [&](engine::Node& node) {
        if (node.Name() != "upgradeUI") return;
        const float d = GroundDistance(node.Position(), pad);
        if (d >= nearest) return;
        nearest = d;
        panel = UpgradePanel{};
        panel.shown = true;
        if (engine::Node* max = node.Find("bg/Max"); max && max->ActiveInHierarchy()) panel.atMax = true;
        panel.level = SceneReading::Label(node.Find("bg/level"));
        panel.price = SceneReading::Number(SceneReading::Label(node.Find("bg/base/num")));
    });
    return panel;
}

/// A node path without the folders and clone marks every pad shares, for the progress lines.
std::string ShortName(std::string path) {
    for (const std::string drop :
         {"(Clone)", "FactoryF/factory/", "MarketF/", "GardenF/garden/", "/UnlockMachine"})
        for (size_t at; (at = path.find(drop)) != std::string::npos;) path.erase(at, drop.size());
    return path;
}

/// What the bot sees of the business when it decides.
struct Sight {
    struct Tree {
        engine::Node* node;
        bool boxFull;
    };
    struct Table {
        glm::vec3 spot;
        int kind;
    };
    struct Shelf {
        glm::vec3 spot;
        int kind;
        int room;
    };
    struct Counter {
        glm::vec3 work;
        int queue = 0;
        bool staffed = false;
    };
    std::vector<Tree> trees;
    std::vector<Table> tables;
    std::vector<Shelf> shelves;
    std::vector<Counter> counters;
    engine::Node* dropOff = nullptr;
    int grinderStore = 0;
    std::vector<engine::Node*> sleepers;  ///< farmers and porters asleep (their "Zzz" shows)

    int ShelfRoom(int kind) const {
        int room = 0;
        for (const Shelf& s : shelves)
            if (s.kind == kind) room += s.room;
        return room;
    }
};

/// The chocolate kind a table or a shelf belongs to: the number of its line (".../normal/3/...")
/// or of its market row (".../commodity/0(Clone)/3/shelf0").
int KindOf(const engine::Node& node, const char* ancestor) {
    for (const engine::Node* n = &node; n && n->Parent(); n = n->Parent())
        if (n->Parent()->Name() == ancestor || n->Parent()->Name().rfind(ancestor, 0) == 0)
            return NameNumber(n->Name());
    return 0;
}

Sight Look(engine::Scene& scene) {
    Sight sight;
    std::vector<glm::vec3> customers, staff;
    SceneReading::ForEachActive(scene.Root(), [&](engine::Node& node) {
        const std::string& name = node.Name();
        if (node.tag == "Customer") customers.push_back(node.Position());
        if (node.tag == "Player" && node.layer == 7) staff.push_back(node.Position());
        if (name.rfind("SleepFX", 0) == 0 && node.Parent() && node.Parent()->layer == 7) {
            sight.sleepers.push_back(node.Parent());
        } else if (name == "cocoaBase(Clone)") {
            if (const engine::Node* tree = node.Find("cocoaTree"); tree && tree->ActiveInHierarchy())
                sight.trees.push_back(
                    {&node, SceneReading::Label(node.Find("woodBacket/sign/num")) == "Max"});
        } else if (name == "Display" && node.Parent() && node.Parent()->Name() == "productionDisplay") {
            const std::string label = SceneReading::Label(node.Find("sign/num"));
            if (SceneReading::Number(label.substr(0, label.find('/'))).value_or(0) > 0)
                sight.tables.push_back(
                    {node.Position() + glm::vec3(0.0f, 0.0f, TableReach), KindOf(node, "normal")});
        } else if (name.rfind("shelf", 0) == 0 && node.Find("StandSign") &&
                   node.Find("StandSign")->ActiveInHierarchy()) {
            int slots = 0, shown = 0;
            if (engine::Node* levels = node.Find("LvChocolate"))
                for (const auto& root : levels->Children()) {
                    if (!root->ActiveInHierarchy()) continue;
                    for (const auto& slot : root->Children()) {
                        if (slot->Name().find("chocolate") == std::string::npos) continue;
                        ++slots;
                        if (slot->ActiveInHierarchy()) ++shown;
                    }
                }
            const int kind = node.Parent() ? NameNumber(node.Parent()->Name()) : 0;
            sight.shelves.push_back(
                {node.Position() - glm::vec3(0.0f, 0.0f, ShelfReach), kind, slots - shown});
        } else if (name == "work" && node.Parent() && node.Parent()->Name() == "UnLock") {
            Sight::Counter counter;
            counter.work = node.Position();
            sight.counters.push_back(counter);
        } else if (name == "dropOff" && !sight.dropOff) {
            sight.dropOff = &node;
        } else if (name == "disintegrator") {
            sight.grinderStore = LabelNumber(node.Find("sign/num"));
        }
    });
    // Queues and staff, counted once every customer and worker has been seen.
    SceneReading::ForEachActive(scene.Root(), [&](engine::Node& node) {
        if (node.Name() != "work" || !node.Parent() || node.Parent()->Name() != "UnLock") return;
        auto counter = std::find_if(sight.counters.begin(), sight.counters.end(),
                                    [&](const Sight::Counter& c) { return c.work == node.Position(); });
        if (counter == sight.counters.end()) return;
        for (glm::vec3 s : staff)
            if (GroundDistance(s, counter->work) <= StaffReach) counter->staffed = true;
        if (const engine::Node* spots = node.Parent()->Find("CustomerPos"))
            for (const auto& spot : spots->Children())
                for (glm::vec3 c : customers)
                    if (GroundDistance(c, spot->Position()) <= QueueReach) ++counter->queue;
    });
    return sight;
}

}  // namespace

double AutoPlayer::IncomePerMinute(Buy kind) {
    // Rough gold per game minute each purchase adds once the business runs, from watching the
    // bot's runs: a seller keeps a counter serving all the time (the bot can stand at one at a
    // time, and not while it carries); a kind's first shelf lets its line sell a dearer kind
    // (10 gold a chocolate per kind number) and, as every open shelf does, brings customers
    // more often; a new line makes that kind; a counter level adds half of the counter's take;
    // staff keep the chocolate moving; machine levels and the player's own upgrades speed one
    // step of many.
    switch (kind) {
        case Buy::Seller:
            return 400.0;
        case Buy::KindShelf:
            return 200.0;
        case Buy::Line:
            return 100.0;
        case Buy::Shelf:
            return 80.0;
        case Buy::Counter:
            return 60.0;
        case Buy::CounterUpgrade:
            return 60.0;
        case Buy::Porter:
            return 60.0;
        case Buy::Farmer:
            return 50.0;
        case Buy::ShelfUpgrade:
            return 30.0;
        case Buy::Tree:
            return 25.0;
        case Buy::SellerUpgrade:
            return 25.0;
        case Buy::Machine:
            return 20.0;
        case Buy::Capacity:
            return 20.0;
        case Buy::Speed:
            return 20.0;
        case Buy::FarmerUpgrade:
            return 15.0;
        case Buy::PorterUpgrade:
            return 15.0;
        case Buy::Other:
            return 10.0;
    }
    return 10.0;
}

AutoPlayer::Buy AutoPlayer::PadKind(const std::string& path) {
    const bool upgrade = Contains(path, "upgradeSign") || Contains(path, "padLook");
    if (Contains(path, "checkOut")) return upgrade ? Buy::CounterUpgrade : Buy::Counter;
    // A kind's first shelf ("shelf0") is what lets its line's chocolate sell at all.
    if (Contains(path, "commodity"))
        return upgrade ? Buy::ShelfUpgrade : Contains(path, "/shelf0/") ? Buy::KindShelf : Buy::Shelf;
    if (upgrade) return Buy::Machine;
    if (Contains(path, "cocoaBase")) return Buy::Tree;
    if (Contains(path, "flowLine")) return Buy::Line;
    return Buy::Other;
}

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
    engine::Log::Debug(fmt::format("autoplay {}: errand {} to ({:.2f}, {:.2f}): {}", Clock(time_),
                                   static_cast<int>(errand_), target.x, target.z,
                                   PathWalker::Describe(result)));
    if (walking_)
        Press(scene, ScriptRunner::StickAnchor(scene.GetOrAddSystem<engine::InputState>().screenSize));
}

std::vector<AutoPlayer::Offer> AutoPlayer::Offers(engine::Scene& scene) const {
    std::vector<Offer> offers;
    for (const PadWatch::Pad& pad : PadWatch::Visible(scene)) {
        if (Resting(pad.what)) continue;
        Offer o;
        o.key = pad.node->Path();
        o.what = pad.what;
        o.price = pad.price;
        o.kind = PadKind(o.key);
        o.pad = pad.node;
        offers.push_back(std::move(o));
    }
    // Upgrade pads show their price only to the player standing on them: the one seen last, or a guess.
    SceneReading::ForEachActive(scene.Root(), [&](engine::Node& node) {
        if (node.Name() != "upgradeSign" && node.Name() != "padLook") return;
        Offer o;
        o.key = node.Path();
        const auto seen = upgradePrices_.find(o.key);
        if (seen != upgradePrices_.end() && seen->second < 0) return;  // at its last level
        if (Resting(o.key)) return;
        o.price = seen != upgradePrices_.end() ? seen->second : GuessedUpgradePrice * (World() + 1);
        o.kind = PadKind(o.key);
        o.what = ShortName(o.key);
        o.pad = &node;
        o.upgradePad = true;
        offers.push_back(std::move(o));
    });
    for (const auto& [key, offer] : hudOffers_) offers.push_back(offer);
    return offers;
}

bool AutoPlayer::LookAgain(double frameSeconds) {
    // Looking over the whole scene costs as much as a frame of the game: a few times a second
    // is as often as a person glances at it.
    sinceLook_ += frameSeconds;
    if (sinceLook_ < LookEverySeconds) return false;
    sinceLook_ = 0.0;
    return true;
}

bool AutoPlayer::Resting(const std::string& key) const {
    const auto rest = restUntil_.find(key);
    return rest != restUntil_.end() && rest->second > time_;
}

bool AutoPlayer::WorkerHired() const {
    // A hired row of the staff panel offers its next level.
    for (const auto& [key, offer] : hudOffers_)
        if (offer.kind == Buy::FarmerUpgrade || offer.kind == Buy::PorterUpgrade ||
            offer.kind == Buy::SellerUpgrade)
            return true;
    return false;
}

std::optional<AutoPlayer::Offer> AutoPlayer::Choose(const std::vector<Offer>& offers, int gold) const {
    // Income per gold; a free pad is worth taking before anything else. Before the first worker
    // the player's own upgrades wait: a hand more is worth more than faster or fuller hands.
    const bool alone = !WorkerHired();
    const auto worth = [alone](const Offer& o) {
        if (o.price <= 0) return 1e9;
        const bool hire = o.kind == Buy::Farmer || o.kind == Buy::Porter || o.kind == Buy::Seller;
        return IncomePerMinute(o.kind) * (alone && hire ? FirstWorkerWeight : 1.0) /
               static_cast<double>(o.price);
    };
    const Offer* best = nullptr;
    const Offer* bestAffordable = nullptr;
    for (const Offer& o : offers) {
        if (alone && (o.kind == Buy::Capacity || o.kind == Buy::Speed)) continue;
        if (worth(o) < 1.0 / PaybackMinutes) continue;
        if (!best || worth(o) > worth(*best)) best = &o;
        if (o.price <= gold && (!bestAffordable || worth(o) > worth(*bestAffordable))) bestAffordable = &o;
    }
    if (!bestAffordable) return std::nullopt;
    if (bestAffordable == best || worth(*bestAffordable) >= GoodEnoughShare * worth(*best))
        return *bestAffordable;
    return std::nullopt;
}

void AutoPlayer::StartOffer(engine::Scene& scene, glm::vec3 player, const Offer& offer) {
    targetName_ = offer.what;
    targetPrice_ = offer.price;
    if (!offer.pad) {
        errand_ = Errand::Shop;
        targetName_ = offer.key;
        step_ = 0;
        stepWait_ = 0.0;
        shopPage_ = 0;
        shopBuys_ = 0;
        return;
    }
    errand_ = offer.upgradePad ? Errand::Upgrade : Errand::Pay;
    restKey_ = offer.upgradePad ? offer.key : offer.what;
    startGold_ = Gold();
    target_ = offer.pad;
    targetName_ = offer.upgradePad ? offer.key : offer.what;
    patience_ = 0.0;
    shownPrice_ = offer.price;
    lastCount_ = Gold();
    levelSeen_.clear();
    StartWalk(scene, player, offer.pad->Position());
}

void AutoPlayer::Decide(engine::Scene& scene, glm::vec3 player) {
    errand_ = Errand::None;
    errandTime_ = standTime_ = patience_ = 0.0;
    target_.Reset();
    const int gold = Gold();

    // The second world, once it can be paid.
    if (World() == 0 && gold >= SecondWorldPrice && scene.Root().Find(MapButton)) {
        errand_ = Errand::World;
        step_ = 0;
        stepWait_ = 0.0;
        Note(scene, "opening the map to buy the second world");
        return;
    }
    // A flying reward: gold or a bus of customers for watching an ad.
    if (engine::Node* fly = scene.Root().Find(FlyButton); fly && fly->ActiveInHierarchy()) {
        errand_ = Errand::Reward;
        step_ = 0;
        stepWait_ = 0.0;
        return;
    }
    const Sight sight = Look(scene);
    // Cocoa on the back goes to the grinder.
    if (Carried(scene) > 0 && sight.dropOff) {
        errand_ = Errand::Carry;
        target_ = sight.dropOff;
        StartWalk(scene, player, sight.dropOff->Position());
        return;
    }
    // A worker asleep works no more until slapped: walk up to it.
    if (!sight.sleepers.empty()) {
        engine::Node* nearest = sight.sleepers.front();
        for (engine::Node* w : sight.sleepers)
            if (GroundDistance(player, w->Position()) < GroundDistance(player, nearest->Position()))
                nearest = w;
        // The slap comes as the axe's reach meets the worker: step back first if already there.
        errand_ = Errand::Wake;
        target_ = nearest;
        glm::vec3 away = player - nearest->Position();
        away.y = 0.0f;
        step_ = 0;
        if (glm::length(away) < WakeBackOff) {
            away = glm::length(away) > 0.01f ? glm::normalize(away) : glm::vec3(0.0f, 0.0f, 1.0f);
            StartWalk(scene, player, nearest->Position() + away * WakeBackOff);
            if (walking_) return;
        }
        step_ = 1;
        StartWalk(scene, player, nearest->Position());
        return;
    }
    // Customers queue at a counter nobody staffs: serve them.
    const Sight::Counter* queueing = nullptr;
    for (const Sight::Counter& c : sight.counters)
        if (!c.staffed && c.queue > 0 && (!queueing || c.queue > queueing->queue)) queueing = &c;
    // After a long turn the queue waits for one other errand (a purchase, stock, cocoa).
    if (queueing && servedLast_) queueing = nullptr;
    if (queueing) {
        errand_ = Errand::Serve;
        targetKind_ = 0;
        StartWalk(scene, player, queueing->work);
        return;
    }
    // Chocolate on the back goes onto a shelf of its kind with room.
    for (int kind = 1; kind <= ChocolateKinds; ++kind) {
        if (ChocolateCarried(scene, kind) == 0) continue;
        const Sight::Shelf* best = nullptr;
        for (const Sight::Shelf& s : sight.shelves)
            if (s.kind == kind && s.room > 0 &&
                (!best || GroundDistance(player, s.spot) < GroundDistance(player, best->spot)))
                best = &s;
        if (!best) continue;
        errand_ = Errand::Stock;
        targetKind_ = kind;
        lastCount_ = ChocolateCarried(scene, kind);
        StartWalk(scene, player, best->spot);
        return;
    }
    // The purchase that buys the most income for its price: the staff panel's prices are
    // looked at first once there is gold to spend (the first hire may be worth saving for),
    // then now and then.
    const bool firstLook = !shopLooked_ && gold >= FirstShopLookGold;
    const std::vector<Offer> offers = Offers(scene);
    if (const std::optional<Offer> offer = firstLook ? std::nullopt : Choose(offers, gold)) {
        StartOffer(scene, player, *offer);
        return;
    }
    if (firstLook || (time_ >= nextShopLook_ && gold >= FirstShopLookGold)) {
        shopLooked_ = true;
        nextShopLook_ = time_ + ShopLookSeconds;
        Offer look;
        look.key = "";  // look only
        StartOffer(scene, player, look);
        return;
    }
    // Chocolate waiting on a table, for a shelf of its kind with room.
    if (Carried(scene) == 0) {
        const Sight::Table* best = nullptr;
        for (const Sight::Table& t : sight.tables)
            if (sight.ShelfRoom(t.kind) > ChocolateCarried(scene, t.kind) &&
                (!best || GroundDistance(player, t.spot) < GroundDistance(player, best->spot)))
                best = &t;
        if (best) {
            errand_ = Errand::Fetch;
            targetKind_ = best->kind;
            lastCount_ = ChocolateCarried(scene);
            StartWalk(scene, player, best->spot);
            return;
        }
    }
    // Cocoa for the grinder: a full box first, else chop at the nearest tree. A box comes onto
    // the back only with empty hands.
    const bool handsFree = ChocolateCarried(scene) == 0;
    if (handsFree && !sight.trees.empty() && sight.grinderStore < GrinderLow) {
        const Sight::Tree* tree = nullptr;
        for (const Sight::Tree& t : sight.trees) {
            const float d = GroundDistance(player, t.node->Position());
            if (!tree || (t.boxFull && !tree->boxFull) ||
                (t.boxFull == tree->boxFull && d < GroundDistance(player, tree->node->Position())))
                tree = &t;
        }
        errand_ = Errand::Chop;
        target_ = tree->node;
        StartWalk(scene, player, tree->node->Position() + glm::vec3(0.0f, 0.0f, ChopOffset));
        return;
    }
    // Nothing pressing: wait at an unstaffed counter for the next customers.
    for (const Sight::Counter& c : sight.counters)
        if (!c.staffed) {
            errand_ = Errand::Serve;
            targetKind_ = 1;  // a wait for customers
            StartWalk(scene, player, c.work);
            return;
        }
    thinkAt_ = time_ + IdleSeconds;
}

void AutoPlayer::ReadPage(engine::Scene& scene, size_t page) {
    const StaffPage& p = StaffPages[page];
    const std::string list = fmt::format("{}employUI/{}", Hud, p.list);
    engine::Node* root = scene.Root().Find(list);
    if (!root || !root->ActiveInHierarchy()) return;
    size_t index = 0;
    for (const auto& row : root->Children()) {
        const size_t at = index++;
        const std::string rowPath = fmt::format("{}/{}", list, row->Name());
        for (const char* button : {"bar/Btn/EmployBtn ", "bar/Btn/UpgradeBtn"}) {
            const std::string key = fmt::format("{}/{}", rowPath, button);
            hudOffers_.erase(key);
            engine::Node* locked = row->Find("locked");
            engine::Node* b = row->Find(button);
            if ((locked && locked->ActiveInHierarchy()) || !b || !b->ActiveInHierarchy()) continue;
            const auto price = SceneReading::Number(SceneReading::Label(b->Find("num")));
            if (!price) continue;
            Offer o;
            o.key = key;
            o.price = *price;
            const bool hire = Contains(button, "Employ");
            // The player page's bars: the first is capacity, the second speed (both "upgrade").
            o.kind = page == 0 ? (at == 0 ? p.hire : p.upgrade) : (hire ? p.hire : p.upgrade);
            o.what = fmt::format("{} {} ({})", hire ? "hired" : "upgraded", row->Name(), p.list);
            o.tab = p.tab;
            hudOffers_[key] = std::move(o);
        }
    }
}

bool AutoPlayer::ContinueShop(engine::Scene& scene) {
    // Open the panel, then on each page: its tab, a look at its rows, the chosen purchase (and
    // a free level for an ad when one is offered), on to the next page; last, close it.
    const std::string panel = StaffPanel;
    const auto shown = [&] {
        engine::Node* n = scene.Root().Find(panel);
        return n && n->ActiveInHierarchy();
    };
    switch (step_) {
        case 0:
            ++step_;
            if (!shown()) TapHud(scene, StaffButton);
            return true;
        case 1:  // the page's tab
            if (shopPage_ >= StaffPages.size() || !shown()) {
                step_ = 4;
                return true;
            }
            TapHud(scene, fmt::format("{}employUI/{}", Hud, StaffPages[shopPage_].tab));
            ++step_;
            return true;
        case 2: {  // look, and buy what is worth it on this page
            ReadPage(scene, shopPage_);
            std::vector<Offer> offers = Offers(scene);
            const std::optional<Offer> choice = Choose(offers, Gold());
            if (choice && !choice->pad && choice->tab == StaffPages[shopPage_].tab && shopBuys_ < 8 &&
                TapHud(scene, choice->key)) {
                ++shopBuys_;
                purchases_.push_back({time_, choice->what});
                Note(scene, fmt::format("{} for {}", choice->what, choice->price));
                step_ = 3;
                return true;
            }
            ++shopPage_;
            step_ = 1;
            return true;
        }
        case 3: {  // a free level for an ad, when the row offers one
            step_ = 2;
            const std::string list = fmt::format("{}employUI/{}", Hud, StaffPages[shopPage_].list);
            if (engine::Node* root = scene.Root().Find(list))
                for (const auto& row : root->Children())
                    if (engine::Node* ad = row->Find("bar/Btn/AD_Btn"); ad && ad->ActiveInHierarchy()) {
                        TapHud(scene, fmt::format("{}/{}/bar/Btn/AD_Btn", list, row->Name()));
                        Note(scene, fmt::format("watching an ad for a free level ({} {})",
                                                StaffPages[shopPage_].list, row->Name()));
                        break;
                    }
            return true;
        }
        default:
            if (shown()) TapHud(scene, panel + "/close");
            return false;
    }
}

bool AutoPlayer::ContinueReward(engine::Scene& scene) {
    switch (step_++) {
        case 0:
            return TapHud(scene, FlyButton);
        case 1:
            for (const char* name : RewardWindows)
                if (engine::Node* w = OpenWindow(scene, name)) {
                    const std::string path = w->Path();
                    if (TapHud(scene, path + "/Root/BG/Btn"))
                        Note(scene, "watching an ad for the flying reward");
                    return true;
                }
            return false;
        default:
            // No ad came (the network has none): close the offer.
            for (const char* name : RewardWindows)
                if (engine::Node* w = OpenWindow(scene, name)) TapHud(scene, w->Path() + "/Root/BG/closeBtn");
            return false;
    }
}

bool AutoPlayer::Continue(engine::Scene& scene, glm::vec3 player, double frameSeconds) {
    errandTime_ += frameSeconds;
    if (errandTime_ > ErrandLimitSeconds) return false;
    const glm::vec2 screen = scene.GetOrAddSystem<engine::InputState>().screenSize;
    if (errand_ == Errand::World || errand_ == Errand::Shop || errand_ == Errand::Reward) {
        stepWait_ -= frameSeconds;
        if (stepWait_ > 0.0) return true;
        stepWait_ = errand_ == Errand::World ? 0.5 : TapSeconds;
        if (errand_ == Errand::Shop) return ContinueShop(scene);
        if (errand_ == Errand::Reward) return ContinueReward(scene);
        switch (step_++) {
            case 0:
                return TapHud(scene, MapButton);
            case 1:
                TapHud(scene, WorldOption + "btn_unlockEnough");
                return true;
            case 2:
                if (!TapHud(scene, WorldOption + "btn_select")) return false;
                stepWait_ = 3.0;
                return true;
            default:
                if (World() == 1) {
                    reachedSecondWorld_ = true;
                    purchases_.push_back({time_, "the second world"});
                    Note(scene, "entered the second world");
                }
                return false;
        }
    }
    if (walking_) {
        // An upgrade pad's panel shows on stepping onto it; no gold is taken while walking.
        if (errand_ == Errand::Upgrade && levelSeen_.empty() && target_ &&
            GroundDistance(player, target_->Position()) <= PadReach) {
            const UpgradePanel panel = ReadUpgradePanel(scene, target_ ? target_->Position() : player);
            if (panel.shown) levelSeen_ = panel.level;
        }
        if (engine::Node* node = target_.Get(); node && errand_ != Errand::Chop &&
                                                errand_ != Errand::TakeBox &&
                                                !(errand_ == Errand::Wake && step_ == 0))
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
            // Some pads hide their sign while stood on (a preview of the purchase shows): only a
            // sign gone for a moment means the purchase is made.
            engine::Node* pad = target_.Get();
            if (!pad) return false;
            if (!pad->ActiveInHierarchy()) {
                patience_ += frameSeconds;
                return patience_ < HiddenPadSeconds;
            }
            patience_ = 0.0;
            const auto price = SceneReading::Number(SceneReading::Label(pad->Find("num")));
            if (!price) return false;
            if (*price != targetPrice_) {
                targetPrice_ = *price;
                standTime_ = 0.0;
            }
            // A free pad opens with nothing in hand; a priced one needs gold to take.
            return standTime_ < PadPatienceSeconds && (*price == 0 || Gold() > 0);
        }
        case Errand::Upgrade: {
            // The pad's panel shows while the bot stands on it: the price of the next level, or
            // the last level's mark. One level is bought a visit.
            engine::Node* pad = target_.Get();
            if (!pad || !pad->ActiveInHierarchy()) {
                // Hidden: the last level was bought (the pad had been seen affordable).
                if (targetPrice_ >= 0 && targetPrice_ <= lastCount_) {
                    purchases_.push_back({time_, ShortName(targetName_)});
                    Note(scene, fmt::format("bought the last level of {} for {}", ShortName(targetName_),
                                            targetPrice_));
                }
                upgradePrices_[targetName_] = -1;
                return false;
            }
            const UpgradePanel panel = ReadUpgradePanel(scene, pad->Position());
            if (panel.atMax) {
                upgradePrices_[targetName_] = -1;
                return false;
            }
            if (!panel.shown) {
                // No panel: not a pad for the player now; look again later.
                return standTime_ < PadPatienceSeconds;
            }
            if (levelSeen_.empty()) levelSeen_ = panel.level;
            if (!panel.level.empty() && panel.level != levelSeen_) {
                // The level label moved on: a level is bought (one a visit); its next price is
                // read on the next visit.
                purchases_.push_back({time_, ShortName(targetName_)});
                Note(scene, fmt::format("bought {} of {}", panel.level, ShortName(targetName_)));
                if (panel.price) upgradePrices_[targetName_] = std::max(*panel.price, targetPrice_);
                return false;
            }
            // The price label counts to the price for a second after stepping on.
            if (standTime_ < LabelSettleSeconds || !panel.price) return true;
            upgradePrices_[targetName_] = *panel.price;
            if (*panel.price < shownPrice_) patience_ = 0.0;  // being paid
            shownPrice_ = *panel.price;
            targetPrice_ = std::max(targetPrice_, *panel.price);
            patience_ += frameSeconds;
            return patience_ < PadPatienceSeconds && Gold() > 0 &&
                   (*panel.price <= Gold() || patience_ < 0.1);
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
        case Errand::Wake:
            if (step_ == 0 && target_) {
                step_ = 1;
                StartWalk(scene, player, target_->Position());
                return walking_;
            }
            return standTime_ < WakeSeconds;
        case Errand::Fetch:
        case Errand::Stock: {
            // Over once the load has settled: nothing more comes (or goes) for a moment.
            const int load =
                errand_ == Errand::Stock ? ChocolateCarried(scene, targetKind_) : ChocolateCarried(scene);
            if (load != lastCount_) {
                lastCount_ = load;
                standTime_ = 0.0;
            }
            // Customers take from a shelf while the bot stands there, so it could stock for ever:
            // a turn lasts at most StockSeconds.
            patience_ += frameSeconds;
            if (errand_ == Errand::Stock && (load == 0 || patience_ > StockSeconds)) return false;
            if (errand_ == Errand::Stock && LookAgain(frameSeconds)) {
                // A shelf that is full takes no more: stop at once.
                const Sight sight = Look(scene);
                if (sight.ShelfRoom(targetKind_) == 0) return false;
            }
            return standTime_ < LoadSettleSeconds;
        }
        case Errand::Serve: {
            // Stay while customers queue here; an empty queue ends the turn after a moment (a
            // wait for customers, with nothing else to do, lasts a little longer).
            if (LookAgain(frameSeconds)) {
                const Sight sight = Look(scene);
                for (const Sight::Counter& c : sight.counters)
                    if (GroundDistance(c.work, player) <= StaffReach && c.queue > 0) standTime_ = 0.0;
            }
            return standTime_ < (targetKind_ > 0 ? IdleServeSeconds : EmptyQueueSeconds);
        }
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
    // While an ad plays the bot waits, hands off the screen, as a person watching it would.
    if (AdShowing(scene)) {
        Release(scene);
        return true;
    }
    if (errand_ != Errand::None) {
        if (Continue(scene, player, frameSeconds)) return true;
        if (errand_ == Errand::Serve && errandTime_ > ErrandLimitSeconds) servedLast_ = true;
        if ((errand_ == Errand::Pay || errand_ == Errand::Upgrade) && Gold() >= startGold_)
            restUntil_[restKey_] = time_ + PadRestSeconds;
        Release(scene);
        walking_ = false;
        errand_ = Errand::None;
        if (reachedSecondWorld_) return false;
    }
    if (time_ < thinkAt_) return true;
    NoticePurchases(scene);
    Decide(scene, player);
    if (errand_ != Errand::None && errand_ != Errand::Wake && errand_ != Errand::Serve) servedLast_ = false;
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

}  // namespace devtools
