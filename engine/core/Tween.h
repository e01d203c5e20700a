#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/LifeToken.h"

namespace engine {

class Node;
class Scene;
class TweenHandle;

/// Easing curves: progress 0..1 in, eased progress out (0 at 0, exactly 1 at 1).
enum class Ease {
    Linear,     ///< constant speed
    InOutQuad,  ///< slow start and end
    OutQuad,    ///< fast start, slow end; the default
};

/// An animation of one value from its value at the start to a target over a duration, stepped
/// by the scene's TweenManager in the timers phase. The start value is read on the tween's first
/// step; its last step writes exactly the target and then calls OnComplete once. Tweens with a
/// target node end silently when that node is destroyed. Created through the factories below,
/// which return a checkable handle; the manager owns the tween.
class Tween {
public:
    /// What a tween animates: reads the start, writes eased progress, writes the exact end.
    class Channel {
    public:
        virtual ~Channel() = default;
        /// Reads the start value (first step, or Complete before any step).
        virtual void Begin() = 0;
        /// Writes the value at eased progress `eased` (0 = start, 1 = end; may overshoot).
        virtual void Apply(float eased) = 0;
        /// Writes exactly the end value.
        virtual void Finish() = 0;
    };

    /// Eased progress of `ease` at `t` (clamped to 0..1).
    static float Evaluate(Ease ease, float t);

    // ---- factories: start at once in the current scene (a node's own scene for node tweens) ----

    /// Tweens a float reached through a getter and a setter.
    static TweenHandle Float(std::function<float()> getter, std::function<void(float)> setter, float to,
                             float seconds);
    /// Tweens an integer (rounded to the nearest on every step).
    static TweenHandle Int(std::function<int()> getter, std::function<void(int)> setter, int to,
                           float seconds);
    /// Tweens a 3D vector reached through a getter and a setter.
    static TweenHandle Vector3(std::function<glm::vec3()> getter,
                               std::function<void(const glm::vec3&)> setter, const glm::vec3& to,
                               float seconds);
    /// Tweens a transparency (0 clear .. 1 opaque) through a getter and a setter.
    static TweenHandle Fade(std::function<float()> getAlpha, std::function<void(float)> setAlpha, float to,
                            float seconds);
    /// Moves `node` to a world position.
    static TweenHandle Move(Node* node, const glm::vec3& worldTarget, float seconds);
    /// Moves `node` to a local position.
    static TweenHandle LocalMove(Node* node, const glm::vec3& localTarget, float seconds);
    /// Turns `node` to a world rotation along the shortest arc.
    static TweenHandle Rotate(Node* node, const glm::quat& worldTarget, float seconds);
    /// Turns `node` to world Euler angles in degrees (the node's own Euler convention).
    static TweenHandle Rotate(Node* node, const glm::vec3& worldEulerDegrees, float seconds);
    /// Turns `node` to a local rotation along the shortest arc.
    static TweenHandle LocalRotate(Node* node, const glm::quat& localTarget, float seconds);
    /// Scales `node` to a local scale.
    static TweenHandle Scale(Node* node, const glm::vec3& localTarget, float seconds);
    /// Scales `node` to the same local scale on every axis.
    static TweenHandle Scale(Node* node, float localTarget, float seconds);
    /// Moves `node` along a Catmull-Rom curve from its position at the start through the world
    /// `points`, at even speed along the curve; ends exactly on the last point.
    static TweenHandle Path(Node* node, std::vector<glm::vec3> points, float seconds);
    /// Starts a tween of any channel in `scene` (null: the current scene); empty without a scene.
    static TweenHandle Start(std::unique_ptr<Channel> channel, float seconds, Scene* scene = nullptr);

    /// Curve samples per path segment used to even out the speed along a Path.
    static constexpr int PathResolution = 10;

    Tween(std::unique_ptr<Channel> channel, float seconds);
    ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    /// Liveness for handles; empty once the tween has ended.
    const std::shared_ptr<LifeToken>& Token() const { return token_; }
    /// Still running: not ended, and its target (if it has one) not destroyed.
    bool IsPlaying() const;
    /// Ends the tween. With `complete`, first jumps to the end value and calls OnUpdate and
    /// OnComplete; otherwise no callback runs. Safe from inside the tween's own callbacks.
    void Kill(bool complete = false);

private:
    friend class TweenManager;
    friend class TweenHandle;

    bool TargetLost() const;
    void Advance(float dt);  ///< one step of `dt` seconds on the tween's clock
    void Finish();
    void End();

    std::unique_ptr<Channel> channel_;
    float duration_;
    float elapsed_ = 0.0f;
    Ease ease_ = Ease::OutQuad;
    bool unscaled_ = false;
    bool started_ = false;
    bool ended_ = false;
    bool hasTarget_ = false;
    Handle<Node> target_;
    std::function<void()> onUpdate_;
    std::function<void()> onComplete_;
    std::shared_ptr<LifeToken> token_;
};

/// A checkable reference to a running tween with fluent settings; it reads empty once the tween
/// has completed or been killed (or its target destroyed). Settings on an empty handle do nothing.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(Tween* tween) : tween_(tween) {}

    /// Easing curve (default Ease::OutQuad).
    TweenHandle SetEase(Ease ease) const;
    /// With `unscaled`, runs on unscaled time (unaffected by the time scale, e.g. windows).
    TweenHandle SetUpdate(bool unscaled) const;
    /// Called after every step that wrote a value, including the last.
    TweenHandle OnUpdate(std::function<void()> fn) const;
    /// Called once, after the end value was written.
    TweenHandle OnComplete(std::function<void()> fn) const;
    /// Ties the tween to `node`: it ends silently when the node is destroyed (null unties it).
    /// Node tweens are tied to their node already.
    TweenHandle SetTarget(Node* node) const;

    /// See Tween::Kill.
    void Kill(bool complete = false) const;
    /// Jumps to the end value, runs OnUpdate and OnComplete, and ends the tween.
    void Complete() const { Kill(true); }
    bool IsPlaying() const;
    explicit operator bool() const { return IsPlaying(); }
    /// The tween, or null once it has ended.
    Tween* Get() const { return tween_.Get(); }
    /// Forgets the tween (it keeps running).
    void Reset() { tween_.Reset(); }

private:
    Handle<Tween> tween_;
};

}  // namespace engine
