/*
 * Implements tweens: a Channel knows how to read and write one value, and a Tween supplies the
 * clock, the easing and the callbacks. The factories wrap a getter and setter, or a node, in a
 * channel and pass it through Start to the scene's TweenManager. On its first step a tween calls
 * the channel's Begin, then Apply with eased progress, and at the end Finish, which writes the
 * exact target. The tween is marked ended before its last callbacks run, so they may kill it or
 * start others. Node channels hold a Handle instead of a bare pointer and do nothing once it reads
 * empty.
 */
#include "engine/core/Tween.h"

#include <glm/gtx/spline.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/TweenManager.h"

namespace engine {
namespace {

// Float sums of frame times fall a hair short of the duration (100 x 0.01f < 1): well under a
// frame, so a tween still ends on the step that reaches its duration.
constexpr float kTimeSlack = 1e-5f;

/// A value read and written through functions, blended by `Blend(from, to, eased)`.
template <typename T, typename Blend>
class ValueChannel : public Tween::Channel {
public:
    ValueChannel(std::function<T()> get, std::function<void(const T&)> set, T to, Blend blend)
        : get_(std::move(get)), set_(std::move(set)), to_(to), blend_(blend) {}
    // Without a getter the start equals the target, so every blend yields the target from the
    // first step.
    void Begin() override { from_ = get_ ? get_() : to_; }
    void Apply(float eased) override {
        if (set_) set_(blend_(from_, to_, eased));
    }
    // Writes the stored target instead of blending at 1, because a + (b - a) can miss b by a float
    // rounding.
    void Finish() override {
        if (set_) set_(to_);
    }

private:
    std::function<T()> get_;
    std::function<void(const T&)> set_;
    T from_{};
    T to_;
    Blend blend_;
};

// Callers name T, which lets plain lambdas convert to the std::function parameters, and leave
// Blend to be deduced, since a lambda's type has no name to write.
template <typename T, typename Blend>
std::unique_ptr<Tween::Channel> MakeChannel(std::function<T()> get, std::function<void(const T&)> set, T to,
                                            Blend blend) {
    return std::make_unique<ValueChannel<T, Blend>>(std::move(get), std::move(set), to, blend);
}

// Progress is not clamped here: from 2 to 6, e = 0.25 gives 3 and e = 1.5 gives 8.
const auto kLerpFloat = [](float a, float b, float e) { return a + (b - a) * e; };
const auto kLerpVec3 = [](const glm::vec3& a, const glm::vec3& b, float e) { return a + (b - a) * e; };
// q and -q are the same rotation; glm::slerp negates one end when their dot product is negative,
// which is what makes the turn take the shorter way.
const auto kSlerp = [](const glm::quat& a, const glm::quat& b, float e) { return glm::slerp(a, b, e); };

// Same convention as Node's Euler angles: degrees, applied z, then x, then y.

/// Catmull-Rom through the node's start position and the given points, at even speed.
class PathChannel : public Tween::Channel {
public:
    PathChannel(Handle<Node> node, std::vector<glm::vec3> points) : node_(node), given_(std::move(points)) {}

    // The curve can only be built now, because its first point is where the node stands on the
    // first step. If the node is gone, points_ stays empty and Apply relies on that to do nothing.
    void Begin() override {
        Node* n = node_.Get();
        if (!n) return;
        points_.clear();
        points_.push_back(n->Position());
        points_.insert(points_.end(), given_.begin(), given_.end());
        // Cumulative length at each sample, for an even speed along the curve.
        samples_.clear();
        // This zero entry gives the loop a previous distance to add to and gives Apply a lower
        // neighbour for every later sample.
        samples_.push_back({0, 0.0f, 0.0f});
        glm::vec3 prev = points_.front();
        for (size_t seg = 0; seg + 1 < points_.size(); ++seg) {
            // k starts at 1 because s = 0 is the end of the previous segment and already sampled.
            // A start plus two given points makes 2 segments and 1 + 20 = 21 samples.
            for (int k = 1; k <= Tween::PathResolution; ++k) {
                const float s = static_cast<float>(k) / Tween::PathResolution;
                const glm::vec3 p = At(seg, s);
                samples_.push_back({seg, s, samples_.back().distance + glm::length(p - prev)});
                prev = p;
            }
        }
    }

    // Turns progress into a distance along the curve, finds the two samples around that distance
    // and interpolates the curve parameter between them. Feeding progress to the spline directly
    // would speed up on long segments and slow down on short ones.
    void Apply(float eased) override {
        Node* n = node_.Get();
        // Fewer than two points means Begin found no node or no points were given; samples_ may
        // then be empty, so back() must not be reached.
        if (!n || points_.size() < 2) return;
        const float total = samples_.back().distance;
        const float d = std::clamp(eased, 0.0f, 1.0f) * total;
        // Distances never decrease along the table, as the binary search requires.
        auto it = std::lower_bound(samples_.begin(), samples_.end(), d,
                                   [](const Sample& s, float v) { return s.distance < v; });
        // Progress 0 or a curve of no length lands on the first sample, which has no predecessor
        // for lo.
        if (it == samples_.begin()) {
            n->SetPosition(points_.front());
            return;
        }
        if (it == samples_.end()) --it;
        const Sample& hi = *it;
        const Sample& lo = *(it - 1);
        const float span = hi.distance - lo.distance;
        // With lo at distance 2.0 and s 0.3, hi at 2.4 and s 0.4, d = 2.1 gives f = 0.25 and so s
        // = 0.325.
        const float f = span > 0.0f ? (d - lo.distance) / span : 1.0f;
        // A sample at s = 1 ends its segment: the previous sample's s restarts from 0.
        const float loS = lo.segment == hi.segment ? lo.s : 0.0f;
        n->SetPosition(At(hi.segment, loS + (hi.s - loS) * f));
    }

    // Needs neither the samples nor Begin's points; with no given points the node stays where it
    // is.
    void Finish() override {
        if (Node* n = node_.Get(); n && !given_.empty()) n->SetPosition(given_.back());
    }

private:
    // A place on the curve (segment and s within it) with the summed straight-line length from the
    // start up to it.
    struct Sample {
        size_t segment;
        float s;
        float distance;
    };

    // Needs seg + 1 to be a valid index. Catmull-Rom wants a neighbour on both sides, so the end
    // points stand in for missing ones: with points A, B, C, segment 0 uses A, A, B, C and segment
    // 1 uses A, B, C, C.
    glm::vec3 At(size_t seg, float s) const {
        const size_t last = points_.size() - 1;
        const glm::vec3& p1 = points_[seg];
        const glm::vec3& p2 = points_[seg + 1];
        const glm::vec3 p0 = seg > 0 ? points_[seg - 1] : p1;
        const glm::vec3 p3 = seg + 2 <= last ? points_[seg + 2] : p2;
        return glm::catmullRom(p0, p1, p2, p3, s);
    }

    Handle<Node> node_;
    std::vector<glm::vec3> given_;
    std::vector<glm::vec3> points_;
    std::vector<Sample> samples_;
};

// Common end of the node factories. A null node drops the channel and returns an empty handle, on
// which further settings do nothing; otherwise the tween is tied to the node so that it ends with
// it.
TweenHandle StartOnNode(Node* node, std::unique_ptr<Tween::Channel> channel, float seconds,
                        const char* kind) {
    if (!node) {
        Log::Warningf("Tween {} without a node; nothing to animate", kind);
        return {};
    }
    TweenHandle h = Tween::Start(std::move(channel), seconds, node->GetScene());
    return h.SetTarget(node);
}

}  // namespace

// Both halves of InOutQuad meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875. OutQuad is
// already at 0.75 when t = 0.5.
float Tween::Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::OutQuad:
            return t * (2.0f - t);
    }
    return t;
}

TweenHandle Tween::Start(std::unique_ptr<Channel> channel, float seconds, Scene* scene) {
    if (!scene) scene = Scene::Current();
    if (!scene) {
        Log::Warning("Tween started with no scene; nothing will run it");
        return {};
    }
    return TweenManager::Of(*scene).Add(std::make_unique<Tween>(std::move(channel), seconds));
}

TweenHandle Tween::Float(std::function<float()> getter, std::function<void(float)> setter, float to,
                         float seconds) {
    // Adapts a by-value setter to the channel's const reference form. The wrapper itself is never
    // empty, so the channel's own check cannot notice an empty setter and the test has to be made
    // in here.
    std::function<void(const float&)> set = [s = std::move(setter)](const float& v) {
        if (s) s(v);
    };
    return Start(MakeChannel<float>(std::move(getter), std::move(set), to, kLerpFloat), seconds);
}

TweenHandle Tween::Int(std::function<int()> getter, std::function<void(int)> setter, int to, float seconds) {
    std::function<void(const int&)> set = [s = std::move(setter)](const int& v) {
        if (s) s(v);
    };
    // Works in double so that b - a cannot overflow an int and large values stay exact. Halves
    // round away from zero: 0 to 10 at 0.25 is 2.5 and writes 3.
    const auto blend = [](int a, int b, float e) {
        return static_cast<int>(std::lround(static_cast<double>(a) + (static_cast<double>(b) - a) * e));
    };
    return Start(MakeChannel<int>(std::move(getter), std::move(set), to, blend), seconds);
}

TweenHandle Tween::Vector3(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                           const glm::vec3& to, float seconds) {
    return Start(MakeChannel<glm::vec3>(std::move(getter), std::move(setter), to, kLerpVec3), seconds);
}

TweenHandle Tween::Fade(std::function<float()> getAlpha, std::function<void(float)> setAlpha, float to,
                        float seconds) {
    return Float(std::move(getAlpha), std::move(setAlpha), to, seconds);
}

TweenHandle Tween::Move(Node* node, const glm::vec3& worldTarget, float seconds) {
    Handle<Node> h(node);
    // The origin returned for a lost node never reaches a node, as the setter checks the same
    // handle. Since the start is read once, anything else that moves the node meanwhile is
    // overwritten by the next step.
    auto channel = MakeChannel<glm::vec3>([h] { return h ? h->Position() : glm::vec3(0.0f); },
                                          [h](const glm::vec3& v) {
                                              if (h) h->SetPosition(v);
                                          },
                                          worldTarget, kLerpVec3);
    return StartOnNode(node, std::move(channel), seconds, "Move");
}

TweenHandle Tween::LocalMove(Node* node, const glm::vec3& localTarget, float seconds) {
    Handle<Node> h(node);
    auto channel = MakeChannel<glm::vec3>([h] { return h ? h->LocalPosition() : glm::vec3(0.0f); },
                                          [h](const glm::vec3& v) {
                                              if (h) h->SetLocalPosition(v);
                                          },
                                          localTarget, kLerpVec3);
    return StartOnNode(node, std::move(channel), seconds, "LocalMove");
}

// The target is normalized because slerp expects unit quaternions; glm::quat(1, 0, 0, 0) has w
// first and is the identity.
TweenHandle Tween::Rotate(Node* node, const glm::quat& worldTarget, float seconds) {
    Handle<Node> h(node);
    auto channel = MakeChannel<glm::quat>([h] { return h ? h->Rotation() : glm::quat(1, 0, 0, 0); },
                                          [h](const glm::quat& q) {
                                              if (h) h->SetRotation(q);
                                          },
                                          glm::normalize(worldTarget), kSlerp);
    return StartOnNode(node, std::move(channel), seconds, "Rotate");
}

// Going through a quaternion loses whole turns and direction: from no rotation, 360 degrees does
// not spin and 270 about one axis turns 90 the other way.
TweenHandle Tween::Rotate(Node* node, const glm::vec3& worldEulerDegrees, float seconds) {
    return Rotate(node, Node::EulerRotation(worldEulerDegrees), seconds);
}

TweenHandle Tween::LocalRotate(Node* node, const glm::quat& localTarget, float seconds) {
    Handle<Node> h(node);
    auto channel = MakeChannel<glm::quat>([h] { return h ? h->LocalRotation() : glm::quat(1, 0, 0, 0); },
                                          [h](const glm::quat& q) {
                                              if (h) h->SetLocalRotation(q);
                                          },
                                          glm::normalize(localTarget), kSlerp);
    return StartOnNode(node, std::move(channel), seconds, "LocalRotate");
}

TweenHandle Tween::Scale(Node* node, const glm::vec3& localTarget, float seconds) {
    Handle<Node> h(node);
    auto channel = MakeChannel<glm::vec3>([h] { return h ? h->LocalScale() : glm::vec3(1.0f); },
                                          [h](const glm::vec3& v) {
                                              if (h) h->SetLocalScale(v);
                                          },
                                          localTarget, kLerpVec3);
    return StartOnNode(node, std::move(channel), seconds, "Scale");
}

TweenHandle Tween::Scale(Node* node, float localTarget, float seconds) {
    return Scale(node, glm::vec3(localTarget), seconds);
}

TweenHandle Tween::Path(Node* node, std::vector<glm::vec3> points, float seconds) {
    return StartOnNode(node, std::make_unique<PathChannel>(Handle<Node>(node), std::move(points)), seconds,
                       "Path");
}

// ---- the tween itself ----

Tween::Tween(std::unique_ptr<Channel> channel, float seconds)
    : channel_(std::move(channel)),
      duration_(std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f),
      token_(std::make_shared<LifeToken>()) {}

Tween::~Tween() = default;

// A node marked for destruction counts as lost even before it is freed. A tween that never had a
// target is never lost.
bool Tween::TargetLost() const {
    if (!hasTarget_) return false;
    const Node* n = target_.Get();
    return !n || n->IsDestroying();
}

bool Tween::IsPlaying() const {
    return !ended_ && !TargetLost();
}

// Expects a tween that is still playing; neither ended_ nor the target is tested here. The first
// step reads the start value and already counts its own dt.
void Tween::Advance(float dt) {
    if (!started_) {
        started_ = true;
        channel_->Begin();
    }
    elapsed_ += dt;
    // Time past the end is dropped: a 0.5 s tween stepped by 0.2 finishes on the third step. A
    // zero duration finishes on the first, so the division below never sees it.
    if (elapsed_ + kTimeSlack >= duration_) {
        Finish();
        return;
    }
    channel_->Apply(Evaluate(ease_, elapsed_ / duration_));
    if (onUpdate_) {
        auto fn = onUpdate_;  // the callback may replace or kill its own tween
        fn();
    }
}

void Tween::Finish() {
    // Completing a tween before its first step still gives the channel its Begin.
    if (!started_) {
        started_ = true;
        channel_->Begin();
    }
    channel_->Finish();
    // Callbacks are taken into locals and End runs before they are called, so a Kill from inside
    // them returns at once and OnComplete cannot run twice. Handles already read empty inside
    // both.
    auto update = onUpdate_;
    auto complete = std::move(onComplete_);
    End();
    if (update) update();
    if (complete) complete();
}

void Tween::Kill(bool complete) {
    if (ended_) return;
    // With the target lost even a completing kill ends silently: no end value is written and no
    // callback runs.
    if (complete && !TargetLost())
        Finish();
    else
        End();
}

void Tween::End() {
    ended_ = true;
    token_.reset();  // handles read empty from here on
}

// ---- handle ----

TweenHandle TweenHandle::SetEase(Ease ease) const {
    // Takes effect on the whole elapsed fraction, so a change midway makes the value jump: at half
    // time, from Linear to OutQuad goes from 0.5 to 0.75.
    if (Tween* t = Get()) t->ease_ = ease;
    return *this;
}

TweenHandle TweenHandle::SetUpdate(bool unscaled) const {
    if (Tween* t = Get()) t->unscaled_ = unscaled;
    return *this;
}

TweenHandle TweenHandle::OnUpdate(std::function<void()> fn) const {
    // Replaces the earlier callback; a tween holds one of each kind.
    if (Tween* t = Get()) t->onUpdate_ = std::move(fn);
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> fn) const {
    if (Tween* t = Get()) t->onComplete_ = std::move(fn);
    return *this;
}

TweenHandle TweenHandle::SetTarget(Node* node) const {
    if (Tween* t = Get()) {
        // The flag is kept beside the handle because an empty handle alone cannot tell a tween
        // that has no target from one whose target was destroyed.
        t->hasTarget_ = node != nullptr;
        t->target_ = Handle<Node>(node);
    }
    return *this;
}

void TweenHandle::Kill(bool complete) const {
    if (Tween* t = Get()) t->Kill(complete);
}

bool TweenHandle::IsPlaying() const {
    const Tween* t = Get();
    // Asks the tween as well, since the handle can still be filled while the target is already
    // being destroyed.
    return t && t->IsPlaying();
}

}  // namespace engine
