#pragma once
#include <memory>
#include <vector>

#include "engine/core/SceneSystem.h"
#include "engine/core/Tween.h"

namespace engine {

class Node;

/// Owns and steps the tweens of one scene in FramePhase::Timers. Tweens started from a tween's
/// callbacks take their first step on the next frame.
class TweenManager : public SceneSystem {
public:
    /// The scene's manager, created on first use.
    static TweenManager& Of(Scene& scene);

    /// Takes a new tween and returns its handle.
    TweenHandle Add(std::unique_ptr<Tween> tween);
    /// Ends every tween tied to `target` (see Tween::Kill for `complete`).
    void KillAll(const Node& target, bool complete = false);
    /// Ends every tween of the scene.
    void KillAll(bool complete = false);
    /// Tweens still playing.
    size_t PlayingCount() const;

    void OnPhase(FramePhase phase, Scene& scene) override;

private:
    std::vector<std::unique_ptr<Tween>> tweens_;
    bool stepping_ = false;
};

}  // namespace engine
