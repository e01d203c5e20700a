/*
 * Turns a frame's mesh batches into instanced draws and counts them. GroupMeshDraws gathers opaque
 * batches through two hash maps, one for primitives and one for models, while a transparent batch
 * can join only the draw just before it. DrawCallCount repeats that grouping on a scratch list, so
 * its figure follows the same rules.
 */
#include "engine/gfx/FrameDrawList.h"

#include <unordered_map>

#include "engine/assets/ModelAsset.h"

namespace engine {

uint64_t ModelKey(const MeshBatch& batch) {
    return batch.model ? ModelKey(batch.model->id, batch.level) : 0;
}

size_t MeshDraw::InstanceCount() const {
    size_t n = 0;
    for (const auto& [batch, shared] : batches) n += batch->instances.size();
    return n;
}

void GroupMeshDraws(const FrameDrawList& frame, std::vector<MeshDraw>& out) {
    out.clear();
    std::unordered_map<MeshKey, size_t, MeshKeyHash> opaque;
    std::unordered_map<uint64_t, size_t> models;  // by ModelKey
    for (const MeshBatch& b : frame.opaque) {
        if (b.instances.empty()) continue;
        if (b.model) {
            // Maps to an index in `out`, not a pointer, because push_back may move the elements.
            auto [it, added] = models.try_emplace(ModelKey(b), out.size());
            if (added) out.push_back({{}, b.model, b.level, false, {}});
            out[it->second].batches.emplace_back(&b, SharedMesh{});
            continue;
        }
        const SharedMesh shared = PrimitiveMesh::SharedOf(b.mesh);
        auto [it, added] = opaque.try_emplace(shared.key, out.size());
        if (added) out.push_back({shared.key, nullptr, 0, false, {}});
        // Keeps the address of the frame's batch, so the frame's lists must outlive `out`
        // unchanged.
        out[it->second].batches.emplace_back(&b, shared);
    }
    for (const MeshBatch& b : frame.transparent) {
        if (b.instances.empty()) continue;
        if (b.model) {
            // Testing `transparent` keeps the first batch here out of the last opaque draw. Models
            // A, B, A stay three draws.
            if (out.empty() || !out.back().transparent || out.back().model != b.model ||
                out.back().level != b.level)
                out.push_back({{}, b.model, b.level, true, {}});
            out.back().batches.emplace_back(&b, SharedMesh{});
            continue;
        }
        const SharedMesh shared = PrimitiveMesh::SharedOf(b.mesh);
        if (out.empty() || !out.back().transparent || out.back().model || !(out.back().key == shared.key))
            out.push_back({shared.key, nullptr, 0, true, {}});
        out.back().batches.emplace_back(&b, shared);
    }
}

size_t FrameDrawList::DrawCallCount() const {
    std::vector<MeshDraw> draws;
    GroupMeshDraws(*this, draws);
    return draws.size() + (shadows.empty() ? 0 : 1) + (worldGlyphs.empty() ? 0 : 1) + uiBatches.size();
}

}  // namespace engine
