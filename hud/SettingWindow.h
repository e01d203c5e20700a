#pragma once
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/BaseWindowWrapper.h"

/// The settings window ("ui/Win_SettingWindow"), opened from the HUD's settings button: two
/// switches, sound effects and music, kept by SoundMgr (saved as "SOUNDON" and "MUSICON").
/// A tap on a switch flips it at once; the close button or a tap beside the panel closes.
class SettingWindow : public BaseWindowWrapper<SettingWindow> {
public:
    /// One switch: the pill that is tapped, its sliding knob and its "ON"/"OFF" label.
    struct Switch {
        engine::Handle<engine::Button> button;
        engine::Handle<engine::Image> pill;
        engine::Handle<engine::Node> knob;
        engine::Handle<engine::Text> state;
    };

    Switch sound;                             ///< "Panel/Sound/toggle"
    Switch music;                             ///< "Panel/Music/toggle"
    engine::Handle<engine::Button> btnClose;  ///< "Panel/Close"

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnClose() override { BaseWindow::OnClose(); }
    void InitMsg() override;
    void ClearMsg() override;

    /// Flips the sound effects switch.
    void ToggleSound();
    /// Flips the music switch.
    void ToggleMusic();
    /// Shows both switches as SoundMgr has them.
    void Refresh();

private:
    static Switch FindSwitch(engine::Node* root, const char* path);
    static void Show(const Switch& s, bool on);

    int soundListener_ = 0, musicListener_ = 0, closeListener_ = 0;
};
