#include "framework/GameContext.h"

#include "engine/core/Assert.h"
#include "framework/ISingleton.h"

namespace {
GameContext* g_current = nullptr;
}  // namespace

GameContext::GameContext(std::span<const ManagerEntry> entries) : previous_(g_current) {
    // The one before answers for nothing while this one stands in for it.
    if (previous_) previous_->BindAll(false);
    g_current = this;
    managers_.reserve(entries.size());
    // Bound one by one, so that a manager's constructor already finds the ones before it.
    for (const ManagerEntry& e : entries) {
        if (!e.type.Create) continue;
        managers_.push_back({e.type.Create(), e.type.Bind});
        managers_.back().bind(managers_.back().manager.get());
    }
}

GameContext::~GameContext() {
    CL_ASSERT(g_current == this, "game objects go in the reverse order of their building");
    while (!managers_.empty()) {
        // Cleared first: a destructor that reaches for its own Instance must not see itself.
        Owned last = std::move(managers_.back());
        managers_.pop_back();
        last.bind(nullptr);
        last.manager.reset();
    }
    g_current = previous_;
    if (previous_) previous_->BindAll(true);
}

GameContext* GameContext::Current() {
    return g_current;
}

void GameContext::BindAll(bool bound) const {
    for (const Owned& o : managers_) o.bind(bound ? o.manager.get() : nullptr);
}
