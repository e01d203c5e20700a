/*
 * Shows two on/off switches and writes taps on them straight to SoundMgr. InitCtrl finds the
 * controls, InitMsg attaches the click listeners, and ClearMsg removes them by the ids InitMsg
 * stored. No switch state is kept here: a toggle flips the manager's value, then Refresh reads it
 * back and has Show redraw both switches.
 */
#include "hud/SettingWindow.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "framework/SoundMgr.h"
#include "framework/Util.h"

CL_REGISTER_COMPONENT(SettingWindow);

namespace {

const glm::vec4 kOnColor{0.3f, 0.78f, 0.36f, 1.0f};
const glm::vec4 kOffColor{0.62f, 0.6f, 0.58f, 1.0f};
/// Knob centre relative to the pill's centre, reference pixels: right when on, left when off.
constexpr float kKnobTravel = 52.0f;

}  // namespace

// Button and pill are two components of the one node at `path`; knob and label are its children.
// Only a missing button is logged, since without it the switch cannot be tapped. Show skips
// whichever other parts are absent.
SettingWindow::Switch SettingWindow::FindSwitch(engine::Node* root, const char* path) {
    const std::string p(path);
    Switch s;
    s.button = Util::GetChildControl<engine::Button>(root, p);
    s.pill = Util::GetChildControl<engine::Image>(root, p);
    s.knob = Util::GetChildControl<engine::Node>(root, p + "/knob");
    s.state = Util::GetChildControl<engine::Text>(root, p + "/state");
    if (!s.button) engine::Log::Error("SettingWindow: no switch at " + p);
    return s;
}

void SettingWindow::InitCtrl() {
    engine::Node* root = GetNode();
    sound = FindSwitch(root, "Panel/Sound/toggle");
    music = FindSwitch(root, "Panel/Music/toggle");
    btnClose = Util::GetChildControl<engine::Button>(root, "Panel/Close");
    if (!btnClose) engine::Log::Error("SettingWindow: no close button at Panel/Close");
}

void SettingWindow::OnPreOpen() {
    Refresh();
}

void SettingWindow::InitMsg() {
    if (engine::Button* b = sound.button.Get())
        soundListener_ = b->onClick.AddListener([this] { ToggleSound(); });
    if (engine::Button* b = music.button.Get())
        musicListener_ = b->onClick.AddListener([this] { ToggleMusic(); });
    if (engine::Button* b = btnClose.Get())
        closeListener_ = b->onClick.AddListener([this] { CloseWindow(); });
}

void SettingWindow::ClearMsg() {
    if (engine::Button* b = sound.button.Get()) b->onClick.RemoveListener(soundListener_);
    if (engine::Button* b = music.button.Get()) b->onClick.RemoveListener(musicListener_);
    if (engine::Button* b = btnClose.Get()) b->onClick.RemoveListener(closeListener_);
    soundListener_ = musicListener_ = closeListener_ = 0;
}

void SettingWindow::ToggleSound() {
    SoundMgr* mgr = SoundMgr::Instance();
    if (!mgr) return;
    mgr->SoundOn(!mgr->SoundOn());
    Refresh();
}

void SettingWindow::ToggleMusic() {
    SoundMgr* mgr = SoundMgr::Instance();
    if (!mgr) return;
    mgr->MusicOn(!mgr->MusicOn());
    Refresh();
}

void SettingWindow::Refresh() {
    const SoundMgr* mgr = SoundMgr::Instance();
    // Without a SoundMgr both switches show OFF, and the toggles return before changing anything.
    Show(sound, mgr && mgr->SoundOn());
    Show(music, mgr && mgr->MusicOn());
}

void SettingWindow::Show(const Switch& s, bool on) {
    if (engine::Image* pill = s.pill.Get()) pill->color = on ? kOnColor : kOffColor;
    // Knob and label take opposite sides: on puts the knob at x = 52 and the label at -34, off
    // puts them at -52 and 34.
    if (engine::Node* knob = s.knob.Get())
        knob->SetLocalPosition(glm::vec3(on ? kKnobTravel : -kKnobTravel, 0.0f, 0.0f));
    if (engine::Text* t = s.state.Get()) {
        t->text = on ? "ON" : "OFF";
        // The label sits in the half the knob has left.
        if (engine::Node* n = t->GetNode()) n->SetLocalPosition(glm::vec3(on ? -34.0f : 34.0f, 0.0f, 0.0f));
    }
}
