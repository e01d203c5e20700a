/*
 * Turns an asset path into a file under COCOA_ASSET_DIR and parses it, with null as the one
 * failure result.
 */
#include "engine/anim/AnimAssets.h"

#include <fstream>

#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<const nlohmann::json> AnimAssets::LoadJson(const std::string& path) {
    const std::string file = std::string(COCOA_ASSET_DIR) + "/" + path + ".json";
    std::ifstream in(file);
    if (!in) {
        Log::Warningf("animation asset {} not found", path);
        return nullptr;
    }
    // With exceptions off, a syntax error comes back as a discarded value.
    auto json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded()) {
        Log::Warningf("animation asset {} is not valid JSON", path);
        return nullptr;
    }
    return std::make_shared<const nlohmann::json>(std::move(json));
}

}  // namespace engine
