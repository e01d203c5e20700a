#pragma once
#include <memory>

class ISingleton;

/// How long a manager's part of the game lives.
enum class ManagerLife {
    /// Built at start-up and kept across world switches.
    Once,
    /// Torn down and built again by every world switch.
    PerWorld,
};

/// How the game object makes one manager and points its `Instance()` at it (see
/// `Singleton<T>::Type`).
struct ManagerType {
    /// A new manager with every field at its default.
    std::unique_ptr<ISingleton> (*Create)() = nullptr;
    /// Points the manager's `Instance()` at `manager` (null: at nothing).
    void (*Bind)(ISingleton* manager) = nullptr;
};

/// One manager of the game as start-up, the frame loop and the world switch see it. Every hook
/// may be null. The game's list of entries is its manager manifest (see ManagerManifest).
struct ManagerEntry {
    using Hook = void (*)();

    /// The manager's type name, for logs and for picking entries in tests.
    const char* name = "";
    ManagerLife life = ManagerLife::Once;
    /// The manager the game object makes for this entry; empty for an entry of hooks only
    /// (the HUD, which its own window owns).
    ManagerType type{};
    /// Start-up, in manifest order; a PerWorld entry again whenever a world is built.
    Hook Init = nullptr;
    /// World teardown: PerWorld entries in reverse manifest order, then Once entries in order.
    Hook Clear = nullptr;
    /// A Once entry's reload of per-world values, first thing of every world build.
    Hook Reload = nullptr;
    /// Per-frame step, after the behaviours' Update (not while a world is switched).
    Hook OnUpdate = nullptr;
    /// After-frame step, after all per-frame work (not while a world is switched).
    Hook OnLateUpdate = nullptr;
    /// The player may act: at the start of battle and after every world build.
    Hook StartBattle = nullptr;
};
