/*
 * Turns the bytes of a binary glTF file into meshes ready to draw, with their skins, bounds and
 * coarser levels of detail. The library parses the container without touching outside files or
 * decoding pictures; then the skins are read, the node tree is walked, and each triangle primitive
 * met on the way becomes a mesh of its own. Skins must come first, since vertices are checked
 * against their joint counts. Numbers are fetched through a view that has checked the accessor's
 * range, and indices are checked before they are used to reach vertices. A failure at any step
 * travels up as false with a reason, and the half-built asset is dropped.
 */
#include "engine/assets/ModelAsset.h"

#include <meshoptimizer.h>
#include <tiny_gltf.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

namespace engine {
namespace {

// A model of the game has a few thousand vertices; this many in one accessor is a damaged
// count, refused before any size is worked out from it.
constexpr size_t kMaxElements = size_t{1} << 24;
// Deeper node trees than this are taken for a cycle in a damaged file.
constexpr int kMaxNodeDepth = 64;
// Joints are stored in a byte per vertex.
constexpr size_t kMaxJoints = 255;

// Shared by all loads in the process; being atomic, it gives different numbers to meshes read on
// different threads. Numbers start at 1 and may have gaps, as a primitive that is dropped later
// has already taken one.
std::atomic<uint64_t> nextMeshId{1};

// Levels of detail pay for skinned meshes only: characters come by the dozen and stand small
// on screen, while the static dressing is large on screen and drawn once, so its levels were
// never chosen and only cost start time and draw calls (measured in the peak business view at
// 540x960: levels for every mesh 40.4k triangles, 55-57 draw calls, first frame +20 ms; for
// skinned meshes only, one level at 30 %: 45.4k, 49 draw calls, +5 ms; none: 74.6k, 47).
// Meshes with fewer triangles than kMinTrianglesForLevels draw whole at any size; a level aims
// at kLevelShare of the one before and is kept only if it comes out at most kKeepShare of it.
// One coarse level keeps a crowd to two draws per look.
constexpr size_t kMinTrianglesForLevels = 240;
constexpr float kLevelShare = 0.3f;
constexpr float kKeepShare = 0.8f;
constexpr int kMaxLevels = 1;  // below full detail
// Widest error a level may have, as a share of the mesh's size: beyond it the level would be
// chosen only for meshes a few pixels high, where the coarsest one already fits.
constexpr float kMaxLevelError = 0.08f;

/// What stays the same when flat-shaded faces are welded for simplifying: one vertex per
/// corner position, paint and skin, whatever the faces' normals.
struct WeldKey {
    // The normal is left out on purpose: two faces meeting at a hard edge differ in it, and with
    // it in the key their corners would never be joined.
    glm::vec3 position;
    uint8_t color[4];
    uint8_t joints[4];
    uint8_t weights[4];
};
static_assert(sizeof(WeldKey) == 24, "welded vertices compare as bytes: no padding");

/// Appends simplified levels to `mesh` (level 0 must be its only level so far): the faces
/// welded at shared corners, simplified with their outline kept, and split again into flat
/// faces after level 0's vertices, so every level is drawn from one vertex buffer.
void AddLevels(ModelMesh& mesh) {
    // Exactly 240 triangles still get a level, 239 do not. Returning here leaves level 0 as the
    // mesh's only one.
    if (mesh.indices.size() / 3 < kMinTrianglesForLevels) return;
    std::vector<WeldKey> keys(mesh.vertices.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        const ModelVertex& v = mesh.vertices[i];
        keys[i].position = v.position;
        std::memcpy(keys[i].color, v.color, 4);
        std::memcpy(keys[i].joints, v.joints, 4);
        std::memcpy(keys[i].weights, v.weights, 4);
    }
    std::vector<unsigned int> remap(keys.size());
    // Compares whole keys byte by byte and numbers the distinct ones from 0. Without this step
    // each flat face would stand alone, its edges all open borders, and the simplifier would find
    // hardly anything to collapse.
    const size_t welded = meshopt_generateVertexRemap(remap.data(), mesh.indices.data(), mesh.indices.size(),
                                                      keys.data(), keys.size(), sizeof(WeldKey));
    std::vector<WeldKey> weldedKeys(welded);
    meshopt_remapVertexBuffer(weldedKeys.data(), keys.data(), keys.size(), sizeof(WeldKey), remap.data());
    std::vector<unsigned int> source(mesh.indices.size());
    // From here on the indices in `source` count into `weldedKeys`, not into `mesh.vertices`; both
    // buffers went through the same remap.
    meshopt_remapIndexBuffer(source.data(), mesh.indices.data(), mesh.indices.size(), remap.data());
    // The simplifier reports its error as a share of the mesh's size; this factor turns it into
    // the units of the positions.
    const float scale = meshopt_simplifyScale(&weldedKeys[0].position.x, welded, sizeof(WeldKey));
    std::vector<unsigned int> simplified(source.size());
    size_t previous = source.size();
    for (int level = 1; level <= kMaxLevels; ++level) {
        // Rounded down to whole triangles: 252 triangles are 756 indices, 30 % of that is 226
        // after the cut, and 226 / 3 * 3 gives 225, so 75 triangles are aimed at.
        const size_t target = static_cast<size_t>(static_cast<float>(previous) * kLevelShare) / 3 * 3;
        float error = 0.0f;
        const size_t count =
            meshopt_simplify(simplified.data(), source.data(), source.size(), &weldedKeys[0].position.x,
                             welded, sizeof(WeldKey), target, kMaxLevelError, 0, &error);
        // The simplifier stops short of the target when the error limit is reached. From 756
        // indices a result of 603 is kept and one of 606 dropped, the limit being 604.8; fewer
        // than 3 means that no triangle is left.
        if (count < 3 || static_cast<float>(count) > static_cast<float>(previous) * kKeepShare) break;
        ModelLevel out;
        // Taken before anything is appended, so the level's range starts where the index buffer
        // ends now.
        out.firstIndex = static_cast<uint32_t>(mesh.indices.size());
        out.indexCount = static_cast<uint32_t>(count);
        out.error = error * scale;
        for (size_t t = 0; t + 2 < count; t += 3) {
            // These point into `weldedKeys`, which does not grow, so they stay valid while
            // `mesh.vertices` is reallocated below.
            const WeldKey* corner[3] = {&weldedKeys[simplified[t]], &weldedKeys[simplified[t + 1]],
                                        &weldedKeys[simplified[t + 2]]};
            const glm::vec3 n = glm::cross(corner[1]->position - corner[0]->position,
                                           corner[2]->position - corner[0]->position);
            const float len = glm::length(n);
            // A triangle with almost no area has no usable direction, and dividing by its length
            // would give infinities or NaN; it gets straight up instead.
            const glm::vec3 normal = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
            for (const WeldKey* k : corner) {
                ModelVertex v;
                v.position = k->position;
                v.normal = normal;
                std::memcpy(v.color, k->color, 4);
                std::memcpy(v.joints, k->joints, 4);
                std::memcpy(v.weights, k->weights, 4);
                // The index is the vertex count before the push, so it names the vertex added
                // next. Corners are not shared between faces, as each face has its own normal: 75
                // triangles add 225 vertices and 225 indices.
                mesh.indices.push_back(static_cast<uint32_t>(mesh.vertices.size()));
                mesh.vertices.push_back(v);
            }
        }
        mesh.levels.push_back(out);
        // Both move on together, so that a further level would start from this one and be measured
        // against it.
        source.assign(simplified.begin(), simplified.begin() + static_cast<std::ptrdiff_t>(count));
        previous = count;
    }
}

/// A typed window on one accessor's elements, checked to lie inside its buffer.
class AccessorView {
public:
    /// False, with the reason, when the accessor is missing, sparse or reaches past its data.
    bool Open(const tinygltf::Model& m, int index, std::string& error) {
        // Also catches the -1 that stands for an absent attribute, so a primitive without
        // positions fails here.
        if (index < 0 || static_cast<size_t>(index) >= m.accessors.size()) {
            error = "an accessor index is out of range";
            return false;
        }
        const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(index)];
        if (a.sparse.isSparse) {
            error = "sparse accessors are not read";
            return false;
        }
        if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= m.bufferViews.size()) {
            error = "an accessor has no buffer view";
            return false;
        }
        const tinygltf::BufferView& v = m.bufferViews[static_cast<size_t>(a.bufferView)];
        if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= m.buffers.size()) {
            error = "a buffer view has no buffer";
            return false;
        }
        const std::vector<unsigned char>& data = m.buffers[static_cast<size_t>(v.buffer)].data;
        // The library answers with a negative number for a type it does not know; this is tested
        // below before the value is cast to an unsigned size.
        const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
        components_ = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
        if (componentSize <= 0 || components_ <= 0 || a.count > kMaxElements) {
            error = "an accessor has an unknown type or a damaged count";
            return false;
        }
        componentType_ = a.componentType;
        normalized_ = a.normalized;
        count_ = a.count;
        componentSize_ = static_cast<size_t>(componentSize);
        const size_t element = componentSize_ * static_cast<size_t>(components_);
        // A stride of 0 means tightly packed elements: three floats then lie 12 bytes apart, while
        // interleaved data may give 16 or more.
        stride_ = v.byteStride > 0 ? v.byteStride : element;
        const size_t viewEnd = v.byteOffset + v.byteLength;
        const size_t start = v.byteOffset + a.byteOffset;
        // The order matters: the length is compared with the data before it is subtracted, as
        // unsigned numbers would wrap. The last element needs only its own size, not a full
        // stride: 100 positions of 12 bytes at stride 16 need 99 * 16 + 12 = 1596 bytes. With at
        // most 2^24 elements and a stride of at most 255, the product stays below 2^32.
        if (v.byteLength > data.size() || v.byteOffset > data.size() - v.byteLength || stride_ < element ||
            stride_ > 255 ||
            (count_ > 0 && (start > viewEnd || (count_ - 1) * stride_ + element > viewEnd - start))) {
            error = "an accessor reaches past its buffer";
            return false;
        }
        // Points into the model's own buffer, nothing is copied: the view must not outlive the
        // model.
        base_ = data.data() + start;
        return true;
    }

    size_t Count() const { return count_; }
    int Components() const { return components_; }
    int ComponentType() const { return componentType_; }

    /// Component `c` of element `i` as a number; normalised integers in 0..1 (or -1..1).
    float Float(size_t i, int c) const {
        // Neither `i` nor `c` is checked here; callers stay below Count() and Components() after a
        // successful Open. Wider types are copied out with memcpy because the address need not be
        // aligned for them.
        const unsigned char* p = base_ + i * stride_ + static_cast<size_t>(c) * componentSize_;
        switch (componentType_) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float f;
                std::memcpy(&f, p, sizeof f);
                return f;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return normalized_ ? *p / 255.0f : *p;
            case TINYGLTF_COMPONENT_TYPE_BYTE: {
                const auto s = static_cast<int8_t>(*p);
                // Signed bytes reach -128, and -128 / 127 is a little below -1, hence the limit.
                // Shorts have the same case at -32768.
                return normalized_ ? std::max(s / 127.0f, -1.0f) : s;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t u;
                std::memcpy(&u, p, sizeof u);
                return normalized_ ? u / 65535.0f : u;
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                int16_t s;
                std::memcpy(&s, p, sizeof s);
                return normalized_ ? std::max(s / 32767.0f, -1.0f) : s;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                uint32_t u;
                std::memcpy(&u, p, sizeof u);
                // Not scaled even when marked normalised; above 2^24 a float can no longer hold
                // each whole number.
                return static_cast<float>(u);
            }
            default:
                return 0.0f;
        }
    }

    /// Component `c` of element `i` as an unsigned integer (indices, joints).
    uint32_t UInt(size_t i, int c) const {
        const unsigned char* p = base_ + i * stride_ + static_cast<size_t>(c) * componentSize_;
        switch (componentType_) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return *p;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t u;
                std::memcpy(&u, p, sizeof u);
                return u;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                uint32_t u;
                std::memcpy(&u, p, sizeof u);
                return u;
            }
            default:
                // Signed and float components end here. The value is larger than any vertex or
                // joint count, so the callers' range checks catch it instead of reading a wrong
                // element.
                return std::numeric_limits<uint32_t>::max();
        }
    }

private:
    const unsigned char* base_ = nullptr;
    size_t stride_ = 0, count_ = 0, componentSize_ = 0;
    int components_ = 0, componentType_ = 0;
    bool normalized_ = false;
};

// Encodes a linear colour channel with the sRGB curve, which spends more of the 256 steps on dark
// tones: linear 0.5 becomes about 0.735 and is stored as 188. Values outside 0..1 are clamped
// first, since the cast to a byte would wrap.
uint8_t ToSrgbByte(float linear) {
    const float c = std::clamp(linear, 0.0f, 1.0f);
    const float s = c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
    return static_cast<uint8_t>(std::lround(s * 255.0f));
}

glm::mat4 LocalMatrix(const tinygltf::Node& n) {
    // A full matrix takes precedence over separate parts. glTF and glm both store columns first,
    // so the 16 numbers are copied in order.
    if (n.matrix.size() == 16) {
        glm::mat4 m;
        for (int i = 0; i < 16; ++i)
            glm::value_ptr(m)[i] = static_cast<float>(n.matrix[static_cast<size_t>(i)]);
        return m;
    }
    // Builds translation * rotation * scale, so a point is scaled first and moved last; another
    // order would shear or displace nodes with uneven scale. Parts the node does not give are left
    // out and count as identity.
    glm::mat4 m(1.0f);
    if (n.translation.size() == 3)
        m = glm::translate(
            m, glm::vec3(static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                         static_cast<float>(n.translation[2])));
    if (n.rotation.size() == 4) {
        // glTF writes a quaternion as x, y, z, w, while this constructor takes w first.
        const glm::quat q(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                          static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]));
        m *= glm::mat4_cast(glm::normalize(q));
    }
    if (n.scale.size() == 3)
        m = glm::scale(m, glm::vec3(static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                                    static_cast<float>(n.scale[2])));
    return m;
}

// Fills one asset from one parsed model. It keeps references to both, so it must not outlive them.
// When Read fails, the asset may already hold some skins and meshes and has to be thrown away.
class Reader {
public:
    Reader(const tinygltf::Model& m, ModelAsset& out) : m_(m), out_(out) {}

    bool Read(std::string& error) {
        if (!ReadSkins(error)) return false;
        std::vector<int> roots;
        // A file may leave its default scene unnamed, which the library gives as a negative
        // number; the first scene is used then.
        const int scene = m_.defaultScene >= 0 ? m_.defaultScene : 0;
        if (static_cast<size_t>(scene) < m_.scenes.size()) {
            roots = m_.scenes[static_cast<size_t>(scene)].nodes;
        } else {
            // No scene: every node no other node holds.
            std::vector<bool> held(m_.nodes.size(), false);
            // Nodes that form a closed ring all hold one another: with 0 holding 1 and 1 holding 0
            // there is no root, and the file ends up refused as having no triangles.
            for (const tinygltf::Node& n : m_.nodes)
                for (int c : n.children)
                    if (c >= 0 && static_cast<size_t>(c) < held.size()) held[static_cast<size_t>(c)] = true;
            for (size_t i = 0; i < held.size(); ++i)
                if (!held[i]) roots.push_back(static_cast<int>(i));
        }
        for (int r : roots)
            if (!Walk(r, glm::mat4(1.0f), 0, error)) return false;
        if (out_.meshes.empty()) {
            error = "it holds no triangles";
            return false;
        }
        return true;
    }

private:
    bool ReadSkins(std::string& error) {
        for (const tinygltf::Skin& s : m_.skins) {
            ModelSkin skin;
            // With 255 joints the highest number is 254, which still fits the byte kept in each
            // vertex.
            if (s.joints.size() > kMaxJoints) {
                error = "a skin has more than 255 joints";
                return false;
            }
            AccessorView inverse;
            const bool hasInverse = s.inverseBindMatrices >= 0;
            if (hasInverse && !inverse.Open(m_, s.inverseBindMatrices, error)) return false;
            // Extra matrices are tolerated, missing ones are not, as the loop below reads one for
            // each joint.
            if (hasInverse && (inverse.Components() != 16 || inverse.Count() < s.joints.size() ||
                               inverse.ComponentType() != TINYGLTF_COMPONENT_TYPE_FLOAT)) {
                error = "a skin's inverse bind matrices do not fit its joints";
                return false;
            }
            for (size_t j = 0; j < s.joints.size(); ++j) {
                const int node = s.joints[j];
                if (node < 0 || static_cast<size_t>(node) >= m_.nodes.size()) {
                    error = "a skin names a missing joint";
                    return false;
                }
                // Names and matrices are added in the skin's own joint order, so the joint number
                // in a vertex picks the matching entry from both lists.
                skin.jointNames.push_back(m_.nodes[static_cast<size_t>(node)].name);
                // Stays identity when the file gives no matrices, which is what glTF prescribes.
                glm::mat4 ib(1.0f);
                if (hasInverse)
                    for (int c = 0; c < 16; ++c) glm::value_ptr(ib)[c] = inverse.Float(j, c);
                skin.inverseBind.push_back(ib);
            }
            // No skin is skipped, so positions in this list equal those in the file and a node's
            // skin number can be used on it directly.
            out_.skins.push_back(std::move(skin));
        }
        return true;
    }

    // Goes depth first, handing each child its parent's world matrix. A mesh used by two nodes is
    // read twice, giving two meshes with their own ids and transforms. The root is at depth 0, and
    // a ring of nodes is stopped by the depth limit rather than running the stack out.
    bool Walk(int index, const glm::mat4& parent, int depth, std::string& error) {
        if (index < 0 || static_cast<size_t>(index) >= m_.nodes.size() || depth > kMaxNodeDepth) {
            error = "its node tree is damaged";
            return false;
        }
        const tinygltf::Node& n = m_.nodes[static_cast<size_t>(index)];
        const glm::mat4 world = parent * LocalMatrix(n);
        if (n.mesh >= 0) {
            if (static_cast<size_t>(n.mesh) >= m_.meshes.size()) {
                error = "a node names a missing mesh";
                return false;
            }
            const tinygltf::Mesh& mesh = m_.meshes[static_cast<size_t>(n.mesh)];
            for (const tinygltf::Primitive& p : mesh.primitives)
                if (!ReadPrimitive(n, mesh, p, world, error)) return false;
        }
        for (int c : n.children)
            if (!Walk(c, world, depth + 1, error)) return false;
        return true;
    }

    // Builds one mesh from one primitive: opens the attributes, checks that they fit together,
    // converts the vertices, then reads and orders the indices, adds levels and takes the bounds.
    // Returning true without adding a mesh means there was nothing to draw, which is no error.
    bool ReadPrimitive(const tinygltf::Node& node, const tinygltf::Mesh& mesh, const tinygltf::Primitive& p,
                       const glm::mat4& world, std::string& error) {
        // The library leaves -1 where the file names no mode, and glTF's default is triangles.
        if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) return true;  // points and lines: not drawn
        auto attribute = [&](const char* name) {
            const auto it = p.attributes.find(name);
            return it == p.attributes.end() ? -1 : it->second;
        };
        AccessorView pos, nrm, col, jnt, wgt;
        if (!pos.Open(m_, attribute("POSITION"), error)) return false;
        const size_t count = pos.Count();
        if (pos.Components() != 3) {
            error = "positions are not three numbers";
            return false;
        }
        const bool hasNormals = attribute("NORMAL") >= 0;
        const bool hasColors = attribute("COLOR_0") >= 0;
        // All three parts are needed. A mesh with weights but no skin on its node, or the reverse,
        // is treated as rigid and placed by its node.
        const bool skinned = node.skin >= 0 && attribute("JOINTS_0") >= 0 && attribute("WEIGHTS_0") >= 0;
        if ((hasNormals && !nrm.Open(m_, attribute("NORMAL"), error)) ||
            (hasColors && !col.Open(m_, attribute("COLOR_0"), error)) ||
            (skinned &&
             (!jnt.Open(m_, attribute("JOINTS_0"), error) || !wgt.Open(m_, attribute("WEIGHTS_0"), error))))
            return false;
        // The vertex loop runs over the number of positions and reads the other attributes with
        // the same index, so a shorter one would be read past its end.
        if ((hasNormals && (nrm.Count() != count || nrm.Components() != 3)) ||
            (hasColors && (col.Count() != count || col.Components() < 3)) ||
            (skinned && (jnt.Count() != count || wgt.Count() != count || jnt.Components() != 4 ||
                         wgt.Components() != 4))) {
            error = "a vertex attribute does not match the positions";
            return false;
        }
        if (skinned && static_cast<size_t>(node.skin) >= out_.skins.size()) {
            error = "a node names a missing skin";
            return false;
        }
        glm::vec4 base(1.0f);
        if (p.material >= 0 && static_cast<size_t>(p.material) < m_.materials.size()) {
            const std::vector<double>& f =
                m_.materials[static_cast<size_t>(p.material)].pbrMetallicRoughness.baseColorFactor;
            if (f.size() == 4)
                base = glm::vec4(static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]),
                                 static_cast<float>(f[3]));
        }

        ModelMesh out;
        out.id = nextMeshId.fetch_add(1);
        out.nodeName = node.name;
        out.meshName = mesh.name;
        // glTF ignores the node's transform on a skinned mesh, because the joints place it;
        // applying it as well would move the mesh twice.
        out.transform = skinned ? glm::mat4(1.0f) : world;
        out.skin = skinned ? node.skin : -1;
        out.vertices.resize(count);
        const size_t jointCount = skinned ? out_.skins[static_cast<size_t>(node.skin)].jointNames.size() : 0;
        for (size_t i = 0; i < count; ++i) {
            ModelVertex& v = out.vertices[i];
            v.position = {pos.Float(i, 0), pos.Float(i, 1), pos.Float(i, 2)};
            if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y) ||
                !std::isfinite(v.position.z)) {
                error = "a position is not a finite number";
                return false;
            }
            if (hasNormals) {
                const glm::vec3 n(nrm.Float(i, 0), nrm.Float(i, 1), nrm.Float(i, 2));
                const float len = glm::length(n);
                // Stored normals are brought to length 1. One that is zero or not finite cannot
                // be, and points up instead.
                v.normal = std::isfinite(len) && len > 1e-6f ? n / len : glm::vec3(0, 1, 0);
            }
            // Material and vertex colour are multiplied while both are linear; after the sRGB step
            // the product would come out different.
            glm::vec4 c = base;
            if (hasColors)
                c *= glm::vec4(col.Float(i, 0), col.Float(i, 1), col.Float(i, 2),
                               col.Components() == 4 ? col.Float(i, 3) : 1.0f);
            for (int k = 0; k < 3; ++k) v.color[k] = ToSrgbByte(c[k]);
            // Alpha is coverage, not light, so it is stored without the curve: 0.5 becomes 128.
            v.color[3] = static_cast<uint8_t>(std::lround(std::clamp(c[3], 0.0f, 1.0f) * 255.0f));
            if (skinned && !ReadInfluences(jnt, wgt, i, jointCount, v, error)) return false;
        }
        if (!ReadIndices(p, count, out.indices, error)) return false;
        if (out.indices.empty()) return true;
        // Needs the indices already checked, as it uses them to reach vertices.
        if (!hasNormals) FaceNormals(out);
        // Vertex cache order, then the vertices in the order the triangles first use them.
        meshopt_optimizeVertexCache(out.indices.data(), out.indices.data(), out.indices.size(),
                                    out.vertices.size());
        // Moves the vertices and renumbers the indices to match. Vertices no triangle uses are
        // left out, so the returned count may be smaller and the tail is cut off.
        const size_t used =
            meshopt_optimizeVertexFetch(out.vertices.data(), out.indices.data(), out.indices.size(),
                                        out.vertices.data(), out.vertices.size(), sizeof(ModelVertex));
        out.vertices.resize(used);
        // Must be recorded before AddLevels appends to the same index buffer, or level 0 would
        // include the coarser triangles.
        out.levels.push_back({0, static_cast<uint32_t>(out.indices.size()), 0.0f});
        if (out.skin >= 0) AddLevels(out);
        // Bounds are in the mesh's own space, before its transform. Coarser levels reuse existing
        // positions, so their vertices do not widen the box.
        glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
        for (const ModelVertex& v : out.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        out.boundsMin = lo;
        out.boundsMax = hi;
        out_.meshes.push_back(std::move(out));
        return true;
    }

    // Converts one vertex's four influences. Negative and non-finite weights count as 0, and a
    // joint number beyond the skin is an error only if its weight is above 0, since files often
    // leave filler in unused slots.
    static bool ReadInfluences(const AccessorView& jnt, const AccessorView& wgt, size_t i, size_t jointCount,
                               ModelVertex& v, std::string& error) {
        float w[4], sum = 0.0f;
        for (int k = 0; k < 4; ++k) {
            const uint32_t j = jnt.UInt(i, k);
            w[k] = std::max(wgt.Float(i, k), 0.0f);
            if (!std::isfinite(w[k])) w[k] = 0.0f;
            if (j >= jointCount) {
                if (w[k] > 0.0f) {
                    error = "a vertex names a joint its skin does not have";
                    return false;
                }
                w[k] = 0.0f;
                v.joints[k] = 0;
            } else {
                v.joints[k] = static_cast<uint8_t>(j);
            }
            sum += w[k];
        }
        if (sum <= 0.0f) {
            // No influence: the vertex follows the skin's first joint.
            v.weights[0] = 255;
            return true;
        }
        // Bytes summing to exactly 255, the rounding put on the heaviest influence.
        int total = 0, heaviest = 0;
        for (int k = 0; k < 4; ++k) {
            v.weights[k] = static_cast<uint8_t>(std::lround(w[k] / sum * 255.0f));
            total += v.weights[k];
            if (w[k] > w[heaviest]) heaviest = k;
        }
        // Each of the four roundings is off by at most a half, so the correction is 2 at most.
        // Weights 0.5 and 0.5 both round to 128, 256 in all; the first is then lowered to 127.
        v.weights[heaviest] = static_cast<uint8_t>(std::clamp(v.weights[heaviest] + 255 - total, 0, 255));
        return true;
    }

    bool ReadIndices(const tinygltf::Primitive& p, size_t vertexCount, std::vector<uint32_t>& out,
                     std::string& error) const {
        if (p.indices < 0) {
            // Without indices the vertices are taken three by three in file order, and one or two
            // left over are dropped: 100 vertices give 99 indices.
            out.resize(vertexCount - vertexCount % 3);
            for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<uint32_t>(i);
            return true;
        }
        AccessorView idx;
        if (!idx.Open(m_, p.indices, error)) return false;
        if (idx.Components() != 1 || idx.Count() % 3 != 0) {
            error = "indices do not make whole triangles";
            return false;
        }
        out.resize(idx.Count());
        for (size_t i = 0; i < out.size(); ++i) {
            out[i] = idx.UInt(i, 0);
            // Face normals and the mesh optimiser index vertices with these numbers unchecked, so
            // a bad one has to stop here.
            if (out[i] >= vertexCount) {
                error = "an index points past the vertices";
                return false;
            }
        }
        return true;
    }

    // Gives each vertex the sum of its faces' cross products, brought to length 1. A cross product
    // is as long as twice the triangle's area, so large faces count for more. Vertices shared
    // between faces come out smooth, unshared ones flat.
    static void FaceNormals(ModelMesh& mesh) {
        std::vector<glm::vec3> sum(mesh.vertices.size(), glm::vec3(0.0f));
        for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
            const glm::vec3 n = glm::cross(mesh.vertices[b].position - mesh.vertices[a].position,
                                           mesh.vertices[c].position - mesh.vertices[a].position);
            sum[a] += n;
            sum[b] += n;
            sum[c] += n;
        }
        for (size_t i = 0; i < sum.size(); ++i) {
            const float len = glm::length(sum[i]);
            // Covers vertices that no triangle uses and those whose faces cancel out.
            mesh.vertices[i].normal = len > 1e-12f ? sum[i] / len : glm::vec3(0, 1, 0);
        }
    }

    const tinygltf::Model& m_;
    ModelAsset& out_;
};

// A .glb holds its own buffers: anything naming an outside file is refused, never read.
bool NoFileExists(const std::string&, void*) {
    return false;
}
std::string SamePath(const std::string& path, void*) {
    return path;
}
bool NoFileRead(std::vector<unsigned char>*, std::string* err, const std::string&, void*) {
    if (err) *err = "outside files are not read";
    return false;
}
bool NoFileWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
    return false;
}
// Models are painted with vertex colours: pictures are skipped, never decoded.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
               void*) {
    // True tells the loader that the picture was dealt with; false would make the whole file fail
    // to load.
    return true;
}

}  // namespace

// Gives null on failure, with the reason in `error` if the caller passed one; on success `error`
// is not written. The model parsed by the library lives only during this call, so what the asset
// needs is copied out of it.
std::shared_ptr<const ModelAsset> ModelAsset::FromGlb(std::string_view bytes, std::string* error) {
    std::string why;
    auto fail = [&](std::string reason) -> std::shared_ptr<const ModelAsset> {
        if (error) *error = std::move(reason);
        return nullptr;
    };
    // The glTF binary header is 12 bytes long and starts with these four letters.
    if (bytes.size() < 12 || bytes.substr(0, 4) != "glTF") return fail("it is not a glTF binary file");
    // The loader takes the length as an unsigned int; a longer one would be cut by the cast below.
    if (bytes.size() > std::numeric_limits<unsigned int>::max()) return fail("it is too large");
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks({NoFileExists, SamePath, NoFileRead, NoFileWrite, nullptr});
    loader.SetImageLoader(SkipImage, nullptr);
    tinygltf::Model model;
    std::string err, warn;
    bool ok = false;
    // An exception thrown while parsing becomes an ordinary failure: `ok` stays false and its text
    // serves as the reason.
    try {
        ok = loader.LoadBinaryFromMemory(&model, &err, &warn,
                                         reinterpret_cast<const unsigned char*>(bytes.data()),
                                         static_cast<unsigned int>(bytes.size()), "");
    } catch (const std::exception& e) {
        err = e.what();
    }
    // The library's messages end in a full stop and a line break; the caller's line goes on.
    while (!err.empty() && (err.back() == '.' || std::isspace(static_cast<unsigned char>(err.back()))))
        err.pop_back();
    if (!ok) return fail(err.empty() ? "it cannot be parsed" : err);
    auto asset = std::make_shared<ModelAsset>();
    if (!Reader(model, *asset).Read(why)) return fail(why);
    // Starting from the opposite extremes lets the first corner set both. Read has made sure there
    // is at least one mesh, so they do not remain in the result.
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const ModelMesh& m : asset->meshes)
        for (int i = 0; i < 8; ++i) {
            // The three bits of `i` choose the side on each axis: 5 is binary 101, so maximum x,
            // minimum y, maximum z. All eight corners are needed because after a rotation the two
            // extreme corners alone no longer span the box.
            const glm::vec3 corner((i & 1) ? m.boundsMax.x : m.boundsMin.x,
                                   (i & 2) ? m.boundsMax.y : m.boundsMin.y,
                                   (i & 4) ? m.boundsMax.z : m.boundsMin.z);
            const glm::vec3 w(m.transform * glm::vec4(corner, 1.0f));
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        }
    asset->boundsMin = lo;
    asset->boundsMax = hi;
    return asset;
}

size_t ModelAsset::TriangleCount() const {
    size_t n = 0;
    // Adds up placed meshes, so a mesh that two nodes use counts twice.
    for (const ModelMesh& m : meshes) n += m.TriangleCount();
    return n;
}

bool ModelAsset::HasPiece(std::string_view name) const {
    // Names must match exactly, including case. Either the node's or the mesh's name will do, and
    // a piece with several primitives has several meshes under the same names.
    return std::any_of(meshes.begin(), meshes.end(),
                       [&](const ModelMesh& m) { return m.nodeName == name || m.meshName == name; });
}

}  // namespace engine
