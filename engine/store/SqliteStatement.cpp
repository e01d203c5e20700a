/*
 * Wraps one prepared statement from compiling to finalising. A use binds its parameters, steps
 * through the rows while reading columns, then resets before the next use. Result codes go through
 * the database's Check, which turns failures into exceptions, whereas the column readers and Reset
 * report nothing.
 */
#include "engine/store/SqliteStatement.h"

#include <sqlite3.h>

#include "engine/store/SqliteDatabase.h"

namespace engine {

SqliteStatement::SqliteStatement(SqliteDatabase& database, std::string_view sql) : database_(database) {
    const int rc = sqlite3_prepare_v3(database.Handle(), sql.data(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &statement_, nullptr);
    if (rc != SQLITE_OK) {
        // The destructor does not run when a constructor throws, so the handle is released before
        // Check throws.
        sqlite3_finalize(statement_);
        statement_ = nullptr;
        database.Check(rc, sql);
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement_);
}

void SqliteStatement::Bind(int index, int64_t value) {
    database_.Check(sqlite3_bind_int64(statement_, index, value), "bind");
}

void SqliteStatement::Bind(int index, double value) {
    database_.Check(sqlite3_bind_double(statement_, index, value), "bind");
}

void SqliteStatement::Bind(int index, std::string_view value) {
    // SQLite makes its own copy, so the caller's text may go away before Step.
    database_.Check(
        sqlite3_bind_text64(statement_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8),
        "bind");
}

bool SqliteStatement::Step() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    database_.Check(rc, sqlite3_sql(statement_));
    return false;
}

void SqliteStatement::Run() {
    while (Step()) {
    }
}

void SqliteStatement::Reset() {
    // The result of reset repeats the last step's error, which Step has already reported.
    sqlite3_reset(statement_);
    // A reset alone keeps the bindings; cleared, a parameter left unbound in the next run is NULL,
    // not the previous value.
    sqlite3_clear_bindings(statement_);
}

SqliteStatement::ColumnKind SqliteStatement::Kind(int column) const {
    // The cast relies on ColumnKind having SQLite's own type numbers. Ask before ColumnText, which
    // may convert the value.
    return static_cast<ColumnKind>(sqlite3_column_type(statement_, column));
}

int64_t SqliteStatement::ColumnInt(int column) const {
    return sqlite3_column_int64(statement_, column);
}

double SqliteStatement::ColumnFloat(int column) const {
    return sqlite3_column_double(statement_, column);
}

std::string SqliteStatement::ColumnText(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    // The byte count is asked for after the text, since fetching the text may convert the value
    // and change its size.
    const int bytes = sqlite3_column_bytes(statement_, column);
    return text ? std::string(text, static_cast<size_t>(bytes)) : std::string();
}

}  // namespace engine
