#include "engine/store/SqliteStore.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/store/SaveLocation.h"
#include "engine/store/SqliteFileCheck.h"

namespace engine {
namespace {

constexpr const char* ExpectedColumns = "key,type,value";
// The journal is cut back to this when it starts over after a checkpoint, bytes: a few pages.
constexpr int JournalSizeLimit = 64 * 1024;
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

// Messages stay on one line, and short, however many problems SQLite lists; the bytes of a
// damaged file they quote are escaped.
std::string OneLine(std::string text) {
    constexpr size_t MaxLength = 240;
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at))
        text.replace(at, 1, "; ");
    text = Log::Printable(text);
    if (text.size() > MaxLength) {
        text.resize(MaxLength);
        text.append(" ...");
    }
    return text;
}

// The whole of a (small) file; empty when it is missing or unreadable.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A save's own number: any but 0, which marks a file from before numbers.
uint32_t NewSaveNumber() {
    std::random_device device;
    std::uniform_int_distribution<uint32_t> any(1, UINT32_MAX);
    return any(device);
}

// Counts the journal's frames after each commit, in place of SQLite's automatic checkpoint.
int CountFrames(void* frames, sqlite3*, const char*, int count) {
    *static_cast<int*>(frames) = count;
    return SQLITE_OK;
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
SqliteStore::SqliteStore(const std::filesystem::path& file)
    : database_((CheckSound(file), file)), clock_(SteadySeconds) {
    if (database_.IsReadOnly()) throw SqliteError(SQLITE_READONLY, "the file is write-protected", false);
    const std::string mode = database_.QueryText("PRAGMA journal_mode=WAL");
    if (mode != "wal") Log::Warningf("store {}: journal mode is {}, not wal", file.string(), mode);
    database_.Execute("PRAGMA synchronous=NORMAL");
    database_.Execute(fmt::format("PRAGMA journal_size_limit={}", JournalSizeLimit));
    sqlite3_wal_hook(database_.Handle(), CountFrames, &journalFrames_);
    database_.Execute(
        "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
        "WITHOUT ROWID");
    // Proves now, not at the first saved value, that the file and its journal can be written.
    database_.Execute("BEGIN IMMEDIATE; COMMIT");
    saveNumber_ = NewSaveNumber();
    // One marked commit folded into the file at once: a journal this run leaves then always
    // goes on from a commit that no copy of the file made before the run holds. A full disk
    // only delays this to the game's first commit.
    try {
        database_.Execute("BEGIN IMMEDIATE");
        WriteMark();
        database_.Execute("COMMIT");
        Checkpoint("TRUNCATE");
    } catch (const SqliteError& e) {
        if (!sqlite3_get_autocommit(database_.Handle()))
            sqlite3_exec(database_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        Log::Warningf("store {}: cannot mark the save as opened: {}", file.string(), OneLine(e.what()));
    }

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

bool SqliteStore::HoldsEntriesTable(const std::string& bytes) {
    if (bytes.size() < SqliteFileCheck::HeaderBytes) return false;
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
        char header[SqliteFileCheck::HeaderBytes];
        in.read(header, sizeof header);
        if (!in.bad()) {
            const std::string problem =
                SqliteFileCheck::HeaderProblem(std::string_view(header, static_cast<size_t>(in.gcount())));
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

std::string SqliteStore::JournalProblem(const std::filesystem::path& file, std::string& damage) {
    const std::string bytes = ReadAll(file);
    const SqliteFileCheck::Verdict verdict = SqliteFileCheck::Judge(bytes, ReadAll(WithSuffix(file, "-wal")));
    damage = verdict.databaseProblem;
    // A store that could not switch to a write-ahead journal keeps a rollback journal, which
    // SQLite plays back over a file left half-written: its size is then judged by SQLite.
    std::error_code ec;
    if (std::filesystem::exists(WithSuffix(file, "-journal"), ec)) damage.clear();
    if (!verdict.journalProblem.empty() || !verdict.journalUsed || verdict.marked || !damage.empty())
        return verdict.journalProblem;
    // A save from before the mark tells no journal from another's; but a journal of another
    // database (of the same page size) would swap the save for that database, which shows as
    // the table that the file itself holds going missing.
    if (!HoldsEntriesTable(bytes)) return {};
    try {
        SqliteDatabase database(file, SqliteDatabase::Access::ReadOnly);
        if (database.QueryText("SELECT count(*) FROM sqlite_schema WHERE name = 'entries'") != "1")
            return "it belongs to another database";
    } catch (const SqliteError&) {
        // Unreadable together: the soundness check that follows judges the file.
    }
    return {};
}

SqliteStoreOpening SqliteStore::Open(const std::filesystem::path& link) {
    SqliteStoreOpening result;
    bool orphanJournal = false;
    if (const std::string problem = LocationProblem(link, orphanJournal); !problem.empty()) {
        result.error = fmt::format("cannot use the save file \"{}\": {}", link.string(), problem);
        return result;
    }
    // SQLite keeps the journal beside the file a link names, and the file is what is judged.
    const std::filesystem::path file = SaveLocation::FollowLinks(link);
    if (file != link) {
        if (const std::string problem = LocationProblem(file, orphanJournal); !problem.empty()) {
            result.error = fmt::format("cannot use the save file \"{}\": {}", link.string(), problem);
            return result;
        }
    }
    std::string damage;
    if (orphanJournal) {
        // SQLite would replay a journal found without its database into the new one.
        damage = "a journal without its database";
    } else {
        const std::string journalProblem = JournalProblem(file, damage);
        if (!journalProblem.empty()) {
            std::error_code ec;
            const auto kept = KeepJournalAside(file, std::time(nullptr), ec);
            if (ec) {
                result.error = fmt::format(
                    "the journal beside the save file \"{}\" is not its own ({}) and cannot be moved aside: "
                    "{}",
                    file.string(), OneLine(journalProblem), ec.message());
                return result;
            }
            Log::Errorf(
                "the journal \"{}-wal\" is not the save file's own ({}); kept it as \"{}\" and read "
                "the save without it",
                file.string(), OneLine(journalProblem), kept.string());
            damage = SqliteFileCheck::Judge(ReadAll(file), {}).databaseProblem;
        }
    }
    if (damage.empty()) {
        try {
            result.store.reset(new SqliteStore(file));
            return result;
        } catch (const SqliteError& e) {
            if (!e.Damaged()) {
                result.error = fmt::format("cannot use the save file \"{}\": {}", link.string(), e.what());
                return result;
            }
            damage = e.what();
        }
    }
    damage = OneLine(damage);

    std::error_code ec;
    result.keptAside = KeepAside(file, std::time(nullptr), ec);
    if (ec) {
        const std::string kept =
            result.keptAside.empty()
                ? ""
                : fmt::format(" (the file itself is kept as \"{}\")", result.keptAside.string());
        result.error = fmt::format("the save file \"{}\" is damaged ({}) and cannot be moved aside: {}{}",
                                   link.string(), damage, ec.message(), kept);
        return result;
    }
    Log::Errorf("the save file \"{}\" is damaged ({}); kept it as \"{}\" and started a fresh one",
                link.string(), damage, result.keptAside.string());
    try {
        result.store.reset(new SqliteStore(file));
    } catch (const SqliteError& e) {
        result.error = fmt::format("cannot create the save file \"{}\": {}", link.string(), e.what());
    }
    return result;
}

std::filesystem::path SqliteStore::KeepAside(const std::filesystem::path& link, std::time_t utcNow,
                                             std::error_code& error) {
    return MoveAside(SaveLocation::FollowLinks(link), utcNow, error, true);
}

std::filesystem::path SqliteStore::KeepJournalAside(const std::filesystem::path& link, std::time_t utcNow,
                                                    std::error_code& error) {
    const std::filesystem::path base = MoveAside(SaveLocation::FollowLinks(link), utcNow, error, false);
    return base.empty() ? base : WithSuffix(base, "-wal");
}

std::filesystem::path SqliteStore::MoveAside(const std::filesystem::path& file, std::time_t utcNow,
                                             std::error_code& error, bool withFile) {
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
    if (withFile && std::filesystem::exists(std::filesystem::symlink_status(file, ignored))) {
        std::filesystem::rename(file, target, error);
        if (error) return {};
    }
    bool moved = withFile;
    for (const char* suffix : {"-wal", "-shm"}) {
        const auto companion = WithSuffix(file, suffix);
        if (std::filesystem::exists(std::filesystem::symlink_status(companion, ignored))) {
            std::filesystem::rename(companion, WithSuffix(target, suffix), error);
            moved = moved || !error;
        }
        // A companion left behind would be replayed into the fresh store: stop and report.
        if (error) return moved ? target : std::filesystem::path();
    }
    return target;
}

void SqliteStore::LogFailure(const char* action, const std::string& key, const SqliteError& error) const {
    Log::Errorf("store {}: cannot {} \"{}\": {}", File().string(), action, Log::Printable(key),
                OneLine(error.what()));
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

void SqliteStore::WarnFallback(const std::string& key, const Entry& entry, const char* wanted) const {
    if (!warned_.insert(key).second) return;
    const std::string value = std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return "NULL";
            else if constexpr (std::is_same_v<T, std::string>)
                return fmt::format("\"{}\"", Log::Printable(v.substr(0, 60)));
            else
                return fmt::format("{}", v);
        },
        entry.value);
    Log::Warningf("store {}: saved \"{}\" = {} (type {}) is no {}; using the default", File().string(),
                  Log::Printable(key), value, entry.type, wanted);
}

int SqliteStore::GetInt(const std::string& key, int fallback) const {
    const auto entry = Find(key);
    if (!entry) return fallback;
    const int64_t* value = std::get_if<int64_t>(&entry->value);
    // Only this class writes the file, but a hand-edited value must not wrap around.
    if (entry->type != static_cast<int64_t>(ValueType::Int) || !value ||
        *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max()) {
        WarnFallback(key, *entry, "32-bit integer");
        return fallback;
    }
    return static_cast<int>(*value);
}

void SqliteStore::SetInt(const std::string& key, int value) {
    Put(key, ValueType::Int, int64_t{value});
}

float SqliteStore::GetFloat(const std::string& key, float fallback) const {
    const auto entry = Find(key);
    if (!entry) return fallback;
    if (entry->type == static_cast<int64_t>(ValueType::Float)) {
        if (const double* value = std::get_if<double>(&entry->value)) return static_cast<float>(*value);
        // SQLite keeps a NaN as NULL.
        if (std::holds_alternative<std::monostate>(entry->value))
            return std::numeric_limits<float>::quiet_NaN();
    }
    WarnFallback(key, *entry, "number");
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
    if (!entry) return fallback;
    const std::string* value = std::get_if<std::string>(&entry->value);
    if (entry->type != static_cast<int64_t>(ValueType::String) || !value) {
        WarnFallback(key, *entry, "text");
        return fallback;
    }
    return *value;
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

void SqliteStore::WriteMark() {
    const auto number = static_cast<uint32_t>(std::stoll(database_.QueryText("PRAGMA application_id")));
    const auto count = static_cast<uint32_t>(std::stoll(database_.QueryText("PRAGMA user_version")));
    // A file without a number starts counting at 1 with its number (see SqliteFileCheck).
    if (number == 0)
        database_.Execute(fmt::format("PRAGMA application_id={}; PRAGMA user_version=1",
                                      static_cast<int32_t>(saveNumber_)));
    else
        database_.Execute(fmt::format("PRAGMA user_version={}", static_cast<int32_t>(count + 1)));
}

void SqliteStore::CommitOnce() {
    database_.Execute("BEGIN IMMEDIATE");
    try {
        WritePending();
        WriteMark();
        database_.Execute("COMMIT");
    } catch (const SqliteError&) {
        // Some failures roll the transaction back by themselves; end it either way, so that the
        // next try starts clean with the same writes.
        if (!sqlite3_get_autocommit(database_.Handle()))
            sqlite3_exec(database_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

bool SqliteStore::Checkpoint(const char* mode) {
    if (sqlite3_exec(database_.Handle(), fmt::format("PRAGMA wal_checkpoint({})", mode).c_str(), nullptr,
                     nullptr, nullptr) != SQLITE_OK)
        return false;
    // Folding syncs the journal first, then the file.
    journalFrames_ = 0;
    unsyncedSince_ = -1.0;
    return true;
}

void SqliteStore::SyncIfDue() {
    if (unsyncedSince_ >= 0.0 && clock_() - unsyncedSince_ >= SyncSeconds) Checkpoint("PASSIVE");
}

void SqliteStore::SetClock(std::function<double()> clock) {
    clock_ = clock ? std::move(clock) : SteadySeconds;
}

bool SqliteStore::Commit() {
    if (!HasPending()) {
        SyncIfDue();
        return true;
    }
    try {
        try {
            CommitOnce();
        } catch (const SqliteError& e) {
            if ((e.Code() & 0xff) != SQLITE_FULL) throw;
            // The journal may hold most of the room left: fold it into the file, empty it and
            // try once more.
            Checkpoint("TRUNCATE");
            CommitOnce();
        }
    } catch (const SqliteError& e) {
        // Logged once per run of failures: a full disk would otherwise fill the log every frame.
        if (!commitFailing_)
            Log::Errorf("store {}: cannot save {} change{}: {}; trying again", File().string(),
                        pending_.size() + (pendingDeleteAll_ ? 1 : 0), pending_.size() == 1 ? "" : "s",
                        OneLine(e.what()));
        commitFailing_ = true;
        return false;
    }
    pending_.clear();
    pendingDeleteAll_ = false;
    if (commitFailing_) Log::Infof("store {}: saving works again", File().string());
    commitFailing_ = false;
    if (unsyncedSince_ < 0.0) unsyncedSince_ = clock_();
    // A journal that fails to fold now is tried again after the next commit.
    if (journalFrames_ >= CheckpointPages)
        Checkpoint("PASSIVE");
    else
        SyncIfDue();
    return true;
}

}  // namespace engine
