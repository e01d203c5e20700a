#pragma once
#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class InputState;
}

namespace devtools {

/// One input of a recorded run, given to the game before the step of frame `frame`.
struct RecordedInput {
    enum class Kind {
        Down,    ///< a press at (x, y), viewport pixels
        Move,    ///< the press moved to (x, y)
        Up,      ///< the press ended at (x, y)
        Keys,    ///< the held keys changed to the bit set `keys` (bit i = engine::Key i)
        Ads,     ///< the ad network's mode changed to `word`
        Screen,  ///< the viewport became x by y pixels
        Dt,      ///< this frame lasted `seconds` (a real-time window's frame)
    };
    int64_t frame = 0;
    Kind kind = Kind::Down;
    float x = 0.0f;
    float y = 0.0f;
    double seconds = 0.0;
    uint32_t keys = 0;
    std::string word;
};

struct InputRecordLoad;

/// What a run needs to repeat itself, as written by --record and read by --replay: a text
/// file, a header (seed, ad mode, screen, whether the save was new) then one line per input
/// ("f FRAME KIND ..."; floats in C hex notation, so they read back bit for bit), and an
/// "end FRAMES" line once the run is over. A file without that line is truncated.
struct InputRecord {
    /// First line of every record file (the format's version).
    static constexpr const char* Magic = "cocoaloop-replay 1";
    /// Largest record file read, bytes: about eight hours of a window's play dragged without a
    /// pause (a headless run writes far less). A device such as /dev/zero, or a file that grows
    /// while it is read, would otherwise be read until memory runs out.
    static constexpr size_t MaxFileBytes = 128u << 20;

    uint64_t seed = 1;
    std::string adMode = "ready";
    glm::vec2 screen{540.0f, 960.0f};
    bool freshSave = true;              ///< the recorded run started from a save that did not exist
    int64_t frames = 0;                 ///< frames the run lasted
    std::vector<RecordedInput> inputs;  ///< in frame order

    /// Reads a record file; a bad or truncated one gives the line and the reason. One larger
    /// than MaxFileBytes, or anything but a regular file (a FIFO, a device, a folder), is
    /// refused unread.
    static InputRecordLoad Load(const std::string& path);
    /// Reads record text; lines end in LF or CR LF.
    static InputRecordLoad Parse(std::string_view text);
};

struct InputRecordLoad {
    std::optional<InputRecord> record;  ///< set when the whole file is good
    int errorLine = 0;                  ///< the bad line (0: the file as a whole)
    std::string error;
};

/// Writes a record file while the run plays: the header at once, each frame's input just
/// before the frame steps, and the end line when the run is over. Written as it goes, so a
/// run that dies leaves a truncated file that --replay refuses.
class InputRecorder {
public:
    /// Opens `path` and writes the header; Problem() says why when it cannot.
    InputRecorder(const std::string& path, uint64_t seed, const std::string& adMode, glm::vec2 screen,
                  bool freshSave);
    const std::string& Problem() const { return problem_; }

    /// Notes the input queued for frame `frame` (pointer events, held keys, the viewport) and
    /// its length when it differs from the fixed frame.
    void Frame(int64_t frame, const engine::InputState& input, double dt, double fixedDt);
    /// Notes a change of the ad network's mode before frame `frame`.
    void AdMode(int64_t frame, const std::string& word);
    /// Writes the end line; false when anything could not be written.
    bool Finish(int64_t frames);

private:
    std::ofstream file_;
    std::string problem_;
    uint32_t keys_ = 0;
    glm::vec2 screen_{0.0f};
};

/// Plays a record back: before each frame, the inputs recorded for it.
class InputReplayer {
public:
    explicit InputReplayer(InputRecord record) : record_(std::move(record)) {}
    const InputRecord& Record() const { return record_; }

    /// Queues frame `frame`'s input into `input`, sets the ad mode through `setAdMode`, and
    /// returns the frame's length (`fixedDt` unless the record says otherwise).
    template <typename SetAdMode>
    double Frame(int64_t frame, engine::InputState& input, double fixedDt, SetAdMode&& setAdMode);

private:
    double Apply(const RecordedInput& in, engine::InputState& input, double dt, std::string* adMode);

    InputRecord record_;
    size_t next_ = 0;
};

template <typename SetAdMode>
double InputReplayer::Frame(int64_t frame, engine::InputState& input, double fixedDt, SetAdMode&& setAdMode) {
    double dt = fixedDt;
    while (next_ < record_.inputs.size() && record_.inputs[next_].frame <= frame) {
        std::string mode;
        dt = Apply(record_.inputs[next_++], input, dt, &mode);
        if (!mode.empty()) setAdMode(mode);
    }
    return dt;
}

}  // namespace devtools
