#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

/// Mixes the stereo stream that plays under the effects (music, ambience): looping beds and
/// notes scheduled on exact frames, on a few buses. Every bus and bed glides to the gain last
/// asked of it over one block, so fades never click. The output never leaves ±Ceiling(): the
/// headroom it reserves in the mix is a bound, not an estimate. Pure arithmetic: no audio calls.
class StreamMixer {
public:
    /// Frames in one mixed block.
    static constexpr int BlockFrames = 1024;

    /// A mixer of `buses` buses (all at gain 0) whose output stays within ±`ceiling`.
    StreamMixer(int buses, float ceiling);

    /// Keeps a mono clip for beds and notes; returns its id.
    int AddClip(AudioClip clip);
    /// A bed looping clip `clip` on bus `bus` at `left` and `right` per channel, starting at gain
    /// 0; returns its id.
    int AddLoop(int clip, int bus, float left, float right);
    /// The gain bed `loop` glides to (0..1).
    void SetLoopGain(int loop, float gain);
    /// The gain bus `bus` glides to (0..1).
    void SetBusGain(int bus, float gain);
    float BusGain(int bus) const;
    /// Plays clip `clip` on bus `bus` from stream frame `frame` on, at `left` and `right`. A note
    /// whose frame has passed starts where it would be by now.
    void AddNote(int clip, int bus, int64_t frame, float left, float right);
    /// Drops every note of bus `bus` still to sound.
    void ClearNotes(int bus);

    /// Called before each block with the frames it covers, [from, to): the moment to add the
    /// notes that start in it.
    std::function<void(int64_t from, int64_t to)> onBlock;
    /// Mixes the next block into `out` (BlockFrames interleaved stereo frames).
    void Mix(float* out);

    /// Frames mixed so far: the stream's clock.
    int64_t Frame() const { return frame_; }
    float Ceiling() const { return ceiling_; }
    /// Changes the bound of the output (from the next block on).
    void SetCeiling(float ceiling) { ceiling_ = ceiling > 0.0f ? ceiling : 0.0f; }
    int ActiveNotes() const { return static_cast<int>(notes_.size()); }
    const AudioClip& Clip(int clip) const { return clips_[static_cast<size_t>(clip)]; }

private:
    struct Note {
        int clip = 0;
        int bus = 0;
        int64_t frame = 0;
        float left = 0.0f, right = 0.0f;
    };
    struct Loop {
        int clip = 0;
        int bus = 0;
        float left = 0.0f, right = 0.0f;
        float gain = 0.0f, target = 0.0f;
        size_t position = 0;
    };
    struct Bus {
        float gain = 0.0f, target = 0.0f;
        std::vector<float> mix;  // this block, interleaved stereo
    };

    std::vector<AudioClip> clips_;
    std::vector<Loop> loops_;
    std::vector<Bus> buses_;
    std::vector<Note> notes_;
    float ceiling_;
    int64_t frame_ = 0;
};

}  // namespace engine
