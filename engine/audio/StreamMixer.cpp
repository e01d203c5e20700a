/*
 * Mix builds one stereo block at a time: it clears the bus buffers, adds the looping beds and then
 * the scheduled notes to them, and sums the buses into the output under the ceiling. The setters
 * only move targets; Mix alone advances gains, loop positions and the frame clock. Clips, beds and
 * buses are addressed by index, and these stay valid because nothing here removes or reorders
 * them.
 */
#include "engine/audio/StreamMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

/// Share of the ceiling below which samples pass untouched; above it a tanh knee bends them
/// towards the ceiling, which they never reach.
constexpr float kKnee = 0.8f;

}  // namespace

// At least one bus always exists, so bus 0 is valid even when `buses` is 0 or negative.
StreamMixer::StreamMixer(int buses, float ceiling)
    : buses_(static_cast<size_t>(std::max(buses, 1))), ceiling_(std::max(ceiling, 0.0f)) {
    for (Bus& b : buses_) b.mix.assign(static_cast<size_t>(BlockFrames) * 2, 0.0f);
}

int StreamMixer::AddClip(AudioClip clip) {
    clips_.push_back(std::move(clip));
    return static_cast<int>(clips_.size()) - 1;
}

int StreamMixer::AddLoop(int clip, int bus, float left, float right) {
    // Mix indexes clips and buses unchecked, so bad ids must be turned away here and in AddNote.
    if (clip < 0 || clip >= static_cast<int>(clips_.size()) || bus < 0 ||
        bus >= static_cast<int>(buses_.size()))
        return -1;
    Loop l;
    l.clip = clip;
    l.bus = bus;
    l.left = left;
    l.right = right;
    loops_.push_back(l);
    return static_cast<int>(loops_.size()) - 1;
}

void StreamMixer::SetLoopGain(int loop, float gain) {
    if (loop >= 0 && loop < static_cast<int>(loops_.size()))
        loops_[static_cast<size_t>(loop)].target = std::clamp(gain, 0.0f, 1.0f);
}

void StreamMixer::SetBusGain(int bus, float gain) {
    if (bus >= 0 && bus < static_cast<int>(buses_.size()))
        buses_[static_cast<size_t>(bus)].target = std::clamp(gain, 0.0f, 1.0f);
}

float StreamMixer::BusGain(int bus) const {
    // This is the gain reached by the last mixed block, not the target: after SetBusGain it stays
    // unchanged until the next Mix.
    return bus >= 0 && bus < static_cast<int>(buses_.size()) ? buses_[static_cast<size_t>(bus)].gain : 0.0f;
}

void StreamMixer::AddNote(int clip, int bus, int64_t frame, float left, float right) {
    if (clip < 0 || clip >= static_cast<int>(clips_.size()) || bus < 0 ||
        bus >= static_cast<int>(buses_.size()))
        return;
    notes_.push_back(Note{clip, bus, frame, left, right});
}

void StreamMixer::ClearNotes(int bus) {
    notes_.erase(std::remove_if(notes_.begin(), notes_.end(), [bus](const Note& n) { return n.bus == bus; }),
                 notes_.end());
}

void StreamMixer::Mix(float* out) {
    const int64_t from = frame_, to = frame_ + BlockFrames;
    // Runs before any note is read, so a note added here for a frame in [from, to) sounds in this
    // very block.
    if (onBlock) onBlock(from, to);
    for (Bus& b : buses_) std::fill(b.mix.begin(), b.mix.end(), 0.0f);
    constexpr float kStep = 1.0f / static_cast<float>(BlockFrames);

    // Beds: a gain ramp across the block, wrapping at the clip's end.
    for (Loop& l : loops_) {
        const std::vector<float>& c = clips_[static_cast<size_t>(l.clip)].samples;
        // A silent bed keeps its position and resumes from there. Skipping empty clips also keeps
        // the modulo below from dividing by zero.
        if (c.empty() || (l.gain <= 0.0f && l.target <= 0.0f)) {
            l.gain = l.target;
            continue;
        }
        float* m = buses_[static_cast<size_t>(l.bus)].mix.data();
        // From 0 to 1, frame 512 gets 0.5 and the last frame 1023/1024; the next block starts
        // exactly on the target.
        const float g0 = l.gain, dg = (l.target - l.gain) * kStep;
        size_t p = l.position % c.size();
        for (int i = 0; i < BlockFrames; ++i) {
            const float v = c[p] * (g0 + dg * static_cast<float>(i));
            m[2 * i] += v * l.left;
            m[2 * i + 1] += v * l.right;
            if (++p == c.size()) p = 0;
        }
        l.position = p;
        l.gain = l.target;
    }

    // Notes: each adds the part of its clip that falls in this block.
    size_t kept = 0;
    // Compacts in place: `kept` never passes `n`, so no unread note is overwritten.
    for (size_t n = 0; n < notes_.size(); ++n) {
        const Note note = notes_[n];
        const std::vector<float>& c = clips_[static_cast<size_t>(note.clip)].samples;
        const int64_t clipEnd = note.frame + static_cast<int64_t>(c.size());
        if (note.frame >= to) {
            notes_[kept++] = note;
            continue;
        }
        // A 500-sample clip at frame 1000, in block [1024, 2048), gives first 1024 and last 1500:
        // 476 samples, read from offset 24.
        const int64_t first = std::max(note.frame, from), last = std::min(clipEnd, to);
        float* m = buses_[static_cast<size_t>(note.bus)].mix.data();
        const float* src = c.data() + (first - note.frame);
        float* dst = m + 2 * (first - from);
        for (int64_t i = 0, count = last - first; i < count; ++i) {
            dst[2 * i] += src[i] * note.left;
            dst[2 * i + 1] += src[i] * note.right;
        }
        if (clipEnd > to) notes_[kept++] = note;
    }
    notes_.resize(kept);

    // Buses into the output, each on its own ramp, then the ceiling's knee.
    std::fill(out, out + static_cast<size_t>(BlockFrames) * 2, 0.0f);
    for (Bus& b : buses_) {
        // Beds and notes on a silent bus have already advanced above, so raising its gain later
        // joins them mid-play.
        if (b.gain <= 0.0f && b.target <= 0.0f) continue;
        const float g0 = b.gain, dg = (b.target - b.gain) * kStep;
        for (int i = 0; i < BlockFrames; ++i) {
            const float g = g0 + dg * static_cast<float>(i);
            out[2 * i] += b.mix[static_cast<size_t>(2 * i)] * g;
            out[2 * i + 1] += b.mix[static_cast<size_t>(2 * i + 1)] * g;
        }
        b.gain = b.target;
    }
    const float knee = kKnee * ceiling_, room = ceiling_ - knee;
    for (int i = 0; i < 2 * BlockFrames; ++i) {
        const float a = std::fabs(out[i]);
        // With ceiling 1, a sample of 1.2 becomes 0.8 + 0.2 * tanh(2), about 0.993. A ceiling of 0
        // leaves no room, and the test avoids dividing by it.
        if (a > knee)
            out[i] = std::copysign(room > 0.0f ? knee + room * std::tanh((a - knee) / room) : knee, out[i]);
    }
    frame_ = to;
}

}  // namespace engine
