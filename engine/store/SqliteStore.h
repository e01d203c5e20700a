#pragma once
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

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

/// Key-value store in one SQLite file (WAL journal, synchronous=NORMAL). Each write is one
/// upsert committed before the call returns, so it survives the process being killed; a power
/// cut may lose the last writes but never the file. Each key keeps the type it was last written
/// with, and reading it as another type gives the fallback. Failed reads and writes are logged
/// with the key and the file.
class SqliteStore : public KeyValueStore {
public:
    /// Opens or creates the store at `file` (its folder must exist). A file that is not a
    /// database of this layout, or is malformed, is renamed aside (see KeepAside), the error is
    /// logged with both paths and a fresh store is created in its place. A file that cannot be
    /// created, read or written gives no store and an error; nothing is moved then.
    static SqliteStoreOpening Open(const std::filesystem::path& file);

    /// Renames `file` to "<name>.corrupt-<UTC time of utcNow>" beside it, with "-1", "-2", ...
    /// added when that name is taken, and moves its "-wal"/"-shm" companions along with it.
    /// Never replaces an existing file. Returns the new path (empty if the file stayed) and sets
    /// `error` when anything could not be moved.
    static std::filesystem::path KeepAside(const std::filesystem::path& file, std::time_t utcNow,
                                           std::error_code& error);

    /// The database file.
    const std::filesystem::path& File() const { return database_.File(); }

    int GetInt(const std::string& key, int fallback) const override;
    void SetInt(const std::string& key, int value) override;
    float GetFloat(const std::string& key, float fallback) const override;
    void SetFloat(const std::string& key, float value) override;
    std::string GetString(const std::string& key, const std::string& fallback) const override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

private:
    /// Value types as stored beside each value.
    enum class ValueType { Int = 1, Float = 2, String = 3 };

    explicit SqliteStore(const std::filesystem::path& file);
    /// Throws a damage error when an existing `file` is no sound store; changes nothing.
    static void CheckSound(const std::filesystem::path& file);

    template <typename T, typename Extract>
    T Read(const std::string& key, ValueType type, const T& fallback, Extract extract) const;
    template <typename Value>
    void Write(const std::string& key, ValueType type, const Value& value);
    void LogFailure(const char* action, const std::string& key, const SqliteError& error) const;

    SqliteDatabase database_;
    // Prepared once, after the table is known to exist; finalised before the database closes.
    std::unique_ptr<SqliteStatement> select_;
    std::unique_ptr<SqliteStatement> upsert_;
    std::unique_ptr<SqliteStatement> deleteKey_;
    std::unique_ptr<SqliteStatement> deleteAll_;
};

}  // namespace engine
