#pragma once
#include <nlohmann/json_fwd.hpp>

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "framework/WindowType.h"

/// The interface root of the scene: one screen canvas (scaled to the portrait reference) with
/// the four layer roots windows are sorted under, in drawing order normal, modal, tips, system.
///
/// `Instance()` returns the registered root; when there is none it instantiates the asset
/// "Prefab/ui/UIRoot" into the current scene (its Awake registers it), and if that asset is
/// missing it builds the same structure in code, so windows always have a parent.
class UIRootTwoD : public engine::Behaviour {
public:
    engine::Handle<engine::Node> normalCanvas;
    engine::Handle<engine::Node> modalCanvas;
    engine::Handle<engine::Node> tipCanvas;
    engine::Handle<engine::Node> systemCanvas;

    /// The registered root, created on first use; null only without a current scene.
    static UIRootTwoD* Instance();
    /// The registered root if there is one (never creates it).
    static UIRootTwoD* Registered();

    /// Prefab parameters: "normalCanvas", "modalCanvas", "tipCanvas", "systemCanvas", each the
    /// child path of that layer root under this node (defaults: the field names).
    void Load(const nlohmann::json& params);
    /// Registers the root and finds the layer roots; a second root destroys itself.
    void Awake() override;

    /// Attaches `winTransform` under the layer root of `winType`, keeping its local placement.
    void SortWindow(engine::Node& winTransform, WindowType winType);

private:
    std::string normalPath_ = "normalCanvas";
    std::string modalPath_ = "modalCanvas";
    std::string tipPath_ = "tipCanvas";
    std::string systemPath_ = "systemCanvas";
};
