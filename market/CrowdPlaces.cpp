/*
 * Hands out standing places as slots in two lists, one for the front and one for the waiting
 * block. A slot's index alone fixes its ground position, worked out from the layout on request.
 * Take and Release both run Settle, which moves waiting customers into free front places, and each
 * change of holder raises the revision.
 */
#include "market/CrowdPlaces.h"

#include <algorithm>

namespace {

// Sideways steps of the places in a row, inner ones first (in place spacings or offsets).
constexpr float kFrontSteps[CrowdPlaces::ShelfFrontCount] = {-1.0f, 1.0f};
constexpr float kWaitSteps[CrowdPlaces::WaitColumns] = {0.0f, -1.0f, 1.0f};

}  // namespace

// The front list keeps this size for good: 5 is cut to 2, and a negative count gives none. Only
// the waiting list grows.
CrowdPlaces::CrowdPlaces(int frontCount)
    : front_(static_cast<size_t>(std::clamp(frontCount, 0, ShelfFrontCount))) {}

void CrowdPlaces::Layout(const glm::vec3& spot, const glm::vec3& side, const glm::vec3& waitStart,
                         const glm::vec3& waitAway) {
    spot_ = spot;
    side_ = side;
    waitStart_ = waitStart;
    waitAway_ = waitAway;
}

glm::vec3 CrowdPlaces::GroundDirection(glm::vec3 v, const glm::vec3& fallback) {
    // Height is dropped before measuring: (3, 5, 4) has ground length 5 and becomes (0.6, 0, 0.8).
    v.y = 0.0f;
    const float n = glm::length(v);
    return n > 1e-4f ? v / n : fallback;
}

glm::vec3 CrowdPlaces::FrontPlace(int i) const {
    return spot_ + side_ * (kFrontSteps[i % ShelfFrontCount] * FrontOffset);
}

glm::vec3 CrowdPlaces::WaitPlace(int j) const {
    // Place 4 is in row 1, column 1: one metre further along waitAway and one metre to the side.
    const int row = j / WaitColumns;
    const glm::vec3 across(-waitAway_.z, 0.0f, waitAway_.x);
    return waitStart_ + across * (kWaitSteps[j % WaitColumns] * WaitSpacing) +
           waitAway_ * (static_cast<float>(row) * WaitSpacing);
}

bool CrowdPlaces::Held(const Slot& s) {
    const engine::Node* n = s.Get();
    // A customer whose node is inactive counts as gone, so its slot can be given to another.
    return n && n->ActiveInHierarchy();
}

int CrowdPlaces::Find(const std::vector<Slot>& slots, const engine::Node& who) {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].Get() == &who) return static_cast<int>(i);
    return -1;
}

glm::vec3 CrowdPlaces::Take(engine::Node& who) {
    // Settling first lets those already waiting take a free front place ahead of a newcomer, and
    // moves `who` up if its turn has come.
    Settle();
    if (const int i = Find(front_, who); i >= 0) return FrontPlace(i);
    if (const int j = Find(waiting_, who); j >= 0) return WaitPlace(j);
    engine::Node* self = &who;
    for (size_t i = 0; i < front_.size(); ++i)
        if (!Held(front_[i])) {
            front_[i] = self;
            ++revision_;
            return FrontPlace(static_cast<int>(i));
        }
    for (size_t j = 0; j < waiting_.size(); ++j)
        if (!Held(waiting_[j])) {
            waiting_[j] = self;
            ++revision_;
            return WaitPlace(static_cast<int>(j));
        }
    waiting_.emplace_back(self);
    ++revision_;
    return WaitPlace(static_cast<int>(waiting_.size() - 1));
}

void CrowdPlaces::Release(const engine::Node& who) {
    if (const int i = Find(front_, who); i >= 0) {
        front_[static_cast<size_t>(i)].Reset();
        ++revision_;
    } else if (const int j = Find(waiting_, who); j >= 0) {
        // The slot is emptied, not erased, so nobody behind it changes index and has to walk.
        waiting_[static_cast<size_t>(j)].Reset();
        ++revision_;
    } else {
        return;
    }
    Settle();
}

void CrowdPlaces::Settle() {
    for (size_t i = 0; i < front_.size(); ++i) {
        auto& place = front_[i];
        if (Held(place)) continue;
        place.Reset();
        // The one who gets there soonest: a waiter held up far off in a crowd stays put.
        const glm::vec3 at = FrontPlace(static_cast<int>(i));
        size_t best = waiting_.size();
        float bestDistance = 0.0f;
        for (size_t j = 0; j < waiting_.size(); ++j) {
            if (!Held(waiting_[j])) continue;
            const glm::vec3 d = waiting_[j]->Position() - at;
            // Squared ground distance is enough to compare; on a tie the lower index wins.
            const float distance = d.x * d.x + d.z * d.z;
            if (best == waiting_.size() || distance < bestDistance) {
                best = j;
                bestDistance = distance;
            }
        }
        // With no one left waiting, the remaining front places cannot be filled either.
        if (best == waiting_.size()) break;
        place = waiting_[best];
        waiting_[best].Reset();
        ++revision_;
    }
    while (!waiting_.empty() && !Held(waiting_.back())) waiting_.pop_back();
}

bool CrowdPlaces::PlaceOf(const engine::Node& who, glm::vec3& out) const {
    if (const int i = Find(front_, who); i >= 0) {
        out = FrontPlace(i);
        return true;
    }
    if (const int j = Find(waiting_, who); j >= 0) {
        out = WaitPlace(j);
        return true;
    }
    return false;
}

bool CrowdPlaces::Holds(const engine::Node& who) const {
    return Find(front_, who) >= 0 || Find(waiting_, who) >= 0;
}

bool CrowdPlaces::InFront(const engine::Node& who) const {
    return Find(front_, who) >= 0;
}

int CrowdPlaces::FrontHeld() const {
    int n = 0;
    for (const auto& s : front_) n += Held(s) ? 1 : 0;
    return n;
}

int CrowdPlaces::Waiting() const {
    int n = 0;
    for (const auto& s : waiting_) n += Held(s) ? 1 : 0;
    return n;
}
