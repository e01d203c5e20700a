#pragma once
#include <glm/glm.hpp>

#include <string>

namespace engine {
class Scene;
}

namespace devtools {

class BotHands;
class BotJournal;
class Glance;
class PurchaseChoice;

/// What an errand of the bot works with for one frame: the scene as shown, where the player
/// stands, the bot's clock, and the parts of the bot every errand shares (its hands on the
/// screen, its eyes' glance clock, its journal and what it knows of the prices on offer).
struct BotFrame {
    engine::Scene& scene;
    glm::vec3 player;
    double seconds;  ///< this frame's length, game seconds
    double time;     ///< the bot's clock, game seconds
    BotHands& hands;
    Glance& glance;
    BotJournal& journal;
    PurchaseChoice& choice;

    /// A progress line with the bot's clock and the gold shown.
    void Note(const std::string& text) const;
    /// A purchase for the summary, at the bot's clock.
    void Bought(const std::string& what) const;
};

}  // namespace devtools
