#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"

/// The HUD's notice that the game's progress cannot be saved: a banner near the top of the
/// screen, shown while the progress store fails to commit (LocalSave::SaveFailing) and hidden
/// once saving works again. The banner is made from its asset under the interface's system
/// layer the first time it is needed, so a game that always saves never builds it.
class SaveNotice : public engine::Behaviour {
public:
    /// Scene node name of the watcher.
    static constexpr const char* NodeName = "SaveNotice";
    /// The banner's asset ("Prefab/ui/" + name) and the child holding its text.
    static constexpr const char* AssetName = "SaveNotice";
    static constexpr const char* TextPath = "Panel/label";
    /// What the banner says.
    static constexpr const char* Message = "progress cannot be saved";

    /// The banner once made; active while saving fails.
    engine::Handle<engine::Node> banner;

    /// Follows the store's state every frame.
    void Update() override;
    /// Whether the banner is on screen now.
    bool IsShown() const;

    /// Places the watcher in `scene` (once).
    static SaveNotice* Install(engine::Scene& scene);

private:
    void MakeBanner();
    bool bannerFailed_ = false;  ///< the asset could not be made (logged once)
};
