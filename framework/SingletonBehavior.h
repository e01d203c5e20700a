#pragma once
#include "engine/core/LifeToken.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeName.h"

/// A single-instance scene behaviour. `Instance` finds it in the current scene or creates a
/// node named after the type carrying a new one; a second one destroys itself and its node.
/// Subclasses that override Awake call `SingletonBehavior<T>::Awake()` first and stop when
/// `IsDuplicate()` says so.
template <typename T>
class SingletonBehavior : public engine::Behaviour {
public:
    /// The registered instance; found or created in the current scene. Null without a scene.
    static T* Instance() {
        if (T* live = Registered()) return live;
        engine::Scene* scene = engine::Scene::Current();
        if (!scene) {
            engine::Log::Error("no scene for " + engine::TypeNameOf<T>());
            return nullptr;
        }
        if (T* found = scene->FindComponent<T>(); found && !found->IsDestroying()) {
            instance_ = found;
            return found;
        }
        engine::Node* node = scene->CreateNode(engine::TypeNameOf<T>());
        T* created = node->AddComponent<T>();
        instance_ = created;  // also set when the node could not wake (inactive scene root)
        return created;
    }

    void Awake() override {
        T* live = Registered();
        if (live && live != this) {
            duplicate_ = true;
            engine::Log::Warning("has instance destory " + engine::TypeNameOf<T>());
            GetNode()->Destroy();
            return;
        }
        instance_ = static_cast<T*>(this);
    }

protected:
    /// True when this behaviour found another instance at creation and is destroying itself.
    bool IsDuplicate() const { return duplicate_; }

private:
    static T* Registered() {
        T* live = instance_.Get();
        return live && !live->IsDestroying() ? live : nullptr;
    }

    static inline engine::Handle<T> instance_;
    bool duplicate_ = false;
};
