/*
 * Works out where a save file goes and prepares the way to it. Resolve only composes a path,
 * taking its fallback folder from UserFolder, so a missing folder still needs CreateParentFolders
 * before the file can be created. FollowLinks is a separate step that reads the disk to find the
 * file behind a link. Failures come back as text or a fallback path.
 */
#include "engine/store/SaveLocation.h"

#include <fmt/format.h>

#include <cstdlib>

namespace engine {
namespace {

bool IsSet(const char* value) {
    return value != nullptr && value[0] != '\0';
}

}  // namespace

SaveLocation::Result SaveLocation::Resolve(const std::string& explicitPath, const char* xdgDataHome,
                                           const char* home, const std::string& folder,
                                           const std::string& fileName) {
    if (!explicitPath.empty()) return {std::filesystem::path(explicitPath), {}};
    const std::filesystem::path dir = UserFolder(xdgDataHome, home, ".local/share", folder);
    if (!dir.empty()) return {dir / fileName, {}};
    return {{}, "no place for the save file: neither XDG_DATA_HOME nor HOME is set"};
}

std::filesystem::path SaveLocation::UserFolder(const char* xdgBase, const char* home,
                                               const std::filesystem::path& homeBase,
                                               const std::string& folder) {
    // A relative value falls through to home: "data" with home "/home/u" gives
    // "/home/u/.local/share/<folder>" when called from Resolve.
    if (IsSet(xdgBase) && std::filesystem::path(xdgBase).is_absolute())
        return std::filesystem::path(xdgBase) / folder;
    if (IsSet(home)) return std::filesystem::path(home) / homeBase / folder;
    return {};
}

SaveLocation::Result SaveLocation::FromEnvironment(const std::string& explicitPath, const std::string& folder,
                                                   const std::string& fileName) {
    return Resolve(explicitPath, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), folder, fileName);
}

std::string SaveLocation::CreateParentFolders(const std::filesystem::path& file) {
    const std::filesystem::path parent = file.parent_path();
    if (parent.empty()) return {};  // a bare file name lives in the working folder
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    // Success is confirmed by looking at the path itself; anything there but a folder becomes an
    // error with a readable message.
    if (!ec && !std::filesystem::is_directory(parent, ec))
        ec = std::make_error_code(std::errc::not_a_directory);
    if (!ec) return {};
    return fmt::format("cannot use the save file \"{}\": cannot create the folder \"{}\": {}", file.string(),
                       parent.string(), ec.message());
}

std::filesystem::path SaveLocation::FollowLinks(const std::filesystem::path& file) {
    // Linux gives up on a chain longer than this (ELOOP); so does this.
    constexpr int MaxLinks = 40;
    std::filesystem::path at = file;
    for (int hop = 0; hop < MaxLinks; ++hop) {
        std::error_code ec;
        // symlink_status looks at the link itself, not its target, so a target that does not exist
        // yet ends the walk and is returned.
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(at, ec))) return at;
        const std::filesystem::path target = std::filesystem::read_symlink(at, ec);
        if (ec) return file;
        // A relative target counts from the link's own folder: "/saves/a" pointing to "../b"
        // becomes "/saves/../b".
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    return file;
}

}  // namespace engine
