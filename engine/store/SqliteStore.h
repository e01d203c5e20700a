#pragma once
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>

#include "engine/store/KeyValueStore.h"
#include "engine/store/SqliteDatabase.h"
#include "engine/store/SqliteStatement.h"

namespace engine {

class SqliteStore;

/// The outcome of opening a store file: a store, or a one-line reason naming the file.
struct SqliteStoreOpening {
    std::unique_ptr<SqliteStore> store;  ///< null when the file cannot be used
    std::string error;                   ///< why not, naming the file; empty on success
    std::filesystem::path keptAside;     ///< where a damaged file was moved; empty if none was
};

/// Key-value store in one SQLite file (WAL journal, synchronous=NORMAL). Writes are kept in
/// memory (and read back from there) until Commit writes all of them in one transaction, so a
/// killed process leaves the file as it was after some whole Commit; a power cut may lose the
/// last Commits but never the file. A failed Commit keeps its writes for the next one. Each key
/// keeps the type it was last written with, and reading it as another type gives the fallback.
/// Failed reads and commits are logged with the file.
class SqliteStore : public KeyValueStore {
public:
    /// Opens or creates the store at `file` (its folder must exist). A file that is not a
    /// database of this layout, or is malformed, is renamed aside (see KeepAside), the error is
    /// logged with both paths and a fresh store is created in its place; so is a journal left
    /// without its database. A file that cannot be created, read or written, or a path that
    /// names something other than a plain file, gives no store and an error; nothing is moved
    /// then.
    static SqliteStoreOpening Open(const std::filesystem::path& file);

    /// Renames `file` to "<name>.corrupt-<UTC time of utcNow>" beside it, with "-1", "-2", ...
    /// added when that name is taken, and moves its "-wal"/"-shm" companions along with it.
    /// A missing `file` whose companions exist has only them moved. Never replaces an existing
    /// file. Returns the new path (empty if nothing moved) and sets `error` when anything could
    /// not be moved.
    static std::filesystem::path KeepAside(const std::filesystem::path& file, std::time_t utcNow,
                                           std::error_code& error);

    /// Why the first bytes of a database file (up to its 100-byte header) cannot be a store
    /// this game wrote: "" when they can. An empty file is a database not yet written.
    static std::string HeaderProblem(std::string_view header);

    /// Commits what is still pending; a failure is logged and those writes are lost.
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    /// The database file.
    const std::filesystem::path& File() const { return database_.File(); }
    /// Whether writes are waiting for a Commit.
    bool HasPending() const { return !pending_.empty() || pendingDeleteAll_; }

    int GetInt(const std::string& key, int fallback) const override;
    void SetInt(const std::string& key, int value) override;
    float GetFloat(const std::string& key, float fallback) const override;
    void SetFloat(const std::string& key, float value) override;
    std::string GetString(const std::string& key, const std::string& fallback) const override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    bool Commit() override;

private:
    /// Value types as stored beside each value.
    enum class ValueType { Int = 1, Float = 2, String = 3 };
    /// One stored value as the file holds it: its type tag and the value (monostate for NULL,
    /// which is how SQLite keeps a NaN).
    struct Entry {
        int64_t type = 0;
        std::variant<std::monostate, int64_t, double, std::string> value;
    };

    explicit SqliteStore(const std::filesystem::path& file);
    /// Throws a damage error when an existing `file` is no sound store; changes nothing.
    static void CheckSound(const std::filesystem::path& file);
    /// Why `file` or its journal companions cannot be opened at all ("" when they can): a
    /// folder, FIFO, device or symbolic-link loop in their place. Sets `orphanJournal` when a
    /// "-wal" exists without the file.
    /// Whether the pages of `file` itself, without its journal, hold the entries table.
    static bool HoldsEntriesTable(const std::filesystem::path& file);
    static std::string LocationProblem(const std::filesystem::path& file, bool& orphanJournal);

    /// The entry of `key`: pending writes first, then the file; nothing when absent.
    std::optional<Entry> Find(const std::string& key) const;
    void Put(const std::string& key, ValueType type, decltype(Entry::value) value);
    void WritePending();
    void LogFailure(const char* action, const std::string& key, const SqliteError& error) const;

    SqliteDatabase database_;
    // Prepared once, after the table is known to exist; finalised before the database closes.
    std::unique_ptr<SqliteStatement> select_;
    std::unique_ptr<SqliteStatement> upsert_;
    std::unique_ptr<SqliteStatement> deleteKey_;
    std::unique_ptr<SqliteStatement> deleteAll_;
    // Writes since the last successful Commit, by key; an empty optional is a deletion.
    std::map<std::string, std::optional<Entry>> pending_;
    bool pendingDeleteAll_ = false;  ///< every key in the file is gone unless pending_ has it
    bool commitFailing_ = false;     ///< the last Commit failed (its error was logged)
};

}  // namespace engine
