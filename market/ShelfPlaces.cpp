/*
 * Hands out standing places at a shelf: a fixed set in front and a waiting list that grows as
 * needed. Take gives a node its place, Release frees it, and Settle moves waiting nodes up into
 * free front places. Layout supplies the geometry the returned positions are computed from, so it
 * has to run before Take. The revision_ counter goes up when a place is given, released or passed
 * on.
 */
#include "market/ShelfPlaces.h"

namespace {

// Sideways steps of the places in a row, inner ones first (in place spacings).
constexpr float kFrontSteps[ShelfPlaces::FrontCount] = {0.0f, -1.0f, 1.0f};
constexpr float kWaitSteps[ShelfPlaces::WaitColumns] = {-0.5f, 0.5f, -1.5f, 1.5f};

}  // namespace

void ShelfPlaces::Layout(const glm::vec3& spot, const glm::vec3& side, const glm::vec3& waitStart,
                         const glm::vec3& waitAway) {
    spot_ = spot;
    side_ = side;
    waitStart_ = waitStart;
    waitAway_ = waitAway;
}

glm::vec3 ShelfPlaces::FrontPlace(int i) const {
    return spot_ + side_ * (kFrontSteps[i % FrontCount] * FrontSpacing);
}

// Places fill row by row, each row one WaitSpacing further along waitAway_. With four columns, j =
// 5 is row 1, column 1: half a spacing along side_ and one spacing away from waitStart_.
glm::vec3 ShelfPlaces::WaitPlace(int j) const {
    const int row = j / WaitColumns;
    return waitStart_ + side_ * (kWaitSteps[j % WaitColumns] * WaitSpacing) +
           waitAway_ * (static_cast<float>(row) * WaitSpacing);
}

// A slot counts as taken only while its node exists and is active in the hierarchy, so a destroyed
// or deactivated node gives up its claim without calling Release.
bool ShelfPlaces::Held(const Slot& s) {
    const engine::Node* n = s.Get();
    return n && n->ActiveInHierarchy();
}

int ShelfPlaces::Find(const std::vector<Slot>& slots, const engine::Node& who) {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].Get() == &who) return static_cast<int>(i);
    return -1;
}

glm::vec3 ShelfPlaces::Take(engine::Node& who) {
    // Settling first keeps the order fair: a front place still free afterwards has nobody waiting
    // for it, so a newcomer cannot overtake. It also means a repeated call by a holder returns the
    // place it has moved up to.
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
    // Gaps in the waiting list are reused before it grows, which keeps the rows compact.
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

void ShelfPlaces::Release(const engine::Node& who) {
    if (const int i = Find(front_, who); i >= 0) {
        // The slot is emptied rather than erased, because a place's index determines its position
        // and erasing would shift the others.
        front_[static_cast<size_t>(i)].Reset();
        ++revision_;
    } else if (const int j = Find(waiting_, who); j >= 0) {
        waiting_[static_cast<size_t>(j)].Reset();
        ++revision_;
    } else {
        return;
    }
    Settle();
}

// Fills free front places in order from the first held waiting places. If front 0 and 2 are free
// and waiting 0 and 3 are held, waiting 0 goes to front 0 and waiting 3 to front 2. `next` only
// moves forward, so one pass over the list is enough. Empty places are then trimmed from the end
// only, so nodes behind a gap stay where they are.
void ShelfPlaces::Settle() {
    size_t next = 0;  // the waiting place to look at next, nearest the front first
    for (auto& place : front_) {
        if (Held(place)) continue;
        place.Reset();
        while (next < waiting_.size() && !Held(waiting_[next])) ++next;
        if (next == waiting_.size()) break;
        place = waiting_[next];
        waiting_[next].Reset();
        ++revision_;
    }
    while (!waiting_.empty() && !Held(waiting_.back())) waiting_.pop_back();
}

bool ShelfPlaces::Holds(const engine::Node& who) const {
    return Find(front_, who) >= 0 || Find(waiting_, who) >= 0;
}

bool ShelfPlaces::InFront(const engine::Node& who) const {
    return Find(front_, who) >= 0;
}

int ShelfPlaces::FrontHeld() const {
    int n = 0;
    for (const auto& s : front_) n += Held(s) ? 1 : 0;
    return n;
}

int ShelfPlaces::Waiting() const {
    int n = 0;
    for (const auto& s : waiting_) n += Held(s) ? 1 : 0;
    return n;
}
