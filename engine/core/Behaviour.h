#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/LifeToken.h"

namespace engine {

class Node;
class Scene;

/// What the renderer makes of a behaviour. The scene lists every behaviour with a role while
/// it is enabled on an active node (Scene::Renderables), so drawing needs no walk of the tree.
enum class RenderRole : uint8_t { None, Mesh, Model, WorldText, Camera, Lighting, Particles };

/// Everything attached to a node: game behaviours and engine components alike. The node owns
/// it. Lifecycle: Awake when first active in a scene, OnEnable/OnDisable with activation,
/// Start before the first Update, OnDestroy when removed.
class Behaviour {
public:
    Behaviour();
    /// A behaviour the renderer draws or reads (meshes, models, labels, cameras, lights, particles).
    explicit Behaviour(RenderRole role);
    virtual ~Behaviour();
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    /// The owning node; never null once attached.
    Node* GetNode() const { return node_; }
    /// The scene of the owning node, or null when the node is not in one.
    Scene* GetScene() const;

    bool Enabled() const { return enabled_; }
    /// Enables or disables this behaviour (OnEnable/OnDisable run when that changes what runs).
    void SetEnabled(bool value);
    /// Enabled and its node active in the hierarchy of a scene.
    bool IsActiveAndEnabled() const;

    /// Removes this behaviour from its node at the end of the frame.
    void Destroy();
    bool IsDestroying() const { return destroying_; }

    /// Registers a method callable by name (scheduled calls, animation clip events).
    void BindMethod(std::string name, std::function<void()> method);
    /// Calls a bound method by name; false when there is none of that name.
    bool CallMethod(std::string_view name);
    bool HasMethod(std::string_view name) const;

    /// Calls `name` once after `delay` seconds of game time (bound methods only).
    void Invoke(const std::string& name, float delay);
    /// Calls `name` after `delay` seconds and then every `rate` seconds.
    void InvokeRepeating(const std::string& name, float delay, float rate);
    /// Cancels every pending call of `name` on this behaviour.
    void CancelInvoke(const std::string& name);
    /// Cancels every pending call on this behaviour.
    void CancelInvoke();
    /// Whether a call of `name` is pending.
    bool IsInvoking(const std::string& name) const;

    RenderRole Role() const { return role_; }

    /// The class name used in logs and for registered type names.
    std::string TypeName() const;

    const std::shared_ptr<LifeToken>& Token() const { return token_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The per-frame hooks are defined out of line: seen inline, the compiler would test every
    // call of the frame loop against the empty base version first.
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// A trigger or collider contact with `other` began.
    virtual void OnTriggerEnter(Node& other) { (void)other; }
    /// A contact with `other` ended (also when either side is disabled or destroyed).
    virtual void OnTriggerExit(Node& other) { (void)other; }

private:
    friend class Node;
    friend class Scene;

    Node* node_ = nullptr;
    RenderRole role_ = RenderRole::None;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableSent_ = false;  ///< OnEnable delivered and not yet matched by OnDisable
    bool destroying_ = false;
    bool destroyed_ = false;       ///< OnDestroy delivered
    int sceneSlot_ = -1;           ///< index in the scene's update list (until started, for Start)
    int lateSlot_ = -1;            ///< index in the scene's late-update list
    int renderSlot_ = -1;          ///< index in the scene's renderables while listed there
    bool registered_ = false;      ///< in the scene's frame loop (from its first OnEnable on)
    bool wantsStart_ = true;       ///< the class overrides Start
    bool wantsUpdate_ = true;      ///< the class overrides Update
    bool wantsLateUpdate_ = true;  ///< the class overrides LateUpdate
    std::shared_ptr<LifeToken> token_;
    // Methods bound by name, made on the first binding: most behaviours bind none, and a small
    // behaviour keeps more of its own fields in the cache lines the frame loop touches.
    std::unique_ptr<std::unordered_map<std::string, std::function<void()>>> methods_;
};

}  // namespace engine
