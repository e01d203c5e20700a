/*
 * Connects a node to the scene's NavMeshWorld, which does the crowd work while the agent keeps its
 * settings and destination state. Enabling registers the agent, and disabling or destroying it
 * unregisters it. A registered agent may still be outside the crowd, shown by a negative
 * crowdIndex_, and requests made then are handled locally. The queries return zero or false
 * without a world.
 */
#include "engine/nav/NavAgent.h"

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshWorld.h"

namespace engine {

CL_REGISTER_COMPONENT(NavAgent);

NavAgent::~NavAgent() {
    if (world_) world_->Unregister(*this);
}

void NavAgent::Load(const nlohmann::json& params) {
    speed = JsonRead::Float(params, "speed", speed);
    acceleration = JsonRead::Float(params, "acceleration", acceleration);
    stoppingDistance = JsonRead::Float(params, "stoppingDistance", stoppingDistance);
    radius = JsonRead::Float(params, "radius", radius);
    height = JsonRead::Float(params, "height", height);
}

void NavAgent::OnEnable() {
    if (Scene* scene = GetScene()) scene->GetOrAddSystem<NavMeshWorld>().Register(*this);
}

void NavAgent::OnDisable() {
    if (world_) world_->Unregister(*this);
    hasDestination_ = false;
    arrived_ = false;
}

bool NavAgent::SetDestination(const glm::vec3& target) {
    if (!world_) {
        Log::Warningf("nav agent {}: SetDestination on a disabled agent is ignored", GetNode()->Path());
        return false;
    }
    // SendTarget receives only the agent, so the new target is stored first; the old one is kept
    // to be put back if the request is refused.
    const glm::vec3 previous = requested_;
    requested_ = target;
    if (crowdIndex_ < 0) {
        // Waiting for a bake: the destination is resolved when the agent joins the crowd.
        hasDestination_ = true;
        arrived_ = false;
        destination_ = target;
        return true;
    }
    // On refusal hasDestination_ is left as it was, so an earlier destination still counts.
    if (!world_->SendTarget(*this)) {
        requested_ = previous;
        return false;
    }
    hasDestination_ = true;
    return true;
}

// The flags are cleared even outside the crowd, which also drops a destination still waiting for a
// bake.
void NavAgent::ResetPath() {
    hasDestination_ = false;
    arrived_ = false;
    if (world_ && crowdIndex_ >= 0) world_->ResetTarget(*this);
}

bool NavAgent::Warp(const glm::vec3& position) {
    Node* node = GetNode();
    // Outside the crowd, moving the node is all there is to do, and this succeeds without any
    // check of the position.
    if (!world_ || crowdIndex_ < 0) {
        node->SetPosition(position);
        return true;
    }
    // The agent leaves the crowd before its node moves and joins again afterwards, so it re-enters
    // with the node already at the new position.
    world_->RemoveFromCrowd(*this);
    node->SetPosition(position);
    world_->AddToCrowd(*this);
    // A negative index means the agent did not get back into the crowd; the node stays at the new
    // position even then.
    return crowdIndex_ >= 0;
}

glm::vec3 NavAgent::Velocity() const {
    return world_ ? world_->AgentVelocity(*this) : glm::vec3(0.0f);
}

bool NavAgent::PathPending() const {
    return world_ && world_->AgentPathPending(*this);
}

bool NavAgent::HasPath() const {
    return world_ && world_->AgentHasPath(*this);
}

float NavAgent::RemainingDistance() const {
    return world_ ? world_->AgentRemainingDistance(*this) : 0.0f;
}

}  // namespace engine
