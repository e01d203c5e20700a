#pragma once
#include <glm/glm.hpp>

#include <vector>

#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "factory/ConveyorZones.h"
#include "framework/Singleton.h"

namespace engine {
class Spline;
}

/// The world's conveyor ("Factory"/"conveyor" under "ConveyorF") and its splines, numbered by
/// child order: 0 grinder to the first corner, 1 first corner to line 1, 2n line n's own belt,
/// 2n + 1 the distribution belt from line n on to line n + 1.
class ConveyorMgr : public Singleton<ConveyorMgr> {
public:
    /// Splines a full conveyor has (0 to 10: five lines).
    static constexpr int SplineCount = 11;

    engine::Handle<engine::Node> ConveyorF;
    engine::Handle<engine::Node> Conveyor;
    std::vector<engine::Handle<engine::Spline>> SplineSum;
    /// World position of the conveyor.
    glm::vec3 InitPos{10.48f, 0.3544f, -17.17f};

    /// The volumes along each spline that riding items meet.
    ConveyorZones zones;

    /// Builds the conveyor and lists its splines.
    void Init();
    void InitMsg() {}
    void ClearMsg() {}
    /// Destroys the conveyor and forgets its splines.
    void Clear();
    /// Spline `index`, or null (logged) when the conveyor has none of that number.
    engine::Spline* Spline(int index) const;
    /// The number of `spline`, or -1 when it is not one of the conveyor's.
    int IndexOf(const engine::Spline* spline) const;
    /// Lists the zones under the factory scene `factory` and the conveyor (after the factory is built).
    void BuildZones(engine::Node* factory);
};
