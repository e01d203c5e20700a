#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace devtools {

/// The price pads on show in a scene, read as a player reads them: every active node named
/// "Unlock" with a price label "num" (a pad that also shows a "free" sign costs nothing).
/// Looking again tells which pads have gone: those were bought (or their part of the world
/// closed). Used by the bot to choose and by the trace to log purchases the game reports to
/// nobody.
class PadWatch {
public:
    /// One pad: where to stand, what is owed now and a name that tells it apart from its
    /// siblings (its path without clone marks, and its place).
    struct Pad {
        engine::Node* node = nullptr;
        int price = 0;
        std::string what;
    };
    /// A pad that has gone, with the highest price seen on it (its full price when it was
    /// seen before anything was paid).
    struct Gone {
        std::string what;
        int price = 0;
    };

    /// Every pad on show now.
    static std::vector<Pad> Visible(engine::Scene& scene);
    /// Looks at the scene of world `world` again: the pads that have gone since the last look
    /// (none at the first). Without a world (it is switching) nothing is looked at, and the
    /// first look in a new world starts afresh: a closed world's pads were not bought.
    std::vector<Gone> Look(engine::Scene& scene, std::optional<int> world);

private:
    struct Seen {
        std::string what;
        int highest = 0;
    };
    std::vector<Seen> seen_;  ///< sorted by name
    bool looked_ = false;
    int world_ = 0;
};

}  // namespace devtools
