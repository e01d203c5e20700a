#pragma once

/// The contact vocabulary shared by every trigger of the game: which layer and tag a body
/// carries tells the volume it enters who it is.
struct Contact {
    /// The player's body.
    static constexpr int PlayerLayer = 11;
    /// Farmers, porters and sellers: they walk on this layer whatever their tag.
    static constexpr int WorkerLayer = 7;
    /// Customers (and nothing else).
    static constexpr int CustomerLayer = 9;
    /// Scenery solid to the player alone (belts, machines, tables): it meets no other layer,
    /// so workers keep to their navmesh paths and riding items pass through.
    static constexpr int PlayerOnlyLayer = 14;

    /// The player's body; farmers and sellers carry it too (on the worker layer).
    static constexpr const char* PlayerTag = "Player";
    /// Porters.
    static constexpr const char* PorterTag = "porter";
    /// Customers.
    static constexpr const char* CustomerTag = "Customer";
    /// Chocolate items riding the belts.
    static constexpr const char* ChocolateTag = "chocolate";
    /// The player's axe reach.
    static constexpr const char* AttrackTag = "Attrack";
    /// A tree's chop target.
    static constexpr const char* CocoaTreeTag = "cocoaTree";
};
