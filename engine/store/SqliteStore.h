#pragma once
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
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
/// Commits of the last minute (the journal is synced at least that often) but never the file.
/// The journal is folded into the file every few pages, so the save needs little room beyond
/// its own size; a Commit that finds the disk full folds and empties the journal and tries once
/// more, and a failed Commit keeps its writes for the next one. Each Commit also marks the file
/// (see SqliteFileCheck), so that a journal of another save, or of another copy of this one, is
/// never replayed. Each key keeps the type it was last written with; reading it as another
/// type, or an integer outside int, gives the fallback with a warning. Failed reads and commits
/// are logged with the file.
class SqliteStore : public KeyValueStore {
public:
    /// Opens or creates the store at `file` (its folder must exist; a symbolic link is followed
    /// to the file it names). A file that is not a database of this layout, is malformed, or is
    /// shorter or longer than its pages, is renamed aside (see KeepAside), the error is logged
    /// with both paths and a fresh store is created in its place; so is a journal left without
    /// its database. A journal that is not the file's (another save's, or older or newer than
    /// this copy of the file) is renamed aside alone, in one logged line, and the file is read
    /// without it. A file that cannot be created, read or written, or a path that names
    /// something other than a plain file, gives no store and an error; nothing is moved then.
    static SqliteStoreOpening Open(const std::filesystem::path& file);

    /// Renames `file` to "<name>.corrupt-<UTC time of utcNow>" beside it, with "-1", "-2", ...
    /// added when that name is taken, and moves its "-wal"/"-shm" companions along with it.
    /// A symbolic link is followed: the file it names is renamed, beside itself, and the link
    /// is left. A missing `file` whose companions exist has only them moved. Never replaces an
    /// existing file. Returns the new path (empty if nothing moved) and sets `error` when
    /// anything could not be moved.
    static std::filesystem::path KeepAside(const std::filesystem::path& file, std::time_t utcNow,
                                           std::error_code& error);
    /// The same for the journal alone: its "-wal" and "-shm" become those of the kept-aside
    /// name, and `file` stays. Returns the journal's new path (empty if it did not move).
    static std::filesystem::path KeepJournalAside(const std::filesystem::path& file, std::time_t utcNow,
                                                  std::error_code& error);

    /// Journal pages after which a Commit folds the journal into the file. With a commit of a
    /// few pages, the journal stays under about (this + 4) pages of 4 KB.
    static constexpr int CheckpointPages = 8;
    /// Longest time, in seconds, a committed change waits before its journal is synced.
    static constexpr double SyncSeconds = 60.0;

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

    /// The clock, in seconds, that times the journal's sync (a steady clock by default; an
    /// empty function restores it).
    void SetClock(std::function<double()> clock);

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
    static std::string LocationProblem(const std::filesystem::path& file, bool& orphanJournal);
    /// KeepAside (`withFile`) or KeepJournalAside of a file that is no link.
    static std::filesystem::path MoveAside(const std::filesystem::path& file, std::time_t utcNow,
                                           std::error_code& error, bool withFile);
    /// Whether the pages of `file` itself, without its journal, hold the entries table.
    static bool HoldsEntriesTable(const std::string& bytes);
    /// Why the journal beside `file` is not the file's ("" when it is): judged from the bytes
    /// of both (see SqliteFileCheck) and, for a save written before the mark, by whether
    /// replaying the journal loses the entries table. Sets `damage` when the file itself, with
    /// the journal it accepts, cannot be trusted.
    static std::string JournalProblem(const std::filesystem::path& file, std::string& damage);

    /// Writes the commit mark into the open transaction: the save's number (once) and the
    /// next commit count.
    void WriteMark();
    /// One transaction with every pending write and the mark; throws on failure.
    void CommitOnce();
    /// Folds the journal into the file ("TRUNCATE" also empties it); true on success.
    bool Checkpoint(const char* mode);
    /// Syncs the journal (by folding it) when a commit has waited SyncSeconds for that.
    void SyncIfDue();
    /// Logs, once per key, that a saved value cannot be read as the asked type.
    void WarnFallback(const std::string& key, const Entry& entry, const char* wanted) const;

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
    uint32_t saveNumber_ = 0;        ///< written into a file that has none yet (never 0)
    int journalFrames_ = 0;          ///< frames in the journal after the last commit
    /// When the oldest commit not yet synced was made (steady clock, seconds); < 0: none.
    double unsyncedSince_ = -1.0;
    std::function<double()> clock_;
    mutable std::set<std::string> warned_;  ///< keys whose unreadable value was reported
};

}  // namespace engine
