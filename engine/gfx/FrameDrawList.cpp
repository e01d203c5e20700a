/*
 * Groups a frame's mesh batches into instanced draws by shared mesh, and counts instances and draw
 * calls from them; the draws point into the frame's batch vectors, so they hold only while those
 * stay unchanged.
 */
#include "engine/gfx/FrameDrawList.h"

#include <unordered_map>

namespace engine {

size_t MeshDraw::InstanceCount() const {
    size_t n = 0;
    for (const auto& [batch, shared] : batches) n += batch->instances.size();
    return n;
}

void GroupMeshDraws(const FrameDrawList& frame, std::vector<MeshDraw>& out) {
    out.clear();
    std::unordered_map<MeshKey, size_t, MeshKeyHash> opaque;
    for (const MeshBatch& b : frame.opaque) {
        if (b.instances.empty()) continue;
        const SharedMesh shared = PrimitiveMesh::SharedOf(b.mesh);
        // The map holds indices into `out`, since push_back may move the elements themselves.
        auto [it, added] = opaque.try_emplace(shared.key, out.size());
        if (added) out.push_back({shared.key, false, {}});
        out[it->second].batches.emplace_back(&b, shared);
    }
    for (const MeshBatch& b : frame.transparent) {
        if (b.instances.empty()) continue;
        const SharedMesh shared = PrimitiveMesh::SharedOf(b.mesh);
        // Shared meshes A, A, B, A give three draws, as only the last draw can take another batch.
        if (out.empty() || !out.back().transparent || !(out.back().key == shared.key))
            out.push_back({shared.key, true, {}});
        out.back().batches.emplace_back(&b, shared);
    }
}

size_t FrameDrawList::DrawCallCount() const {
    std::vector<MeshDraw> draws;
    GroupMeshDraws(*this, draws);
    return draws.size() + (shadows.empty() ? 0 : 1) + (worldGlyphs.empty() ? 0 : 1) + uiBatches.size();
}

}  // namespace engine
