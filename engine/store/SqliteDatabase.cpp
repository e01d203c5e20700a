#include "engine/store/SqliteDatabase.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include "engine/store/SqliteStatement.h"

namespace engine {
namespace {

// A lock held by another running copy of the game clears within this; longer means a hung one.
constexpr int BusyTimeoutMs = 2000;

bool IsDamageCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

}  // namespace

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file, Access access) : file_(file) {
    const int flags =
        access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // The handle is allocated even when opening fails, and must be closed.
        const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqliteError(rc, fmt::format("cannot open the database: {}", message), IsDamageCode(rc));
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, BusyTimeoutMs);
}

SqliteDatabase::~SqliteDatabase() {
    // Statements are owned by their users and finalised first, so close cannot be refused.
    sqlite3_close(db_);
}

void SqliteDatabase::Execute(std::string_view sql) {
    const std::string text(sql);
    Check(sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr), text);
}

std::string SqliteDatabase::QueryText(std::string_view sql) {
    SqliteStatement statement(*this, sql);
    return statement.Step() ? statement.ColumnText(0) : std::string();
}

bool SqliteDatabase::IsReadOnly() const {
    return sqlite3_db_readonly(db_, "main") == 1;
}

std::string SqliteDatabase::LastError() const {
    return sqlite3_errmsg(db_);
}

void SqliteDatabase::Check(int rc, std::string_view what) const {
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return;
    throw SqliteError(rc, fmt::format("{}: {}", what, LastError()), IsDamageCode(rc));
}

}  // namespace engine
