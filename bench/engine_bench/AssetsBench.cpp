// Reading every JSON asset of the game (both worlds, 1.2 MB) into documents with the library's
// parser the loader uses, and the library's reader alone with no document built (what any
// parser of our own would have to beat). The documents are freed outside the timing, as a game
// keeps them.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::vector<std::string>& AssetTexts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(COCOA_ASSET_DIR)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            out.push_back(text.str());
        }
        return out;
    }();
    return texts;
}

enum class Reader { Library, LibraryWithoutDocument };

void BM_ParseAssets(benchmark::State& state) {
    const auto reader = static_cast<Reader>(state.range(0));
    const std::vector<std::string>& texts = AssetTexts();
    size_t bytes = 0;
    for (const std::string& t : texts) bytes += t.size();
    std::vector<nlohmann::json> docs;
    docs.reserve(texts.size());
    for (auto _ : state) {
        for (const std::string& t : texts) {
            if (reader == Reader::Library)
                docs.push_back(nlohmann::json::parse(t, nullptr, false));
            else
                benchmark::DoNotOptimize(nlohmann::json::accept(t));
        }
        state.PauseTiming();
        docs.clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.SetLabel(reader == Reader::Library ? "nlohmann::json::parse"
                                             : "nlohmann::json::accept (no document)");
}
BENCHMARK(BM_ParseAssets)
    ->Arg(static_cast<int>(Reader::Library))
    ->Arg(static_cast<int>(Reader::LibraryWithoutDocument))
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
