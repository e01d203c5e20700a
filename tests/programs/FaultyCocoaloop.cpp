// The game with a file layer that can kill it at any write, for the crash sweep. Test only.
//
// Environment:
//   COCOA_KILL_AT_WRITE=N   end the process (SIGKILL) just before the Nth write to a save file
//   COCOA_DISK_FULL_AT_WRITE=N  fail the Nth write and every later one as a full disk does
//   COCOA_COMMIT_LOG=FILE   after every successful commit, append the whole saved table to FILE
//                           as one JSON object {key: "type|quoted value"}
//   COCOA_WRITE_COUNT=FILE  at exit, write the number of writes the run made to FILE
//   COCOA_FREE_BYTES=N      play a disk with only N bytes free for the save's files
//   COCOA_LEAST_FREE=FILE   at exit, write the least room that was left to FILE
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "app/App.h"
#include "app/GameBoot.h"
#include "engine/store/SqliteStore.h"
#include "support/FaultVfs.h"

namespace {

using testing_support::FaultVfs;

/// The saved table of `file` as the crash sweep compares it, read with the platform's own
/// layer so that the reading is not counted among the game's writes.
nlohmann::json ReadTable(const std::string& file) {
    nlohmann::json table = nlohmann::json::object();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, "unix") == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, type || '|' || quote(value) FROM entries", -1, &statement,
                               nullptr) == SQLITE_OK)
            while (sqlite3_step(statement) == SQLITE_ROW)
                table[reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))] =
                    reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return table;
}

/// Forwards to the game's store and records the file after every commit that succeeded.
class RecordingStore : public engine::KeyValueStore {
public:
    RecordingStore(engine::SqliteStore& inner, std::string log) : inner_(inner), log_(std::move(log)) {}
    int GetInt(const std::string& k, int f) const override { return inner_.GetInt(k, f); }
    void SetInt(const std::string& k, int v) override { inner_.SetInt(k, v); }
    float GetFloat(const std::string& k, float f) const override { return inner_.GetFloat(k, f); }
    void SetFloat(const std::string& k, float v) override { inner_.SetFloat(k, v); }
    std::string GetString(const std::string& k, const std::string& f) const override {
        return inner_.GetString(k, f);
    }
    void SetString(const std::string& k, const std::string& v) override { inner_.SetString(k, v); }
    bool HasKey(const std::string& k) const override { return inner_.HasKey(k); }
    void DeleteKey(const std::string& k) override { inner_.DeleteKey(k); }
    void DeleteAll() override { inner_.DeleteAll(); }
    bool Commit() override {
        const bool had = inner_.HasPending();
        const bool ok = inner_.Commit();
        if (ok && had) std::ofstream(log_, std::ios::app) << ReadTable(inner_.File().string()).dump() << "\n";
        return ok;
    }

private:
    engine::SqliteStore& inner_;
    std::string log_;
};

std::unique_ptr<RecordingStore> g_recorder;

}  // namespace

int main(int argc, char** argv) {
    FaultVfs::Install();
    const char* kill = std::getenv("COCOA_KILL_AT_WRITE");
    const char* full = std::getenv("COCOA_DISK_FULL_AT_WRITE");
    if (kill || full) {
        const long long killAt = kill ? std::atoll(kill) : -1, fullAt = full ? std::atoll(full) : -1;
        FaultVfs::SetHook([killAt, fullAt](int64_t write, const std::string&) {
            if (killAt > 0 && write >= killAt) return FaultVfs::Action::Kill;
            if (fullAt > 0 && write >= fullAt) return FaultVfs::Action::FailDiskFull;
            return FaultVfs::Action::Proceed;
        });
    }
    if (const char* free = std::getenv("COCOA_FREE_BYTES")) FaultVfs::SetFreeBytes(std::atoll(free));
    const char* commitLog = std::getenv("COCOA_COMMIT_LOG");
    const int code =
        app::App::Main(argc, argv, [commitLog](engine::Scene& scene, engine::KeyValueStore& store) {
            auto* sqlite = dynamic_cast<engine::SqliteStore*>(&store);
            if (commitLog && sqlite) {
                g_recorder = std::make_unique<RecordingStore>(*sqlite, commitLog);
                GameBoot::Install(scene, *g_recorder);
            } else {
                GameBoot::Install(scene, store);
            }
        });
    if (const char* countFile = std::getenv("COCOA_WRITE_COUNT"))
        std::ofstream(countFile) << FaultVfs::Writes();
    if (const char* leastFile = std::getenv("COCOA_LEAST_FREE"))
        std::ofstream(leastFile) << FaultVfs::LeastFreeBytes();
    return code;
}
