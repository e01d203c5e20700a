#pragma once
#include <cstdint>
#include <vector>

namespace engine {
class StreamMixer;
}  // namespace engine

/// One world's theme, composed by code when it is first needed: a form of eight sections of
/// eight bars, each with its own chord progression, melody, accompaniment, bass line and drum
/// pattern (or none), so that nothing repeats for the whole form (well over two minutes). The
/// notes are synthesised once per pitch and instrument and played on one bus of the stream.
class MusicScore {
public:
    /// Bars in one section, and sections in the form.
    static constexpr int SectionBars = 8;
    static constexpr int Sections = 8;

    /// The theme of world `world` (0 or 1; others fall back to 0) at `sampleRate`, its clips
    /// added to `mixer`, its notes played on `bus`.
    MusicScore(int world, int sampleRate, engine::StreamMixer& mixer, int bus);

    /// Starts the form from its first bar at stream frame `frame`.
    void Restart(int64_t frame);
    /// Adds to the mixer the notes of every bar that starts before stream frame `to`.
    void Schedule(int64_t to);
    /// Whether the theme is playing (restarted and not stopped).
    bool Playing() const { return playing_; }
    /// Stops adding notes (those already added play out unless the bus is cleared).
    void Stop() { playing_ = false; }

    /// Length of the whole form before it starts again, seconds.
    double FormSeconds() const;
    int World() const { return world_; }

private:
    struct Event {
        int bar = 0;
        float beat = 0.0f;  // position in the bar, in beats
        int clip = -1;      // the mixer's clip
        float left = 0.0f, right = 0.0f;
    };

    void Compose(int sampleRate, engine::StreamMixer& mixer);

    int world_;
    int bus_;
    double barSeconds_ = 2.0;
    int sampleRate_;
    std::vector<Event> events_;  // sorted by bar
    engine::StreamMixer* mixer_;
    bool playing_ = false;
    int64_t formStart_ = 0;
    int nextBar_ = 0;  // counts on past the form's end; the form wraps
    size_t nextEvent_ = 0;
};
