#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace app {

/// What one frame cost: what it drew and where its time went.
struct FrameSample {
    size_t drawCalls = 0;
    size_t triangles = 0;
    size_t instances = 0;      ///< mesh instances drawn
    double logicSeconds = 0;   ///< the scene's step: behaviours, physics, timers, animation
    double buildSeconds = 0;   ///< turning the scene and interface into draw lists
    double submitSeconds = 0;  ///< handing the lists to GL, and the buffer swap
};

/// Mean and peak of the frames of a run, for `--stats`.
class FrameStats {
public:
    void Add(const FrameSample& sample);
    size_t Frames() const { return frames_; }
    /// One line: per-frame mean and peak of each figure, and the process's peak memory.
    std::string Line() const;
    /// The largest resident size the process has had, MiB (0 where the system does not say).
    static double PeakMemoryMiB();

private:
    struct Figure {
        double sum = 0;
        double peak = 0;
        void Add(double v);
    };
    size_t frames_ = 0;
    Figure drawCalls_, triangles_, instances_, logic_, build_, submit_;
};

}  // namespace app
