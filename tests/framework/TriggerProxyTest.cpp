/*
 * Calls a trigger component's enter and exit hooks directly, without physics, and checks that each
 * contact reaches the listeners connected at that moment, in the order they connected.
 */
#include "framework/TriggerProxy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace {

TEST(TriggerProxyTest, EveryListenerHearsTheVolumesContactsUntilItLetsGo) {
    engine::Scene scene;
    auto* proxy = scene.CreateNode("pad")->AddComponent<TriggerProxy>();
    engine::Node* body = scene.CreateNode("body");
    std::vector<std::string> heard;
    const engine::Connection padEnter =
        proxy->Entered.Connect([&](engine::Node& n) { heard.push_back("pad+" + n.Name()); });
    const engine::Connection padExit =
        proxy->Exited.Connect([&](engine::Node& n) { heard.push_back("pad-" + n.Name()); });
    engine::Connection zoneEnter = proxy->Entered.Connect([&](engine::Node&) { heard.push_back("zone+"); });
    proxy->OnTriggerEnter(*body);
    proxy->OnTriggerExit(*body);
    zoneEnter.Disconnect();  // that listener is gone
    proxy->OnTriggerEnter(*body);
    // Four entries, not five: the second enter adds "pad+body" alone, since a zone listener still
    // connected would have added another "zone+".
    EXPECT_EQ(heard, (std::vector<std::string>{"pad+body", "zone+", "pad-body", "pad+body"}));
}

}  // namespace
