#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

class AudioSystem;

/// A player of sounds on a node, over the scene's AudioSystem. A looping source plays on the
/// system's loop voice (one looped track at a time: music); others fire one-shot effects.
class AudioSource : public Behaviour {
public:
    bool loop = false;
    float volume = 1.0f;  ///< 0..1, multiplies every sound it plays

    /// Plays `sound`: looped (replacing the loop voice's track, rising from silence to `volume`
    /// over `fadeInSeconds` of unscaled time) or as a one-shot at `volume`.
    void Play(int sound, float fadeInSeconds = 0.0f);
    /// Fires `sound` at `gain` × `volume`, playback rate `pitch` and stereo position `pan` (-1
    /// left .. 1 right); false when the mixer refused.
    bool PlayOneShot(int sound, float gain = 1.0f, float pitch = 1.0f, float pan = 0.0f);
    /// Stops this source's loop (one-shots play out).
    void Stop();
    /// Whether this source's loop is on the loop voice.
    bool IsPlaying() const;
    /// Sets `volume`; a playing loop follows at once.
    void SetVolume(float value);

    void Update() override;
    void OnDisable() override { Stop(); }

private:
    AudioSystem* System() const;

    int loopSound_ = -1;
    float fadeLength_ = 0.0f;  // seconds of the running fade-in; 0 when none
    float fadeTime_ = 0.0f;
};

}  // namespace engine
