#pragma once
#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class ModelAsset;
class PrefabAsset;

/// Synchronous loading of the game's assets by resource path ("refdata/shop",
/// "Prefab/Player/Char", "ui/Win_BattleWindow"). Paths are relative to one asset folder; absolute
/// paths and ".." segments are refused so that a path read from outside cannot leave it.
/// Main thread only.
class Resources {
public:
    /// Extensions tried after the bare path, in order.
    static constexpr const char* Extensions[] = {"", ".txt", ".json"};
    /// JSON assets whose arrays and objects nest deeper than this are refused as malformed (the
    /// assets go to about 30).
    static constexpr size_t MaxJsonDepth = 512;

    /// Sets the asset folder (default: the repository's assets/ folder); clears every cache.
    static void SetRoot(std::string folder);
    /// The current asset folder.
    static const std::string& Root();

    /// The text of the first existing file of root/path + "", ".txt", ".json"; nothing when
    /// missing or refused. A miss logs at debug level only: callers log the game's own message.
    static std::optional<std::string> LoadText(const std::string& path);
    /// The parsed JSON of a text asset, cached by path, a variant resolved against its base
    /// (assets/README.md); null when missing, refused or malformed (a parse error logs an error
    /// naming the path).
    static std::shared_ptr<const nlohmann::json> LoadJson(const std::string& path);
    /// The validated prefab tree of a JSON asset, cached by path; null when it cannot be read.
    static std::shared_ptr<const PrefabAsset> LoadPrefab(const std::string& path);
    /// The model of a glTF binary asset ("Models/Garden/CocoaTree.glb"), cached by path. Null
    /// when it is missing or damaged: the path and the reason are logged once, and later loads
    /// of the same path return null at once.
    static std::shared_ptr<const ModelAsset> LoadModel(const std::string& path);
    /// Forgets every cached JSON document, prefab and model (files are read again on the next load).
    static void ClearCache();

    /// Whether `path` is a safe relative resource path: not empty, not absolute, no ".."
    /// segment, no backslash or NUL.
    static bool IsSafePath(const std::string& path);
};

}  // namespace engine
