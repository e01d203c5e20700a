/*
 * Keeps a touch area's handlers in entries by event kind and passes each pointer event to the
 * matching ones.
 */
#include "engine/ui/TouchArea.h"

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"

namespace engine {

CL_REGISTER_COMPONENT(TouchArea);

void TouchArea::Load(const nlohmann::json& params) {
    interactable = JsonRead::Bool(params, "interactable", interactable);
}

int TouchArea::AddListener(PointerEventKind kind, UiEvent<const PointerEventData&>::Handler handler) {
    // Returns at the first match, so the handler is moved from only once.
    for (auto& e : triggers)
        if (e.eventID == kind) return e.callback.AddListener(std::move(handler));
    triggers.push_back(Entry{kind, {}});
    return triggers.back().callback.AddListener(std::move(handler));
}

void TouchArea::RemoveListener(PointerEventKind kind, int id) {
    // No early exit: several entries may share a kind, and the id is removed from each.
    for (auto& e : triggers)
        if (e.eventID == kind) e.callback.RemoveListener(id);
}

void TouchArea::Dispatch(const PointerEventData& e) {
    // A handler may add entries (reallocating the list), so walk by index and copy each event.
    for (size_t i = 0; i < triggers.size(); ++i)
        if (triggers[i].eventID == e.kind) {
            const auto callback = triggers[i].callback;
            callback.Invoke(e);
        }
}

}  // namespace engine
