#include "framework/Vibration.h"

#include "engine/platform/Haptics.h"
#include "framework/LocalSave.h"
#include "framework/SoundMgr.h"

bool Vibration::Allowed() {
    // The switch is saved the moment it flips, so the store always holds the one in force.
    return LocalSave::GetBool(SoundMgr::SOUNDON, true);
}

void Vibration::Buzz(int milliseconds) {
    if (Allowed()) engine::Haptics::Vibrate(milliseconds);
}
