#include "framework/LocalSave.h"

#include <gtest/gtest.h>

#include "framework/RefTask.h"
#include "engine/store/MemoryStore.h"

namespace {

class LocalSaveTest : public ::testing::Test {
protected:
    void SetUp() override { LocalSave::SetStore(&store); }
    void TearDown() override { LocalSave::SetStore(nullptr); }
    engine::MemoryStore store;
};

TEST_F(LocalSaveTest, BooleansAreTrueOnlyForExactlyOne) {
    struct Case {
        int stored;
        bool expected;
    };
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        store.SetInt("ENDNOW0", c.stored);
        EXPECT_EQ(LocalSave::GetBool("ENDNOW0", true), c.expected) << "stored " << c.stored;
    }
}

TEST_F(LocalSaveTest, BooleansWriteOneAndZeroAndDefaultsApplyWhenAbsent) {
    EXPECT_TRUE(LocalSave::GetBool("ISLOCK10", true));
    EXPECT_FALSE(LocalSave::GetBool("ISLOCK10", false));
    LocalSave::SetBool("ISLOCK10", true);
    EXPECT_EQ(store.GetInt("ISLOCK10", -5), 1);
    LocalSave::SetBool("ISLOCK10", false);
    EXPECT_EQ(store.GetInt("ISLOCK10", -5), 0);
}

TEST_F(LocalSaveTest, EnumKeysUseTheEnumeratorName) {
    LocalSave::SetInt(TaskType::GameTimes, 4);
    EXPECT_EQ(store.GetInt("GameTimes", 0), 4);
    EXPECT_EQ(LocalSave::GetInt(TaskType::GameTimes, 0), 4);
    EXPECT_EQ(LocalSave::GetInt(TaskType::ReliveTimes, 3), 3);
}

TEST_F(LocalSaveTest, AValueOfAnotherTypeReadsAsTheDefault) {
    store.SetString("Gold0", "lots");
    EXPECT_EQ(LocalSave::GetInt("Gold0", 50), 50);
}

TEST(LocalSaveWithoutStoreTest, ReadsGiveDefaultsAndWritesAreDropped) {
    LocalSave::SetStore(nullptr);
    LocalSave::SetInt("Gold0", 9);
    EXPECT_EQ(LocalSave::GetInt("Gold0", 50), 50);
    EXPECT_FALSE(LocalSave::HasKey("Gold0"));
}

}  // namespace
