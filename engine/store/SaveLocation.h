#pragma once
#include <filesystem>
#include <string>

namespace engine {

/// Where a program keeps its save file, and making sure its folder exists.
class SaveLocation {
public:
    /// The outcome of resolving a location: a file path, or a one-line reason.
    struct Result {
        std::filesystem::path file;  ///< empty when no location could be found or made
        std::string error;           ///< why not, naming the path; empty on success
    };

    /// Picks the save file: `explicitPath` when not empty, else
    /// `$XDG_DATA_HOME/<folder>/<fileName>` when that variable holds an absolute path, else
    /// `$HOME/.local/share/<folder>/<fileName>`. Null or empty variables count as unset; a relative
    /// XDG_DATA_HOME is ignored, as the XDG base directory rules ask. Touches no files.
    static Result Resolve(const std::string& explicitPath, const char* xdgDataHome, const char* home,
                          const std::string& folder, const std::string& fileName);
    /// A per-user folder by the XDG base directory rules: `<xdgBase>/<folder>` when `xdgBase`
    /// is an absolute path, else `<home>/<homeBase>/<folder>` (`homeBase` e.g. ".local/share"
    /// or ".cache"); empty when neither is set. Null or empty values count as unset.
    static std::filesystem::path UserFolder(const char* xdgBase, const char* home,
                                            const std::filesystem::path& homeBase, const std::string& folder);
    /// Resolve with the variables of this process's environment.
    static Result FromEnvironment(const std::string& explicitPath, const std::string& folder,
                                  const std::string& fileName);
    /// Creates the missing parent folders of `file`. Returns "" on success, else one line
    /// naming `file` and the folder that could not be made.
    static std::string CreateParentFolders(const std::filesystem::path& file);
    /// The file a path finally names once every symbolic link on the way is followed (the
    /// target may not exist yet): SQLite keeps its journal beside that file, and a damaged save
    /// is renamed there, not its link. `file` itself when it is no link or the links loop.
    static std::filesystem::path FollowLinks(const std::filesystem::path& file);
};

}  // namespace engine
