#pragma once
#include <glm/glm.hpp>

#include <vector>

#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "framework/Singleton.h"

class CustomerControl;

/// Customer spawning and the list of live customers: walking customers arrive at a rate that
/// grows with the open shelves, up to a cap; the bus adds its own on top.
class CustomerMgr : public Singleton<CustomerMgr> {
public:
    /// Places in the navigation crowd that customers leave free for the workers (farmers,
    /// porters, sellers) a player may still hire; the most a world employs, with room to spare.
    static constexpr int StaffReserve = 16;

    int CustomerNumMax = 30;
    /// Live customers, in spawn order.
    std::vector<engine::Handle<engine::Node>> CustomerSum;
    /// Spawn points (children of the floor's "CustomerPosStart").
    std::vector<engine::Handle<engine::Node>> CustomerPosStart;
    float nowTime = 10.0f;
    float maxTime = 10.0f;
    float speed = 0.5f;
    float rate = 1.0f;
    /// Scatter of bus customers around the drop point, metres.
    float rangecus = 1.0f;

    /// Collects the spawn points.
    void Init();
    /// Returns every live customer to the pool.
    void Clear();
    void InitMsg() {}
    void ClearMsg() {}
    /// The spawn clock, after every frame.
    void OnUpdate();
    /// Spawns one walking customer (unless capped or throttled).
    void AddCustomer();
    /// Spawns one bus customer of kind `bh` near world `Pos`; false (and nothing spawned) while
    /// the crowd has no room for another customer (the rider stays aboard).
    bool AddCustomer(int bh, const glm::vec3& Pos);
    /// Whether the navigation crowd has room for one more customer beyond `StaffReserve`: a
    /// customer past it would stand unplaced and never move.
    static bool CrowdHasRoom();
    /// Places left in the current scene's navigation crowd (0 without a scene).
    static int CrowdRoom();
    /// Takes a customer off the list and back to the pool.
    void RemoveCustomer(engine::Node* ObjectGo);
    /// Live customers holding chocolate and not leaving.
    int GetChocolateCustomerNum() const;
    /// Live customers (entries of customers recycled elsewhere are dropped first).
    int LiveCount();

    /// A need bubble's scale per metre of its depth before the camera: the bubble keeps one size
    /// on screen (its kind's name 13 pixels high on a 960-pixel-high screen) wherever it stands.
    static constexpr float BubbleScalePerMetre = 0.08f;
    /// Bubbles whose centres lie closer on screen than these shares of the screen's height
    /// (across, up and down), and so overlap, fold into the first of them, which counts them
    /// ("x12").
    static constexpr float FoldAcross = 0.075f;
    static constexpr float FoldUpDown = 0.055f;
    /// Sizes every shown need bubble for the camera and folds those standing together; runs
    /// after the camera has moved (first thing in OnUpdate).
    void ArrangeBubbles();

private:
    struct Bubble {
        CustomerControl* customer;
        glm::vec2 screen;
        int count;
    };
    std::vector<Bubble> bubbles_;

    engine::Node* Spawn(const char* asset, const glm::vec3& at, int kind, int count);
};
