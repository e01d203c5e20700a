#pragma once
#include <glm/glm.hpp>
#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"

/// The advertisement bus: drives up to the market, drops ten customers and drives away.
class BusControl : public engine::Behaviour {
public:
    static constexpr int Passengers = 10;
    static constexpr float DriveSeconds = 5.0f;
    static constexpr float FirstDrop = 0.1f;
    static constexpr float DropRate = 0.15f;
    /// Longest the bus waits at the stop for room in the crowd before it drives off with the
    /// riders still aboard, seconds.
    static constexpr float MaxWaitSeconds = 20.0f;
    /// How long the camera looks at the bus as it stops, seconds.
    static constexpr float GlanceSeconds = 2.5f;

    glm::vec3 StartPos{40.0f, 0.25f, 7.76f};
    glm::vec3 EndPos{2.0f, 0.25f, 7.76f};
    glm::vec3 RecPos{-36.0f, 0.25f, 7.76f};
    /// Drop point of the customers (child "Pos").
    engine::Handle<engine::Node> Pos;
    int nownum = 0;
    int nowNumMax = 0;
    /// Seconds the riders still aboard have waited for room in the crowd.
    float waited = 0.0f;

    BusControl();
    void Awake() override;
    /// Starts a run.
    void OnStart();
    void AddCus();
    void OnceAdd();
    void RecBack();
    void RecThis();
};
