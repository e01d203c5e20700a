// Reading every model of the game (assets/Models, glTF binary) into what the renderer draws:
// parsing, vertex colours, vertex cache and fetch order, levels of detail. This is what a
// world's start pays the first time it shows each model.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/assets/ModelAsset.h"

namespace {

const std::vector<std::string>& ModelFiles() {
    static const std::vector<std::string> files = [] {
        std::vector<std::string> out;
        const std::filesystem::path root = std::filesystem::path(COCOA_ASSET_DIR) / "Models";
        std::error_code ec;
        if (!std::filesystem::is_directory(root, ec)) return out;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (entry.path().extension() != ".glb") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return out;
    }();
    return files;
}

void BM_LoadModels(benchmark::State& state) {
    const std::vector<std::string>& files = ModelFiles();
    size_t bytes = 0, triangles = 0, vertices = 0, failed = 0;
    for (const std::string& f : files) bytes += f.size();
    for (auto _ : state) {
        triangles = vertices = failed = 0;
        for (const std::string& f : files) {
            const auto model = engine::ModelAsset::FromGlb(f);
            if (!model) {
                ++failed;
                continue;
            }
            triangles += model->TriangleCount();
            for (const auto& m : model->meshes) vertices += m.vertices.size();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["models"] = static_cast<double>(files.size());
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["unreadable"] = static_cast<double>(failed);
}
BENCHMARK(BM_LoadModels)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
