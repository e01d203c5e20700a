#pragma once
#include "engine/core/LifeToken.h"
#include "framework/SingletonBehavior.h"

/// Music and sound-effect players of the framework; the game plays no sound through them.
class SoundMgr : public SingletonBehavior<SoundMgr> {
public:
    /// Looping music player node.
    engine::Handle<engine::Node> musicBg;
    /// Sound-effect player node.
    engine::Handle<engine::Node> soundGo;

    void Start() override;
};
