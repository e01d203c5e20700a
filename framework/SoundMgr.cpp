#include "framework/SoundMgr.h"

void SoundMgr::Start() {
    // The players are plain nodes: nothing in the game plays through them, so no audio
    // output is attached.
    if (!musicBg) musicBg = GetNode()->CreateChild("musicBg");
    if (!soundGo) soundGo = GetNode()->CreateChild("soundGo");
}
