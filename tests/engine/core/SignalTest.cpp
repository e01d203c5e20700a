/*
 * Checks how a Signal calls its listeners and how a Connection controls the lifetime of each one.
 * Connect returns a Connection that must be kept: destroying, reassigning or disconnecting it
 * takes the listener off. The later tests change the set of listeners during an Emit, even
 * destroying the signal itself, and check who is still called.
 */
#include "engine/core/Signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

/// A listener that records what it heard for as long as it lives.
struct RecordingListener {
    std::vector<int> heard;
    // Declared after heard, so it is destroyed first and the listener is off before the vector it
    // writes to goes away.
    Connection connection;
    explicit RecordingListener(Signal<int>& signal) {
        // The listener holds this object's address, so the object must stay where it was built for
        // as long as it is connected.
        connection = signal.Connect([this](int v) { heard.push_back(v); });
    }
};

TEST(SignalTest, EveryListenerHearsEachEmissionInConnectionOrder) {
    Signal<int, const std::string&> signal;
    std::vector<std::string> calls;
    Connection a =
        signal.Connect([&](int v, const std::string& s) { calls.push_back("a" + s + std::to_string(v)); });
    Connection b =
        signal.Connect([&](int v, const std::string& s) { calls.push_back("b" + s + std::to_string(v)); });
    signal.Emit(1, ":");
    signal.Emit(2, ":");
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "b:1", "a:2", "b:2"}));
    EXPECT_EQ(signal.ListenerCount(), 2u);
}

TEST(SignalTest, AListenerGoneWithItsOwnerIsNotCalledAndTheOthersStay) {
    Signal<int> signal;
    RecordingListener stays(signal);
    {
        RecordingListener goes(signal);
        signal.Emit(1);
        EXPECT_EQ(goes.heard, std::vector<int>{1});
    }
    signal.Emit(2);
    EXPECT_EQ(stays.heard, (std::vector<int>{1, 2}));
    EXPECT_EQ(signal.ListenerCount(), 1u);
}

TEST(SignalTest, DisconnectStopsTheCallsAndAMovedConnectionKeepsThem) {
    Signal<> signal;
    int calls = 0;
    Connection first = signal.Connect([&] { ++calls; });
    Connection moved = std::move(first);
    // A moved-from connection holds nothing, so the listener has exactly one owner.
    EXPECT_FALSE(first.Connected());
    EXPECT_TRUE(moved.Connected());
    signal.Emit();
    EXPECT_EQ(calls, 1);
    moved.Disconnect();
    signal.Emit();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(signal.ListenerCount(), 0u);
    // Reassigning a connection lets go of the listener it held.
    Connection held = signal.Connect([&] { calls += 10; });
    held = signal.Connect([&] { calls += 100; });
    signal.Emit();
    // The count stood at 1, and only the second listener adds to it: 1 + 100 = 101.
    EXPECT_EQ(calls, 101);
}

TEST(SignalTest, AListenerDisconnectedDuringAnEmissionIsNotCalledLaterInIt) {
    Signal<> signal;
    std::vector<char> calls;
    // Declared before first because that listener refers to it, and filled in only after first is
    // connected, so it comes later in the calling order.
    Connection second;
    Connection first = signal.Connect([&] {
        calls.push_back('1');
        second.Disconnect();
    });
    second = signal.Connect([&] { calls.push_back('2'); });
    signal.Emit();
    signal.Emit();
    EXPECT_EQ(calls, (std::vector<char>{'1', '1'}));
}

TEST(SignalTest, AListenerMayDropItsOwnConnectionWhileCalled) {
    Signal<> signal;
    int calls = 0;
    auto self = std::make_unique<Connection>();
    *self = signal.Connect([&] {
        ++calls;
        self.reset();  // destroys the connection, and with it this listener's slot hold
    });
    Connection after = signal.Connect([&] { calls += 10; });
    signal.Emit();
    signal.Emit();
    // The first listener adds 1 in the first emission only. The other adds 10 in both, so it is
    // not passed over when its neighbour drops out: 1 + 10 + 10 = 21.
    EXPECT_EQ(calls, 21);
}

TEST(SignalTest, AListenerConnectedDuringAnEmissionIsFirstCalledByTheNext) {
    Signal<> signal;
    int late = 0;
    Connection added;
    Connection adder = signal.Connect([&] {
        // The check keeps the second emission from connecting another listener, which would
        // replace the one being counted.
        if (!added.Connected()) added = signal.Connect([&] { ++late; });
    });
    signal.Emit();
    EXPECT_EQ(late, 0);
    signal.Emit();
    EXPECT_EQ(late, 1);
}

TEST(SignalTest, ConnectionsOutliveTheSignalAndASignalDestroyedMidEmissionStops) {
    Connection outliving;
    {
        Signal<> signal;
        outliving = signal.Connect([] {});
        EXPECT_TRUE(outliving.Connected());
    }
    // The connection finds out that its signal is gone, although nobody disconnected it.
    EXPECT_FALSE(outliving.Connected());
    outliving.Disconnect();  // nothing left to take off: harmless

    auto owned = std::make_unique<Signal<>>();
    int after = 0;
    // Destroys the signal from within its own Emit. The emission has to end there without touching
    // the signal again or going on to the next listener.
    Connection killer = owned->Connect([&] { owned.reset(); });
    Connection later = owned->Connect([&] { ++after; });
    owned->Emit();
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(after, 0) << "a listener of a destroyed signal was called";
    EXPECT_FALSE(later.Connected());
}

}  // namespace
}  // namespace engine
