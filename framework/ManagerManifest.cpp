/*
 * Keeps one installed list of manager entries and runs a chosen hook over it for start-up, frames
 * and world switches. Install must come first: until then the list is empty and every walk does
 * nothing. Build makes the game object from the list and wires it, and InitAll or InitOnly follows
 * as a separate step. A world switch is ClearWorld and then BuildWorld.
 */
#include "framework/ManagerManifest.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "framework/GameContext.h"

namespace {

// A function-local static is made on first use, so Install works even when called during another
// file's static initialisation.
std::span<const ManagerEntry>& Installed() {
    static std::span<const ManagerEntry> entries;
    return entries;
}

ManagerEntry::Hook& Wire() {
    static ManagerEntry::Hook wire = nullptr;
    return wire;
}

void Run(ManagerEntry::Hook hook) {
    if (hook) hook();
}

}  // namespace

void ManagerManifest::Install(std::span<const ManagerEntry> entries, ManagerEntry::Hook wire) {
    Installed() = entries;
    Wire() = wire;
}

std::span<const ManagerEntry> ManagerManifest::Entries() {
    return Installed();
}

std::unique_ptr<GameContext> ManagerManifest::Build() {
    auto game = std::make_unique<GameContext>(Installed());
    // Wiring runs only after the game object is constructed, because the hook connects managers
    // that must already exist.
    Run(Wire());
    return game;
}

const ManagerEntry* ManagerManifest::Find(std::string_view name) {
    for (const ManagerEntry& e : Installed())
        if (name == e.name) return &e;
    return nullptr;
}

void ManagerManifest::InitAll() {
    for (const ManagerEntry& e : Installed()) Run(e.Init);
}

void ManagerManifest::InitOnly(std::initializer_list<std::string_view> names) {
    // All names are checked before the first Init runs, so a misspelt one is caught with nothing
    // half started.
    for (std::string_view name : names)
        CL_ASSERT(Find(name) != nullptr, "InitOnly names a manager the manifest does not list");
    for (const ManagerEntry& e : Installed())
        if (std::find(names.begin(), names.end(), std::string_view(e.name)) != names.end()) Run(e.Init);
}

void ManagerManifest::ClearWorld() {
    const auto entries = Installed();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->life == ManagerLife::PerWorld) Run(it->Clear);
    for (const ManagerEntry& e : entries)
        if (e.life == ManagerLife::Once) Run(e.Clear);
}

void ManagerManifest::BuildWorld() {
    // Reloads finish in a pass of their own, so a PerWorld Init can already read the refreshed
    // values of any Once manager.
    for (const ManagerEntry& e : Installed())
        if (e.life == ManagerLife::Once) Run(e.Reload);
    for (const ManagerEntry& e : Installed())
        if (e.life == ManagerLife::PerWorld) Run(e.Init);
}

void ManagerManifest::OnUpdate() {
    for (const ManagerEntry& e : Installed()) Run(e.OnUpdate);
}

void ManagerManifest::OnLateUpdate() {
    for (const ManagerEntry& e : Installed()) Run(e.OnLateUpdate);
}

void ManagerManifest::StartBattle() {
    for (const ManagerEntry& e : Installed()) Run(e.StartBattle);
}
