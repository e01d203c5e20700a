// A model file as a damaged disk, a half-finished export or a hand may leave it: reading it
// either refuses it with a reason or gives meshes whose every index points at a vertex, whose
// levels lie inside the index list and whose joints lie inside their skin. tinygltf's reader is
// compiled into this target with the sanitizers, so its own reads are checked too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/assets/ModelAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    const auto model =
        engine::ModelAsset::FromGlb(std::string_view(reinterpret_cast<const char*>(data), size), &why);
    if (!model) {
        if (why.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    for (const engine::ModelMesh& mesh : model->meshes) {
        for (uint32_t i : mesh.indices)
            if (i >= mesh.vertices.size()) std::abort();
        for (const engine::ModelLevel& level : mesh.levels)
            if (size_t{level.firstIndex} + level.indexCount > mesh.indices.size() ||
                level.indexCount % 3 != 0)
                std::abort();
        if (mesh.skin >= 0) {
            if (static_cast<size_t>(mesh.skin) >= model->skins.size()) std::abort();
            const size_t joints = model->skins[static_cast<size_t>(mesh.skin)].jointNames.size();
            for (const engine::ModelVertex& v : mesh.vertices)
                for (int k = 0; k < 4; ++k)
                    if (v.weights[k] > 0 && v.joints[k] >= joints) std::abort();
        }
    }
    return 0;
}
