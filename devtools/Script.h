#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devtools {

/// A scene node named in a script: the `index`-th node (0-based, depth first from the scene
/// root, inactive nodes included) whose name is exactly `name`, then `childPath` below it.
struct ScriptNodeRef {
    std::string name;
    int index = 0;
    std::string childPath;  ///< "a/b" below the named node; empty for the node itself
};

/// One line of a script.
struct ScriptCommand {
    enum class Kind {
        Wait,         ///< wait S: let S game seconds pass
        Down,         ///< down X Y: press at window pixel (X, Y), top-left origin
        Drag,         ///< drag X Y: move the press to (X, Y)
        Up,           ///< up: release the press
        Stick,        ///< stick DX DY S: hold the joystick at deflection (DX, DY), screen-up positive
        WalkToPoint,  ///< walkto X Z: steer the player to ground point (X, Z)
        WalkToNode,   ///< walkto @name[i]/path: steer the player to that node
        Tap,          ///< tap UIPATH: press and release at the centre of an interface node
        Ads,          ///< ads MODE: the ad network's mode
        Quit,         ///< quit: end the run now
    };
    Kind kind = Kind::Wait;
    int line = 0;          ///< 1-based line in the script file
    float x = 0.0f;        ///< X or DX
    float y = 0.0f;        ///< Y, DY or Z
    double seconds = 0.0;  ///< the wait's length or the stick's hold time
    std::string text;      ///< tap: the interface path; ads: the mode word
    ScriptNodeRef node;    ///< walkto NODE
};

/// The outcome of reading a script.
struct ScriptParse;

/// Timed input for test and tool runs: one command a line, `#` starts a comment, blank lines
/// are skipped. Every line is checked before the run starts.
class Script {
public:
    /// Longest time a walkto steers before it gives up, game seconds.
    static constexpr float WalkToLimitSeconds = 30.0f;
    /// Largest script file read, bytes: a script is typed by hand, and one that grows while it
    /// is read would otherwise be read until memory runs out.
    static constexpr size_t MaxFileBytes = 16u << 20;

    std::vector<ScriptCommand> commands;

    /// Reads script text. The first bad line stops the reading; a NUL byte anywhere on a line,
    /// or a double quote left open at its end, makes it bad.
    static ScriptParse Parse(std::string_view text);
    /// Reads the script file at `path`; one larger than MaxFileBytes, or anything but a regular
    /// file (a FIFO, a device, a folder), is refused unread.
    static ScriptParse Load(const std::string& path);
    /// Reads a node reference "@name[i]" or "@name[i]/child/path"; nothing when malformed.
    static std::optional<ScriptNodeRef> ParseNodeRef(std::string_view text, std::string* reason = nullptr);
};

struct ScriptParse {
    std::optional<Script> script;  ///< set when every line is good
    int errorLine = 0;             ///< the bad line (0 when the file could not be read)
    std::string error;             ///< why
};

}  // namespace devtools
