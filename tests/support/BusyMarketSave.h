#pragma once
#include <string>

#include "engine/store/KeyValueStore.h"

/// Progress of a grown market in world `world`: every shelf bought and big, both counters open.
inline void SeedBusyMarket(engine::KeyValueStore& store, int world, int gold = 5000) {
    const std::string w = std::to_string(world);
    const int shelves[] = {2, 1, 1, 1, 1};
    for (int k = 1; k <= 5; ++k) {
        store.SetInt("CHOCOLATENUM" + std::to_string(k) + w, shelves[k - 1]);
        store.SetInt("CHOCOLATELV" + std::to_string(k) + w, 2);
        store.SetInt("CHOCOLATEMONEY" + std::to_string(k) + w, 0);
    }
    store.SetInt("COUNTERLV" + w, 2);
    store.SetInt("Gold" + w, gold);
    store.SetInt("GARDENLV" + w, 1);
    store.SetInt("LEVEL", world);
    store.SetInt("ENDNOW" + w, 1);  // the guide is over: customers want any kind
}

/// Progress of the whole business of world 0 at its peak: the grown market with both counters
/// staffed by level-3 sellers, six trees with four top-level farmers, the finished factory (five
/// lines, every machine staffed to the top) and five top-level porters.
inline void SeedGrownBusiness(engine::KeyValueStore& store, int gold) {
    SeedBusyMarket(store, 0, gold);
    store.SetInt("LOCKSELLERNUM0", 2);
    store.SetInt("SELLEREMPLOYLV10", 3);
    store.SetInt("SELLEREMPLOYLV20", 3);
    store.SetInt("GARDENLV0", 6);
    store.SetInt("EMPLOYOBJ0", 4);
    store.SetInt("FACTORYLV0", 5);
    store.SetInt("ROASTERMPLOYLV0", 4);
    store.SetInt("DISERMPLOYLV0", 4);
    store.SetInt("LOCKPORTERNUM0", 5);
    for (int line = 1; line <= 5; ++line) {
        const std::string n = std::to_string(line);
        store.SetInt("ISLOCK" + n + "0", 0);
        store.SetInt("MOLDERMPLOYLV" + n + "0", 4);
        store.SetInt("PROCSEEERMPLOYLV" + n + "0", 4);
        store.SetInt("PORTEREMPLOYLV" + n + "0", 5);
    }
    for (int farmer = 1; farmer <= 4; ++farmer)
        store.SetInt("FARMEREMPLOYLV" + std::to_string(farmer) + "0", 6);
}
