#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/UiEvent.h"

namespace engine {

/// Kinds of pointer event a touch area relays.
enum class PointerEventKind { PointerDown, PointerUp, Drag };

/// One relayed pointer event. Positions are viewport pixels with a top-left origin.
struct PointerEventData {
    PointerEventKind kind = PointerEventKind::PointerDown;
    glm::vec2 position{0.0f};       ///< where the pointer is now
    glm::vec2 pressPosition{0.0f};  ///< where the press began
    glm::vec2 delta{0.0f};          ///< movement since the previous event of this press
};

/// Relays the presses, drags and releases of one element to handlers (the joystick area).
/// Once pressed it receives the drags and the release of that press wherever the pointer goes,
/// and the release even if it was deactivated meanwhile (so a held joystick never sticks).
class TouchArea : public Behaviour {
public:
    /// Handlers of one event kind.
    struct Entry {
        PointerEventKind eventID = PointerEventKind::PointerDown;
        UiEvent<const PointerEventData&> callback;
    };

    bool interactable = true;
    /// Ordered entries; every entry of an event's kind is called, in list order.
    std::vector<Entry> triggers;

    /// Prefab parameters: "interactable".
    void Load(const nlohmann::json& params);
    /// Adds `handler` to the first entry of `kind`, appending an entry when there is none.
    /// Returns the handler's id.
    int AddListener(PointerEventKind kind, UiEvent<const PointerEventData&>::Handler handler);
    /// Removes the handler `id` from every entry of `kind`.
    void RemoveListener(PointerEventKind kind, int id);
    /// Calls the handlers of `e.kind`.
    void Dispatch(const PointerEventData& e);
};

}  // namespace engine
