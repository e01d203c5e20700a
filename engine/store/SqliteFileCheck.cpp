#include "engine/store/SqliteFileCheck.h"

#include <fmt/format.h>

#include <set>
#include <vector>

namespace engine {
namespace {

// Write-ahead journal layout: a 32-byte header, then frames of a 24-byte header and one page.
constexpr size_t JournalHeaderBytes = 32;
constexpr size_t FrameHeaderBytes = 24;
constexpr uint32_t JournalMagic = 0x377f0682;  // the low bit tells big-endian checksums
constexpr uint32_t JournalVersion = 3007000;

uint32_t Be32(std::string_view bytes, size_t at) {
    const auto b = [&](size_t i) { return uint32_t{static_cast<uint8_t>(bytes[at + i])}; };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

uint32_t Le32(std::string_view bytes, size_t at) {
    const auto b = [&](size_t i) { return uint32_t{static_cast<uint8_t>(bytes[at + i])}; };
    return b(3) << 24 | b(2) << 16 | b(1) << 8 | b(0);
}

/// The journal's running checksum over `bytes` (a multiple of 8 long), as SQLite computes it.
void AddChecksum(std::string_view bytes, bool bigEndian, uint32_t& s0, uint32_t& s1) {
    for (size_t at = 0; at + 8 <= bytes.size(); at += 8) {
        s0 += (bigEndian ? Be32(bytes, at) : Le32(bytes, at)) + s1;
        s1 += (bigEndian ? Be32(bytes, at + 4) : Le32(bytes, at + 4)) + s0;
    }
}

/// Page size in bytes of a database header (already judged sound).
uint32_t PageSize(std::string_view header) {
    const uint32_t field = Be32(header, 16) >> 16;
    return field == 1 ? 65536 : field;
}

/// One committed transaction of a journal and the mark its first page carried.
struct Transaction {
    bool marked = false;  ///< it wrote page 1
    uint32_t saveNumber = 0;
    uint32_t commitCount = 0;
};

/// What SQLite would replay from a journal: its whole transactions, up to the first frame that
/// does not continue the checksum chain or is of another journal generation.
struct JournalContent {
    uint32_t pageSize = 0;
    uint32_t pages = 0;                     ///< database size after the last transaction
    std::set<uint32_t> present;             ///< pages a committed frame holds
    std::vector<Transaction> transactions;  ///< in commit order
    std::string_view firstPage;             ///< the last committed image of page 1, if any
};

bool ReadJournal(std::string_view journal, JournalContent& out) {
    if (journal.size() < JournalHeaderBytes) return false;
    const uint32_t magic = Be32(journal, 0);
    if ((magic & ~1u) != JournalMagic || Be32(journal, 4) != JournalVersion) return false;
    const bool bigEndian = (magic & 1u) != 0;
    const uint32_t pageSize = Be32(journal, 8);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return false;
    uint32_t s0 = 0, s1 = 0;
    AddChecksum(journal.substr(0, 24), bigEndian, s0, s1);
    if (s0 != Be32(journal, 24) || s1 != Be32(journal, 28)) return false;
    const uint32_t salt1 = Be32(journal, 16), salt2 = Be32(journal, 20);

    out.pageSize = pageSize;
    std::vector<uint32_t> pending;  // pages of the transaction not yet committed
    Transaction current;
    std::string_view currentFirstPage;
    const size_t frameBytes = FrameHeaderBytes + pageSize;
    for (size_t at = JournalHeaderBytes; at + frameBytes <= journal.size(); at += frameBytes) {
        const std::string_view frame = journal.substr(at, frameBytes);
        const uint32_t page = Be32(frame, 0);
        if (page == 0 || Be32(frame, 8) != salt1 || Be32(frame, 12) != salt2) break;
        AddChecksum(frame.substr(0, 8), bigEndian, s0, s1);
        AddChecksum(frame.substr(FrameHeaderBytes), bigEndian, s0, s1);
        if (s0 != Be32(frame, 16) || s1 != Be32(frame, 20)) break;
        pending.push_back(page);
        if (page == 1) {
            currentFirstPage = frame.substr(FrameHeaderBytes);
            current.marked = true;
            current.saveNumber = Be32(currentFirstPage, SqliteFileCheck::SaveNumberOffset);
            current.commitCount = Be32(currentFirstPage, SqliteFileCheck::CommitCountOffset);
        }
        if (const uint32_t pagesAfter = Be32(frame, 4); pagesAfter != 0) {
            out.pages = pagesAfter;
            out.present.insert(pending.begin(), pending.end());
            if (current.marked) out.firstPage = currentFirstPage;
            out.transactions.push_back(current);
            pending.clear();
            current = Transaction{};
        }
    }
    return !out.transactions.empty();
}

/// Why the journal's transactions are not this database's: "" when they are.
std::string OwnershipProblem(std::string_view database, const JournalContent& journal) {
    if (!database.empty() && journal.pageSize != PageSize(database))
        return fmt::format("its pages are of {} bytes, the file's of {}", journal.pageSize,
                           PageSize(database));
    const uint32_t fileNumber = database.empty() ? 0 : Be32(database, SqliteFileCheck::SaveNumberOffset);
    const uint32_t fileCount = database.empty() ? 0 : Be32(database, SqliteFileCheck::CommitCountOffset);
    const std::vector<Transaction>& t = journal.transactions;
    size_t first = 0;
    if (fileNumber == 0) {
        // Saved before the mark: what precedes the first marked transaction is unmarked history.
        while (first < t.size() && !(t[first].marked && t[first].saveNumber != 0)) ++first;
        if (first == t.size()) return {};
        if (t[first].commitCount != 1)
            return fmt::format("it goes on from commit {} of save {:08x}, the file is of no save yet",
                               t[first].commitCount - 1, t[first].saveNumber);
    } else {
        for (const Transaction& each : t)
            if (!each.marked || each.saveNumber != fileNumber)
                return each.marked && each.saveNumber != 0
                           ? fmt::format("it holds commits of save {:08x}, the file is save {:08x}",
                                         each.saveNumber, fileNumber)
                           : "it holds a transaction without the save's mark";
        // Counted with wrap-around: the file's commit lies from the journal's start to its end.
        const uint32_t start = t.front().commitCount - 1;
        if (fileCount - start > t.back().commitCount - start)
            return fmt::format("it holds commits {} to {}, the file is at commit {}: {}",
                               t.front().commitCount, t.back().commitCount, fileCount,
                               fileCount - start > 0x80000000u ? "the file is an older copy"
                                                               : "the journal is older than the file");
    }
    for (size_t i = first + 1; i < t.size(); ++i)
        if (t[i].saveNumber != t[first].saveNumber || t[i].commitCount != t[i - 1].commitCount + 1)
            return fmt::format("its commits do not follow each other ({} after {})", t[i].commitCount,
                               t[i - 1].commitCount);
    return {};
}

}  // namespace

std::string SqliteFileCheck::HeaderProblem(std::string_view header) {
    if (header.empty()) return {};
    if (header.size() < HeaderBytes)
        return fmt::format("{} byte{}, shorter than a database header", header.size(),
                           header.size() == 1 ? "" : "s");
    const auto byte = [&](size_t at) { return static_cast<uint8_t>(header[at]); };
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
    if (Be32(header, 44) > 4) return fmt::format("schema format {} in the header", Be32(header, 44));
    // Every store is made in UTF-8 (0: not chosen yet); UTF-16 text would read back as other text.
    if (Be32(header, 56) > 1) return fmt::format("text encoding {} in the header", Be32(header, 56));
    return {};
}

SqliteFileCheck::Verdict SqliteFileCheck::Judge(std::string_view database, std::string_view journal) {
    Verdict verdict;
    if (std::string problem = HeaderProblem(database.substr(0, HeaderBytes)); !problem.empty()) {
        verdict.databaseProblem = std::move(problem);
        return verdict;
    }
    verdict.marked = database.size() >= HeaderBytes && Be32(database, SaveNumberOffset) != 0;
    JournalContent content;
    if (ReadJournal(journal, content)) {
        verdict.journalProblem = OwnershipProblem(database, content);
        verdict.journalUsed = verdict.journalProblem.empty();
    }
    if (!verdict.journalUsed) {
        if (database.empty()) return verdict;
        // The header's page count holds only when the header says so (offsets 24 and 92).
        const uint32_t pages = Be32(database, 28);
        if (pages == 0 || Be32(database, 92) != Be32(database, 24)) {
            verdict.databaseProblem = "its header does not count its pages";
            return verdict;
        }
        const uint64_t expected = uint64_t{pages} * PageSize(database);
        if (database.size() != expected)
            verdict.databaseProblem =
                fmt::format("{} bytes, but its header counts {} pages of {} bytes ({} bytes)",
                            database.size(), pages, PageSize(database), expected);
        return verdict;
    }
    // SQLite reads each page from the journal when a committed frame holds it, else from the
    // file; the journal's last transaction says how many pages there are.
    if (!content.firstPage.empty()) {
        if (std::string problem = HeaderProblem(content.firstPage.substr(0, HeaderBytes)); !problem.empty()) {
            verdict.databaseProblem = "the journal's first page: " + problem;
            return verdict;
        }
    }
    const uint64_t filePages = database.size() / content.pageSize;
    // Counted first: a crafted count must not make the walk below long.
    if (content.pages > filePages + content.present.size()) {
        verdict.databaseProblem =
            fmt::format("its journal counts {} pages, more than it and the file ({} bytes) hold",
                        content.pages, database.size());
        return verdict;
    }
    for (uint32_t page = 1; page <= content.pages; ++page)
        if (page > filePages && content.present.count(page) == 0) {
            verdict.databaseProblem =
                fmt::format("page {} of {} is neither in the file ({} bytes) nor in its journal", page,
                            content.pages, database.size());
            return verdict;
        }
    return verdict;
}

}  // namespace engine
