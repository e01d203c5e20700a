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
