#include "engine/store/SqliteStore.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <limits>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* ExpectedColumns = "key,type,value";
// Bounds the search for a free kept-aside name; reaching it means something else is wrong.
constexpr int MaxKeptAsideSuffix = 10000;

std::string UtcStamp(std::time_t utc) {
    std::tm parts{};
    gmtime_r(&utc, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix) {
    return std::filesystem::path(file.string() + suffix);
}

// Messages stay on one line, and short, however many problems SQLite lists.
std::string OneLine(std::string text) {
    constexpr size_t MaxLength = 240;
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at))
        text.replace(at, 1, "; ");
    if (text.size() > MaxLength) text = text.substr(0, MaxLength) + " ...";
    return text;
}

bool AnyExists(const std::filesystem::path& file) {
    std::error_code ec;
    // A dangling symbolic link still takes the name, so look at the link itself.
    for (const char* suffix : {"", "-wal", "-shm"})
        if (std::filesystem::symlink_status(WithSuffix(file, suffix), ec).type() !=
            std::filesystem::file_type::not_found)
            return true;
    return false;
}

}  // namespace

// The soundness check runs before the writing connection opens, hence the comma expression.
SqliteStore::SqliteStore(const std::filesystem::path& file) : database_((CheckSound(file), file)) {
    if (database_.IsReadOnly()) throw SqliteError(SQLITE_READONLY, "the file is write-protected", false);
    const std::string mode = database_.QueryText("PRAGMA journal_mode=WAL");
    if (mode != "wal") Log::Warningf("store {}: journal mode is {}, not wal", file.string(), mode);
    database_.Execute("PRAGMA synchronous=NORMAL");
    database_.Execute(
        "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
        "WITHOUT ROWID");
    // Proves now, not at the first saved value, that the file and its journal can be written.
    database_.Execute("BEGIN IMMEDIATE; COMMIT");

    select_ = std::make_unique<SqliteStatement>(database_, "SELECT type, value FROM entries WHERE key = ?1");
    upsert_ = std::make_unique<SqliteStatement>(
        database_,
        "INSERT INTO entries (key, type, value) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value");
    deleteKey_ = std::make_unique<SqliteStatement>(database_, "DELETE FROM entries WHERE key = ?1");
    deleteAll_ = std::make_unique<SqliteStatement>(database_, "DELETE FROM entries");
}

void SqliteStore::CheckSound(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return;  // nothing to check; opening reports the rest
    try {
        // Read-only, so that a damaged file and its journal are kept exactly as they were: a
        // writing connection would replay or delete the journal when it closes.
        SqliteDatabase database(file, SqliteDatabase::Access::ReadOnly);
        // The first read takes the file header: a file that is no database fails here.
        const std::string check = database.QueryText("PRAGMA quick_check");
        if (check != "ok")
            throw SqliteError(SQLITE_CORRUPT, fmt::format("quick_check: {}", OneLine(check)), true);
        const std::string columns = database.QueryText(
            "SELECT group_concat(name, ',') FROM (SELECT name FROM pragma_table_info('entries') ORDER BY "
            "cid)");
        if (!columns.empty() && columns != ExpectedColumns)
            throw SqliteError(SQLITE_FORMAT, fmt::format("unknown layout of the entries table ({})", columns),
                              true);
    } catch (const SqliteError& e) {
        // Only damage is decided here; whatever else kept a reader out, the writing open meets
        // again and reports (or, like a journal only a writer may replay, gets past).
        if (e.Damaged()) throw;
    }
}

SqliteStoreOpening SqliteStore::Open(const std::filesystem::path& file) {
    SqliteStoreOpening result;
    std::string damage;
    try {
        result.store.reset(new SqliteStore(file));
        return result;
    } catch (const SqliteError& e) {
        if (!e.Damaged()) {
            result.error = fmt::format("cannot use the save file \"{}\": {}", file.string(), e.what());
            return result;
        }
        damage = OneLine(e.what());
    }

    std::error_code ec;
    result.keptAside = KeepAside(file, std::time(nullptr), ec);
    if (ec) {
        const std::string kept =
            result.keptAside.empty()
                ? ""
                : fmt::format(" (the file itself is kept as \"{}\")", result.keptAside.string());
        result.error = fmt::format("the save file \"{}\" is damaged ({}) and cannot be moved aside: {}{}",
                                   file.string(), damage, ec.message(), kept);
        return result;
    }
    Log::Errorf("the save file \"{}\" is damaged ({}); kept it as \"{}\" and started a fresh one",
                file.string(), damage, result.keptAside.string());
    try {
        result.store.reset(new SqliteStore(file));
    } catch (const SqliteError& e) {
        result.error = fmt::format("cannot create the save file \"{}\": {}", file.string(), e.what());
    }
    return result;
}

std::filesystem::path SqliteStore::KeepAside(const std::filesystem::path& file, std::time_t utcNow,
                                             std::error_code& error) {
    error.clear();
    const std::string base = file.string() + ".corrupt-" + UtcStamp(utcNow);
    std::filesystem::path target;
    for (int n = 0; n <= MaxKeptAsideSuffix && target.empty(); ++n) {
        std::filesystem::path candidate(n == 0 ? base : fmt::format("{}-{}", base, n));
        if (!AnyExists(candidate)) target = candidate;
    }
    if (target.empty()) {
        error = std::make_error_code(std::errc::file_exists);
        return {};
    }
    std::filesystem::rename(file, target, error);
    if (error) return {};
    for (const char* suffix : {"-wal", "-shm"}) {
        const auto companion = WithSuffix(file, suffix);
        std::error_code ignored;
        if (std::filesystem::exists(std::filesystem::symlink_status(companion, ignored)))
            std::filesystem::rename(companion, WithSuffix(target, suffix), error);
        // A companion left behind would be replayed into the fresh store: stop and report.
        if (error) return target;
    }
    return target;
}

void SqliteStore::LogFailure(const char* action, const std::string& key, const SqliteError& error) const {
    Log::Errorf("store {}: cannot {} \"{}\": {}", File().string(), action, key, error.what());
}

template <typename T, typename Extract>
T SqliteStore::Read(const std::string& key, ValueType type, const T& fallback, Extract extract) const {
    try {
        SqliteStatement::ResetGuard guard(*select_);
        select_->Bind(1, std::string_view(key));
        if (!select_->Step()) return fallback;
        if (select_->ColumnInt(0) != static_cast<int64_t>(type)) return fallback;
        return extract(*select_, fallback);
    } catch (const SqliteError& e) {
        LogFailure("read", key, e);
        return fallback;
    }
}

template <typename Value>
void SqliteStore::Write(const std::string& key, ValueType type, const Value& value) {
    try {
        SqliteStatement::ResetGuard guard(*upsert_);
        upsert_->Bind(1, std::string_view(key));
        upsert_->Bind(2, static_cast<int64_t>(type));
        upsert_->Bind(3, value);
        upsert_->Run();
    } catch (const SqliteError& e) {
        LogFailure("save", key, e);
    }
}

int SqliteStore::GetInt(const std::string& key, int fallback) const {
    return Read(key, ValueType::Int, fallback, [](const SqliteStatement& row, int otherwise) {
        if (row.Kind(1) != SqliteStatement::ColumnKind::Integer) return otherwise;
        const int64_t value = row.ColumnInt(1);
        // Only this class writes the file, but a hand-edited value must not wrap around.
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            return otherwise;
        return static_cast<int>(value);
    });
}

void SqliteStore::SetInt(const std::string& key, int value) {
    Write(key, ValueType::Int, int64_t{value});
}

float SqliteStore::GetFloat(const std::string& key, float fallback) const {
    return Read(key, ValueType::Float, fallback, [](const SqliteStatement& row, float otherwise) {
        switch (row.Kind(1)) {
            case SqliteStatement::ColumnKind::Float:
                return static_cast<float>(row.ColumnFloat(1));
            // SQLite keeps a NaN as NULL.
            case SqliteStatement::ColumnKind::Null:
                return std::numeric_limits<float>::quiet_NaN();
            default:
                return otherwise;
        }
    });
}

void SqliteStore::SetFloat(const std::string& key, float value) {
    Write(key, ValueType::Float, static_cast<double>(value));
}

std::string SqliteStore::GetString(const std::string& key, const std::string& fallback) const {
    return Read(key, ValueType::String, fallback,
                [](const SqliteStatement& row, const std::string& otherwise) {
                    return row.Kind(1) == SqliteStatement::ColumnKind::Text ? row.ColumnText(1) : otherwise;
                });
}

void SqliteStore::SetString(const std::string& key, const std::string& value) {
    Write(key, ValueType::String, std::string_view(value));
}

bool SqliteStore::HasKey(const std::string& key) const {
    try {
        SqliteStatement::ResetGuard guard(*select_);
        select_->Bind(1, std::string_view(key));
        return select_->Step();
    } catch (const SqliteError& e) {
        LogFailure("read", key, e);
        return false;
    }
}

void SqliteStore::DeleteKey(const std::string& key) {
    try {
        SqliteStatement::ResetGuard guard(*deleteKey_);
        deleteKey_->Bind(1, std::string_view(key));
        deleteKey_->Run();
    } catch (const SqliteError& e) {
        LogFailure("delete", key, e);
    }
}

void SqliteStore::DeleteAll() {
    try {
        SqliteStatement::ResetGuard guard(*deleteAll_);
        deleteAll_->Run();
    } catch (const SqliteError& e) {
        LogFailure("delete", "every key", e);
    }
}

}  // namespace engine
