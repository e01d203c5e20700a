#pragma once
#include <glm/glm.hpp>

#include <unordered_map>
#include <vector>

#include "engine/gfx/FontAtlas.h"
#include "engine/gfx/FrameDrawList.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Camera;
class MeshRenderer;
class Node;
class ParticleEffect;
class Scene;
class SceneLighting;
class WorldText;

/// Turns a scene and the frame's interface list into instance batches (pure CPU, no GL):
/// active MeshRenderers grouped by mesh, opaque first and transparent back to front, blob
/// shadows under casters, particles, world text glyphs, and the interface as rounded quads
/// and glyphs.
class DrawListBuilder {
public:
    /// `font` may be null: text is then left out.
    explicit DrawListBuilder(const FontAtlas* font = nullptr) : font_(font) {}
    void SetFont(const FontAtlas* font) { font_ = font; }

    /// Rebuilds `out` for a viewport of `viewportSize` pixels (reusing its storage).
    void Build(Scene& scene, glm::vec2 viewportSize, const UiDrawList& ui, FrameDrawList& out);
    /// The 3D part only: camera, lights, meshes, shadows, world text.
    void BuildWorld(Scene& scene, glm::vec2 viewportSize, FrameDrawList& out);
    /// The interface part only.
    void BuildUi(const UiDrawList& ui, FrameDrawList& out);

    /// Adds one mesh instance to the frame being built (opaque when alpha is 1). Used for
    /// renderers and for anything else drawn as meshes (particles).
    void AddMeshInstance(const MeshKey& mesh, const glm::mat4& model, glm::vec4 color);

private:
    struct TransparentItem {
        float depth;
        MeshKey mesh;
        MeshInstance instance;
    };

    void Walk(const Node& node);
    /// Live particles of the active effects, drawn as small cubes.
    void CollectParticles();
    void AddWorldText(const WorldText& text);
    /// Where a billboard label laid out in `glyphs_` is drawn so that an upright board through
    /// `anchor` does not cut it; `up` is the label's page up in world units.
    glm::vec3 InFrontOfItsBoard(const glm::vec3& anchor, const glm::vec3& up) const;
    void FinishTransparent();

    const FontAtlas* font_;
    FrameDrawList* out_ = nullptr;
    const Camera* camera_ = nullptr;
    glm::vec3 cameraForward_{0, 0, 1};
    const SceneLighting* lighting_ = nullptr;
    std::unordered_map<MeshKey, size_t, MeshKeyHash> opaqueIndex_;
    std::vector<TransparentItem> transparent_;
    std::vector<const MeshRenderer*> renderers_;
    std::vector<const WorldText*> texts_;
    std::vector<const ParticleEffect*> effects_;
    std::vector<GlyphQuad> glyphs_;
    bool warnedNoFont_ = false;
};

}  // namespace engine
