#pragma once
#include <sys/wait.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace testing_support {

/// What a run of the real program left behind.
struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

/// Runs `binary` with `args` and the extra environment variables `env` ("NAME=value" each);
/// its error output is kept in `folder`. A run ended by a signal reports 128 + the signal.
inline ProgramRun RunBinary(const std::string& binary, const TempFolder& folder,
                            const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    std::string command;
    if (!env.empty()) {
        command = "env";
        for (const std::string& variable : env) command += " " + ShellQuoted(variable);
        command += " ";
    }
    command += ShellQuoted(binary);
    for (const std::string& arg : args) command += " " + ShellQuoted(arg);
    const auto errFile = folder / "stderr.txt";
    command += " 2>" + ShellQuoted(errFile.string());
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = ReadFile(errFile);
    return run;
}

/// Runs the game binary with `args`; its error output is kept in `folder`.
inline ProgramRun RunProgram(const TempFolder& folder, const std::vector<std::string>& args) {
    return RunBinary(COCOA_BINARY, folder, args);
}

/// The path of the test script `name` in the test data's scripts folder.
inline std::string ScriptFile(const std::string& name) {
    return (std::filesystem::path(COCOA_TEST_DATA) / "scripts" / name).string();
}

/// The JSON in `file`, or null when it is missing or not JSON.
inline nlohmann::json ReadJson(const std::filesystem::path& file) {
    return nlohmann::json::parse(ReadFile(file), nullptr, false);
}

/// The `index`-th entry (0-based, in dump order) of a scene or interface dump with this path.
inline std::optional<nlohmann::json> DumpEntry(const nlohmann::json& dump, const std::string& path,
                                               int index = 0) {
    if (!dump.is_array()) return std::nullopt;
    for (const auto& entry : dump)
        if (entry.value("path", "") == path && index-- == 0) return entry;
    return std::nullopt;
}

}  // namespace testing_support
