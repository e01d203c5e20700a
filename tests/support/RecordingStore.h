#pragma once
#include <string>
#include <vector>

#include "engine/store/MemoryStore.h"
#include "framework/LevelMgr.h"

/// An in-memory store that keeps every integer write in order, with the world being played
/// when it was made (-1 before LevelMgr exists).
class RecordingStore : public engine::MemoryStore {
public:
    struct Write {
        std::string key;
        int world;
    };
    void SetInt(const std::string& key, int value) override {
        writes.push_back({key, LevelMgr::HasInstance() ? LevelMgr::Instance().level() : -1});
        MemoryStore::SetInt(key, value);
    }
    /// Position of the first write of `key`, or -1.
    int FirstWrite(const std::string& key) const {
        for (size_t i = 0; i < writes.size(); ++i)
            if (writes[i].key == key) return static_cast<int>(i);
        return -1;
    }
    std::vector<Write> writes;
};
