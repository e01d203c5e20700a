#include "framework/Send.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "framework/GameContext.h"

namespace {

// A sender and a listener of one message cannot disagree on its payload: each names the
// message, and the message names the payload.
template <SendType T, typename P>
concept SendsAs = requires(const P& p) {
    Send::SendMsg<T>(p);
};
template <SendType T, typename F>
concept ListensWith = requires(F f) {
    Send::Listen<T>(f);
};
using Gold = SendPayload<SendType::GoldChange>;
using Down = SendPayload<SendType::CtrlDown>;
static_assert(SendsAs<SendType::GoldChange, Gold>);
static_assert(!SendsAs<SendType::GoldChange, Down>);
static_assert(ListensWith<SendType::GoldChange, std::function<void(const Gold&)>>);
static_assert(!ListensWith<SendType::GoldChange, std::function<void(const Down&)>>);
static_assert(!ListensWith<SendType::GoldChange, std::function<void(int)>>);
// A message with no payload declared (nobody sends it) can be neither sent nor heard.
static_assert(!Send::Carried<SendType::RoleChange>);
static_assert(!SendsAs<SendType::RoleChange, Gold>);
static_assert(!ListensWith<SendType::RoleChange, std::function<void(const Gold&)>>);

class SendTest : public ::testing::Test {
protected:
    static constexpr ManagerEntry kBus[] = {{.name = "Send", .type = Send::Type}};
    GameContext game{kBus};  // a fresh bus for every test
    std::vector<std::string> calls;

    /// A listener that notes "id:balance" for each gold message and then runs `then`.
    engine::Connection Note(const std::string& id, std::function<void()> then = {}) {
        return Send::Listen<SendType::GoldChange>([this, id, then](const Gold& p) {
            calls.push_back(id + ":" + std::to_string(p.balance));
            if (then) then();
        });
    }
    static void SendGold(int balance) {
        Send::SendMsg<SendType::GoldChange>({.change = 0, .balance = balance});
    }
};

TEST_F(SendTest, ListenersHearInTheOrderTheyStartedUntilTheirConnectionGoes) {
    engine::Connection a = Note("a");
    {
        const engine::Connection b = Note("b");
        SendGold(1);
    }
    SendGold(2);
    a.Disconnect();
    SendGold(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "b:1", "a:2"}));
    EXPECT_EQ(Send::ListenerCount<SendType::GoldChange>(), 0u);
}

TEST_F(SendTest, AMessageNobodyListensToIsDroppedAndOtherMessagesAreNotHeard) {
    SendGold(1);  // no listener ever
    const engine::Connection a = Note("a");
    Send::SendMsg<SendType::CtrlDown>({.position = {1.0f, 2.0f}});
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Send::ListenerCount<SendType::CtrlDown>(), 0u);
}

TEST_F(SendTest, AListenerLeavingDuringASendIsNotCalledLaterInIt) {
    engine::Connection b;
    engine::Connection a = Note("a", [&] {
        a.Disconnect();  // itself: this call still finishes
        b.Disconnect();  // a later one: its owner may be gone, so it is not called
    });
    b = Note("b");
    const engine::Connection c = Note("c");
    SendGold(1);
    SendGold(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "c:1", "c:2"}));
}

TEST_F(SendTest, AListenerAddedDuringASendHearsFromTheNextMessage) {
    engine::Connection late;
    const engine::Connection a = Note("a", [&] {
        if (!late.Connected()) late = Note("late");
    });
    SendGold(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1"}));
    SendGold(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "a:2", "late:2"}));
}

TEST_F(SendTest, NestedSendsRunInsideTheOuterSend) {
    bool resend = true;
    const engine::Connection a = Note("a", [&] {
        if (std::exchange(resend, false)) SendGold(-1);
    });
    const engine::Connection b = Note("b");
    SendGold(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "a:-1", "b:-1", "b:1"}));
}

TEST_F(SendTest, PayloadsCarryTheValuesSendersPut) {
    std::vector<Gold> gold;
    std::vector<std::vector<int>> kinds;
    const engine::Connection g =
        Send::Listen<SendType::GoldChange>([&](const Gold& p) { gold.push_back(p); });
    const engine::Connection k = Send::Listen<SendType::ChocolateNumChange>(
        [&](const SendPayload<SendType::ChocolateNumChange>& p) { kinds.push_back(p.kinds); });

    const int before = 120, after = 95;
    Send::SendMsg<SendType::GoldChange>({.change = after - before, .balance = after});
    ASSERT_EQ(gold.size(), 1u);
    EXPECT_EQ(gold[0].change, -25);
    EXPECT_EQ(gold[0].balance, 95);

    // Capacity 5 with kinds 3 and 1 carried: one entry per slot, zero where empty.
    Send::SendMsg<SendType::ChocolateNumChange>({.kinds = {3, 1, 0, 0, 0}});
    EXPECT_EQ(kinds, (std::vector<std::vector<int>>{{3, 1, 0, 0, 0}}));
}

struct SpeedSmoke : engine::Behaviour {
    int* hits;
    engine::Connection listener;
    explicit SpeedSmoke(int* h) : hits(h) {
        listener = Send::Listen<SendType::PorterSpeed>([this](const auto& p) { *hits += p.fast ? 1 : 0; });
    }
};

TEST_F(SendTest, ABehaviourStopsHearingWhenItIsDestroyed) {
    engine::Scene scene;
    int hits = 0;
    engine::Node* node = scene.CreateNode("porter");
    node->AddComponent<SpeedSmoke>(&hits);
    Send::SendMsg<SendType::PorterSpeed>({.fast = true});
    node->Destroy();
    scene.Step(0.016f);
    Send::SendMsg<SendType::PorterSpeed>({.fast = true});
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(Send::ListenerCount<SendType::PorterSpeed>(), 0u);
}

TEST_F(SendTest, AConnectionMayOutliveTheBus) {
    engine::Connection survivor;
    {
        static constexpr ManagerEntry kInner[] = {{.name = "Send", .type = Send::Type}};
        GameContext inner(kInner);  // stands in for the test's bus while it lives
        survivor = Note("inner");
        SendGold(1);
    }
    EXPECT_FALSE(survivor.Connected());
    SendGold(2);  // the test's own bus: nobody listens there
    EXPECT_EQ(calls, (std::vector<std::string>{"inner:1"}));
}

}  // namespace
