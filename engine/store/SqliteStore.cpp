#include "engine/store/SqliteStore.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <type_traits>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* ExpectedColumns = "key,type,value";
// The fixed part of a database file that describes the rest of it.
constexpr size_t HeaderBytes = 100;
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

SqliteStore::~SqliteStore() {
    if (!Commit())
        Log::Errorf("store {}: the last changes are lost: they could not be saved", File().string());
}

std::string SqliteStore::HeaderProblem(std::string_view header) {
    if (header.empty()) return {};
    if (header.size() < HeaderBytes)
        return fmt::format("{} byte{}, shorter than a database header", header.size(),
                           header.size() == 1 ? "" : "s");
    const auto byte = [&](size_t at) { return static_cast<uint8_t>(header[at]); };
    const auto u32 = [&](size_t at) {
        return uint32_t{byte(at)} << 24 | uint32_t{byte(at + 1)} << 16 | uint32_t{byte(at + 2)} << 8 |
               uint32_t{byte(at + 3)};
    };
    if (header.substr(0, 16) != std::string_view("SQLite format 3\0", 16)) return "not a database";
    const uint32_t pageSize = byte(16) << 8 | byte(17);
    const uint32_t bytesPerPage = pageSize == 1 ? 65536 : pageSize;
    if (bytesPerPage < 512 || (bytesPerPage & (bytesPerPage - 1)) != 0)
        return fmt::format("page size {} in the header", pageSize);
    // A write version above 2 makes SQLite open the file read-only: every save would fail.
    if (byte(18) < 1 || byte(18) > 2 || byte(19) < 1 || byte(19) > 2)
        return fmt::format("file format versions {}/{} in the header", byte(18), byte(19));
    if (bytesPerPage - byte(20) < 480) return fmt::format("{} reserved bytes per page", byte(20));
    if (byte(21) != 64 || byte(22) != 32 || byte(23) != 32) return "payload fractions in the header";
    if (u32(44) > 4) return fmt::format("schema format {} in the header", u32(44));
    // Every store is made in UTF-8 (0: not chosen yet); UTF-16 text would read back as other text.
    if (u32(56) > 1) return fmt::format("text encoding {} in the header", u32(56));
    return {};
}

bool SqliteStore::HoldsEntriesTable(const std::filesystem::path& file) {
    const std::string bytes = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    if (bytes.size() < HeaderBytes) return false;
    try {
        // A copy in memory reads the file's own pages, never its journal; its format bytes say
        // "rollback journal", since a memory database keeps no WAL.
        SqliteDatabase memory(":memory:");
        const auto size = static_cast<sqlite3_int64>(bytes.size());
        auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(static_cast<sqlite3_uint64>(size)));
        if (!copy) return false;
        std::memcpy(copy, bytes.data(), bytes.size());
        copy[18] = copy[19] = 1;
        // SQLite owns the copy from here on, also when this fails.
        memory.Check(sqlite3_deserialize(memory.Handle(), "main", copy, size, size,
                                         SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY),
                     "deserialize");
        return memory.QueryText("SELECT count(*) FROM sqlite_schema WHERE name = 'entries'") == "1";
    } catch (const SqliteError&) {
        return false;  // unreadable on its own: the checks that follow judge the file
    }
}

void SqliteStore::CheckSound(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return;  // nothing to check; opening reports the rest
    {
        std::ifstream in(file, std::ios::binary);
        char header[HeaderBytes];
        in.read(header, sizeof header);
        if (!in.bad()) {
            const std::string problem =
                HeaderProblem(std::string_view(header, static_cast<size_t>(in.gcount())));
            if (!problem.empty()) throw SqliteError(SQLITE_NOTADB, problem, true);
        }
    }
    try {
        // Read-only, so that a damaged file and its journal are kept exactly as they were: a
        // writing connection would replay or delete the journal when it closes.
        SqliteDatabase database(file, SqliteDatabase::Access::ReadOnly);
        // The first read takes the file header: a file that is no database fails here.
        const std::string check = database.QueryText("PRAGMA quick_check");
        if (check != "ok")
            throw SqliteError(SQLITE_CORRUPT, fmt::format("quick_check: {}", OneLine(check)), true);
        // A journal replays its pages over the file's own: one written by another database
        // (both are of the same page size, so SQLite cannot tell) would swap the save for that
        // database, which shows as the table that the file itself holds going missing.
        if (HoldsEntriesTable(file) &&
            database.QueryText("SELECT count(*) FROM sqlite_schema WHERE name = 'entries'") != "1")
            throw SqliteError(SQLITE_CORRUPT, "the journal beside it belongs to another database", true);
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

std::string SqliteStore::LocationProblem(const std::filesystem::path& file, bool& orphanJournal) {
    orphanJournal = false;
    bool mainPresent = false;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const auto path = WithSuffix(file, suffix);
        std::error_code ec;
        const auto status = std::filesystem::status(path, ec);
        if (status.type() == std::filesystem::file_type::not_found) continue;
        if (ec) return fmt::format("\"{}\": {}", path.string(), ec.message());
        // A FIFO would block the first read forever; a folder or device is no save at all.
        if (status.type() != std::filesystem::file_type::regular)
            return fmt::format("\"{}\" is not a plain file", path.string());
        if (suffix[0] == '\0')
            mainPresent = true;
        else if (!mainPresent && std::string_view(suffix) == "-wal")
            orphanJournal = true;
    }
    return {};
}

SqliteStoreOpening SqliteStore::Open(const std::filesystem::path& file) {
    SqliteStoreOpening result;
    bool orphanJournal = false;
    if (const std::string problem = LocationProblem(file, orphanJournal); !problem.empty()) {
        result.error = fmt::format("cannot use the save file \"{}\": {}", file.string(), problem);
        return result;
    }
    std::string damage;
    if (orphanJournal) {
        // SQLite would replay a journal found without its database into the new one.
        damage = "a journal without its database";
    } else {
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
    std::error_code ignored;
    if (std::filesystem::exists(std::filesystem::symlink_status(file, ignored))) {
        std::filesystem::rename(file, target, error);
        if (error) return {};
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const auto companion = WithSuffix(file, suffix);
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

std::optional<SqliteStore::Entry> SqliteStore::Find(const std::string& key) const {
    if (const auto it = pending_.find(key); it != pending_.end()) return it->second;
    if (pendingDeleteAll_) return std::nullopt;
    try {
        SqliteStatement::ResetGuard guard(*select_);
        select_->Bind(1, std::string_view(key));
        if (!select_->Step()) return std::nullopt;
        Entry entry;
        entry.type = select_->ColumnInt(0);
        switch (select_->Kind(1)) {
            case SqliteStatement::ColumnKind::Integer:
                entry.value = select_->ColumnInt(1);
                break;
            case SqliteStatement::ColumnKind::Float:
                entry.value = select_->ColumnFloat(1);
                break;
            case SqliteStatement::ColumnKind::Text:
                entry.value = select_->ColumnText(1);
                break;
            default:  // NULL; a blob is nothing this store writes and reads as NULL too
                break;
        }
        return entry;
    } catch (const SqliteError& e) {
        LogFailure("read", key, e);
        return std::nullopt;
    }
}

void SqliteStore::Put(const std::string& key, ValueType type, decltype(Entry::value) value) {
    pending_[key] = Entry{static_cast<int64_t>(type), std::move(value)};
}

int SqliteStore::GetInt(const std::string& key, int fallback) const {
    const auto entry = Find(key);
    if (!entry || entry->type != static_cast<int64_t>(ValueType::Int)) return fallback;
    const int64_t* value = std::get_if<int64_t>(&entry->value);
    // Only this class writes the file, but a hand-edited value must not wrap around.
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return fallback;
    return static_cast<int>(*value);
}

void SqliteStore::SetInt(const std::string& key, int value) {
    Put(key, ValueType::Int, int64_t{value});
}

float SqliteStore::GetFloat(const std::string& key, float fallback) const {
    const auto entry = Find(key);
    if (!entry || entry->type != static_cast<int64_t>(ValueType::Float)) return fallback;
    if (const double* value = std::get_if<double>(&entry->value)) return static_cast<float>(*value);
    // SQLite keeps a NaN as NULL.
    if (std::holds_alternative<std::monostate>(entry->value)) return std::numeric_limits<float>::quiet_NaN();
    return fallback;
}

void SqliteStore::SetFloat(const std::string& key, float value) {
    // Kept as SQLite will hand it back, so that a pending value reads the same as a saved one.
    if (std::isnan(value))
        Put(key, ValueType::Float, std::monostate{});
    else
        Put(key, ValueType::Float, static_cast<double>(value));
}

std::string SqliteStore::GetString(const std::string& key, const std::string& fallback) const {
    const auto entry = Find(key);
    if (!entry || entry->type != static_cast<int64_t>(ValueType::String)) return fallback;
    const std::string* value = std::get_if<std::string>(&entry->value);
    return value ? *value : fallback;
}

void SqliteStore::SetString(const std::string& key, const std::string& value) {
    Put(key, ValueType::String, value);
}

bool SqliteStore::HasKey(const std::string& key) const {
    return Find(key).has_value();
}

void SqliteStore::DeleteKey(const std::string& key) {
    pending_[key] = std::nullopt;
}

void SqliteStore::DeleteAll() {
    pending_.clear();
    pendingDeleteAll_ = true;
}

void SqliteStore::WritePending() {
    if (pendingDeleteAll_) {
        SqliteStatement::ResetGuard guard(*deleteAll_);
        deleteAll_->Run();
    }
    for (const auto& [key, entry] : pending_) {
        if (!entry) {
            SqliteStatement::ResetGuard guard(*deleteKey_);
            deleteKey_->Bind(1, std::string_view(key));
            deleteKey_->Run();
            continue;
        }
        SqliteStatement::ResetGuard guard(*upsert_);
        upsert_->Bind(1, std::string_view(key));
        upsert_->Bind(2, entry->type);
        std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, std::string>)
                    upsert_->Bind(3, std::string_view(value));
                else if constexpr (!std::is_same_v<T, std::monostate>)
                    upsert_->Bind(3, value);
                // monostate: the parameter stays NULL
            },
            entry->value);
        upsert_->Run();
    }
}

bool SqliteStore::Commit() {
    if (!HasPending()) return true;
    try {
        database_.Execute("BEGIN IMMEDIATE");
        try {
            WritePending();
            database_.Execute("COMMIT");
        } catch (const SqliteError&) {
            // Some failures roll the transaction back by themselves; end it either way, so
            // that the next Commit starts clean with the same writes.
            if (!sqlite3_get_autocommit(database_.Handle()))
                sqlite3_exec(database_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    } catch (const SqliteError& e) {
        // Logged once per run of failures: a full disk would otherwise fill the log every frame.
        if (!commitFailing_)
            Log::Errorf("store {}: cannot save {} change{}: {}; trying again", File().string(),
                        pending_.size() + (pendingDeleteAll_ ? 1 : 0), pending_.size() == 1 ? "" : "s",
                        e.what());
        commitFailing_ = true;
        return false;
    }
    pending_.clear();
    pendingDeleteAll_ = false;
    if (commitFailing_) Log::Infof("store {}: saving works again", File().string());
    commitFailing_ = false;
    return true;
}

}  // namespace engine
