#include "framework/MaskItemView.h"

void MaskItemView::SetData(engine::Node& winTR) {
    engine::Node* item = ItemGO.Get();
    if (!item) return;
    item->layer = winTR.layer;
    item->SetName("Mask");
    if (engine::Node* parent = winTR.Parent()) item->SetParent(parent, false);
    // Last first, so that taking the window's index pushes the window one place up.
    item->SetAsLastSibling();
    item->SetSiblingIndex(winTR.SiblingIndex());
    State = UIMaskState::Use;
    item->SetActive(true);
}

void MaskItemView::ClearData() {
    State = UIMaskState::None;
    if (engine::Node* item = ItemGO.Get()) item->SetActive(false);
}
