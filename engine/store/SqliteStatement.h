#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace engine {

class SqliteDatabase;

/// One prepared SQLite statement, finalised with the object; it must not outlive its database.
/// Every failing call throws SqliteError.
class SqliteStatement {
public:
    /// Column storage classes as SQLite reports them.
    enum class ColumnKind { Integer = 1, Float = 2, Text = 3, Blob = 4, Null = 5 };

    /// Compiles `sql` (one statement) on `database`.
    SqliteStatement(SqliteDatabase& database, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    /// Binds parameter `index` (1-based).
    void Bind(int index, int64_t value);
    void Bind(int index, double value);
    /// Binds text by copy, embedded zero bytes included.
    void Bind(int index, std::string_view value);

    /// Advances: true when a row is ready, false when the statement has finished.
    bool Step();
    /// Steps until the statement has finished (for writes).
    void Run();
    /// Makes the statement ready to run again and clears its bindings. Ends the statement's
    /// read of the database, so call it after each use.
    void Reset();

    ColumnKind Kind(int column) const;
    int64_t ColumnInt(int column) const;
    double ColumnFloat(int column) const;
    /// The column as text, embedded zero bytes included.
    std::string ColumnText(int column) const;

    /// Resets the statement when the scope ends, whichever way it ends.
    class ResetGuard {
    public:
        explicit ResetGuard(SqliteStatement& statement) : statement_(statement) {}
        ~ResetGuard() { statement_.Reset(); }
        ResetGuard(const ResetGuard&) = delete;
        ResetGuard& operator=(const ResetGuard&) = delete;

    private:
        SqliteStatement& statement_;
    };

private:
    SqliteDatabase& database_;
    sqlite3_stmt* statement_ = nullptr;
};

}  // namespace engine
