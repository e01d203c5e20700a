#pragma once
#include <functional>

namespace engine {

/// Plays the frames of a program the way its platform wants them: a plain loop on the
/// desktop, the browser's animation frames on the web (a page must give control back to the
/// browser between frames). Either way a polite stop request ends the run at a frame boundary:
/// Ctrl+C or SIGTERM on the desktop, `Module._cocoaloop_request_stop()` from a page's script.
class MainLoop {
public:
    /// `Run`'s answer when the frames go on after it returned (the web): the exit code is then
    /// only logged once `finish` has run.
    static constexpr int Scheduled = -1;

    /// Calls `frame` until it returns false or a stop is requested, then returns `finish()`.
    /// On the desktop a frame lasts at least `minFrameSeconds` (0: no pacing) so an unsynced
    /// window does not spin; the browser paces its own frames. On the web this returns
    /// `Scheduled` at once; both functions, and whatever they hold, must outlive the call.
    static int Run(std::function<bool()> frame, std::function<int()> finish, double minFrameSeconds);

    /// Asks a running loop to end before its next frame (what the platform's stop signals do).
    static void RequestStop();
    /// Whether a stop was asked for since the loop started.
    static bool StopRequested();
};

}  // namespace engine
