#pragma once
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace engine {

/// Reads animation assets ("anim/<name>") as parsed JSON. A missing or broken file logs and
/// gives null.
class AnimAssets {
public:
    /// The parsed asset at `path` (without extension), or null.
    static std::shared_ptr<const nlohmann::json> LoadJson(const std::string& path);
};

}  // namespace engine
