#pragma once
#include <algorithm>

#include "engine/assets/JsonRead.h"
#include "engine/core/Node.h"

namespace engine {

/// The prefab parameters a drawn mesh of either kind (MeshRenderer, ModelRenderer) takes
/// beside its shape: where it is members of a JsonRead::Members lookup (null when unset).
struct DrawParams {
    const nlohmann::json* color = nullptr;
    const nlohmann::json* offset = nullptr;
    const nlohmann::json* rotation = nullptr;  ///< degrees, applied z, x, y as node rotations are
    const nlohmann::json* scale = nullptr;     ///< a number or [x, y, z]
    const nlohmann::json* castShadow = nullptr;
    const nlohmann::json* detailTolerance = nullptr;

    /// Most a prefab may coarsen a mesh's detail, times the frame's tolerance.
    static constexpr float kMaxDetailTolerance = 16.0f;

    /// Sets `r`'s colour, offset, rotation, scale, shadow and detail tolerance from the
    /// parameters given; unset ones keep the renderer's values.
    template <class Renderer>
    void ReadInto(Renderer& r) const {
        r.color = JsonRead::Color(color, r.color);
        r.offset = JsonRead::Vec3(offset, r.offset);
        r.rotation = Node::EulerRotation(JsonRead::Vec3(rotation, glm::vec3(0.0f)));
        if (scale && scale->is_number())
            r.scale = glm::vec3(scale->get<float>());
        else
            r.scale = JsonRead::Vec3(scale, r.scale);
        r.castShadow = JsonRead::Bool(castShadow, r.castShadow);
        // Below 1 would ask for finer than the frame's own tolerance: no use, and NaN-safe.
        const float tolerance = JsonRead::Float(detailTolerance, r.detailTolerance);
        r.detailTolerance = tolerance > 1.0f ? std::min(tolerance, kMaxDetailTolerance) : 1.0f;
    }
};

}  // namespace engine
