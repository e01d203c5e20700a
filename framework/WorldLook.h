#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"

/// Shows a piece that one prefab serves in every world (the tree base, a pod, the basket) in
/// the look of the world that is loaded: every model under its node, "<Name>.glb" as the
/// prefab names it, is shown from "<Name>_<world>.glb" in worlds after the first. Applied when
/// the piece is enabled and again when a new world has been built; no game logic reads it.
class WorldLook : public engine::Behaviour {
public:
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    /// The model file of `path`'s look in world `world`: "_<world>" before ".glb" for worlds
    /// after the first, none for world 0; a world suffix `path` already carries is replaced.
    static std::string PathFor(const std::string& path, int world);

private:
    /// Points every model under the node at the current world's file, once per world.
    void Apply();

    int shown_ = 0;  // the world whose look the models show; the prefab's files are world 0's
    bool started_ = false;
    engine::Connection built_;
};
