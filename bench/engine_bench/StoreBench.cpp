#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/store/SqliteStore.h"

namespace {

// Runs `body` with a store in a fresh file of a temporary folder, removed afterwards.
void WithStore(benchmark::State& state, const std::function<void(engine::SqliteStore&)>& body) {
    std::string folder = (std::filesystem::temp_directory_path() / "cocoa-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    {
        engine::SqliteStoreOpening opening =
            engine::SqliteStore::Open(std::filesystem::path(folder) / "progress.db");
        if (!opening.store)
            state.SkipWithError(opening.error.c_str());
        else
            body(*opening.store);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// One saved value changing, as when a gold balance is written on every coin: the write is
// kept for the frame's commit and read back from memory.
void BM_StoreSetInt(benchmark::State& state) {
    WithStore(state, [&](engine::SqliteStore& store) {
        int value = 0;
        for (auto _ : state) store.SetInt("Gold0", ++value);
        state.SetItemsProcessed(state.iterations());
    });
}
BENCHMARK(BM_StoreSetInt);

// The end of a frame in which a tree was bought: the five values of the purchase committed to
// the file in one transaction. Bound by file writes: real time is the number that matters.
void BM_StoreCommitPurchaseFrame(benchmark::State& state) {
    WithStore(state, [&](engine::SqliteStore& store) {
        int value = 0;
        for (auto _ : state) {
            ++value;
            for (const char* key : {"Gold0", "LOCKMONEY0", "GARDENLV0", "EMPLOYOBJ0", "FARMEREMPLOYMONEY00"})
                store.SetInt(key, value);
            if (!store.Commit()) state.SkipWithError("commit failed");
        }
        state.SetItemsProcessed(state.iterations());
    });
}
BENCHMARK(BM_StoreCommitPurchaseFrame)->UseRealTime();

}  // namespace
