/*
 * Copies the tail of the log ring into a fixed set of text rows. Awake gathers the rows, and both
 * Show and the timed Update go through Refresh, which restarts the timer and rewrites them. Hide
 * switches off only the panel child and leaves the node itself active. FindOrCreate looks for a
 * viewer in the current scene before it makes one.
 */
#include "hud/LogViewer.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "framework/LocalAssetMgr.h"
#include "framework/UIRootTwoD.h"
#include "framework/Util.h"

CL_REGISTER_COMPONENT(LogViewer);

namespace {
/// Seconds between refreshes while shown: new lines appear promptly without copying the ring
/// every frame.
constexpr float kRefreshInterval = 0.5f;
}  // namespace

void LogViewer::Load(const nlohmann::json& params) {
    // The floor of 8 keeps the unsigned maxChars - 3 in Refresh from wrapping: a setting of 2
    // becomes 8, which leaves 5 bytes before the dots.
    maxChars = std::max(8, engine::JsonRead::Int(params, "maxChars", maxChars));
}

void LogViewer::Awake() {
    engine::Node* root = GetNode();
    panel = Util::GetChildControl<engine::Node>(root, "Panel");
    btnClose = Util::GetChildControl<engine::Button>(root, "Panel/Close");
    lines = Util::GetChildControl<engine::Node>(root, "Panel/Lines");
    if (!panel || !btnClose || !lines)
        engine::Log::Error("LogViewer: its asset lacks Panel, Panel/Close or Panel/Lines");
    // Child order becomes row order, and children without a Text are skipped. Clearing first keeps
    // a repeated call from listing rows twice.
    texts_.clear();
    if (engine::Node* l = lines.Get())
        for (const auto& child : l->Children())
            if (auto* t = child->GetComponent<engine::Text>()) texts_.emplace_back(t);
    if (engine::Button* b = btnClose.Get()) closeListener_ = b->onClick.AddListener([this] { Hide(); });
}

void LogViewer::OnDestroy() {
    // The listener captures this, so it has to be removed before the viewer goes, unless the
    // button went first.
    if (engine::Button* b = btnClose.Get()) b->onClick.RemoveListener(closeListener_);
}

void LogViewer::Update() {
    if (!IsShown()) return;
    const engine::Scene* scene = GetScene();
    // Unscaled time keeps the rows refreshing while the game's time scale is zero.
    sinceRefresh_ += scene ? scene->Time().unscaledDeltaTime : 0.0f;
    if (sinceRefresh_ < kRefreshInterval) return;
    Refresh();
}

void LogViewer::Show() {
    GetNode()->SetAsLastSibling();  // above the other windows of its layer
    if (engine::Node* p = panel.Get()) p->SetActive(true);
    // Fills the rows at once; otherwise the text of the last showing would stay until the timer
    // ran out.
    Refresh();
}

void LogViewer::Hide() {
    if (engine::Node* p = panel.Get()) p->SetActive(false);
}

bool LogViewer::IsShown() const {
    const engine::Node* p = panel.Get();
    return p && p->ActiveSelf();
}

void LogViewer::Refresh() {
    sinceRefresh_ = 0.0f;
    const std::vector<engine::LogEntry> entries = engine::Log::Ring().Entries();
    const size_t shown = std::min(entries.size(), texts_.size());
    // With 100 entries and 12 rows, first is 88 and the rows take entries 88 to 99. With 5
    // entries, first is 0 and rows 5 to 11 are cleared.
    const size_t first = entries.size() - shown;
    for (size_t i = 0; i < texts_.size(); ++i) {
        engine::Text* t = texts_[i].Get();
        if (!t) continue;
        if (i >= shown) {
            t->text.clear();
            continue;
        }
        const engine::LogEntry& e = entries[first + i];
        std::string line = e.text;
        // Keeps only the first line of a multi-line entry, so one entry fills one row.
        if (const size_t nl = line.find('\n'); nl != std::string::npos) line.resize(nl);
        if (line.size() > static_cast<size_t>(maxChars)) {
            // Sizes are in bytes: at maxChars 64, a 70-byte line keeps up to 61 bytes and three
            // dots.
            size_t cut = static_cast<size_t>(maxChars) - 3;
            // Never cut inside a UTF-8 sequence.
            while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
            line = line.substr(0, cut) + "...";
        }
        t->text = std::move(line);
        t->color = LevelColor(e.level);
    }
}

glm::vec4 LogViewer::LevelColor(int level) {
    switch (level) {
        case 0:
        case 1:
            return {0.62f, 0.66f, 0.72f, 1.0f};  // trace, debug: grey
        case 2:
            return {0.92f, 0.94f, 0.96f, 1.0f};  // info: white
        case 3:
            return {1.0f, 0.80f, 0.25f, 1.0f};  // warning: amber
        default:
            return {1.0f, 0.42f, 0.38f, 1.0f};  // error, critical: red
    }
}

LogViewer* LogViewer::FindOrCreate() {
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) return nullptr;
    if (engine::Node* node = scene->Find(NodeName))
        if (auto* viewer = node->GetComponent<LogViewer>()) return viewer;
    UIRootTwoD* ui = UIRootTwoD::Instance();
    engine::Node* parent = ui && ui->systemCanvas ? ui->systemCanvas.Get() : nullptr;
    auto asset = LocalAssetMgr::Instance().Load_UIPrefab(AssetName);
    if (!asset || !parent) {
        engine::Log::Error("LogViewer: no log viewer in the scene and none can be made");
        return nullptr;
    }
    engine::Node* node = LocalAssetMgr::Instantiate(asset, parent);
    if (!node) return nullptr;
    // The search above goes by this name, so later calls can reuse this viewer.
    node->SetName(NodeName);
    auto* viewer = node->GetComponent<LogViewer>();
    if (!viewer) {
        engine::Log::Error("LogViewer: its asset has no LogViewer behaviour");
        return nullptr;
    }
    return viewer;
}
