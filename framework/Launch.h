#pragma once
#include "framework/SingletonBehavior.h"

/// The start-up behaviour: attaches the scene-bound services, initialises every manager on its
/// first frame and drives the managers without a node of their own every frame.
class Launch : public SingletonBehavior<Launch> {
public:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Enters Loading, loads the static tables and initialises the game.
    void InitClient();
    /// Initialises every manager in the fixed start-up order and enters Battle.
    void InitLogic();

private:
    void OnUpdate();
    void OnLateUpdate();

    int updateHook_ = 0;
    int lateHook_ = 0;
};
