#pragma once
#include <initializer_list>
#include <memory>
#include <span>
#include <string_view>

#include "framework/ManagerEntry.h"

class GameContext;

/// Runs the game's manager manifest: the one ordered list of managers that start-up, the frame
/// loop, the world switch and the test fixtures all read. The list itself is the game's
/// composition (it names game folders the framework must not include) and is installed once
/// before the game starts. Build makes the game object that owns the managers the list names.
class ManagerManifest {
public:
    /// Installs the list (not copied: it must outlive the game; usually a static table) and the
    /// game's wiring between its managers, which every Build runs once the managers are made.
    static void Install(std::span<const ManagerEntry> entries, ManagerEntry::Hook wire = nullptr);
    /// The installed list (empty before Install).
    static std::span<const ManagerEntry> Entries();
    /// The entry named `name`, or null.
    static const ManagerEntry* Find(std::string_view name);

    /// A new game object owning a fresh manager, every field at its default, for every entry
    /// of the installed list, made in its order, then wired; it is current until it goes. Nothing
    /// is initialised (InitAll, InitOnly).
    static std::unique_ptr<GameContext> Build();

    /// Start-up: every Init, in manifest order.
    static void InitAll();
    /// Only the named entries' Init, still in manifest order (test fixtures build part of a
    /// game). An unknown name is a programming error.
    static void InitOnly(std::initializer_list<std::string_view> names);
    /// World teardown: every PerWorld Clear in reverse order, then every Once Clear in order.
    static void ClearWorld();
    /// World build: every Once Reload in order, then every PerWorld Init in order.
    static void BuildWorld();
    /// Every OnUpdate, in order.
    static void OnUpdate();
    /// Every OnLateUpdate, in order.
    static void OnLateUpdate();
    /// Every StartBattle, in order.
    static void StartBattle();
};
