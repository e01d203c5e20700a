#pragma once
#include <nlohmann/json_fwd.hpp>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

/// The in-game log viewer: a panel listing the latest lines of the game's log, coloured by
/// level, with a close button. Its node ("LogViewer") stays active so the scene can find it
/// by name; the panel child "Panel" is what shows and hides.
class LogViewer : public engine::Behaviour {
public:
    /// Scene node name the HUD looks for.
    static constexpr const char* NodeName = "LogViewer";
    /// The viewer's asset, made on first use when the scene has none.
    static constexpr const char* AssetName = "LogViewer";

    engine::Handle<engine::Node> panel;       ///< "Panel"
    engine::Handle<engine::Button> btnClose;  ///< "Panel/Close"
    engine::Handle<engine::Node> lines;       ///< "Panel/Lines": one Text per shown line, top first
    /// Longest line shown, in characters (longer lines are cut with "...").
    int maxChars = 64;

    /// Prefab parameters: "maxChars".
    void Load(const nlohmann::json& params);
    void Awake() override;
    void OnDestroy() override;
    /// Refreshes the lines twice a second while shown.
    void Update() override;

    /// Shows the panel with the latest lines.
    void Show();
    void Hide();
    bool IsShown() const;
    /// Rewrites the lines from the log ring, newest at the bottom.
    void Refresh();

    /// The viewer in the current scene, found by name or made from its asset under the
    /// interface's system layer; null (logged) when it cannot be made.
    static LogViewer* FindOrCreate();
    /// Text colour of a log level (spdlog numbering).
    static glm::vec4 LevelColor(int level);

private:
    std::vector<engine::Handle<engine::Text>> texts_;
    int closeListener_ = 0;
    float sinceRefresh_ = 0.0f;
};
