#include "framework/Send.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "framework/GameContext.h"

namespace {

struct Listener {
    std::vector<std::string>* calls;
    std::string id;
    int seen = 0;
    Listener* alsoRegister = nullptr;
    bool dropSelf = false;
    bool resend = false;

    void OnGold(const MsgArgs& args) {
        ++seen;
        calls->push_back(id + ":" + std::to_string(MsgArg<int>(args, 1)));
        if (dropSelf) Send::UnregisterMsg(SendType::GoldChange, {this, &Listener::OnGold});
        if (alsoRegister) Send::RegisterMsg(SendType::GoldChange, {alsoRegister, &Listener::OnGold});
        if (resend) {
            resend = false;
            Send::SendMsg(SendType::GoldChange, {0, -1});
        }
    }
    void OnOther(const MsgArgs&) { calls->push_back(id + ":other"); }
};

class SendTest : public ::testing::Test {
protected:
    static constexpr ManagerEntry kBus[] = {{.name = "Send", .type = Send::Type}};
    GameContext game{kBus};  // a fresh bus for every test
    std::vector<std::string> calls;
};

TEST_F(SendTest, RegisteringTheSameReceiverAndHandlerTwiceDeliversOnce) {
    Listener a{&calls, "a"};
    Send::RegisterMsg(SendType::GoldChange, {&a, &Listener::OnGold});
    Send::RegisterMsg(SendType::GoldChange, {&a, &Listener::OnGold});
    Send::SendMsg(SendType::GoldChange, {5, 55});
    EXPECT_EQ(calls, (std::vector<std::string>{"a:55"}));
}

TEST_F(SendTest, CallbacksDifferByReceiverOrByHandler) {
    Listener a{&calls, "a"}, b{&calls, "b"};
    EXPECT_EQ(BroadcastCallBack(&a, &Listener::OnGold), BroadcastCallBack(&a, &Listener::OnGold));
    EXPECT_FALSE(BroadcastCallBack(&a, &Listener::OnGold) == BroadcastCallBack(&b, &Listener::OnGold));
    EXPECT_FALSE(BroadcastCallBack(&a, &Listener::OnGold) == BroadcastCallBack(&a, &Listener::OnOther));
}

TEST_F(SendTest, AFreshCallbackForTheSameHandlerUnregistersTheRegisteredOne) {
    Listener a{&calls, "a"}, b{&calls, "b"};
    Send::RegisterMsg(SendType::GoldChange, {&a, &Listener::OnGold});
    Send::RegisterMsg(SendType::GoldChange, {&b, &Listener::OnGold});
    Send::UnregisterMsg(SendType::GoldChange, BroadcastCallBack(&a, &Listener::OnGold));
    Send::SendMsg(SendType::GoldChange, {0, 1});
    EXPECT_EQ(calls, (std::vector<std::string>{"b:1"}));
}

TEST_F(SendTest, UnknownTypesAndUnknownCallbacksAreSilent) {
    Listener a{&calls, "a"};
    Send::SendMsg(SendType::RoleChange, {});
    Send::UnregisterMsg(SendType::RoleChange, {&a, &Listener::OnGold});
    Send::RegisterMsg(SendType::GoldChange, {&a, &Listener::OnGold});
    Send::UnregisterMsg(SendType::GoldChange, {&a, &Listener::OnOther});
    Send::SendMsg(SendType::GoldChange, {0, 3});
    EXPECT_EQ(calls, (std::vector<std::string>{"a:3"}));
    EXPECT_FALSE(Send::Instance().broadcastTable.count(SendType::RoleChange));
    Send::UnregisterMsg(SendType::GoldChange, {&a, &Listener::OnGold});
    Send::SendMsg(SendType::GoldChange, {0, 4});
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(Send::Instance().broadcastTable.at(SendType::GoldChange).empty());  // kept, empty
}

TEST_F(SendTest, AHandlerRemovingItselfIsStillCalledInThatDispatchOnly) {
    Listener a{&calls, "a"}, b{&calls, "b"};
    a.dropSelf = true;
    Send::RegisterMsg(SendType::GoldChange, {&a, &Listener::OnGold});
    Send::RegisterMsg(SendType::GoldChange, {&b, &Listener::OnGold});
    Send::SendMsg(SendType::GoldChange, {0, 1});
    Send::SendMsg(SendType::GoldChange, {0, 2});
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "b:1", "b:2"}));
}

TEST_F(SendTest, AHandlerAddedDuringADispatchRunsFromTheNextMessage) {
    Listener a{&calls, "a"}, late{&calls, "late"};
    a.alsoRegister = &late;
    Send::RegisterMsg(SendType::GoldChange, {&a, &Listener::OnGold});
    Send::SendMsg(SendType::GoldChange, {0, 1});
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1"}));
    Send::SendMsg(SendType::GoldChange, {0, 2});
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "a:2", "late:2"}));
}

TEST_F(SendTest, NestedSendsRunInsideTheOuterDispatch) {
    Listener a{&calls, "a"}, b{&calls, "b"};
    a.resend = true;
    Send::RegisterMsg(SendType::GoldChange, {&a, &Listener::OnGold});
    Send::RegisterMsg(SendType::GoldChange, {&b, &Listener::OnGold});
    Send::SendMsg(SendType::GoldChange, {0, 1});
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "a:-1", "b:-1", "b:1"}));
}

TEST_F(SendTest, PayloadsCarryTheValuesSendersPut) {
    MsgArgs got;
    int receiver = 0;
    Send::RegisterMsg(SendType::GoldChange, {&receiver, "gold", [&](const MsgArgs& a) { got = a; }});
    Send::RegisterMsg(SendType::ChocolateNumChange, {&receiver, "num", [&](const MsgArgs& a) { got = a; }});

    const int before = 120, after = 95;
    Send::SendMsg(SendType::GoldChange, {after - before, after});
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(MsgArg<int>(got, 0), -25);
    EXPECT_EQ(MsgArg<int>(got, 1), 95);

    // Capacity 5 with kinds 3 and 1 carried: one integer per slot, zero where empty.
    const int power = 5;
    const std::vector<int> carried{3, 1};
    MsgArgs slots;
    for (int i = 0; i < power; ++i) slots.emplace_back(i < static_cast<int>(carried.size()) ? carried[i] : 0);
    Send::SendMsg(SendType::ChocolateNumChange, slots);
    std::vector<int> read;
    for (size_t i = 0; i < got.size(); ++i) read.push_back(MsgArg<int>(got, i));
    EXPECT_EQ(read, (std::vector<int>{3, 1, 0, 0, 0}));
    EXPECT_THROW(MsgArg<bool>(got, 0), std::bad_any_cast);
}

struct SpeedSmoke : engine::Behaviour {
    int* hits;
    explicit SpeedSmoke(int* h) : hits(h) {}
    void OnSpeed(const MsgArgs& args) { *hits += MsgArg<bool>(args, 0) ? 1 : 0; }
};

TEST_F(SendTest, ABehaviourDestroyedWithoutUnregisteringIsSkipped) {
    engine::Scene scene;
    int hits = 0;
    engine::Node* node = scene.CreateNode("porter");
    auto* smoke = node->AddComponent<SpeedSmoke>(&hits);
    Send::RegisterMsg(SendType::PorterSpeed, {smoke, &SpeedSmoke::OnSpeed});
    Send::SendMsg(SendType::PorterSpeed, {true});
    node->Destroy();
    scene.Step(0.016f);  // destroyed without unregistering
    Send::SendMsg(SendType::PorterSpeed, {true});
    EXPECT_EQ(hits, 1);
}

// A receiver with a life token, as scene behaviours have.
struct Tokened {
    int* hits;
    std::shared_ptr<engine::LifeToken> token = std::make_shared<engine::LifeToken>();
    explicit Tokened(int* h) : hits(h) {}
    const std::shared_ptr<engine::LifeToken>& Token() const { return token; }
    void OnSpeed(const MsgArgs&) { ++*hits; }
};

TEST_F(SendTest, ANewReceiverAtTheAddressOfOneGoneWithoutUnregisteringStillSubscribes) {
    // The allocator hands a freed address out again; this storage makes that certain.
    alignas(Tokened) unsigned char storage[sizeof(Tokened)];
    int oldHits = 0, newHits = 0;
    auto* old = new (storage) Tokened(&oldHits);
    Send::RegisterMsg(SendType::PorterSpeed, {old, &Tokened::OnSpeed});
    old->~Tokened();  // gone without unregistering
    auto* fresh = new (storage) Tokened(&newHits);
    Send::RegisterMsg(SendType::PorterSpeed, {fresh, &Tokened::OnSpeed});
    Send::SendMsg(SendType::PorterSpeed, {true});
    EXPECT_EQ(newHits, 1);
    EXPECT_EQ(oldHits, 0);
    fresh->~Tokened();
}

}  // namespace
