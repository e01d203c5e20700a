#pragma once
#include "engine/store/MemoryStore.h"

namespace testing_support {

/// An in-memory store whose commits fail while `failing` is set, as a full disk would.
class FlakyStore : public engine::MemoryStore {
public:
    bool Commit() override {
        ++commits;
        return !failing;
    }
    bool failing = false;
    int commits = 0;  ///< commits tried, failed ones included
};

}  // namespace testing_support
