#include "engine/gfx/ModelRenderer.h"

#include <nlohmann/json.hpp>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <string_view>
#include <utility>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"
#include "engine/assets/ModelAsset.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/gfx/DrawParams.h"

namespace engine {

CL_REGISTER_COMPONENT(ModelRenderer);

namespace {
// A skinned model's limbs swing past its rest pose box: the culling box grows by this share
// of its size on every side.
constexpr float kSkinBoundsGrowth = 0.35f;

/// The descendant of `root` nearest to it (fewest levels down, then in child order) named
/// `name`; null when there is none.
Node* NearestNamed(const Node& root, const std::string& name) {
    std::deque<const Node*> open{&root};
    while (!open.empty()) {
        const Node* n = open.front();
        open.pop_front();
        for (const auto& child : n->Children()) {
            if (child->Name() == name) return child.get();
            open.push_back(child.get());
        }
    }
    return nullptr;
}

/// The "mesh" parameter: a name, or a list of names of which each renderer built from that
/// list takes the next in turn, so that the copies of one prefab (a crowd) wear its looks in
/// rotation. One count per list, advanced in the order renderers are built: a run and its
/// replay dress every copy alike, and no random number is drawn.
std::string PieceInTurn(const nlohmann::json* mesh) {
    if (!mesh || !mesh->is_array()) return JsonRead::String(mesh, "");
    if (mesh->empty()) return "";
    static std::map<std::string, size_t> turns;
    size_t& turn = turns[mesh->dump()];
    return JsonRead::String(&(*mesh)[turn++ % mesh->size()], "");
}
}  // namespace

void ModelRenderer::Load(const nlohmann::json& params) {
    enum Key { ModelPathKey, Mesh, Colour, Offset, Rotation, Scale, CastShadow, DetailTolerance, KeyCount };
    static constexpr std::array<std::string_view, KeyCount> kKeys = {
        "model", "mesh", "color", "offset", "rotation", "scale", "castShadow", "detailTolerance"};
    const auto m = JsonRead::Members(params, kKeys);
    DrawParams{m[Colour], m[Offset], m[Rotation], m[Scale], m[CastShadow], m[DetailTolerance]}.ReadInto(
        *this);
    const std::string path = JsonRead::String(m[ModelPathKey], "");
    if (path.empty()) {
        Log::Warning("ModelRenderer: no \"model\" given; nothing is drawn");
        return;
    }
    SetModel(path, PieceInTurn(m[Mesh]));
}

void ModelRenderer::SetModel(const std::string& path, const std::string& piece) {
    path_ = path;
    piece_ = piece;
    model_ = Resources::LoadModel(path);
    pieces_.clear();
    joints_.clear();
    jointsBound_ = false;
    placed_ = false;
    if (!model_) return;
    for (size_t i = 0; i < model_->meshes.size(); ++i) {
        const ModelMesh& m = model_->meshes[i];
        if (piece.empty() || m.nodeName == piece || m.meshName == piece)
            pieces_.push_back(static_cast<uint32_t>(i));
    }
    if (pieces_.empty())
        Log::Warningf("ModelRenderer: no mesh \"{}\" in \"{}\"; nothing is drawn", piece, path);
}

glm::mat4 ModelRenderer::LocalModelMatrix() const {
    return glm::scale(glm::translate(glm::mat4(1.0f), offset) * glm::mat4_cast(rotation), scale);
}

const ModelRenderer::Placement& ModelRenderer::WorldPlacement() const {
    const glm::mat4& world = GetNode()->WorldMatrix();
    const uint64_t version = GetNode()->TransformVersion();
    if (placed_ && version == placedVersion_ && offset == placedOffset_ && rotation == placedRotation_ &&
        scale == placedScale_)
        return placement_;
    placed_ = true;
    placedVersion_ = version;
    placedOffset_ = offset;
    placedRotation_ = rotation;
    placedScale_ = scale;
    const glm::mat4 local = LocalModelMatrix();
    placement_.model = local == glm::mat4(1.0f) ? world : world * local;
    glm::vec3 lo(1e30f), hi(-1e30f), restLo(1e30f), restHi(-1e30f);
    auto add = [](const glm::mat4& m, glm::vec3 bmin, glm::vec3 bmax, glm::vec3& out0, glm::vec3& out1) {
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner((i & 1) ? bmax.x : bmin.x, (i & 2) ? bmax.y : bmin.y,
                                   (i & 4) ? bmax.z : bmin.z);
            const glm::vec3 w(m * glm::vec4(corner, 1.0f));
            out0 = glm::min(out0, w);
            out1 = glm::max(out1, w);
        }
    };
    if (model_)
        for (uint32_t p : pieces_) {
            const ModelMesh& mesh = model_->meshes[p];
            const glm::mat4 m = placement_.model * mesh.transform;
            add(m, mesh.boundsMin, mesh.boundsMax, restLo, restHi);
            const glm::vec3 room =
                mesh.skin >= 0 ? (mesh.boundsMax - mesh.boundsMin) * kSkinBoundsGrowth : glm::vec3(0.0f);
            add(m, mesh.boundsMin - room, mesh.boundsMax + room, lo, hi);
        }
    if (lo.x > hi.x) lo = hi = restLo = restHi = glm::vec3(world[3]);
    placement_.boundsMin = lo;
    placement_.boundsMax = hi;
    placement_.restMin = restLo;
    placement_.restMax = restHi;
    const glm::mat4& m = placement_.model;
    placement_.unitScale = std::sqrt(
        std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                  glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
    return placement_;
}

void ModelRenderer::BindJoints() const {
    jointsBound_ = true;
    joints_.assign(model_ ? model_->skins.size() : 0, {});
    jointsFound_.assign(joints_.size(), 0);
    // One report per model and joint name, however many characters wear the model.
    static std::set<std::pair<std::string, std::string>> reported;
    for (size_t s = 0; s < joints_.size(); ++s)
        for (const std::string& name : model_->skins[s].jointNames) {
            Node* node = NearestNamed(*GetNode(), name);
            if (!node && reported.emplace(path_, name).second)
                Log::Warningf(
                    "ModelRenderer: \"{}\" has a joint \"{}\" with no node of that name under \"{}\"; it "
                    "follows the renderer's node",
                    path_, name, GetNode()->Name());
            joints_[s].emplace_back(node);
            jointsFound_[s] += node != nullptr;
        }
}

void ModelRenderer::AppendSkinMatrices(int skin, std::vector<glm::mat4>& out) const {
    if (!model_ || skin < 0 || static_cast<size_t>(skin) >= model_->skins.size()) return;
    if (!jointsBound_) BindJoints();
    const ModelSkin& s = model_->skins[static_cast<size_t>(skin)];
    const std::vector<Handle<Node>>& nodes = joints_[static_cast<size_t>(skin)];
    // Joint poses relative to this node: the renderer's own offset, rotation and scale then
    // place the posed skin as they place a rigid model.
    const glm::mat4 toNode = glm::inverse(GetNode()->WorldMatrix());
    size_t alive = 0;
    for (size_t j = 0; j < s.inverseBind.size(); ++j) {
        const Node* joint = nodes[j].Get();
        alive += joint != nullptr;
        out.push_back(joint ? toNode * joint->WorldMatrix() * s.inverseBind[j] : glm::mat4(1.0f));
    }
    if (alive < jointsFound_[static_cast<size_t>(skin)]) jointsBound_ = false;
}

}  // namespace engine
