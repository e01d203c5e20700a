#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// Judges a store's database file and its write-ahead journal from their bytes alone, before
/// SQLite reads either: SQLite reads a missing page as zeros and replays any journal of the
/// same page size, so a short file or a journal of another database would load as changed
/// values without an error.
///
/// Every commit of a store writes its mark into the database header: a random number of the
/// save ("application_id", offset 68, set once) and a commit count ("user_version", offset 60,
/// one more with every commit). A journal belongs to its database when every transaction in it
/// carries the save's number with consecutive counts, starting at most one past the count the
/// file holds and reaching at least it. A save written before the mark (number 0) accepts any
/// journal whose first marked transaction is its first.
class SqliteFileCheck {
public:
    /// The judgement of one database file with its journal.
    struct Verdict {
        /// Why the journal is not this database's, "" when it is (or there is none): kept
        /// aside, the file is then judged again without it.
        std::string journalProblem;
        /// Why the file, read with the journal if that belongs to it, cannot be trusted.
        std::string databaseProblem;
        /// Whether the journal holds whole transactions that SQLite will replay.
        bool journalUsed = false;
        /// Whether the file carries a save's number (else it was written before the mark).
        bool marked = false;
    };

    /// Judges `database` (the file's bytes; empty for a database not yet written) and
    /// `journal` (its "-wal" bytes; empty when there is none).
    static Verdict Judge(std::string_view database, std::string_view journal);

    /// Why the first bytes of a database file (up to its 100-byte header) cannot be a store
    /// this game wrote: "" when they can. An empty file is a database not yet written.
    static std::string HeaderProblem(std::string_view header);

    /// Bytes of the fixed header at the start of a database file.
    static constexpr size_t HeaderBytes = 100;
    /// The header field holding the save's number.
    static constexpr size_t SaveNumberOffset = 68;
    /// The header field holding the commit count.
    static constexpr size_t CommitCountOffset = 60;
};

}  // namespace engine
