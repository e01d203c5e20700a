#pragma once
#include <nlohmann/json_fwd.hpp>

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"

/// Makes a HUD pop-up panel modal: while the panel is shown its backdrop (a sibling drawn just
/// before it, a full-screen dim that swallows touches) is shown too, so everything under the
/// panel looks dimmed and takes no press. The panel's code only shows and hides the panel.
class PanelBackdrop : public engine::Behaviour {
public:
    /// Name of the backdrop among the panel's siblings.
    std::string backdrop;

    /// Prefab parameters: "backdrop".
    void Load(const nlohmann::json& params);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowBackdrop(bool shown);
    engine::Handle<engine::Node> backdrop_;
};
