#pragma once
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/SceneSystem.h"
#include "framework/ManagerEntry.h"
#include "framework/SaveFront.h"

class ISingleton;

/// The game's one object: owns every manager of a manifest, made in manifest order when it is
/// built and destroyed in reverse when it goes, and holds the progress store. While it lives it
/// is the current game object, the one every `X::Instance()` and LocalSave read; a game object
/// built while another is current stands in for it until it goes (a test's world inside a
/// fixture's), and game objects go in the reverse order of their building.
///
/// The game's scene owns the game's object as a system, so it outlives every node that may
/// still reach a manager while the scene closes; a test fixture owns its own.
class GameContext : public engine::SceneSystem {
public:
    /// Makes the manager of every entry with a type, in order, and becomes current.
    explicit GameContext(std::span<const ManagerEntry> entries);
    /// A game object with no managers: it holds only the progress store.
    GameContext() : GameContext(std::span<const ManagerEntry>()) {}
    /// Destroys the managers newest first (each one's `Instance()` is cleared before it goes,
    /// the older ones still answer) and hands back to the game object current before it.
    ~GameContext() override;
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    /// The current game object, or null before one is built.
    static GameContext* Current();
    /// Number of managers owned.
    size_t Count() const { return managers_.size(); }
    /// The game's progress store and the state of its commits (LocalSave reads and writes them).
    SaveFront& Save() { return save_; }

    void OnPhase(engine::FramePhase, engine::Scene&) override {}

private:
    struct Owned {
        std::unique_ptr<ISingleton> manager;
        void (*bind)(ISingleton*);
    };
    /// Points every owned manager's `Instance()` at it, or at nothing.
    void BindAll(bool bound) const;

    std::vector<Owned> managers_;
    GameContext* previous_ = nullptr;
    SaveFront save_;
};
