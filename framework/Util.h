#pragma once
#include <string>
#include <type_traits>

#include "engine/core/Node.h"

/// Scene lookup helpers. Pointer listeners live with the interface toolkit's relay.
class Util {
public:
    /// The descendant of `obj` at the "/"-separated path `target` (exact child names), as T:
    /// the node itself for T = engine::Node, else its behaviour of type T. Null when the path
    /// or the behaviour is missing, or `obj` is null.
    template <typename T>
    static T* GetChildControl(const engine::Node* obj, const std::string& target) {
        if (!obj) return nullptr;
        engine::Node* found = obj->Find(target);
        if (!found) return nullptr;
        if constexpr (std::is_same_v<T, engine::Node>)
            return found;
        else
            return found->GetComponent<T>();
    }

    /// `go`'s behaviour of type T, attaching a new one first if it has none.
    template <typename T>
    static T* AddMissingComponent(engine::Node* go) {
        if (T* existing = go->GetComponent<T>()) return existing;
        return go->AddComponent<T>();
    }

    /// Sets x of the position relative to the parent, keeping y and z.
    static void SetPosX(engine::Node* trans, float x);
    /// Sets y of the position relative to the parent, keeping x and z.
    static void SetPosY(engine::Node* trans, float y);
};
