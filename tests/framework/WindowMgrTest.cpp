/*
 * Drives the window manager through scene frames and checks creation, opening, closing, groups,
 * masks, slides and taps. A test window is a small class that notes its lifecycle steps in one
 * global list, paired by name with a JSON asset that the fixture writes to a temporary folder.
 * Tests open and close windows by type or by name, step the scene in fixed slices of time, then
 * compare the call list, the log and the nodes. The manager is a singleton that outlives a test,
 * so the fixture clears it before and after each one.
 */
#include "framework/WindowMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameManifest.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/InputState.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiSystem.h"
#include "framework/BaseWindowWrapper.h"
#include "framework/GameContext.h"
#include "framework/UIRootTwoD.h"
#include "tests/engine/assets/TempAssetDir.h"

namespace {

// Shared by all the recording windows and emptied in SetUp, so a count covers the current test
// only. Entries look like "WmFreeA:OnOpen".
std::vector<std::string> g_calls;

size_t Calls(const std::string& call) {
    return std::count(g_calls.begin(), g_calls.end(), call);
}
// Counts in the shared log ring, which SetUp clears; without that, messages from an earlier test
// would add to the totals.
size_t Logged(const std::string& text) {
    return engine::Log::Ring().Count(text);
}

/// A window that records its lifecycle steps as "Name:Step".
template <typename T>
class Recording : public BaseWindowWrapper<T> {
public:
    // Reads nothing, since the window assets give this component only its type; the settings sit
    // in the WindowInfo component beside it.
    void Load(const nlohmann::json&) {}
    void InitCtrl() override { Note("InitCtrl"); }
    void OnPreOpen() override { Note("OnPreOpen"); }
    void OnOpen() override { Note("OnOpen"); }
    void OnPreClose() override { Note("OnPreClose"); }
    // Of the overridden steps this is the one that also runs the base version; the others leave
    // just their note.
    void OnClose() override {
        Note("OnClose");
        BaseWindow::OnClose();
    }
    void InitMsg() override { Note("InitMsg"); }
    void ClearMsg() override { Note("ClearMsg"); }

private:
    // T is the concrete window struct, so the prefix tells windows apart although they share this
    // template.
    void Note(const char* step) { g_calls.push_back(engine::TypeNameOf<T>() + ":" + step); }
};

struct WmGroupA : Recording<WmGroupA> {};
struct WmGroupB : Recording<WmGroupB> {};
struct WmFreeA : Recording<WmFreeA> {};
struct WmFreeB : Recording<WmFreeB> {};
struct WmMasked1 : Recording<WmMasked1> {};
struct WmMasked2 : Recording<WmMasked2> {};
struct WmMasked3 : Recording<WmMasked3> {};
struct WmSlide : Recording<WmSlide> {};
struct WmTapClose : Recording<WmTapClose> {};
struct WmModal : Recording<WmModal> {};
/// A masked window that closes itself as soon as it is open (a one-frame notice).
struct WmSelfClosing : Recording<WmSelfClosing> {
    // Replaces the recording OnOpen, so this window never notes an "OnOpen" step. The close starts
    // while the manager is still inside the opening call.
    void OnOpen() override { DoClose(false); }
};
// SetUp writes these class names into the window assets as component types, so a new test window
// needs both a registration here and a Window() call there.
CL_REGISTER_COMPONENT(WmGroupA);
CL_REGISTER_COMPONENT(WmGroupB);
CL_REGISTER_COMPONENT(WmFreeA);
CL_REGISTER_COMPONENT(WmFreeB);
CL_REGISTER_COMPONENT(WmMasked1);
CL_REGISTER_COMPONENT(WmMasked2);
CL_REGISTER_COMPONENT(WmMasked3);
CL_REGISTER_COMPONENT(WmSlide);
CL_REGISTER_COMPONENT(WmTapClose);
CL_REGISTER_COMPONENT(WmModal);
CL_REGISTER_COMPONENT(WmSelfClosing);

/// A fresh scene, game object (with the window manager) and asset folder holding the shared
/// interface pieces of the game and the test windows.
class WindowMgrTest : public ::testing::Test {
protected:
    // Declared before the asset folder and the scene, so it is built first and destroyed last,
    // after the scene that may still use its managers.
    GameContext game{GameManifest::Managers()};
    void SetUp() override {
        g_calls.clear();
        engine::Log::Ring().Clear();
        WindowMgr::Instance().Clear();
        // These three pieces are copied from the game's own assets, so masks, the empty-area
        // closer and the layer roots are the ones the game uses.
        for (const char* piece : {"WindowMask", "WindowClose", "UIRoot"}) {
            const std::string file = std::string("Prefab/ui/") + piece + ".json";
            std::filesystem::create_directories(assets.Dir() / "Prefab/ui");
            std::filesystem::copy_file(std::filesystem::path(COCOA_ASSET_DIR) / file, assets.Dir() / file);
        }
        // A and B share group 2 and so push each other out. The two windows after them have group
        // 0, which never closes anything.
        Window("WmGroupA", R"("group": 2, "closeAnimType": "Scale")");
        Window("WmGroupB", R"("group": 2, "closeAnimType": "Scale")");
        Window("WmFreeA", R"("group": 0)");
        Window("WmFreeB", R"("group": 0)");
        Window("WmMasked1", R"("mask": true)");
        Window("WmMasked2", R"("mask": true)");
        Window("WmMasked3", R"("mask": true)");
        Window("WmSlide", R"("openAnimType": "Position", "defaultPos": [0, -800, 0], "openPos": [0, 0, 0],
                             "animTime": 0.3)");
        Window("WmTapClose", R"("closeOnEmpty": true)");
        Window("WmModal", R"("windowType": "Modal")");
        Window("WmSelfClosing", R"("mask": true)");
        // A valid asset with no components at all, for the case where loading works but no window
        // class is found on the node.
        assets.Write("ui/Win_WmNoScript.json", R"({"name": "NoScript"})");
    }
    // Runs before the fixture's members are destroyed, so the manager drops its windows while the
    // scene and the game context still exist.
    void TearDown() override { WindowMgr::Instance().Clear(); }

    /// A window asset "ui/Win_<name>": a full-screen root with its class, its WindowInfo and a
    /// centred content panel.
    void Window(const std::string& name, const std::string& info) {
        // The name is used three times: in the file name, as the node name and as the component
        // type. The info text is pasted after a comma inside the WindowInfo object, so it must
        // hold at least one "key": value pair; an empty string would leave a trailing comma and
        // break the JSON.
        assets.Write("ui/Win_" + name + ".json", R"({"name": ")" + name + R"(", "components": [
            {"type": "RectTransform", "stretch": true},
            {"type": ")" + name + R"("},
            {"type": "WindowInfo", )" + info + R"(}],
          "children": [{"name": "content", "components": [
            {"type": "RectTransform", "sizeDelta": [400, 400]}, {"type": "Image"}]}]})");
    }
    // With the default step, n frames last n * 0.05 s, so Frames(10) is half a second.
    void Frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i) scene.Step(dt);
    }
    WindowMgr& Mgr() { return WindowMgr::Instance(); }

    engine::TempAssetDir assets;
    engine::Scene scene;
};

TEST_F(WindowMgrTest, WindowIsCreatedHiddenUnderItsLayerRootAfterItsCreationStep) {
    // Instance() only creates the window. It stays hidden, and InitCtrl has already run once by
    // the time the pointer is returned.
    WmModal* modal = WmModal::Instance();
    ASSERT_NE(modal, nullptr);
    EXPECT_EQ(WmModal::Instance(), modal);  // made once
    engine::Node* node = modal->GetNode();
    EXPECT_EQ(node->Name(), "Win_WmModal");
    EXPECT_FALSE(node->ActiveSelf());
    EXPECT_EQ(node->Parent(), UIRootTwoD::Instance()->modalCanvas.Get());
    EXPECT_EQ(Calls("WmModal:InitCtrl"), 1u);
    // The asset lists no CanvasGroup, so creation must have added it.
    EXPECT_NE(node->GetComponent<engine::CanvasGroup>(), nullptr);
    // This asset names no window type, which puts the window on the normal layer.
    EXPECT_EQ(Mgr().GetWindow("WmFreeA")->GetNode()->Parent(), UIRootTwoD::Instance()->normalCanvas.Get());
}

TEST_F(WindowMgrTest, OpeningAnOpenWindowDoesNothing) {
    Mgr().OpenWindow<WmFreeA>();
    Mgr().OpenWindow<WmFreeA>();
    // The lookup by name has to find the same open window as the calls by type, or the list would
    // hold it twice.
    Mgr().OpenWindow("WmFreeA");
    EXPECT_EQ(Calls("WmFreeA:OnPreOpen"), 1u);
    EXPECT_EQ(Calls("WmFreeA:InitMsg"), 1u);
    EXPECT_EQ(Calls("WmFreeA:OnOpen"), 1u);
    EXPECT_EQ(Mgr().openList, std::vector<std::string>{"WmFreeA"});
    EXPECT_TRUE(WmFreeA::Instance()->GetNode()->ActiveSelf());
}

TEST_F(WindowMgrTest, OpeningAGroupWindowClosesTheOthersOfItsGroupWithTheirAnimationButGroupZeroNever) {
    Mgr().OpenWindow<WmFreeA>();
    Mgr().OpenWindow<WmFreeB>();
    Mgr().OpenWindow<WmGroupA>();
    Mgr().OpenWindow<WmGroupB>();
    // WmGroupA leaves the open list at once, although its node stays visible until the closing
    // animation ends.
    EXPECT_EQ(Mgr().openList, (std::vector<std::string>{"WmFreeA", "WmFreeB", "WmGroupB"}));
    WmGroupA* a = WmGroupA::Instance();
    EXPECT_FALSE(a->hasOpen);
    EXPECT_EQ(Calls("WmGroupA:ClearMsg"), 1u);
    EXPECT_EQ(Calls("WmGroupA:OnPreClose"), 1u);
    // Closing with its scale animation: still shown until it ends.
    EXPECT_TRUE(a->GetNode()->ActiveSelf());
    EXPECT_TRUE(a->IsAnimating());
    // 0.15 s into the animation the window has shrunk but not finished. The four frames below
    // bring the total to 0.35 s, by which time OnClose must have run.
    Frames(3);
    EXPECT_LT(a->GetNode()->LocalScale().x, 1.0f);
    EXPECT_EQ(Calls("WmGroupA:OnClose"), 0u);
    Frames(4);
    EXPECT_EQ(Calls("WmGroupA:OnClose"), 1u);
    EXPECT_FALSE(a->GetNode()->ActiveSelf());
    EXPECT_TRUE(WmFreeA::Instance()->hasOpen);
    EXPECT_TRUE(WmFreeB::Instance()->hasOpen);
    // The counts cannot be negative, so a sum of zero proves that none of the three windows began
    // to close.
    EXPECT_EQ(Calls("WmFreeA:OnPreClose") + Calls("WmFreeB:OnPreClose") + Calls("WmGroupB:OnPreClose"), 0u);
    // The newest window is drawn on top of its layer.
    engine::Node* b = WmGroupB::Instance()->GetNode();
    EXPECT_EQ(b->SiblingIndex(), static_cast<int>(b->Parent()->ChildCount()) - 1);
}

TEST_F(WindowMgrTest, ClosingTwiceRunsClearMsgAndOnPreCloseOnce) {
    Mgr().OpenWindow<WmGroupA>();
    Mgr().CloseWindow<WmGroupA>();
    Mgr().CloseWindow("WmGroupA");
    // Third way to close, after by type and by name. Each of them must notice that the window is
    // already closing, or ClearMsg and OnPreClose would run again.
    WmGroupA::Instance()->DoClose(true);
    Frames(10);
    EXPECT_EQ(Calls("WmGroupA:ClearMsg"), 1u);
    EXPECT_EQ(Calls("WmGroupA:OnPreClose"), 1u);
    EXPECT_EQ(Calls("WmGroupA:OnClose"), 1u);
    EXPECT_TRUE(Mgr().openList.empty());
}

TEST_F(WindowMgrTest, ReopeningDuringTheCloseAnimationStopsItAndShowsTheWindowWhole) {
    Mgr().OpenWindow<WmGroupA>();
    Mgr().CloseWindow<WmGroupA>();
    // 0.1 s in, the window is part way through shrinking, so the reopening really has an animation
    // to stop.
    Frames(2);
    Mgr().OpenWindow<WmGroupA>();
    // Half a second is longer than the close animation, so a close that was still running would
    // have ended and hidden the window by now.
    Frames(10);
    WmGroupA* a = WmGroupA::Instance();
    EXPECT_EQ(Calls("WmGroupA:OnClose"), 0u);  // the interrupted close never completes
    EXPECT_TRUE(a->GetNode()->ActiveSelf());
    // Stopping the animation is not enough: the half-shrunk scale must also be put back to 1.
    EXPECT_EQ(a->GetNode()->LocalScale(), glm::vec3(1.0f));
}

TEST_F(WindowMgrTest, TwoMaskedWindowsUseTwoMasksAndAClosedOneFreesItsMaskForTheNext) {
    Mgr().OpenWindow<WmMasked1>();
    Mgr().OpenWindow<WmMasked2>();
    // Kept as separate copies, because closing WmMasked1 sets its own mask to null while the freed
    // view is still checked through m1.
    auto m1 = WmMasked1::Instance()->mask;
    auto m2 = WmMasked2::Instance()->mask;
    ASSERT_TRUE(m1 && m2);
    EXPECT_NE(m1->ItemGO.Get(), m2->ItemGO.Get());
    EXPECT_EQ(Mgr().maskItemViewList.size(), 2u);
    for (BaseWindow* w :
         {static_cast<BaseWindow*>(WmMasked1::Instance()), static_cast<BaseWindow*>(WmMasked2::Instance())}) {
        engine::Node* mask = w->mask->ItemGO.Get();
        EXPECT_EQ(mask->Name(), "Mask");
        EXPECT_TRUE(mask->ActiveSelf());
        // Sibling order counts only under one parent, so the mask must share its window's layer
        // before the indices can be compared.
        EXPECT_EQ(mask->Parent(), w->GetNode()->Parent());
        EXPECT_EQ(mask->SiblingIndex() + 1, w->GetNode()->SiblingIndex());  // just behind its window
    }
    engine::Node* firstMask = m1->ItemGO.Get();
    // No frame is stepped before the checks: this window has no closing animation, and its mask
    // must be free as soon as the call returns.
    Mgr().CloseWindow<WmMasked1>();
    EXPECT_EQ(m1->State, UIMaskState::None);
    EXPECT_FALSE(firstMask->ActiveSelf());
    EXPECT_EQ(WmMasked1::Instance()->mask, nullptr);
    Mgr().OpenWindow<WmMasked3>();
    // The freed mask is taken again instead of a third being made, so the list stays at two views.
    EXPECT_EQ(WmMasked3::Instance()->mask->ItemGO.Get(), firstMask);
    EXPECT_EQ(Mgr().maskItemViewList.size(), 2u);
    // The reused mask stood behind WmMasked1 before, so it has to be moved to just behind its new
    // window.
    EXPECT_EQ(firstMask->SiblingIndex() + 1, WmMasked3::Instance()->GetNode()->SiblingIndex());
}

TEST_F(WindowMgrTest, AMaskedWindowThatClosesWhileOpeningLeavesNoMaskShown) {
    Mgr().OpenWindow<WmSelfClosing>();
    EXPECT_FALSE(WmSelfClosing::Instance()->hasOpen);
    EXPECT_EQ(WmSelfClosing::Instance()->mask, nullptr);
    // Each view is checked, because a mask shown after the window had already closed would have no
    // owner left to hide it.
    for (const auto& view : Mgr().maskItemViewList) EXPECT_EQ(view->State, UIMaskState::None);
}

TEST_F(WindowMgrTest, PositionOpeningSlidesOnUnscaledTimeEvenWhenTheGameIsFrozen) {
    // Freezes scaled time, so a slide that used it would stay at its start. The check at the end
    // shows that game time never advanced.
    scene.Time().timeScale = 0.0f;
    Mgr().OpenWindow<WmSlide>();
    engine::Node* node = WmSlide::Instance()->GetNode();
    EXPECT_EQ(node->LocalPosition(), glm::vec3(0, -800, 0));
    Frames(3);  // 0.15 s
    const float y = node->LocalPosition().y;
    EXPECT_GT(y, -800.0f);
    EXPECT_LT(y, 0.0f);
    Frames(2);  // 0.25 s
    EXPECT_GT(node->LocalPosition().y, y);
    // Only five frames, 0.25 s of the 0.3 s slide, have passed, so the opening step must still be
    // waiting.
    EXPECT_EQ(Calls("WmSlide:OnOpen"), 0u);
    Frames(2);  // past 0.3 s
    EXPECT_EQ(node->LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(Calls("WmSlide:OnOpen"), 1u);
    // Further frames after the end must not report the opening again.
    Frames(5);
    EXPECT_EQ(Calls("WmSlide:OnOpen"), 1u);
    EXPECT_EQ(scene.Time().time, 0.0);
}

TEST_F(WindowMgrTest, MissingWindowAssetLogsBothErrorsOnceAndOpeningStops) {
    // The first lookup fails, logs two errors and stores an empty entry under the name. Later
    // lookups find that entry, so the load is not tried again.
    EXPECT_EQ(Mgr().GetWindow("WmMissing"), nullptr);
    EXPECT_EQ(Logged("Failed UIPrb_Local from ui/Win_WmMissing"), 1u);
    EXPECT_EQ(Logged("无法获得窗口WmMissing资源！"), 1u);
    Mgr().OpenWindow("WmMissing");
    EXPECT_EQ(Logged("open window fail window is null WmMissing"), 1u);
    Mgr().CloseWindow("WmMissing");
    // Closing reports a null window with the same text as opening, which makes this the second
    // hit.
    EXPECT_EQ(Logged("open window fail window is null WmMissing"), 2u);
    EXPECT_EQ(Logged("无法获得窗口WmMissing资源！"), 1u);  // the empty entry is kept
    EXPECT_TRUE(Mgr().allList.count("WmMissing"));
    EXPECT_TRUE(Mgr().openList.empty());
}

TEST_F(WindowMgrTest, WindowAssetWithoutAWindowBehaviourLogsAndLeavesAnEmptyEntry) {
    EXPECT_EQ(Mgr().GetWindow("WmNoScript"), nullptr);
    EXPECT_EQ(Logged("预制上没有挂对应的脚本:WmNoScript"), 1u);
    Mgr().OpenWindow("WmNoScript");
    EXPECT_EQ(Logged("open window fail window is null WmNoScript"), 1u);
    // The open call fails on the stored empty entry, so the script error is not logged a second
    // time.
    EXPECT_EQ(Logged("预制上没有挂对应的脚本:WmNoScript"), 1u);
}

TEST_F(WindowMgrTest, TapOnTheEmptyAreaClosesTheWindowButATapOnItsContentDoesNot) {
    auto& input = scene.GetOrAddSystem<engine::InputState>();
    // Fixes the screen size the taps rely on: (270, 480) is its exact middle, where the content
    // panel lies, and (20, 20) is near a corner.
    input.screenSize = {540, 960};
    Mgr().OpenWindow<WmTapClose>();
    engine::Node* node = WmTapClose::Instance()->GetNode();
    ASSERT_GE(node->ChildCount(), 2u);
    // The asset has a single child, so this one was added on opening. At index 0 it lies behind
    // the content, which therefore gets a tap first.
    EXPECT_EQ(node->Child(0)->Name(), "EmptyClose");
    EXPECT_EQ(WmTapClose::Instance()->emptyClose.Get(), node->Child(0));
    // Press and release are queued together and handled in one frame.
    const auto tap = [&](glm::vec2 p) {
        input.PushPointer({engine::PointerPhase::Down, p});
        input.PushPointer({engine::PointerPhase::Up, p});
        Frames(1);
    };
    tap({270, 480});  // the centred content panel
    EXPECT_TRUE(WmTapClose::Instance()->hasOpen);
    tap({20, 20});  // outside the content
    EXPECT_FALSE(WmTapClose::Instance()->hasOpen);
    EXPECT_FALSE(node->ActiveSelf());
    EXPECT_EQ(Calls("WmTapClose:OnClose"), 1u);
}

// Uses no fixture, because WindowMgrTest copies the UIRoot asset and this case needs it to be
// absent.
TEST(UIRootTwoDTest, SecondRootDestroysItselfAndAMissingRootAssetIsBuiltInCode) {
    GameContext game(GameManifest::Managers());
    engine::TempAssetDir assets;  // no UIRoot asset here
    engine::Log::Ring().Clear();
    engine::Scene scene;
    UIRootTwoD* root = UIRootTwoD::Instance();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Logged("Failed Load_UIPrefab from Prefab/ui/UIRoot"), 1u);
    EXPECT_NE(root->normalCanvas.Get(), nullptr);
    EXPECT_NE(root->systemCanvas.Get(), nullptr);
    EXPECT_EQ(UIRootTwoD::Instance(), root);

    engine::Node* second = scene.CreateNode("UIRoot2");
    // Adding the component is enough to log the message and switch the node off; the node itself
    // is gone after the next step.
    second->AddComponent<UIRootTwoD>();
    EXPECT_EQ(Logged(" UIRoot2D Already Awaked !!! "), 1u);
    EXPECT_FALSE(second->ActiveSelf());
    scene.Step(0.016f);
    EXPECT_EQ(scene.Find("UIRoot2"), nullptr);
    EXPECT_EQ(UIRootTwoD::Instance(), root);
}

}  // namespace
