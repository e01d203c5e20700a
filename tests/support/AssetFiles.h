#pragma once
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"

namespace testing_support {

/// Resource paths ("Prefab/garden/cocoa") of every JSON asset below a top folder of the
/// assets ("Prefab", "ui"), sorted; none when the folder is missing.
inline std::vector<std::string> AssetsUnder(const std::string& top) {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    const fs::path root = fs::path(engine::Resources::Root());
    if (!fs::exists(root / top)) return out;
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        fs::path rel = fs::relative(entry.path(), root);
        rel.replace_extension();
        out.push_back(rel.generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace testing_support
