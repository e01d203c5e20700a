#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/store/SqliteStore.h"

namespace {

// One saved value changing, as when a gold balance is written on every coin: each iteration
// is one upsert committed to a real file before SetInt returns.
void BM_StoreSetInt(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "cocoa-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    {
        engine::SqliteStoreOpening opening =
            engine::SqliteStore::Open(std::filesystem::path(folder) / "progress.db");
        if (!opening.store) {
            state.SkipWithError(opening.error.c_str());
        } else {
            int value = 0;
            for (auto _ : state) opening.store->SetInt("Gold0", ++value);
            state.SetItemsProcessed(state.iterations());
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
// Bound by file writes, not the processor: real time is the number that matters.
BENCHMARK(BM_StoreSetInt)->UseRealTime();

}  // namespace
