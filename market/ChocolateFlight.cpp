/*
 * Moves a pooled chocolate item along an arc to a slot. Take places and dresses the item, and Fly
 * animates it, recycles it and reports the landing, so the caller must not keep using the item
 * after the flight.
 */
#include "market/ChocolateFlight.h"

#include <memory>
#include <string>

#include "engine/core/Tween.h"
#include "framework/EMath.h"
#include "framework/LevelMgr.h"
#include "framework/ObjectPool.h"
#include "player/ChocolateEndControl.h"

engine::Node* ChocolateFlight::Take(int code, engine::Node* parent, const glm::vec3& worldStart,
                                    const glm::quat& worldRotation) {
    const char* asset = LevelMgr::Instance().level() == 1 ? "ChocolateEnd 1" : "ChocolateEnd";
    auto& pool = ObjectPool::Instance();
    engine::Node* item = pool.GetGO("Factory", asset, parent ? parent : pool.GetTrans(), false);
    if (!item) return nullptr;
    item->SetPosition(worldStart);
    item->SetRotation(worldRotation);
    // The pooled item may carry a scale from earlier use, so it is set back to 1.
    item->SetLocalScale(glm::vec3(1.0f));
    if (auto* view = item->GetComponent<ChocolateEndControl>()) view->OnStart(code);
    return item;
}

void ChocolateFlight::Fly(engine::Node* item, engine::Node* slot, engine::Node* owner,
                          std::function<void()> landed) {
    // A missing slot also counts as landed at once, after the item is recycled, so the caller's
    // follow-up still runs.
    if (!item || !slot) {
        if (item) ObjectPool::Instance().Recycle(item, true);
        if (landed) landed();
        return;
    }
    const glm::vec3 start = item->LocalPosition();
    engine::Handle<engine::Node> itemH(item), slotH(slot), ownerH(owner);
    // The slot is followed in the item's parent space on every step; if it goes away the
    // item keeps heading for where it was last seen.
    auto end = std::make_shared<glm::vec3>(slot->Position());
    engine::Tween::Float([] { return 0.0f; },
                         [itemH, slotH, start, end](float t) {
                             engine::Node* i = itemH.Get();
                             if (!i) return;
                             if (engine::Node* s = slotH.Get()) *end = s->Position();
                             engine::Node* p = i->Parent();
                             // The slot's world position is converted on each step because the arc
                             // is computed in local coordinates and the parent may move too.
                             const glm::vec3 local = p ? p->InverseTransformPoint(*end) : *end;
                             i->SetLocalPosition(EMath::Parabola(start, local, ArcHeight, t));
                         },
                         1.0f, FlySeconds)
        .SetEase(engine::Ease::Linear)
        .SetTarget(item)
        .OnComplete([itemH, ownerH, landed, hasOwner = owner != nullptr] {
            if (engine::Node* i = itemH.Get()) ObjectPool::Instance().Recycle(i, true);
            // hasOwner separates a flight started without an owner, which still reports its
            // landing, from one whose owner has since been destroyed, which does not.
            if (hasOwner && !ownerH) return;
            if (landed) landed();
        });
    // The rotation is read once at take-off, unlike the position, and the turn ends 0.1 s before
    // the landing.
    engine::Tween::Rotate(item, slot->Rotation(), TurnSeconds);
}
