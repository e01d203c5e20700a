#include "engine/gfx/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"
#include "engine/core/Log.h"

namespace engine {

CL_REGISTER_COMPONENT(MeshRenderer);

void MeshRenderer::Load(const nlohmann::json& params) {
    MeshKey k;
    const std::string shape = JsonRead::String(params, "shape", "box");
    if (!PrimitiveMesh::ParseShape(shape, k.shape)) {
        Log::Warningf("MeshRenderer: unknown shape \"{}\", drawing a box", shape);
        k.shape = MeshShape::Box;
    }
    k.size = JsonRead::Vec3(params, "size", glm::vec3(1.0f));
    k.radius = JsonRead::Float(params, "radius", 0.5f);
    k.height = JsonRead::Float(params, "height", 1.0f);
    k.innerRadius = JsonRead::Float(params, "innerRadius", 0.35f);
    k.cornerRadius = JsonRead::Float(params, "cornerRadius", 0.1f);
    k.segments = JsonRead::Int(params, "segments", 0);
    SetMesh(k);
    color = JsonRead::Color(params, "color", color);
    offset = JsonRead::Vec3(params, "offset", offset);
    // Degrees applied z, x, y, as node rotations are.
    const glm::vec3 r = glm::radians(JsonRead::Vec3(params, "rotation", glm::vec3(0.0f)));
    rotation = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
               glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    if (params.is_object() && params.contains("scale") && params["scale"].is_number())
        scale = glm::vec3(params["scale"].get<float>());
    else
        scale = JsonRead::Vec3(params, "scale", scale);
    castShadow = JsonRead::Bool(params, "castShadow", castShadow);
}

glm::mat4 MeshRenderer::LocalMeshMatrix() const {
    return glm::scale(glm::translate(glm::mat4(1.0f), offset) * glm::mat4_cast(rotation), scale);
}

}  // namespace engine
