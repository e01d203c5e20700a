/*
 * Runs one set of tests against both the in-memory and the SQLite store, through their common
 * interface. Each test gets a new backend and a store made by it, writes under string keys and
 * reads back with a fallback that differs from the stored value, so a lost value cannot pass for a
 * kept one. Together the tests fix the contract: values return exactly, each key holds one value
 * of one type, and a missing key or a read as another type gives the fallback.
 */
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

struct MemoryBackend {
    std::unique_ptr<KeyValueStore> Make() { return std::make_unique<MemoryStore>(); }
};

struct SqliteBackend {
    testing_support::TempFolder folder;
    // The database lies in this backend's own folder, so tests do not see each other's entries.
    std::unique_ptr<KeyValueStore> Make() {
        SqliteStoreOpening opening = SqliteStore::Open(folder / "progress.db");
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one. After a failed opening the null store is still handed on.
        EXPECT_TRUE(opening.store) << opening.error;
        return std::move(opening.store);
    }
};

// Every backend must behave the same: the game cannot tell which one it was given.
template <typename Backend>
class KeyValueStoreTest : public ::testing::Test {
protected:
    // Must stay declared before the store, which is made from it. The reverse order of destruction
    // also lets the store go first, while the backend and its folder still exist.
    Backend backend;
    std::unique_ptr<KeyValueStore> store = backend.Make();
};

using Backends = ::testing::Types<MemoryBackend, SqliteBackend>;
// Creates every test below once per backend, so a new backend needs only a type with Make() and an
// entry in the list.
TYPED_TEST_SUITE(KeyValueStoreTest, Backends);

// Keys that a careless backend could confuse with each other or with its own syntax.
const std::vector<std::string> kAwkwardKeys = {"Gold0",
                                               "Gold00",
                                               "gold0",
                                               "",
                                               " Gold0",
                                               "it's",
                                               "a\"b",
                                               "%_*",
                                               "ключ",
                                               "x'); DELETE FROM entries; --",
                                               std::string("nul\0key", 7)};

TYPED_TEST(KeyValueStoreTest, IntegersReadBackExactlyIncludingTheExtremes) {
    for (int value : {0, 1, -1, 50, 2000, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        // In a typed test the fixture is a template base class, so its members are found only
        // through this->.
        this->store->SetInt("Gold0", value);
        EXPECT_EQ(this->store->GetInt("Gold0", 7), value);
    }
}

TYPED_TEST(KeyValueStoreTest, FloatsReadBackBitForBit) {
    const float values[] = {0.0f,
                            -0.0f,
                            0.1f,
                            -123.456f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    for (float value : values) {
        this->store->SetFloat("f", value);
        const float back = this->store->GetFloat("f", 7.0f);
        EXPECT_EQ(back, value);
        // -0.0f == 0.0f is true, so the comparison above would not notice a lost sign.
        EXPECT_EQ(std::signbit(back), std::signbit(value)) << value;
    }
}

TYPED_TEST(KeyValueStoreTest, NotANumberReadsBackAsNotANumber) {
    this->store->SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    // NaN is unequal even to itself, so isnan has to decide. The fallback 7 would fail here.
    EXPECT_TRUE(std::isnan(this->store->GetFloat("f", 7.0f)));
    // SQLite stores a bound NaN as NULL, so a backend that binds floats directly could lose the
    // value or take the key for missing.
    EXPECT_TRUE(this->store->HasKey("f"));
}

TYPED_TEST(KeyValueStoreTest, StringsReadBackByteForByte) {
    // The explicit length 3 keeps the zero byte and the b after it. Built from the bare literal,
    // the string would end at the a.
    const std::vector<std::string> values = {"", "12/22/2026 00:00:00", "ünïcödé ✓", std::string("a\0b", 3),
                                             std::string(100000, 'x')};
    for (const std::string& value : values) {
        this->store->SetString("LastSignedTime", value);
        EXPECT_EQ(this->store->GetString("LastSignedTime", "fallback"), value);
    }
}

TYPED_TEST(KeyValueStoreTest, AnEmptyStringIsAValueNotAMissingKey) {
    this->store->SetString("s", "");
    EXPECT_TRUE(this->store->HasKey("s"));
    EXPECT_EQ(this->store->GetString("s", "fallback"), "");
}

TYPED_TEST(KeyValueStoreTest, MissingKeysGiveTheFallbackOfEveryType) {
    EXPECT_FALSE(this->store->HasKey("Gold0"));
    EXPECT_EQ(this->store->GetInt("Gold0", 50), 50);
    EXPECT_EQ(this->store->GetFloat("Gold0", 2.5f), 2.5f);
    EXPECT_EQ(this->store->GetString("Gold0", "none"), "none");
}

TYPED_TEST(KeyValueStoreTest, AwkwardKeysAreDistinctAndKeptLiterally) {
    // Writes all keys before reading any, so two keys that were treated as one would show: if case
    // were ignored, "Gold0" would read 2, written by "gold0", instead of 0.
    for (size_t i = 0; i < kAwkwardKeys.size(); ++i)
        this->store->SetInt(kAwkwardKeys[i], static_cast<int>(i));
    for (size_t i = 0; i < kAwkwardKeys.size(); ++i) {
        EXPECT_TRUE(this->store->HasKey(kAwkwardKeys[i])) << i;
        EXPECT_EQ(this->store->GetInt(kAwkwardKeys[i], -1), static_cast<int>(i)) << i;
    }
    // "Gold" is only a prefix of stored keys, so a lookup by prefix would wrongly find it.
    EXPECT_FALSE(this->store->HasKey("Gold"));
}

// Which setter wrote the key and which getter reads it: every pairing of different types.
enum class Kind { Int, Float, String };
struct MismatchCase {
    Kind written;
    Kind read;
};

TYPED_TEST(KeyValueStoreTest, ReadingAKeyAsAnotherTypeGivesTheFallback) {
    const MismatchCase cases[] = {{Kind::Int, Kind::Float},  {Kind::Int, Kind::String},
                                  {Kind::Float, Kind::Int},  {Kind::Float, Kind::String},
                                  {Kind::String, Kind::Int}, {Kind::String, Kind::Float}};
    KeyValueStore& store = *this->store;
    // All pairings reuse the key "k", so each write also replaces a value that may have had
    // another type.
    for (const MismatchCase& c : cases) {
        // Values that would convert cleanly, so only the type decides.
        switch (c.written) {
            case Kind::Int:
                store.SetInt("k", 3);
                break;
            case Kind::Float:
                store.SetFloat("k", 3.0f);
                break;
            case Kind::String:
                store.SetString("k", "3");
                break;
        }
        switch (c.read) {
            case Kind::Int:
                EXPECT_EQ(store.GetInt("k", -9), -9);
                break;
            case Kind::Float:
                EXPECT_EQ(store.GetFloat("k", -9.0f), -9.0f);
                break;
            case Kind::String:
                EXPECT_EQ(store.GetString("k", "fallback"), "fallback");
                break;
        }
        // The fallback came from the type alone: the failed read neither removed the entry nor hid
        // the key.
        EXPECT_TRUE(store.HasKey("k"));
    }
}

TYPED_TEST(KeyValueStoreTest, OverwritingReplacesTheValueAndItsType) {
    KeyValueStore& store = *this->store;
    store.SetInt("k", 1);
    store.SetInt("k", 2);
    EXPECT_EQ(store.GetInt("k", 0), 2);
    store.SetString("k", "two");
    EXPECT_EQ(store.GetString("k", ""), "two");
    // The earlier integer 2 must not survive beside the string, as it could if each type were kept
    // separately.
    EXPECT_EQ(store.GetInt("k", -1), -1);
    store.SetFloat("k", 2.5f);
    EXPECT_EQ(store.GetFloat("k", 0.0f), 2.5f);
    EXPECT_EQ(store.GetString("k", "fallback"), "fallback");
}

TYPED_TEST(KeyValueStoreTest, DeleteKeyRemovesOnlyThatKey) {
    KeyValueStore& store = *this->store;
    store.SetInt("Gold0", 1);
    store.SetInt("Gold1", 2);
    store.DeleteKey("Gold0");
    // Deleting a key that does not exist is allowed and changes nothing.
    store.DeleteKey("never written");
    EXPECT_FALSE(store.HasKey("Gold0"));
    EXPECT_EQ(store.GetInt("Gold0", 50), 50);
    EXPECT_EQ(store.GetInt("Gold1", 0), 2);
}

TYPED_TEST(KeyValueStoreTest, DeleteAllEmptiesTheStoreWhichStaysUsable) {
    KeyValueStore& store = *this->store;
    store.SetInt("i", 1);
    store.SetFloat("f", 1.0f);
    store.SetString("s", "1");
    store.DeleteAll();
    // One key of each type was written, so a backend that cleared only some types would be caught.
    for (const char* key : {"i", "f", "s"}) EXPECT_FALSE(store.HasKey(key)) << key;
    store.SetInt("i", 5);
    EXPECT_EQ(store.GetInt("i", 0), 5);
}

}  // namespace
}  // namespace engine
