#pragma once
#include <glm/glm.hpp>

#include <vector>

#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "framework/Singleton.h"

/// Customer spawning and the list of live customers: walking customers arrive at a rate that
/// grows with the open shelves, up to a cap; the bus adds its own on top.
class CustomerMgr : public Singleton<CustomerMgr> {
public:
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
    /// Spawns one bus customer of kind `bh` near world `Pos`.
    void AddCustomer(int bh, const glm::vec3& Pos);
    /// Takes a customer off the list and back to the pool.
    void RemoveCustomer(engine::Node* ObjectGo);
    /// Live customers holding chocolate and not leaving.
    int GetChocolateCustomerNum() const;
    /// Live customers (entries of customers recycled elsewhere are dropped first).
    int LiveCount();

private:
    engine::Node* Spawn(const char* asset, const glm::vec3& at, int kind, int count);
};
