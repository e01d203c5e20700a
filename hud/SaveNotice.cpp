/*
 * Polls the progress store's failing state and makes a banner node follow it. Update builds the
 * banner through MakeBanner when saving first fails, then switches it only when its active state
 * differs from the store's. Install hands back the watcher found by name in the scene, or creates
 * one.
 */
#include "hud/SaveNotice.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "framework/LocalAssetMgr.h"
#include "framework/LocalSave.h"
#include "framework/UIRootTwoD.h"
#include "framework/Util.h"

void SaveNotice::Update() {
    const bool failing = LocalSave::SaveFailing();
    if (failing && !banner) MakeBanner();
    if (engine::Node* b = banner.Get(); b && b->ActiveSelf() != failing) {
        b->SetActive(failing);
        if (failing) b->SetAsLastSibling();  // above the windows of its layer
    }
}

bool SaveNotice::IsShown() const {
    const engine::Node* b = banner.Get();
    return b && b->ActiveInHierarchy();
}

void SaveNotice::MakeBanner() {
    // A failed build is not retried: Update asks again on each failing frame and would otherwise
    // load the asset and log the error every time.
    if (bannerFailed_) return;
    UIRootTwoD* ui = UIRootTwoD::Instance();
    engine::Node* parent = ui && ui->systemCanvas ? ui->systemCanvas.Get() : nullptr;
    auto asset = LocalAssetMgr::Instance().Load_UIPrefab(AssetName);
    engine::Node* node = asset && parent ? LocalAssetMgr::Instantiate(asset, parent) : nullptr;
    if (!node) {
        bannerFailed_ = true;
        engine::Log::Error("SaveNotice: the notice banner cannot be made; saving still fails");
        return;
    }
    node->SetName(AssetName);
    // The words are the game's, not the asset's.
    if (auto* text = Util::GetChildControl<engine::Text>(node, TextPath))
        text->text = Message;
    else
        engine::Log::Errorf("SaveNotice: its asset lacks {}", TextPath);
    banner = node;
}

SaveNotice* SaveNotice::Install(engine::Scene& scene) {
    if (engine::Node* node = scene.Find(NodeName))
        if (auto* notice = node->GetComponent<SaveNotice>()) return notice;
    return scene.CreateNode(NodeName)->AddComponent<SaveNotice>();
}
