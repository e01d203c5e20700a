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
class ModelRenderer;
class Node;
class ParticleEffect;
class Scene;
class SceneLighting;
class WorldText;

/// What the builder does to spare the GPU; all on by default. Culling and ordering leave the
/// picture as it is; level of detail moves outlines by at most `detailTolerance` pixels.
/// Where world labels may be drawn: inside the screen less `edgeMargin` (share of the width)
/// on every side, and off every interface quad over the screen; never smaller than
/// `minTextPixels` per `referenceHeight` pixels of screen height (smaller labels are enlarged).
struct LabelRules {
    float edgeMargin = 0.01f;
    float minTextPixels = 12.0f;
    float referenceHeight = 960.0f;
};

struct DrawOptions {
    bool cull = true;               ///< leave out meshes and shadows wholly outside the view
    bool frontToBack = true;        ///< opaque batches, and instances in each, nearest first
    bool levelOfDetail = true;      ///< round shapes and models with fewer triangles when small on screen
    float detailTolerance = 0.25f;  ///< pixels
};

/// Turns a scene and the frame's interface list into instance batches (pure CPU, no GL):
/// the scene's renderables (Scene::Renderables) grouped by mesh, those outside the view left
/// out, opaque nearest first and transparent back to front, blob shadows under casters,
/// particles, world text glyphs, and the interface as rounded quads and glyphs.
class DrawListBuilder {
public:
    /// `font` may be null: text is then left out.
    explicit DrawListBuilder(const FontAtlas* font = nullptr) : font_(font) {}
    void SetFont(const FontAtlas* font) { font_ = font; }
    void SetOptions(const DrawOptions& options) { options_ = options; }
    const DrawOptions& Options() const { return options_; }
    /// Mesh instances of the last BuildWorld left out as outside the view.
    size_t LastCulled() const { return culled_; }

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
        const ModelMesh* model;
        uint8_t level;
        bool seeThrough;  ///< faded by the camera's keep-in-sight, not by its own colour
        MeshInstance instance;
    };

    /// The view volume as six planes (xyz inward normal, w offset), from view-projection.
    struct Frustum {
        glm::vec4 planes[6];
        bool Excludes(const glm::vec3& min, const glm::vec3& max) const;
    };

    void Gather(const Scene& scene);
    void AddRenderer(const MeshRenderer& r);
    void AddModel(const ModelRenderer& r);
    /// A blob shadow under a caster's world box, `alpha` its opacity.
    void AddShadow(const glm::vec3& lo, const glm::vec3& hi, float alpha);
    /// Depth of the box corner nearest the camera along the view.
    float NearDepth(const glm::vec3& lo, const glm::vec3& hi) const;
    size_t TrianglesOf(const MeshKey& mesh);
    /// Opaque batches and their instances nearest first: hidden pixels fail the depth test
    /// before shading. Ties keep their order, so the picture is the same as unsorted.
    void SortOpaque();
    /// AddMeshInstance with the depth the opaque ordering uses.
    void AddInstance(const MeshKey& mesh, const glm::mat4& model, glm::vec4 color, float nearDepth,
                     bool seeThrough = false);
    /// The same for a model mesh at detail `level`.
    void AddModelInstance(const ModelMesh& mesh, uint8_t level, const MeshInstance& instance, float nearDepth,
                          bool seeThrough);
    /// Live particles of the active effects, drawn as small cubes.
    void CollectParticles();
    void AddWorldText(const WorldText& text);
    /// Screen rectangle (min x, min y, max x, max y) of the glyphs laid out in `glyphs_` when
    /// drawn at `at` along `right` and `up`; false when any corner is behind the camera.
    bool GlyphsOnScreen(const glm::vec3& at, const glm::vec3& right, const glm::vec3& up,
                        glm::vec4& rect) const;
    /// A world point in this frame's screen pixels (top-left origin; z the view depth).
    glm::vec3 ToScreen(const glm::vec3& world) const;
    /// Whether a label with this screen rectangle may be drawn (LabelRules).
    bool LabelAllowed(const glm::vec4& rect) const;
    /// Where a billboard label laid out in `glyphs_` is drawn so that an upright board through
    /// `anchor` does not cut it; `up` is the label's page up in world units.
    glm::vec3 InFrontOfItsBoard(const glm::vec3& anchor, const glm::vec3& up) const;
    /// Transparent batches farthest first. See-through instances of one mesh join in one batch
    /// (back to front inside it), drawn where the nearest of them falls in the order: these faint
    /// ghosts take a draw per mesh, not per instance, and whatever faded thing lies behind the
    /// nearest of them is still drawn before them.
    void FinishTransparent();
    /// Index of `item`'s see-through group in ghostGroups_, added when new.
    uint32_t GhostGroupOf(const TransparentItem& item);
    /// The lines of sight from the camera to the character it keeps in sight, for this frame
    /// (none without one).
    void SightLines();
    /// Whether a box stands in a line of sight (and belongs to no part of the character).
    bool CoversTheCharacter(const Node& node, const glm::vec3& min, const glm::vec3& max) const;

    const FontAtlas* font_;
    DrawOptions options_;
    LabelRules labels_;
    Frustum frustum_{};
    size_t culled_ = 0;
    FrameDrawList* out_ = nullptr;
    const Camera* camera_ = nullptr;
    glm::vec3 cameraForward_{0, 0, 1};
    const SceneLighting* lighting_ = nullptr;
    std::unordered_map<MeshKey, size_t, MeshKeyHash> opaqueIndex_;
    std::unordered_map<uint64_t, size_t> modelIndex_;  ///< opaque model batches by ModelKey
    std::vector<TransparentItem> transparent_;
    /// See-through items by what they are drawn with (a model mesh and level, or a shared
    /// primitive mesh): their indices in transparent_, farthest first.
    std::vector<std::vector<uint32_t>> ghostGroups_;
    size_t ghostGroupsUsed_ = 0;
    std::vector<uint32_t> ghostGroupOfItem_;
    std::unordered_map<uint64_t, uint32_t> ghostModels_;
    std::unordered_map<MeshKey, uint32_t, MeshKeyHash> ghostShapes_;
    std::unordered_map<MeshKey, size_t, MeshKeyHash> triangles_;
    std::vector<std::pair<float, uint32_t>> order_;
    std::vector<MeshInstance> sorted_;
    std::vector<std::vector<float>> opaqueNear_;  ///< per opaque batch, its instances' near depths
    std::vector<std::pair<float, uint32_t>> batchOrder_;
    std::vector<MeshBatch> sortedBatches_;
    std::vector<const MeshRenderer*> renderers_;
    std::vector<const ModelRenderer*> models_;
    std::vector<glm::mat4> joints_;   ///< one skin's joint matrices, while they are copied
    std::vector<int32_t> skinBases_;  ///< per skin of the model being added, its first texel
    std::vector<const WorldText*> texts_;
    std::vector<const ParticleEffect*> effects_;
    std::vector<GlyphQuad> glyphs_;
    /// Interface quads over the screen this frame (min x, min y, max x, max y): labels under
    /// them are left out.
    std::vector<glm::vec4> hudRects_;
    glm::vec2 viewport_{1.0f};
    struct Segment {
        glm::vec3 from, to;
    };
    std::vector<Segment> sight_;
    const Node* sightOf_ = nullptr;
    bool warnedNoFont_ = false;
};

}  // namespace engine
