#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"

namespace engine {

class Scene;

/// A named scene object: ordered children, a local transform, activation, tag and layer, and
/// the behaviours attached to it. Parents own their children.
class Node {
public:
    explicit Node(std::string name = "Node");
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    /// Path from the scene root, "a/b/c" (for logs and dumps).
    std::string Path() const;

    std::string tag = "Untagged";  ///< contact and lookup tag
    int layer = 0;                 ///< 0..31, selects the collision category

    const std::shared_ptr<LifeToken>& Token() const { return token_; }

    // ---- hierarchy ----
    Node* Parent() const { return parent_; }
    Scene* GetScene() const { return scene_; }
    const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
    size_t ChildCount() const { return children_.size(); }
    Node* Child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    /// Creates an empty child at the end of the child list.
    Node* CreateChild(std::string name);
    /// Takes ownership of a detached node as the last child; keeps its local placement.
    Node* AddChild(std::unique_ptr<Node> child);
    /// Moves this node under `parent` (null: the scene root), as its last child. With
    /// `worldPositionStays` the world placement is kept, otherwise the local one.
    void SetParent(Node* parent, bool worldPositionStays = true);
    /// Detaches this node from its parent and hands over ownership (it leaves the scene). The
    /// scene hands out what the leaving caused (contact ends) before this returns.
    std::unique_ptr<Node> Detach();
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(parent_ ? parent_->children_.size() : 0)); }
    /// Descendant at a relative path of exact child names separated by "/"; null if absent.
    Node* Find(std::string_view path) const;
    /// First descendant (depth first, this node excluded) with exactly this name.
    Node* FindDeep(std::string_view name) const;
    bool IsChildOf(const Node* ancestor) const;

    // ---- transform ----
    const glm::vec3& LocalPosition() const { return localPosition_; }
    const glm::quat& LocalRotation() const { return localRotation_; }
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    /// The rotation of Euler angles in degrees (x pitch, y yaw, z roll; applied z, x, y), as
    /// every Euler setter and tween reads them.
    static glm::quat EulerRotation(const glm::vec3& degrees);
    /// Local rotation as Euler angles in degrees (x pitch, y yaw, z roll; applied z, x, y).
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    /// Scale of the world matrix along each local axis.
    glm::vec3 LossyScale() const;
    /// Unit vectors of the local axes in world space (+z forward, +y up, +x right).
    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;
    /// Turns the node so that +z points at `target` (world), keeping +y up.
    void LookAt(const glm::vec3& target);
    glm::mat4 LocalMatrix() const;
    const glm::mat4& WorldMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    /// Bumped whenever this node's world transform may have changed.
    uint64_t TransformVersion() const;

    // ---- activation ----
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    // ---- behaviours ----
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Behaviour, T>);
        auto b = std::make_unique<T>(std::forward<Args>(args)...);
        // Classes that do not override a per-frame hook stay out of that frame loop.
        b->wantsStart_ = !std::is_same_v<decltype(&T::Start), void (Behaviour::*)()>;
        b->wantsUpdate_ = !std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>;
        b->wantsLateUpdate_ = !std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>;
        return static_cast<T*>(AddBehaviour(std::move(b)));
    }
    /// Attaches a behaviour; it wakes at once when the node is active in a scene.
    Behaviour* AddBehaviour(std::unique_ptr<Behaviour> behaviour);
    const std::vector<std::unique_ptr<Behaviour>>& Behaviours() const { return behaviours_; }
    template <typename T>
    T* GetComponent() const {
        for (const auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get()); t && !b->destroying_) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get()); t && !b->destroying_) out.push_back(t);
        return out;
    }
    /// First behaviour of type T on this node or a descendant, depth first.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && scene_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& c : children_)
            if (auto* t = c->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && scene_) return;
        for (const auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get()); t && !b->destroying_) out.push_back(t);
        for (const auto& c : children_) c->GetComponentsInChildren<T>(out, includeInactive);
    }
    /// Calls a bound method of that name on every behaviour of this node.
    void SendMessage(std::string_view method);

    // ---- destruction ----
    /// Destroys this node and its subtree at the end of the frame (at once outside a scene).
    void Destroy();
    bool IsDestroying() const { return destroying_; }

private:
    friend class Scene;
    friend class Behaviour;

    void MarkTransformDirty();
    void AttachToScene(Scene* scene);
    void RefreshActive(bool parentActive);
    void CatchUpChildren(bool parentActive);  ///< after a children loop: refresh any it skipped
    void WakeBehaviour(Behaviour& b);
    void EnableBehaviour(Behaviour& b);
    void DisableBehaviour(Behaviour& b);
    void DestroyNow();  ///< OnDisable/OnDestroy down the subtree, then unregister
    void RemoveDestroyedBehaviours();

    std::string name_;
    Node* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    std::shared_ptr<LifeToken> token_;

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable bool worldDirty_ = true;
    mutable uint64_t transformVersion_ = 1;

    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  ///< true only inside a scene, with every ancestor active
    bool destroying_ = false;
};

}  // namespace engine
