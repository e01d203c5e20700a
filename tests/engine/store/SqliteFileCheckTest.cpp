#include "engine/store/SqliteFileCheck.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/SqliteDatabase.h"
#include "engine/store/SqliteStatement.h"
#include "engine/store/SqliteStore.h"
#include "support/FaultVfs.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

using Values = std::map<std::string, int>;

constexpr size_t PageBytes = 4096;

/// Values of a save in play for a while: hundreds of keys over several pages.
Values GrownValues(int round) {
    Values values;
    for (int n = 0; n < 120; ++n) {
        values[fmt::format("FARMEREMPLOYLV{}0", n)] = n + round;
        values[fmt::format("FARMEREMPLOYMONEY{}0", n)] = 1000 * n + round;
        values[fmt::format("PORTEREMPLOYLV{}1", n)] = -n - round;
    }
    values["GARDENLV0"] = 7 + round;
    values["Gold0"] = 123456 + round;
    return values;
}

void Write(SqliteStore& store, const Values& values) {
    for (const auto& [key, value] : values) store.SetInt(key, value);
    ASSERT_TRUE(store.Commit());
}

/// The bytes of a save and its journal, as a kill would leave them or as a hand put them.
struct Files {
    std::string database;
    std::string journal;  ///< empty: no "-wal" beside the file
};

/// What opening a case may do.
enum class Allowed {
    FreshOrExact,  ///< keep the file aside and start fresh, or read exactly the values
    Exact,         ///< read exactly the values, the journal used
    JournalAside,  ///< keep the journal aside and read exactly the file's own values
};

struct Case {
    std::string name;
    Files files;
    const Values* values;
    Allowed allowed;
};

class SqliteFileCheckTest : public ::testing::Test {
protected:
    std::unique_ptr<SqliteStore> Open(const std::filesystem::path& at) {
        SqliteStoreOpening opening = SqliteStore::Open(at);
        EXPECT_TRUE(opening.store) << opening.error;
        return std::move(opening.store);
    }
    /// The save's files copied while a store has them open, as a kill at that moment leaves them.
    Files Copy() const {
        std::error_code none;
        const bool journal = std::filesystem::exists(file.string() + "-wal", none);
        return {ReadFile(file), journal ? ReadFile(file.string() + "-wal") : std::string()};
    }
    /// Pages of the database that `files` hold together.
    long Pages(const Files& files) const {
        TempFolder apart;
        WriteFile(apart / "p.db", files.database);
        WriteFile(apart / "p.db-wal", files.journal);
        SqliteDatabase db(apart / "p.db", SqliteDatabase::Access::ReadOnly);
        return std::stol(db.QueryText("PRAGMA page_count"));
    }
    /// Every integer the save holds, read with a second connection while the store is open.
    Values Saved() const {
        SqliteDatabase db(file, SqliteDatabase::Access::ReadOnly);
        SqliteStatement all(db, "SELECT key, value FROM entries WHERE type = 1");
        Values values;
        while (all.Step()) values[all.ColumnText(0)] = static_cast<int>(all.ColumnInt(1));
        return values;
    }
    void Place(const Files& files) const {
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            std::filesystem::remove_all(entry.path());
        WriteFile(file, files.database);
        if (!files.journal.empty()) WriteFile(file.string() + "-wal", files.journal);
    }

    /// Whether the folder holds a journal kept aside.
    bool JournalKeptAside() const {
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("progress.db.corrupt-", 0) == 0 && name.ends_with("-wal")) return true;
        }
        return false;
    }

    TempFolder folder;
    std::filesystem::path file = folder / "progress.db";
};

// Each case is placed, opened and read: the save is either kept aside whole and the game starts
// fresh, or every value reads exactly as saved; a journal that is not the file's is kept aside
// alone. Never a changed value.
TEST_F(SqliteFileCheckTest, EveryShortPaddedOrForeignSaveIsKeptAsideOrReadExactlyAsSaved) {
    const Values first = GrownValues(0), second = GrownValues(1), third = GrownValues(2);
    // Few enough new keys for one commit below the checkpoint, long enough to add pages.
    Values newKeys;
    for (int n = 0; n < 24; ++n) newKeys[fmt::format("SELLEREMPLOYLV{}{}0", std::string(120, 'x'), n)] = n;
    Values grownInJournal = first;
    grownInJournal.insert(newKeys.begin(), newKeys.end());
    testing_support::FaultVfs::Install();
    testing_support::FaultVfs::SetSyncing(false);

    // A grown save, closed: one file, no journal.
    {
        auto store = Open(file);
        Write(*store, first);
    }
    const Files closed = Copy();
    ASSERT_TRUE(closed.journal.empty());
    ASSERT_GE(closed.database.size(), 5 * PageBytes);

    // The same save in play: its first commit grows the save by pages only the journal holds.
    // Then played on, past several checkpoints, and closed.
    Files live, livePlayedOn;
    {
        auto store = Open(file);
        Write(*store, newKeys);
        live = Copy();
        for (int round = 0; round < 40; ++round) Write(*store, round % 2 ? third : second);
        livePlayedOn = Copy();
    }
    const Files closedAfterPlay = Copy();
    ASSERT_TRUE(SqliteFileCheck::Judge(live.database, live.journal).journalUsed);
    ASSERT_LT(live.database.size() / PageBytes, Pages(live)) << "the journal holds no page the file lacks";

    // Another save of this game, and a database of some other program, each with a journal.
    Files otherSave, otherProgram;
    {
        TempFolder elsewhere;
        {
            auto store = Open(elsewhere / "progress.db");
            Write(*store, third);
            otherSave = {"", ReadFile(elsewhere / "progress.db-wal")};
        }
        SqliteDatabase db(elsewhere / "other.db");
        db.Execute("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0");
        db.Execute("CREATE TABLE scores (who TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1)");
        db.Execute("CREATE TABLE more (x); INSERT INTO more VALUES (zeroblob(9000))");
        otherProgram = {"", ReadFile(elsewhere / "other.db-wal")};
    }
    ASSERT_FALSE(otherSave.journal.empty());
    // A save from before the mark: written without it, in the same layout.
    Files unmarked;
    const Values few = {{"Gold0", 77}, {"GARDENLV0", 3}};
    {
        TempFolder elsewhere;
        {
            SqliteDatabase db(elsewhere / "old.db");
            db.Execute(
                "PRAGMA journal_mode=WAL; CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, type INTEGER "
                "NOT "
                "NULL, value) WITHOUT ROWID; INSERT INTO entries VALUES ('Gold0', 1, 77), ('GARDENLV0', 1, "
                "3)");
        }
        unmarked = {ReadFile(elsewhere / "old.db"), ""};
    }

    Values grownThird = third;
    grownThird.insert(newKeys.begin(), newKeys.end());
    std::vector<Case> cases;
    // Every length of the closed save; of the save in play (each read through its journal),
    // every 53rd and those around page boundaries.
    const auto truncations = [&](const char* kind, const Files& whole, const Values* values, size_t stride) {
        const size_t size = whole.database.size();
        for (size_t length = size - 2 * PageBytes; length < size; ++length)
            if (length % stride == 0 || (length + 1) % PageBytes <= 2)
                cases.push_back({fmt::format("{} cut to {} of {} bytes", kind, length, size),
                                 {whole.database.substr(0, length), whole.journal},
                                 values,
                                 Allowed::FreshOrExact});
    };
    truncations("closed save", closed, &first, 1);
    truncations("save in play", live, &grownInJournal, 53);
    for (const size_t extra : {size_t{1}, size_t{100}, PageBytes - 1, PageBytes, 2 * PageBytes})
        for (const char fill : {'\0', 'x'})
            cases.push_back({fmt::format("closed save padded by {} bytes of {}", extra, int{fill}),
                             {closed.database + std::string(extra, fill), ""},
                             &first,
                             Allowed::FreshOrExact});
    cases.push_back({"save in play", live, &grownInJournal, Allowed::Exact});
    cases.push_back({"save played on past checkpoints", livePlayedOn, &grownThird, Allowed::Exact});
    cases.push_back(
        {"another save's journal", {closed.database, otherSave.journal}, &first, Allowed::JournalAside});
    cases.push_back({"another program's journal",
                     {closed.database, otherProgram.journal},
                     &first,
                     Allowed::JournalAside});
    cases.push_back({"a save from before the mark beside another program's journal",
                     {unmarked.database, otherProgram.journal},
                     &few,
                     Allowed::JournalAside});
    cases.push_back({"a save from before the mark", unmarked, &few, Allowed::Exact});
    cases.push_back({"a restored copy beside the journal of later play",
                     {closed.database, live.journal},
                     &first,
                     Allowed::JournalAside});
    cases.push_back({"a restored copy beside the journal of much later play",
                     {closed.database, livePlayedOn.journal},
                     &first,
                     Allowed::JournalAside});
    cases.push_back({"a later file beside an older journal of it",
                     {closedAfterPlay.database, live.journal},
                     &grownThird,
                     Allowed::JournalAside});
    cases.push_back({"the file of later play beside an older journal of it",
                     {livePlayedOn.database, live.journal},
                     nullptr,
                     Allowed::JournalAside});
    for (const size_t cut : {size_t{1}, size_t{100}, PageBytes})
        cases.push_back({fmt::format("save in play, its journal's last {} bytes torn off", cut),
                         {live.database, live.journal.substr(0, live.journal.size() - cut)},
                         &first,
                         Allowed::FreshOrExact});

    int keptAside = 0, readExactly = 0, journalsAside = 0;
    std::vector<std::string> wrong;
    Log::Ring().Clear();
    // Opening is what takes the time: every case the check lets through is opened and read, of
    // those it refuses every 64th (the check's refusal is what Open acts on).
    constexpr size_t OpenEveryRefused = 64;
    int refusedUnopened = 0;
    for (size_t index = 0; index < cases.size(); ++index) {
        const Case& c = cases[index];
        const SqliteFileCheck::Verdict verdict = SqliteFileCheck::Judge(c.files.database, c.files.journal);
        if (verdict.journalProblem.empty() && !verdict.databaseProblem.empty() &&
            index % OpenEveryRefused != 0) {
            ++keptAside;
            ++refusedUnopened;
            if (c.allowed != Allowed::FreshOrExact) wrong.push_back(c.name + ": refused");
            continue;
        }
        Place(c.files);
        SqliteStoreOpening opening = SqliteStore::Open(file);
        if (!opening.store) {
            wrong.push_back(c.name + ": no store: " + opening.error);
            continue;
        }
        const bool fileAside = !opening.keptAside.empty();
        const bool journalAside = !fileAside && JournalKeptAside();
        if (fileAside) {
            ++keptAside;
            if (c.allowed != Allowed::FreshOrExact) wrong.push_back(c.name + ": kept aside");
            if (ReadFile(opening.keptAside) != c.files.database)
                wrong.push_back(c.name + ": the kept file differs");
            if (opening.store->HasKey("Gold0")) wrong.push_back(c.name + ": the fresh save holds a value");
            continue;
        }
        if (journalAside) ++journalsAside;
        if ((c.allowed == Allowed::JournalAside && !journalAside) ||
            (c.allowed == Allowed::Exact && journalAside))
            wrong.push_back(c.name +
                            (journalAside ? ": its journal was kept aside" : ": its journal was used") + " " +
                            SqliteFileCheck::Judge(c.files.database, c.files.journal).journalProblem);
        // A journal torn at its end reads as of its last whole commit, or is kept aside when the
        // file already holds more than that.
        const bool torn = c.name.find("torn") != std::string::npos;
        const Values saved = Saved();
        Values fileOwn;
        if (!c.values) {
            TempFolder alone;
            WriteFile(alone / "progress.db", c.files.database);
            SqliteDatabase db(alone / "progress.db", SqliteDatabase::Access::ReadOnly);
            SqliteStatement all(db, "SELECT key, value FROM entries WHERE type = 1");
            while (all.Step()) fileOwn[all.ColumnText(0)] = static_cast<int>(all.ColumnInt(1));
        }
        const Values& expected = c.values ? *c.values : fileOwn;
        if (saved != expected && !(torn && saved == grownInJournal))
            wrong.push_back(fmt::format("{}: {} values saved, {} read, {}", c.name, expected.size(),
                                        saved.size(),
                                        saved.size() == expected.size() ? "some of them otherwise" : ""));
        else
            ++readExactly;
        opening.store.reset();
    }
    if (wrong.size() > 20) wrong.resize(20);
    EXPECT_TRUE(wrong.empty()) << "of " << cases.size() << " cases:\n"
                               << fmt::format("{}", fmt::join(wrong, "\n"));
    RecordProperty("Cases", static_cast<int>(cases.size()));
    RecordProperty("KeptAside", keptAside);
    RecordProperty("ReadExactly", readExactly);
    RecordProperty("JournalsKeptAside", journalsAside);
    RecordProperty("RefusedUnopened", refusedUnopened);
    testing_support::FaultVfs::Reset();
    std::printf(
        "%zu cases: %d kept aside (%d of them judged, not opened), %d read exactly (%d of them with "
        "the journal kept aside)\n",
        cases.size(), keptAside, refusedUnopened, readExactly, journalsAside);
}

}  // namespace
}  // namespace engine
