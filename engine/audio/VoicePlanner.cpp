#include "engine/audio/VoicePlanner.h"

#include <algorithm>
#include <cmath>

namespace engine {

VoicePlanner::VoicePlanner(int voices, float headroom)
    : voices_(static_cast<size_t>(std::max(voices, 1))), headroom_(headroom) {}

int VoicePlanner::AddSound(const AudioClip& clip, const SoundSettings& settings) {
    Shape shape;
    shape.seconds = clip.Seconds();
    shape.settings = settings;
    const size_t block = std::max<size_t>(1, static_cast<size_t>(clip.sampleRate * BlockSeconds));
    const size_t blocks = (clip.samples.size() + block - 1) / block;
    shape.tailPeak.assign(blocks + 1, 0.0f);  // one zero past the end
    for (size_t b = blocks; b-- > 0;) {
        float p = 0.0f;
        const size_t end = std::min(clip.samples.size(), (b + 1) * block);
        for (size_t i = b * block; i < end; ++i) p = std::max(p, std::fabs(clip.samples[i]));
        shape.tailPeak[b] = std::max(p, shape.tailPeak[b + 1]);
    }
    shapes_.push_back(std::move(shape));
    return static_cast<int>(shapes_.size()) - 1;
}

float VoicePlanner::PeakOf(int sound) const {
    if (sound < 0 || sound >= static_cast<int>(shapes_.size())) return 0.0f;
    return shapes_[static_cast<size_t>(sound)].tailPeak.front();
}

float VoicePlanner::Charge(const Voice& v, double now) const {
    if (!Sounding(v, now)) return 0.0f;
    const Shape& s = shapes_[static_cast<size_t>(v.sound)];
    const double played = std::max(0.0, (now - v.start) * v.pitch);
    const size_t block = std::min(s.tailPeak.size() - 1, static_cast<size_t>(played / BlockSeconds));
    return v.gain * s.tailPeak[block];
}

float VoicePlanner::Load(double now) const {
    float load = loopReserve_;
    for (const Voice& v : voices_) load += Charge(v, now);
    return load;
}

int VoicePlanner::ActiveVoices(double now) const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return Sounding(v, now); }));
}

void VoicePlanner::StopAll() {
    for (Voice& v : voices_) v.sound = -1;
}

VoicePlanner::Decision VoicePlanner::Request(int sound, float gain, float pitch, double now) {
    Decision d;
    if (sound < 0 || sound >= static_cast<int>(shapes_.size()) || gain <= 0.0f || pitch <= 0.0f) return d;
    Shape& shape = shapes_[static_cast<size_t>(sound)];
    // A microsecond of slack: a start exactly one cooldown later is allowed despite rounding.
    if (now - shape.lastStart + 1e-6 < shape.settings.cooldown) {
        d.outcome = PlayOutcome::Cooldown;
        return d;
    }
    const int priority = shape.settings.priority;
    auto priorityOf = [&](const Voice& v) { return shapes_[static_cast<size_t>(v.sound)].settings.priority; };
    // Voices that are ours to take, as indices: ended ones first, then by (priority, age).
    std::vector<bool> taken(voices_.size(), false);
    auto stopVoice = [&](size_t i) {
        taken[i] = true;
        d.stop.push_back(static_cast<int>(i));
    };

    // The sound's own cap: its oldest voice makes way.
    int own = 0;
    size_t oldestOwn = voices_.size();
    for (size_t i = 0; i < voices_.size(); ++i) {
        const Voice& v = voices_[i];
        if (!Sounding(v, now) || v.sound != sound) continue;
        ++own;
        if (oldestOwn == voices_.size() || v.order < voices_[oldestOwn].order) oldestOwn = i;
    }
    if (own >= std::max(shape.settings.maxVoices, 1)) stopVoice(oldestOwn);

    // A voice: the one we took, else a silent one, else the oldest of the lowest priority not above ours.
    size_t voice = voices_.size();
    for (size_t i = 0; i < voices_.size() && voice == voices_.size(); ++i)
        if (taken[i]) voice = i;
    for (size_t i = 0; i < voices_.size() && voice == voices_.size(); ++i)
        if (!Sounding(voices_[i], now)) voice = i;
    if (voice == voices_.size()) {
        for (size_t i = 0; i < voices_.size(); ++i) {
            const Voice& v = voices_[i];
            if (priorityOf(v) > priority) continue;
            if (voice == voices_.size() || priorityOf(v) < priorityOf(voices_[voice]) ||
                (priorityOf(v) == priorityOf(voices_[voice]) && v.order < voices_[voice].order))
                voice = i;
        }
        if (voice == voices_.size()) {
            d.outcome = PlayOutcome::NoVoice;
            d.stop.clear();
            return d;
        }
        stopVoice(voice);
    }

    // Headroom: what the other voices may still reach, plus what this one will.
    auto loadWithoutTaken = [&] {
        float load = loopReserve_;
        for (size_t i = 0; i < voices_.size(); ++i)
            if (!taken[i]) load += Charge(voices_[i], now);
        return load;
    };
    const float peak = shape.tailPeak.front();
    float load = loadWithoutTaken();
    // Frees room by stopping voices ranked below the new sound (or, with `equal`, level with
    // it), the least important and then the oldest (most faded) first, until it fits.
    auto makeRoom = [&](bool equal) {
        std::vector<size_t> candidates;
        for (size_t i = 0; i < voices_.size(); ++i) {
            const int p = Sounding(voices_[i], now) && !taken[i] ? priorityOf(voices_[i]) : priority + 1;
            if (p < priority || (equal && p == priority)) candidates.push_back(i);
        }
        std::sort(candidates.begin(), candidates.end(), [&](size_t a, size_t b) {
            if (priorityOf(voices_[a]) != priorityOf(voices_[b]))
                return priorityOf(voices_[a]) < priorityOf(voices_[b]);
            return voices_[a].order < voices_[b].order;
        });
        for (size_t i : candidates) {
            if (load + gain * peak <= headroom_) break;
            stopVoice(i);
            load = loadWithoutTaken();
        }
    };
    auto grantable = [&] {
        if (peak <= 0.0f || load + gain * peak <= headroom_) return gain;
        return std::max(0.0f, (headroom_ - load) / peak);
    };
    makeRoom(false);
    float granted = grantable();
    // Turned down too far: its own kind makes way rather than the newest being lost.
    if (granted < gain * MinGainShare) {
        makeRoom(true);
        granted = grantable();
    }
    if (granted < gain * MinGainShare) {
        d.outcome = PlayOutcome::NoHeadroom;
        d.stop.clear();
        return d;
    }
    // Commit: the stopped voices fall silent, the new one is booked.
    for (int i : d.stop) voices_[static_cast<size_t>(i)].sound = -1;
    Voice& v = voices_[voice];
    v.sound = sound;
    v.start = now;
    v.pitch = pitch;
    v.end = now + shape.seconds / pitch;
    v.gain = granted;
    v.order = nextOrder_++;
    shape.lastStart = now;
    d.outcome = PlayOutcome::Played;
    d.voice = static_cast<int>(voice);
    d.gain = granted;
    // The chosen voice itself need not be stopped separately: starting it replaces what it played.
    d.stop.erase(std::remove(d.stop.begin(), d.stop.end(), static_cast<int>(voice)), d.stop.end());
    return d;
}

}  // namespace engine
