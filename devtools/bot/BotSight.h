#pragma once
#include <glm/glm.hpp>

#include <vector>

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace devtools {

/// What the bot sees of the business when it looks over the scene: trees and whether their
/// boxes are full, tables with chocolate, shelves with room, counters with their queues and
/// staff, the grinder's drop-off and store, and workers asleep (their "Zzz" shows).
struct BotSight {
    struct Tree {
        engine::Node* node;
        bool boxFull;
    };
    struct Table {
        glm::vec3 spot;  ///< where the player picks its chocolate up
        int kind;
    };
    struct Shelf {
        glm::vec3 spot;  ///< where the player hands chocolate over
        int kind;
        int room;
    };
    struct Counter {
        glm::vec3 work;
        int queue = 0;
        bool staffed = false;
    };
    /// A worker this close to a counter's work spot staffs it, units.
    static constexpr float StaffReach = 1.0f;

    std::vector<Tree> trees;
    std::vector<Table> tables;
    std::vector<Shelf> shelves;
    std::vector<Counter> counters;
    engine::Node* dropOff = nullptr;
    int grinderStore = 0;
    std::vector<engine::Node*> sleepers;

    /// Looks over the scene as it is shown now.
    static BotSight Look(engine::Scene& scene);
    /// Room on the shelves of chocolate kind `kind`, slots.
    int ShelfRoom(int kind) const;
};

}  // namespace devtools
