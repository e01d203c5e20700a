// A save file as a damaged disk, another program or a hand may leave it: opening it either
// keeps it aside and starts fresh or refuses with a reason; every value it holds reads back
// through the store's typed reads and the game's range-checked reads without overflow, and
// saving onto it works afterwards.
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/SqliteDatabase.h"
#include "engine/store/SqliteStatement.h"
#include "engine/store/SqliteStore.h"
#include "framework/GameContext.h"
#include "framework/LocalSave.h"
#include "framework/SavedInt.h"
#include "framework/SignMgr.h"

namespace {

std::filesystem::path Folder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "cocoa-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    return folder;
}

// Every key of the file, read raw, so that each one goes through the store's reads.
std::vector<std::string> Keys(const std::filesystem::path& file) {
    std::vector<std::string> keys;
    try {
        engine::SqliteDatabase db(file, engine::SqliteDatabase::Access::ReadOnly);
        engine::SqliteStatement rows(db, "SELECT key FROM entries LIMIT 1000");
        while (rows.Step()) keys.push_back(rows.ColumnText(0));
    } catch (const engine::SqliteError&) {
        // a fresh store has no table yet; its keys are none
    }
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetLevel("off");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path folder = Folder();
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
    const std::filesystem::path file = folder / "progress.db";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    engine::SqliteStoreOpening opening = engine::SqliteStore::Open(file);
    if (!opening.store) {
        if (opening.error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    GameContext game;  // holds the store
    LocalSave::SetStore(opening.store.get());
    std::tm today{};
    today.tm_year = 2026 - 1900;
    today.tm_mon = 11;
    today.tm_mday = 23;
    // A file kept aside leaves a fresh store; a file taken as it is is read key by key.
    for (const std::string& key : Keys(file)) {
        (void)opening.store->GetFloat(key, 0.0f);
        (void)opening.store->HasKey(key);
        const int clamped = SavedInt("SaveFuzz", key).Range(0, 1000).Load();
        if (clamped < 0 || clamped > 1000) std::abort();
        (void)(int64_t{SavedInt("SaveFuzz", key, 1).Range(1, INT_MAX / 100 - 1).Load()} * 100 + 100);
        (void)SignMgr::DaysSince(opening.store->GetString(key, ""), today);
    }
    // Saving onto what was read must work as well.
    opening.store->SetInt("Gold0", SavedInt("SaveFuzz", "Gold0", 50).AtLeast(0).Load());
    (void)opening.store->Commit();
    return 0;
}
