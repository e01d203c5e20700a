/*
 * Drives a key-value save store against real SQLite files and checks three things: what comes back
 * after commit and reopen, what happens to a file that cannot be used, and how failures are
 * reported. Tests start from a fixture that owns a temporary folder and the path of a database
 * inside it. Damage is made by writing raw bytes or by going through a plain SQLite connection,
 * which must be closed before the store opens the same file. Disk faults, free space and sync
 * counts come from a fault-injecting VFS, and reports are read from the in-memory log ring, so
 * both are process-wide state that tests clear or reset around the step they measure.
 */
#include "engine/store/SqliteStore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/SqliteDatabase.h"
#include "support/FaultVfs.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

// Passed to KeepAside in place of the current time, so the expected file names can be written out
// in full: this value gives the stamp 20261223T101500Z.
constexpr std::time_t kDecember23At1015Utc = 1798020900;  // 2026-12-23T10:15:00Z

// GoogleTest builds a new fixture object for every test, so tests get their own folder and file
// and cannot see each other's saves.
class SqliteStoreTest : public ::testing::Test {
protected:
    // Uses EXPECT rather than ASSERT because the ASSERT macros return without a value and so do
    // not compile in a function that returns one. After a failed open the caller receives a null
    // pointer along with the recorded failure.
    std::unique_ptr<SqliteStore> OpenOrFail() {
        SqliteStoreOpening opening = SqliteStore::Open(file);
        EXPECT_TRUE(opening.store) << opening.error;
        EXPECT_TRUE(opening.error.empty());
        return std::move(opening.store);
    }
    /// Files of the folder whose names start with `prefix`, sorted.
    std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            const std::string name = entry.path().filename().string();
            // Searching backwards from position 0 can only match at the very start, so this is a
            // prefix test that does not scan the rest of the name.
            if (name.rfind(prefix, 0) == 0) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Must stay declared before the path below, whose initializer uses it; members are initialized
    // in declaration order.
    TempFolder folder;
    std::filesystem::path file = folder / "progress.db";
};

// The inner scope has no Commit call: the values reach the file because leaving the scope destroys
// the store, which also closes the connection before the file is opened again.
TEST_F(SqliteStoreTest, ValuesAndTheirTypesSurviveReopeningTheFile) {
    {
        auto store = OpenOrFail();
        store->SetInt("Gold0", 1234);
        store->SetFloat("Speed0", 5.6f);
        store->SetString("LastSignedTime", "12/22/2026 00:00:00");
        store->SetInt("DeletedLater", 1);
        store->DeleteKey("DeletedLater");
    }
    auto store = OpenOrFail();
    EXPECT_EQ(store->GetInt("Gold0", 50), 1234);
    // The comparison is exact, so the stored number has to give back the very same float even
    // though 5.6 has no exact binary form.
    EXPECT_EQ(store->GetFloat("Speed0", 0.0f), 5.6f);
    EXPECT_EQ(store->GetString("LastSignedTime", ""), "12/22/2026 00:00:00");
    // Reading a number as a string is a type mismatch and gives the fallback, not the text "1234".
    EXPECT_EQ(store->GetString("Gold0", "fallback"), "fallback");
    EXPECT_FALSE(store->HasKey("DeletedLater"));
}

// Two stores on one file show both sides of a commit: the writer answers from its pending changes,
// while the reader changes its answer only after the writer has committed.
TEST_F(SqliteStoreTest, WritesAreReadAtOnceAndReachTheFileTogetherAtCommit) {
    auto writer = OpenOrFail();
    auto reader = OpenOrFail();  // a second connection sees only committed data
    writer->SetInt("Gold0", 77);
    writer->SetInt("GARDENLV0", 1);
    EXPECT_EQ(writer->GetInt("Gold0", 0), 77);
    EXPECT_TRUE(writer->HasPending());
    EXPECT_FALSE(reader->HasKey("Gold0"));

    ASSERT_TRUE(writer->Commit());
    EXPECT_FALSE(writer->HasPending());
    EXPECT_EQ(reader->GetInt("Gold0", 0), 77);
    EXPECT_EQ(reader->GetInt("GARDENLV0", 0), 1);

    // A change of type and a deletion are pending like any write.
    writer->SetString("Gold0", "x");
    // From here the two stores disagree until the commit: for the writer Gold0 is a string, so
    // GetInt gives -1, and GARDENLV0 is gone, while the reader still finds 77.
    writer->DeleteKey("GARDENLV0");
    EXPECT_EQ(writer->GetInt("Gold0", -1), -1);
    EXPECT_FALSE(writer->HasKey("GARDENLV0"));
    EXPECT_EQ(reader->GetInt("Gold0", -1), 77);
    ASSERT_TRUE(writer->Commit());
    EXPECT_EQ(reader->GetString("Gold0", ""), "x");
    EXPECT_FALSE(reader->HasKey("GARDENLV0"));
}

// The order of pending operations matters: if the deletion were applied after the later write, "b"
// would be lost, and if it were dropped, "a" would come back.
TEST_F(SqliteStoreTest, DeletingEverythingThenWritingKeepsOnlyTheNewWrites) {
    auto store = OpenOrFail();
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    ASSERT_TRUE(store->Commit());
    store->DeleteAll();
    store->SetInt("b", 3);
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("b", 0), 3);
    ASSERT_TRUE(store->Commit());
    // Closes the first store before the next one opens. The assignment alone would run OpenOrFail
    // first and destroy the old store only afterwards, so the reopened store would not be reading
    // a file that had been closed.
    store.reset();
    store = OpenOrFail();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("b", 0), 3);
}

TEST_F(SqliteStoreTest, ClosingTheStoreCommitsWhatIsStillPending) {
    // The temporary store is destroyed at the end of this statement, so its closing commit is
    // finished before the next line opens the file.
    OpenOrFail()->SetInt("Gold0", 12);
    EXPECT_EQ(OpenOrFail()->GetInt("Gold0", 0), 12);
}

TEST_F(SqliteStoreTest, AFailedCommitKeepsItsWritesAndALaterOneSavesThemAll) {
    // Installed before any store opens, because SQLite ties a connection to its VFS at the moment
    // it is opened.
    testing_support::FaultVfs::Install();
    bool diskFull = false;
    // The hook holds a reference to diskFull, so setting the flag later switches the fault on and
    // off for connections that are already open.
    testing_support::FaultVfs::SetHook([&](int64_t, const std::string&) {
        return diskFull ? testing_support::FaultVfs::Action::FailDiskFull
                        : testing_support::FaultVfs::Action::Proceed;
    });
    auto writer = OpenOrFail();
    auto reader = OpenOrFail();
    writer->SetInt("Gold0", 10);
    ASSERT_TRUE(writer->Commit());
    // Empties the ring so that the entry count below covers only what the failing commits report.
    Log::Ring().Clear();

    diskFull = true;
    writer->SetInt("Gold0", 4);
    writer->SetInt("LOCKMONEY0", 0);
    EXPECT_FALSE(writer->Commit());
    writer->SetInt("GARDENLV0", 1);
    // The second failure happens with three writes waiting: Gold0 and LOCKMONEY0 from the first
    // attempt and GARDENLV0 added since. All three must survive it, as the successful commit
    // further down shows.
    EXPECT_FALSE(writer->Commit());
    EXPECT_EQ(writer->GetInt("Gold0", 0), 4) << "the game reads what it wrote";
    EXPECT_EQ(reader->GetInt("Gold0", 0), 10) << "the file keeps the last whole commit";
    EXPECT_FALSE(reader->HasKey("LOCKMONEY0"));
    // Two commits failed, yet one entry is expected: a failure is reported when the run starts and
    // again only when saving recovers.
    EXPECT_EQ(Log::Ring().Entries().size(), 1u) << "one report for a run of failures";
    EXPECT_TRUE(Log::Ring().Contains(file.string()));

    diskFull = false;
    EXPECT_TRUE(writer->Commit());
    EXPECT_EQ(reader->GetInt("Gold0", 0), 4);
    EXPECT_EQ(reader->GetInt("LOCKMONEY0", -1), 0);
    EXPECT_EQ(reader->GetInt("GARDENLV0", 0), 1);
    EXPECT_TRUE(Log::Ring().Contains("saving works again"));
    testing_support::FaultVfs::Reset();
}

// Files that are not a usable store of ours; each must be kept aside unchanged.
struct DamagedFile {
    const char* name;
    void (*make)(const std::filesystem::path& file);
    // GoogleTest finds this by argument-dependent lookup and prints the case's name; without it a
    // failing case would be shown as raw bytes of the struct.
    friend void PrintTo(const DamagedFile& d, std::ostream* os) { *os << d.name; }
};

void WriteGarbage(const std::filesystem::path& file) {
    WriteFile(file, "this is not a database\n" + std::string(5000, 'z'));
}

// The table has a key, type and value column as the store expects, so the file has to be rejected
// for its broken pages and not for its layout.
void WriteMalformedDatabase(const std::filesystem::path& file) {
    {
        SqliteDatabase db(file);
        db.Execute(
            "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT "
            "ROWID");
        // Writes 2000 rows of about 200 characters each, some 400 KB, so the table spreads over
        // far more than the three pages needed below.
        db.Execute(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
            "INSERT INTO entries SELECT 'key' || i, 3, printf('%.200c', 'v') FROM n");
    }
    // Keep the valid header page, scribble over the table's pages.
    std::string bytes = ReadFile(file);
    // Guards the fill that follows, which writes up to byte 12287 and would run past the end of a
    // shorter string.
    ASSERT_GT(bytes.size(), 3u * 4096u);
    // With 4096-byte pages this covers pages two and three, bytes 4096 to 12287. Page one stays
    // intact, so a check of the header alone would accept the file.
    std::fill(bytes.begin() + 4096, bytes.begin() + 3 * 4096, '\xab');
    WriteFile(file, bytes);
}

// A healthy database whose table has the right name but the wrong columns. Its row 'a' lets the
// parameterized test check that nothing was carried over into the fresh store.
void WriteForeignLayout(const std::filesystem::path& file) {
    SqliteDatabase db(file);
    db.Execute("CREATE TABLE entries (name TEXT, amount REAL); INSERT INTO entries VALUES ('a', 1.0)");
}

// A save as the game leaves it: a few values, committed and closed into one file.
void WriteGoodSave(const std::filesystem::path& file) {
    // The store lives until the function returns, so the file is closed before callers read or
    // alter its bytes.
    SqliteStoreOpening opening = SqliteStore::Open(file);
    ASSERT_TRUE(opening.store) << opening.error;
    for (int i = 0; i < 40; ++i) opening.store->SetInt("key" + std::to_string(i), i);
    opening.store->SetString("LastSignedTime", "12/22/2026");
    ASSERT_TRUE(opening.store->Commit());
}

// A good save with `bytes` written over it at `offset`.
template <size_t Offset, unsigned char... Bytes>
void OverwriteHeader(const std::filesystem::path& file) {
    WriteGoodSave(file);
    std::string data = ReadFile(file);
    // The header stores its numbers with the high byte first: the PageSize case writes 0x03 and
    // 0x00 at offsets 16 and 17, which reads as 768 and is not a power of two, as a page size must
    // be.
    const unsigned char bytes[] = {Bytes...};
    for (size_t i = 0; i < sizeof bytes; ++i) data[Offset + i] = static_cast<char>(bytes[i]);
    WriteFile(file, data);
}

// Cuts a good save to its first Size bytes. The sizes used run from a single byte, through the
// 100-byte header, to one whole page whose header still describes a longer file.
template <size_t Size>
void Truncate(const std::filesystem::path& file) {
    WriteGoodSave(file);
    WriteFile(file, ReadFile(file).substr(0, Size));
}

// Inverting the bits changes every byte of the page, for instance 0x00 to 0xff, while the header
// page and the file's length stay as they were.
void FlipSecondPage(const std::filesystem::path& file) {
    WriteGoodSave(file);
    std::string data = ReadFile(file);
    ASSERT_GE(data.size(), 2u * 4096u);
    for (size_t i = 4096; i < 2 * 4096; ++i) data[i] = static_cast<char>(~data[i]);
    WriteFile(file, data);
}

// The journal of another database, left without its save.
void JournalWithoutDatabase(const std::filesystem::path& file) {
    WriteGoodSave(file);
    std::filesystem::remove(file);
    const std::filesystem::path other = file.parent_path() / "other.db";
    SqliteDatabase db(other);
    // Automatic checkpoints are turned off so that the rows written next stay in the -wal file and
    // are not moved into other.db.
    db.Execute("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0");
    db.Execute("CREATE TABLE scores (who TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1)");
    db.Execute("CREATE TABLE more (x); INSERT INTO more VALUES (zeroblob(9000))");
    // The copy is made while db is still open, since closing the last connection normally
    // checkpoints and deletes the journal. Afterwards a valid journal lies under the save's name
    // with no database beside it.
    std::filesystem::copy_file(other.string() + "-wal", file.string() + "-wal");
}

class DamagedFileTest : public SqliteStoreTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedFileTest, IsKeptAsideUnchangedAndAFreshStoreTakesItsPlace) {
    GetParam().make(file);
    // Taken before the open, because afterwards a fresh store sits at this path and the original
    // bytes could no longer be compared.
    const std::string damaged = ReadFile(file);
    Log::Ring().Clear();

    SqliteStoreOpening opening = SqliteStore::Open(file);

    ASSERT_TRUE(opening.store) << opening.error;
    ASSERT_FALSE(opening.keptAside.empty());
    EXPECT_EQ(opening.keptAside.parent_path(), folder.Path());
    EXPECT_EQ(opening.keptAside.filename().string().rfind("progress.db.corrupt-", 0), 0u)
        << opening.keptAside;
    EXPECT_TRUE(ReadFile(opening.keptAside) == damaged) << "the kept file differs from the damaged one";
    EXPECT_TRUE(Log::Ring().Contains(file.string()));
    EXPECT_TRUE(Log::Ring().Contains(opening.keptAside.string()));
    // The foreign-layout case holds a row named "a"; finding it here would mean that old content
    // had leaked into the new store.
    EXPECT_FALSE(opening.store->HasKey("a"));
    opening.store->SetInt("Gold0", 9);
    // Commits and closes the replacement, so the last check proves that it is a lasting file and
    // not merely a store that works in memory.
    opening.store.reset();
    EXPECT_EQ(OpenOrFail()->GetInt("Gold0", 0), 9);
}

// The final lambda turns the case name into part of the test name, so names must be unique and use
// only letters, digits or underscores. In the OverwriteHeader rows the first number is the byte
// offset and the rest are the bytes placed there.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedFileTest,
    ::testing::Values(DamagedFile{"Garbage", WriteGarbage}, DamagedFile{"Malformed", WriteMalformedDatabase},
                      DamagedFile{"ForeignLayout", WriteForeignLayout}, DamagedFile{"OneByte", Truncate<1>},
                      DamagedFile{"HeaderOnly", Truncate<100>}, DamagedFile{"HalfAPage", Truncate<2048>},
                      DamagedFile{"FirstPageOnly", Truncate<4096>},
                      DamagedFile{"Magic", OverwriteHeader<0, 'X'>},
                      DamagedFile{"PageSize", OverwriteHeader<16, 0x03, 0x00>},
                      DamagedFile{"WriteVersion", OverwriteHeader<18, 3>},
                      DamagedFile{"ReadVersion", OverwriteHeader<19, 3>},
                      DamagedFile{"PayloadFraction", OverwriteHeader<21, 65>},
                      DamagedFile{"SchemaFormat", OverwriteHeader<44, 0, 0, 0, 5>},
                      DamagedFile{"EncodingUtf16", OverwriteHeader<56, 0, 0, 0, 2>},
                      DamagedFile{"EncodingUnknown", OverwriteHeader<56, 0, 0, 0, 9>},
                      DamagedFile{"FlippedPage", FlipSecondPage},
                      DamagedFile{"JournalWithoutDatabase", JournalWithoutDatabase}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteStoreTest, ASecondDamagedFileIsKeptBesideTheFirstNotOverIt) {
    WriteFile(file, "first garbage");
    auto first = SqliteStore::Open(file);
    ASSERT_TRUE(first.store);
    // Closes the fresh store before its file is overwritten, so that the closing commit cannot
    // write into the second garbage file.
    first.store.reset();
    WriteFile(file, "second garbage");
    const auto second = SqliteStore::Open(file);
    ASSERT_TRUE(second.store) << second.error;

    // The two opens can fall within the same second, where the time stamp alone would give equal
    // names; the kept files must differ even then.
    EXPECT_NE(first.keptAside, second.keptAside);
    EXPECT_EQ(ReadFile(first.keptAside), "first garbage");
    EXPECT_EQ(ReadFile(second.keptAside), "second garbage");
    EXPECT_EQ(FilesStartingWith("progress.db.corrupt-").size(), 2u);
}

TEST_F(SqliteStoreTest, JournalCompanionsOfADamagedFileMoveWithIt) {
    WriteGarbage(file);
    WriteFile(folder / "progress.db-wal", "wal bytes");
    WriteFile(folder / "progress.db-shm", "shm bytes");

    const auto opening = SqliteStore::Open(file);

    ASSERT_TRUE(opening.store) << opening.error;
    EXPECT_EQ(ReadFile(opening.keptAside.string() + "-wal"), "wal bytes");
    // The shared-memory index is rebuilt from the journal by whoever reads it; only its place matters.
    EXPECT_TRUE(std::filesystem::exists(opening.keptAside.string() + "-shm"));
    // A new -shm file may exist because the fresh store can create its own. The check fails only
    // if the old bytes are still there, and the file is read only when it exists.
    EXPECT_FALSE(std::filesystem::exists(folder / "progress.db-shm") &&
                 ReadFile(folder / "progress.db-shm") == "shm bytes");
}

struct KeepAsideCase {
    const char* description;
    std::vector<std::string> taken;  ///< names already in the folder
    std::string expected;
};

// A candidate name is rejected when it or one of its companions exists. With only "...101500Z-wal"
// taken, the plain name is free but its journal would land on that file, so the result ends in
// "-1".
TEST_F(SqliteStoreTest, KeepAsideNamesTheFileByUtcTimeAndNeverReplacesAnything) {
    const KeepAsideCase cases[] = {
        {"free name", {}, "progress.db.corrupt-20261223T101500Z"},
        {"name taken", {"progress.db.corrupt-20261223T101500Z"}, "progress.db.corrupt-20261223T101500Z-1"},
        {"first suffix taken",
         {"progress.db.corrupt-20261223T101500Z", "progress.db.corrupt-20261223T101500Z-1"},
         "progress.db.corrupt-20261223T101500Z-2"},
        {"only a companion taken",
         {"progress.db.corrupt-20261223T101500Z-wal"},
         "progress.db.corrupt-20261223T101500Z-1"},
    };
    for (const KeepAsideCase& c : cases) {
        SCOPED_TRACE(c.description);
        // A folder for each case keeps the names taken in one row from pushing up the suffix
        // expected in the next.
        TempFolder caseFolder;
        for (const std::string& name : c.taken) WriteFile(caseFolder / name, "kept earlier");
        WriteFile(caseFolder / "progress.db", "damaged");

        std::error_code error;
        const auto kept = SqliteStore::KeepAside(caseFolder / "progress.db", kDecember23At1015Utc, error);

        EXPECT_FALSE(error) << error.message();
        EXPECT_EQ(kept, caseFolder / c.expected);
        EXPECT_EQ(ReadFile(kept), "damaged");
        EXPECT_FALSE(std::filesystem::exists(caseFolder / "progress.db"));
        // Existing files must keep their content as well as their names, so a rename that silently
        // replaced one of them would be caught here.
        for (const std::string& name : c.taken)
            EXPECT_EQ(ReadFile(caseFolder / name), "kept earlier") << name;
    }
}

// Root may write anywhere, so these locations fail for reasons no permission lifts.
struct UnusableCase {
    const char* description;
    void (*prepare)(const TempFolder& folder);
    // Relative to the case's own folder, and joined to it only after prepare has run.
    const char* path;
    long entriesAfter;  ///< what the folder holds afterwards: only what was there before
};

// Unlike a damaged file, a location that cannot hold a database must be left as it was: no store,
// nothing kept aside, and no new entry in the folder.
TEST_F(SqliteStoreTest, AnUnusableLocationGivesNoStoreAndAnErrorNamingIt) {
    const UnusableCase cases[] = {
        {"parent is a file", [](const TempFolder& f) { WriteFile(f / "file", "x"); }, "file/progress.db", 1},
        {"path is a folder", [](const TempFolder& f) { std::filesystem::create_directory(f / "folder"); },
         "folder", 1},
        {"parent is missing", [](const TempFolder&) {}, "missing/progress.db", 0},
        // A FIFO would hang the first read; nothing in its place may be moved aside either.
        {"path is a FIFO", [](const TempFolder& f) { ASSERT_EQ(mkfifo((f / "fifo").c_str(), 0600), 0); },
         "fifo", 1},
        {"path is a symbolic-link loop",
         [](const TempFolder& f) {
             // The first link is made before its target exists, which is allowed. Once both are
             // there, a leads to b and b back to a, so resolving either one fails.
             std::filesystem::create_symlink(f / "b", f / "a");
             std::filesystem::create_symlink(f / "a", f / "b");
         },
         "a", 2},
        {"journal is a folder",
         [](const TempFolder& f) { std::filesystem::create_directory(f / "p.db-wal"); }, "p.db", 1},
    };
    for (const UnusableCase& c : cases) {
        SCOPED_TRACE(c.description);
        TempFolder caseFolder;
        c.prepare(caseFolder);
        const auto path = caseFolder / c.path;

        const auto opening = SqliteStore::Open(path);

        EXPECT_FALSE(opening.store);
        EXPECT_NE(opening.error.find(path.string()), std::string::npos) << opening.error;
        // The message has to fit on one line, even when it includes text from the system or from
        // SQLite.
        EXPECT_EQ(opening.error.find('\n'), std::string::npos);
        EXPECT_TRUE(opening.keptAside.empty());
        // Counts the top-level entries only. In the "journal is a folder" case one entry is
        // expected, so a half-made p.db left beside the p.db-wal folder would give two and fail.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(caseFolder.Path()),
                                std::filesystem::directory_iterator()),
                  c.entriesAfter);
    }
}

TEST_F(SqliteStoreTest, ACommitThatFindsTheDiskFullEmptiesTheJournalAndTriesAgain) {
    testing_support::FaultVfs::Install();
    auto store = OpenOrFail();
    for (int i = 0; i < 200; ++i) store->SetInt("key" + std::to_string(i), i);
    ASSERT_TRUE(store->Commit());
    // A few small commits, below the checkpoint: the journal holds them.
    for (int round = 1; round <= 2; ++round) {
        store->SetInt("key7", round);
        ASSERT_TRUE(store->Commit());
    }
    // Checks the precondition: with an empty journal there would be no space to win back, and the
    // retry under test would have nothing to do.
    ASSERT_GT(std::filesystem::file_size(file.string() + "-wal"), 0u);
    Log::Ring().Clear();

    testing_support::FaultVfs::SetFreeBytes(0);
    store->SetInt("key7", 99);
    // The result is stored so that the fault can be lifted before anything is checked; closing and
    // reopening the store then run with a normal disk.
    const bool saved = store->Commit();
    testing_support::FaultVfs::Reset();

    EXPECT_TRUE(saved);
    EXPECT_FALSE(Log::Ring().Contains("cannot save")) << "the first try fails quietly";
    store.reset();
    EXPECT_EQ(OpenOrFail()->GetInt("key7", 0), 99);
}

TEST_F(SqliteStoreTest, TheJournalIsSyncedAMinuteAfterACommitAtTheLatest) {
    testing_support::FaultVfs::Install();
    auto store = OpenOrFail();
    double now = 1000.0;
    // The lambda reads the local variable by reference, so adding to now moves the store's clock
    // without any waiting.
    store->SetClock([&now] { return now; });
    testing_support::FaultVfs::Reset();
    store->SetInt("Gold0", 1);
    ASSERT_TRUE(store->Commit());
    // Opening and the first commit may already have synced the journal, so later counts are
    // compared with this baseline and not with zero.
    const int64_t afterCommit = testing_support::FaultVfs::Syncs("-wal");

    // The clock now stands one second short of the limit after the commit at 1000; the next step
    // of 1.0 reaches it exactly, and that must already be enough to sync.
    now += SqliteStore::SyncSeconds - 1.0;
    ASSERT_TRUE(store->Commit());  // a frame with nothing to save
    EXPECT_EQ(testing_support::FaultVfs::Syncs("-wal"), afterCommit) << "synced before its minute";
    now += 1.0;
    // The overdue sync happens inside Commit even with nothing pending, so a caller has to keep
    // calling Commit for the time limit to hold.
    ASSERT_TRUE(store->Commit());
    EXPECT_GT(testing_support::FaultVfs::Syncs("-wal"), afterCommit) << "a minute passed without a sync";
    const int64_t synced = testing_support::FaultVfs::Syncs("-wal");
    now += 10 * SqliteStore::SyncSeconds;
    ASSERT_TRUE(store->Commit());
    EXPECT_EQ(testing_support::FaultVfs::Syncs("-wal"), synced) << "nothing new, nothing to sync";
    testing_support::FaultVfs::Reset();
}

TEST_F(SqliteStoreTest, AValueOutsideIntOrOfAnotherTypeGivesTheDefaultWithAWarningOnce) {
    // Opening and closing a store once creates its table, which the raw INSERT below relies on.
    OpenOrFail().reset();
    {
        SqliteDatabase db(file);
        // Each row is wrong in its own way except Gold0. Huge0 is 2 to the power of 32, one step
        // beyond 32 bits, and would become 0 if it were simply cut down to an int; Text0 holds
        // text with a control byte; Wrong0 has a type number that none of the getters accepts.
        db.Execute(
            "INSERT INTO entries VALUES ('Huge0', 1, 4294967296), ('Text0', 3, 'te\x01xt'), ('Wrong0', 7, "
            "5), "
            "('Gold0', 1, 12)");
    }
    auto store = OpenOrFail();
    Log::Ring().Clear();
    EXPECT_EQ(store->GetInt("Huge0", 5), 5);
    EXPECT_EQ(store->GetInt("Text0", 6), 6);
    EXPECT_EQ(store->GetInt("Wrong0", 7), 7);
    EXPECT_EQ(store->GetFloat("Gold0", 1.5f), 1.5f);
    EXPECT_EQ(store->GetString("Gold0", "x"), "x");
    // The two mismatched reads just before must not spoil the entry: asked for with its real type,
    // it still gives 12.
    EXPECT_EQ(store->GetInt("Gold0", 0), 12);
    EXPECT_EQ(store->GetInt("Huge0", 5), 5);
    EXPECT_TRUE(Log::Ring().Contains("\"Huge0\" = 4294967296"));
    EXPECT_TRUE(Log::Ring().Contains("\"Text0\""));
    EXPECT_TRUE(Log::Ring().Contains("\"Wrong0\" = 5 (type 7)"));
    EXPECT_TRUE(Log::Ring().Contains("\"Gold0\" = 12"));
    // Six reads above fell back to a default, two each for Huge0 and Gold0 and one each for Text0
    // and Wrong0, so four warnings mean that repeats for a key stay silent.
    EXPECT_EQ(Log::Ring().Count("using the default"), 4u) << "one warning per key";
}

TEST_F(SqliteStoreTest, BytesOfADamagedFileReachTheLogEscaped) {
    {
        SqliteDatabase db(file);
        // The hex escapes end where they should only because m and the quote are not hex digits.
        // The column name thus holds a raw escape byte and a byte that is not valid UTF-8.
        db.Execute("CREATE TABLE entries (\"na\x1bme\xff\" TEXT, amount REAL)");
    }
    Log::Ring().Clear();
    const auto opening = SqliteStore::Open(file);
    ASSERT_TRUE(opening.store) << opening.error;
    ASSERT_FALSE(opening.keptAside.empty());
    // The doubled backslashes stand for visible text, so the log must spell the bytes out as \x1b
    // and \xff. The next check makes sure that the raw escape byte, which a terminal would act on,
    // is absent.
    EXPECT_TRUE(Log::Ring().Contains("na\\x1bme\\xff,amount"));
    EXPECT_FALSE(Log::Ring().Contains("\x1b"));
}

TEST_F(SqliteStoreTest, ADamagedSaveBehindALinkIsKeptAsideBesideItsFileAndTheLinkStays) {
    const std::filesystem::path real = folder / "saves" / "real.db";
    std::filesystem::create_directory(folder / "saves");
    WriteFile(real, "garbage, not a save");
    std::filesystem::create_symlink(real, file);

    const auto opening = SqliteStore::Open(file);

    ASSERT_TRUE(opening.store) << opening.error;
    // The kept file belongs in the folder of the link's target, not in the folder that holds the
    // link.
    EXPECT_EQ(opening.keptAside.parent_path(), real.parent_path());
    EXPECT_EQ(ReadFile(opening.keptAside), "garbage, not a save");
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    // The opening is const, but that fixes only the pointer it holds, so the store can still be
    // written through it.
    opening.store->SetInt("Gold0", 8);
    ASSERT_TRUE(opening.store->Commit());
    EXPECT_TRUE(std::filesystem::is_regular_file(real)) << "the fresh save is made where the link points";
}

// A database without an entries table is not treated as damaged: the store adds its own table
// beside the others, and no kept-aside file appears.
TEST_F(SqliteStoreTest, ADatabaseWithOtherTablesIsUsedAndItsTablesLeftAlone) {
    {
        SqliteDatabase db(file);
        db.Execute("CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('keep me')");
    }
    auto store = OpenOrFail();
    store->SetInt("Gold0", 3);
    // Commits and closes before the plain connection opens the same file.
    store.reset();
    SqliteDatabase db(file);
    EXPECT_EQ(db.QueryText("SELECT text FROM notes"), "keep me");
    EXPECT_EQ(FilesStartingWith("progress.db.corrupt-").size(), 0u);
}

}  // namespace
}  // namespace engine
