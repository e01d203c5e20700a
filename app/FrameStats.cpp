/*
 * Collects a sum and a peak for each per-frame figure, and turns them into means only when the
 * line is printed, so memory use does not grow with the run.
 */
#include "app/FrameStats.h"

#include <fmt/format.h>
#include <sys/resource.h>

#include <algorithm>

namespace app {

// The peak starts at 0, so figures are expected not to be negative.
void FrameStats::Figure::Add(double v) {
    sum += v;
    peak = std::max(peak, v);
}

void FrameStats::Add(const FrameSample& s) {
    ++frames_;
    drawCalls_.Add(static_cast<double>(s.drawCalls));
    triangles_.Add(static_cast<double>(s.triangles));
    instances_.Add(static_cast<double>(s.instances));
    // Seconds become milliseconds here, the unit Line() prints.
    logic_.Add(s.logicSeconds * 1e3);
    build_.Add(s.buildSeconds * 1e3);
    submit_.Add(s.submitSeconds * 1e3);
}

std::string FrameStats::Line() const {
    // Dividing by 1 when no frame was added prints zeros instead of NaN.
    const double n = frames_ > 0 ? static_cast<double>(frames_) : 1.0;
    // Two frames with 100 and 200 draw calls print as "150/200".
    auto count = [&](const Figure& f) { return fmt::format("{:.0f}/{:.0f}", f.sum / n, f.peak); };
    auto ms = [&](const Figure& f) { return fmt::format("{:.3f}/{:.3f}", f.sum / n, f.peak); };
    return fmt::format(
        "cocoaloop stats: {} frames; per frame (mean/peak) {} draw calls, {} triangles, {} instances; "
        "ms (mean/peak) logic {}, draw-list build {}, GL submit {}; peak memory {:.1f} MiB",
        frames_, count(drawCalls_), count(triangles_), count(instances_), ms(logic_), ms(build_), ms(submit_),
        PeakMemoryMiB());
}

double FrameStats::PeakMemoryMiB() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux counts KiB
}

}  // namespace app
