#pragma once

/// What a world switch shows and asks of the interface (the HUD implements it): the cover
/// while the world is rebuilt, the offers that belong to the old world, and the refresh once
/// the new one stands.
class WorldSwitchView {
public:
    virtual ~WorldSwitchView() = default;
    /// A switch begins: cover the screen and take every touch.
    virtual void ShadyStart() = 0;
    /// The switch is done: uncover.
    virtual void ShadyEnd() = 0;
    /// The old world is being torn down: withdraw what was offered for it.
    virtual void ClearButton() = 0;
    /// The new world has been built: reload its per-world state and refresh.
    virtual void ReInit() = 0;
};
