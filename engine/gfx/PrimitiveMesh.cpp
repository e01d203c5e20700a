#include "engine/gfx/PrimitiveMesh.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>

namespace engine {
namespace {

constexpr int kDefaultSegments = 20;
constexpr int kMaxSegments = 128;
constexpr float kMinExtent = 1e-3f;

struct ShapeName {
    MeshShape shape;
    const char* name;
};
constexpr ShapeName kShapeNames[] = {
    {MeshShape::Box, "box"},           {MeshShape::RoundedBox, "roundedBox"},
    {MeshShape::Cylinder, "cylinder"}, {MeshShape::Cone, "cone"},
    {MeshShape::Sphere, "sphere"},     {MeshShape::Capsule, "capsule"},
    {MeshShape::Quad, "quad"},         {MeshShape::Ring, "ring"},
};

class Builder {
public:
    explicit Builder(MeshData& m) : m_(m) {}

    uint32_t Vertex(glm::vec3 p, glm::vec3 n) {
        m_.vertices.push_back({p, glm::normalize(n)});
        return static_cast<uint32_t>(m_.vertices.size() - 1);
    }
    // Winding follows the vertex normals, so callers need not care about the order they list
    // corners in: a triangle whose face points against its normals is flipped.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const auto& v = m_.vertices;
        const glm::vec3 ab = v[b].position - v[a].position, ac = v[c].position - v[a].position;
        const glm::vec3 face = glm::cross(ab, ac);
        // Degenerate (a pole or a collapsed edge): sin² of the corner angle is about zero.
        if (glm::dot(face, face) <= 1e-10f * glm::dot(ab, ab) * glm::dot(ac, ac)) return;
        const glm::vec3 n = v[a].normal + v[b].normal + v[c].normal;
        if (glm::dot(face, n) < 0) std::swap(b, c);
        m_.indices.insert(m_.indices.end(), {a, b, c});
    }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A flat face from four corners in order around it.
    void FlatQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
        Quad(Vertex(a, n), Vertex(b, n), Vertex(c, n), Vertex(d, n));
    }
    // A flat disc of `radius` at height y facing `up` (+1 or -1).
    void Disc(float radius, float y, float up, int segments) {
        const glm::vec3 n(0, up, 0);
        const uint32_t centre = Vertex({0, y, 0}, n);
        const uint32_t first = static_cast<uint32_t>(m_.vertices.size());
        for (int i = 0; i <= segments; ++i) {
            const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
            Vertex({std::cos(a) * radius, y, std::sin(a) * radius}, n);
        }
        for (int i = 0; i < segments; ++i) Triangle(centre, first + i, first + i + 1);
    }
    // A surface of revolution about +y through the given (radius, y, normal radius, normal y)
    // profile points, bottom to top, with smooth normals.
    void Lathe(const std::vector<glm::vec4>& profile, int segments) {
        const uint32_t first = static_cast<uint32_t>(m_.vertices.size());
        const uint32_t ring = static_cast<uint32_t>(segments + 1);
        for (const glm::vec4& p : profile) {
            for (int i = 0; i <= segments; ++i) {
                const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
                const float c = std::cos(a), s = std::sin(a);
                Vertex({c * p.x, p.y, s * p.x}, {c * p.z, p.w, s * p.z});
            }
        }
        for (uint32_t r = 0; r + 1 < profile.size(); ++r)
            for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
                const uint32_t a = first + r * ring + i;
                Quad(a, a + 1, a + 1 + ring, a + ring);
            }
    }

private:
    MeshData& m_;
};

void BuildBox(Builder& b, glm::vec3 h) {
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (float sign : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = sign;
            glm::vec3 c[4];
            const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
            for (int i = 0; i < 4; ++i) {
                c[i][axis] = sign * h[axis];
                c[i][u] = su[i] * h[u];
                c[i][v] = sv[i] * h[v];
            }
            b.FlatQuad(c[0], c[1], c[2], c[3], n);
        }
    }
}

// Bands across the quarter circle of a rounded box's edge at full detail; each detail step
// takes one away, and the step after one band is a plain box.
constexpr int kFullBands = 3;
constexpr int kPlainBoxDetail = kFullBands;
// Fewest segments a round shape keeps at any detail.
constexpr int kMinRoundSegments = 6;

int RoundedBoxBands(int detail) {
    return std::max(kFullBands - detail, 1);
}

// Segments a round shape keeps at each detail step, twelfths of its full count: steps fine
// enough that a shape a little too small for full detail need not drop to half.
constexpr int kSegmentTwelfths[] = {12, 9, 6, 4};
constexpr int kRoundDetails = static_cast<int>(std::size(kSegmentTwelfths)) - 1;

int RoundSegments(int segments, int detail) {
    const int twelfths = kSegmentTwelfths[std::clamp(detail, 0, kRoundDetails)];
    return std::max(segments * twelfths / 12, std::min(segments, kMinRoundSegments));
}

// How far a polygon of `steps` sides over `angle` radians sags inside its arc, per unit radius.
float Sag(float angle, int steps) {
    return 1.0f - std::cos(angle / (2.0f * static_cast<float>(steps)));
}

// The same for a rounded box's edge at `bands`: each face's grid reaches half way round the
// edge, its points at even steps of the tangent (the widest step, atan(1 / bands), next to
// the face); one band is a plain box, whose corners stand sqrt(3) - 1 radii off the round.
float RoundedBoxSag(int detail) {
    if (detail >= kPlainBoxDetail) return std::sqrt(3.0f) - 1.0f;
    return 1.0f - std::cos(0.5f * std::atan(1.0f / static_cast<float>(RoundedBoxBands(detail))));
}

void BuildRoundedBox(Builder& b, glm::vec3 h, float r, int kBand) {
    // Each face is a grid whose outer bands fall in the rounded margin; a grid point is pushed
    // out from the inner box by the corner radius along its offset from that box.
    const glm::vec3 inner = h - glm::vec3(r);
    auto coords = [&](int axis) {
        std::vector<float> c;
        const float bands = static_cast<float>(kBand);
        for (int i = 0; i <= kBand; ++i) c.push_back(-h[axis] + r * static_cast<float>(i) / bands);
        for (int i = 0; i <= kBand; ++i) c.push_back(inner[axis] + r * static_cast<float>(i) / bands);
        return c;
    };
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        const std::vector<float> cu = coords(u), cv = coords(v);
        for (float sign : {-1.0f, 1.0f}) {
            std::vector<uint32_t> ids;
            for (float fv : cv)
                for (float fu : cu) {
                    glm::vec3 p;
                    p[axis] = sign * h[axis];
                    p[u] = fu;
                    p[v] = fv;
                    const glm::vec3 q = glm::clamp(p, -inner, inner);
                    glm::vec3 d = p - q;
                    if (glm::dot(d, d) < 1e-12f) d[axis] = sign;
                    const glm::vec3 n = glm::normalize(d);
                    ids.push_back(b.Vertex(q + n * r, n));
                }
            const uint32_t w = static_cast<uint32_t>(cu.size());
            for (uint32_t j = 0; j + 1 < cv.size(); ++j)
                for (uint32_t i = 0; i + 1 < w; ++i)
                    b.Quad(ids[j * w + i], ids[j * w + i + 1], ids[(j + 1) * w + i + 1],
                           ids[(j + 1) * w + i]);
        }
    }
}

void BuildSphereBand(std::vector<glm::vec4>& profile, float radius, float yCentre, float fromAngle,
                     float toAngle, int steps) {
    for (int i = 0; i <= steps; ++i) {
        const float a = fromAngle + (toAngle - fromAngle) * static_cast<float>(i) / static_cast<float>(steps);
        const float nr = std::cos(a), ny = std::sin(a);
        profile.push_back({radius * nr, yCentre + radius * ny, nr, ny});
    }
}

}  // namespace

MeshKey MeshKey::Normalized() const {
    MeshKey k;
    k.shape = shape;
    k.size = glm::vec3(0.0f);
    const int seg = segments > 0 ? std::clamp(segments, 3, kMaxSegments) : kDefaultSegments;
    const float rad = std::max(radius, kMinExtent);
    switch (shape) {
        case MeshShape::Box:
            k.size = glm::max(size, glm::vec3(kMinExtent));
            break;
        case MeshShape::RoundedBox:
            k.size = glm::max(size, glm::vec3(kMinExtent));
            k.cornerRadius = std::clamp(cornerRadius, 0.0f, 0.5f * std::min({k.size.x, k.size.y, k.size.z}));
            break;
        case MeshShape::Cylinder:
        case MeshShape::Cone:
            k.radius = rad;
            k.height = std::max(height, kMinExtent);
            k.segments = seg;
            break;
        case MeshShape::Sphere:
            k.radius = rad;
            k.segments = seg;
            break;
        case MeshShape::Capsule:
            k.radius = rad;
            k.height = std::max(height, 2.0f * rad);
            k.segments = seg;
            break;
        case MeshShape::Quad:
            k.size = {std::max(size.x, kMinExtent), 0.0f, std::max(size.z, kMinExtent)};
            break;
        case MeshShape::Ring:
            k.radius = rad;
            k.innerRadius = std::clamp(innerRadius, 0.0f, rad * 0.999f);
            k.segments = seg;
            break;
    }
    k.detail = static_cast<uint8_t>(std::clamp(static_cast<int>(detail), 0, PrimitiveMesh::MaxDetail(shape)));
    // A rounded box without a rounding has nothing to simplify.
    if (shape == MeshShape::RoundedBox && k.cornerRadius <= kMinExtent) k.detail = 0;
    return k;
}

int PrimitiveMesh::MaxDetail(MeshShape shape) {
    switch (shape) {
        case MeshShape::RoundedBox:
            return kPlainBoxDetail;
        case MeshShape::Cylinder:
        case MeshShape::Cone:
        case MeshShape::Sphere:
        case MeshShape::Capsule:
        case MeshShape::Ring:
            return kRoundDetails;
        case MeshShape::Box:
        case MeshShape::Quad:
            break;
    }
    return 0;
}

MeshKey PrimitiveMesh::ForScreenSize(const MeshKey& key, float pixelsPerUnit, float tolerance) {
    MeshKey k = key;
    k.detail = 0;
    const int most = MaxDetail(k.shape);
    if (most == 0 || !(pixelsPerUnit > 0.0f)) return k;
    // The outline error of a detail step: the sag of its polygon inside the true curve, in
    // pixels. Rounded boxes bend over a quarter turn of the corner radius, round shapes over
    // a full turn of their radius.
    const bool rounded = k.shape == MeshShape::RoundedBox;
    const float radius = (rounded ? k.cornerRadius : std::max(k.radius, k.innerRadius)) * pixelsPerUnit;
    for (int d = most; d > 0; --d) {
        const int segments = RoundSegments(k.segments, d);
        float sag = rounded ? RoundedBoxSag(d) : Sag(glm::two_pi<float>(), segments);
        // A capsule's caps bend over a quarter turn in their own, fewer steps.
        if (k.shape == MeshShape::Capsule)
            sag = std::max(sag, Sag(glm::half_pi<float>(), std::max(2, segments / 4)));
        if (radius * sag <= tolerance) {
            k.detail = static_cast<uint8_t>(d);
            break;
        }
    }
    return k;
}

bool MeshKey::operator==(const MeshKey& o) const {
    return shape == o.shape && size == o.size && radius == o.radius && height == o.height &&
           innerRadius == o.innerRadius && cornerRadius == o.cornerRadius && segments == o.segments &&
           detail == o.detail;
}

size_t MeshKey::Hash() const {
    auto mix = [](size_t h, float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return (h ^ bits) * 1099511628211ull;
    };
    size_t h = 14695981039346656037ull ^ static_cast<size_t>(shape);
    for (float f : {size.x, size.y, size.z, radius, height, innerRadius, cornerRadius}) h = mix(h, f);
    h = (h ^ static_cast<size_t>(segments)) * 1099511628211ull;
    return (h ^ static_cast<size_t>(detail)) * 1099511628211ull;
}

bool PrimitiveMesh::ParseShape(const std::string& name, MeshShape& out) {
    for (const auto& s : kShapeNames)
        if (name == s.name) {
            out = s.shape;
            return true;
        }
    return false;
}

const char* PrimitiveMesh::ShapeName(MeshShape shape) {
    for (const auto& s : kShapeNames)
        if (s.shape == shape) return s.name;
    return "?";
}

void PrimitiveMesh::Bounds(const MeshKey& key, glm::vec3& min, glm::vec3& max) {
    const MeshKey k = key.Normalized();
    glm::vec3 h(0.0f);
    switch (k.shape) {
        case MeshShape::Box:
        case MeshShape::RoundedBox:
        case MeshShape::Quad:
            h = k.size * 0.5f;
            break;
        case MeshShape::Cylinder:
        case MeshShape::Cone:
        case MeshShape::Capsule:
            h = {k.radius, k.height * 0.5f, k.radius};
            break;
        case MeshShape::Sphere:
            h = glm::vec3(k.radius);
            break;
        case MeshShape::Ring:
            h = {k.radius, 0.0f, k.radius};
            break;
    }
    min = -h;
    max = h;
}

SharedMesh PrimitiveMesh::SharedOf(const MeshKey& key) {
    const MeshKey k = key.Normalized();
    SharedMesh s;
    MeshKey& t = s.key;
    t.shape = k.shape;
    t.size = glm::vec3(0.0f);
    // Segment counts after the detail step, so that a coarse big mesh and a full small one
    // with as many segments share one mesh.
    t.segments = RoundSegments(k.segments, k.detail);
    switch (k.shape) {
        case MeshShape::Box:
        case MeshShape::Quad:
            t.shape = k.shape;
            t.size = k.shape == MeshShape::Quad ? glm::vec3(1.0f, 0.0f, 1.0f) : glm::vec3(1.0f);
            t.segments = 0;
            s.scale = k.shape == MeshShape::Quad ? glm::vec3(k.size.x, 1.0f, k.size.z) : k.size;
            break;
        case MeshShape::RoundedBox:
            t.segments = 0;
            if (k.cornerRadius <= kMinExtent || k.detail >= kPlainBoxDetail) {  // built as a plain box
                t.shape = MeshShape::Box;
                t.size = glm::vec3(1.0f);
                s.scale = k.size;
                break;
            }
            // A 4-wide box rounded by 1: its inner box, where the corner centres lie, spans -1..1.
            t.size = glm::vec3(4.0f);
            t.cornerRadius = 1.0f;
            t.detail = k.detail;
            s.shape = glm::vec4(k.size * 0.5f - glm::vec3(k.cornerRadius), k.cornerRadius);
            break;
        case MeshShape::Cylinder:
        case MeshShape::Cone:
            t.radius = 1.0f;
            t.height = 1.0f;
            s.scale = {k.radius, k.height, k.radius};
            break;
        case MeshShape::Sphere:
            t.radius = 1.0f;
            s.scale = glm::vec3(k.radius);
            break;
        case MeshShape::Capsule:
            // Cap centres one unit above and below the middle, caps of radius 1.
            t.radius = 1.0f;
            t.height = 4.0f;
            s.shape = glm::vec4(1.0f, k.height * 0.5f - k.radius, 1.0f, k.radius);
            break;
        case MeshShape::Ring:
            t.radius = 1.0f;
            t.innerRadius = k.innerRadius / k.radius;
            s.scale = {k.radius, 1.0f, k.radius};
            break;
    }
    t = t.Normalized();
    return s;
}

MeshData PrimitiveMesh::BuildShared(const MeshKey& sharedKey) {
    MeshData m = Build(sharedKey);
    const MeshKey k = sharedKey.Normalized();
    if (k.shape != MeshShape::RoundedBox && k.shape != MeshShape::Capsule) return m;
    // Built with unit radii, every vertex is its corner's centre plus its normal: keep the
    // corner, the instance's own radius is added back by the vertex shader.
    for (MeshVertex& v : m.vertices) {
        const glm::vec3 corner =
            v.position - v.normal * (k.shape == MeshShape::RoundedBox ? k.cornerRadius : k.radius);
        v.position = glm::round(corner);
    }
    m.boundsMin = glm::vec3(-1.0f);
    m.boundsMax = glm::vec3(1.0f);
    return m;
}

MeshData PrimitiveMesh::Build(const MeshKey& key) {
    const MeshKey k = key.Normalized();
    MeshData m;
    Builder b(m);
    const int seg = RoundSegments(k.segments, k.detail);
    switch (k.shape) {
        case MeshShape::Box:
            BuildBox(b, k.size * 0.5f);
            break;
        case MeshShape::RoundedBox:
            if (k.cornerRadius <= kMinExtent || k.detail >= kPlainBoxDetail)
                BuildBox(b, k.size * 0.5f);
            else
                BuildRoundedBox(b, k.size * 0.5f, k.cornerRadius, RoundedBoxBands(k.detail));
            break;
        case MeshShape::Cylinder: {
            const float hh = k.height * 0.5f;
            b.Lathe({{k.radius, -hh, 1, 0}, {k.radius, hh, 1, 0}}, seg);
            b.Disc(k.radius, hh, 1.0f, seg);
            b.Disc(k.radius, -hh, -1.0f, seg);
            break;
        }
        case MeshShape::Cone: {
            const float hh = k.height * 0.5f;
            const glm::vec2 n = glm::normalize(glm::vec2(k.height, k.radius));
            // The apex ring has zero radius; its normals keep the side's slope for smooth shading.
            b.Lathe({{k.radius, -hh, n.x, n.y}, {0.0f, hh, n.x, n.y}}, seg);
            b.Disc(k.radius, -hh, -1.0f, seg);
            break;
        }
        case MeshShape::Sphere: {
            std::vector<glm::vec4> profile;
            BuildSphereBand(profile, k.radius, 0.0f, -glm::half_pi<float>(), glm::half_pi<float>(),
                            std::max(2, seg / 2));
            b.Lathe(profile, seg);
            break;
        }
        case MeshShape::Capsule: {
            const float body = k.height * 0.5f - k.radius;
            const int steps = std::max(2, seg / 4);
            std::vector<glm::vec4> profile;
            BuildSphereBand(profile, k.radius, -body, -glm::half_pi<float>(), 0.0f, steps);
            BuildSphereBand(profile, k.radius, body, 0.0f, glm::half_pi<float>(), steps);
            b.Lathe(profile, seg);
            break;
        }
        case MeshShape::Quad: {
            const float x = k.size.x * 0.5f, z = k.size.z * 0.5f;
            b.FlatQuad({-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}, {0, 1, 0});
            break;
        }
        case MeshShape::Ring: {
            std::vector<uint32_t> ids;
            for (int i = 0; i <= seg; ++i) {
                const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(seg);
                const glm::vec3 dir(std::cos(a), 0.0f, std::sin(a));
                ids.push_back(b.Vertex(dir * k.innerRadius, {0, 1, 0}));
                ids.push_back(b.Vertex(dir * k.radius, {0, 1, 0}));
            }
            for (int i = 0; i < seg; ++i) b.Quad(ids[2 * i], ids[2 * i + 1], ids[2 * i + 3], ids[2 * i + 2]);
            break;
        }
    }
    Bounds(k, m.boundsMin, m.boundsMax);
    return m;
}

}  // namespace engine
