#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;

namespace engine {

/// A failed SQLite call. `Damaged` tells a file whose contents cannot be trusted (not a
/// database, malformed, foreign layout) apart from one that cannot be reached (permissions,
/// missing folder, locked, disk full): only the first may be moved aside and replaced.
class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& message, bool damaged)
        : std::runtime_error(message), code_(code), damaged_(damaged) {}
    /// The SQLite result code (extended codes included).
    int Code() const { return code_; }
    bool Damaged() const { return damaged_; }

private:
    int code_;
    bool damaged_;
};

/// One open SQLite connection, closed with the object. Every failing call throws SqliteError.
class SqliteDatabase {
public:
    enum class Access {
        ReadWrite,  ///< creates the file when missing
        ReadOnly,   ///< changes neither the file nor its journal
    };

    /// Opens the database file.
    explicit SqliteDatabase(const std::filesystem::path& file, Access access = Access::ReadWrite);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    /// Runs one or more statements that return no rows of interest.
    void Execute(std::string_view sql);
    /// Runs a statement and returns the first column of its first row as text ("" when none).
    std::string QueryText(std::string_view sql);
    /// Whether the connection could only read the file (write-protected file or medium).
    bool IsReadOnly() const;
    /// The latest error text of the connection.
    std::string LastError() const;
    /// Throws SqliteError for a non-OK result code `rc` of a call on this connection.
    void Check(int rc, std::string_view what) const;

    sqlite3* Handle() const { return db_; }
    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
};

}  // namespace engine
