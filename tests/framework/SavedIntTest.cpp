/*
 * Checks how a saved integer is read back when it is absent, out of range or of another type. A
 * SavedInt is built from an owner name, a key and a default, is then given its limits, and does
 * the reading in Load. Values outside the limits are replaced and logged, and the tests check both
 * the result and the log. The log ring and the installed store are shared by the whole program, so
 * each test starts by installing its own store and clearing the log.
 */
#include "framework/SavedInt.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "framework/GameContext.h"
#include "framework/LocalSave.h"
#include "support/LogCapture.h"

namespace {

class SavedIntTest : public ::testing::Test {
protected:
    void SetUp() override {
        LocalSave::SetStore(&store);
        engine::Log::Ring().Clear();
    }
    // Detaches the store before the fixture's members are destroyed, so LocalSave keeps no pointer
    // to a dead one.
    void TearDown() override { LocalSave::SetStore(nullptr); }
    GameContext game;  // holds the store
    engine::MemoryStore store;
};

TEST_F(SavedIntTest, AStoredValueOutsideItsRangeIsClampedOrReplacedWithAWarning) {
    struct Case {
        std::optional<int> stored;
        int min, max;
        // When set, this replaces a value that is out of range; when empty, the nearer end of the
        // range does.
        std::optional<int> otherwise;
        int expected;
        bool warned;
    };
    // Both ends are tried together with the values just past them. With the range 0 to 10, a
    // stored 11 loads as 10, but as 3 when 3 is the named replacement.
    const Case cases[] = {
        {std::nullopt, 0, 10, std::nullopt, 7, false},  // absent: the default, unchecked
        {5, 0, 10, std::nullopt, 5, false},
        {0, 0, 10, std::nullopt, 0, false},
        {10, 0, 10, std::nullopt, 10, false},
        {-1, 0, 10, std::nullopt, 0, true},
        {11, 0, 10, std::nullopt, 10, true},
        {INT_MIN, 0, 10, std::nullopt, 0, true},
        {INT_MAX, 0, 10, std::nullopt, 10, true},
        {11, 0, 10, 3, 3, true},  // a named replacement instead of the nearer end
        {-1, 0, 10, 3, 3, true},
        {9, 0, 10, 3, 9, false},
        {INT_MAX, 0, INT_MAX, std::nullopt, INT_MAX, false},
    };
    for (const Case& c : cases) {
        // Only a label for failure messages: -999 stands for an absent key and is no case's stored
        // value.
        SCOPED_TRACE(c.stored.value_or(-999));
        LocalSave::SetStore(&store);  // a fresh install: every case may warn
        engine::Log::Ring().Clear();
        store.DeleteAll();
        if (c.stored) store.SetInt("Grade0", *c.stored);
        SavedInt saved("GradeMgr", "Grade0", 7);
        saved.Range(c.min, c.max);
        if (c.otherwise) saved.Otherwise(*c.otherwise);
        EXPECT_EQ(saved.Load(), c.expected);
        EXPECT_EQ(Logged("GradeMgr: saved \"Grade0\""), c.warned);
    }
}

TEST_F(SavedIntTest, APriceAbsentOrNegativeIsTheTablesAndAnyOtherIsKept) {
    EXPECT_EQ(SavedInt::Price("StaffSlot", "TESTMONEY10", 60).Load(), 60);
    store.SetInt("TESTMONEY10", -5);
    EXPECT_EQ(SavedInt::Price("StaffSlot", "TESTMONEY10", 60).Load(), 60);
    EXPECT_TRUE(Logged("StaffSlot: saved \"TESTMONEY10\" = -5 is below 0; using 60"));
    store.SetInt("TESTMONEY10", 0);
    // Zero is a valid price and is kept; only values below it fall back to the table's.
    EXPECT_EQ(SavedInt::Price("StaffSlot", "TESTMONEY10", 60).Load(), 0);
    store.SetInt("TESTMONEY10", 90000);
    EXPECT_EQ(SavedInt::Price("StaffSlot", "TESTMONEY10", 60).Load(), 90000);
}

TEST_F(SavedIntTest, ABadValueWarnsOncePerKeyUntilAnotherStoreIsInstalled) {
    store.SetInt("GARDENLV0", 99);
    store.SetInt("EMPLOYOBJ0", -2);
    for (int i = 0; i < 3; ++i) {
        // A new SavedInt is built on each pass, so the record of keys already warned about must
        // outlive the object.
        EXPECT_EQ(SavedInt("GardenMgr", "GARDENLV0").Range(0, 6).Load(), 6);
        EXPECT_EQ(SavedInt("GardenMgr", "EMPLOYOBJ0").Range(0, 4).Load(), 0);
    }
    EXPECT_EQ(LoggedCount("\"GARDENLV0\""), 1u);
    EXPECT_EQ(LoggedCount("\"EMPLOYOBJ0\""), 1u);
    // Installing the same store again is enough to forget the earlier warnings. The log is not
    // cleared here, so the count goes from 1 to 2.
    LocalSave::SetStore(&store);
    EXPECT_EQ(SavedInt("GardenMgr", "GARDENLV0").Range(0, 6).Load(), 6);
    EXPECT_EQ(LoggedCount("\"GARDENLV0\""), 2u);
}

TEST_F(SavedIntTest, AValueOfAnotherTypeIsTheDefaultWithoutARangeWarning) {
    store.SetString("Gold0", "lots");
    EXPECT_EQ(SavedInt("CurrencyMgr", "Gold0", 50).AtLeast(0).Load(), 50);
    // No line from this owner at all, since a wrong type is not treated as a range error.
    EXPECT_FALSE(Logged("CurrencyMgr:"));
}

}  // namespace
