#pragma once
#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/gfx/FrameDrawList.h"
#include "engine/gfx/GlFunctions.h"
#include "engine/gfx/GlObject.h"
#include "engine/platform/Letterbox.h"

namespace engine {

class FontAtlas;

/// Draws a FrameDrawList with OpenGL ES 3.0 / GL 3.3: lit instanced meshes and models, blob
/// shadows, world text, then the interface (rounded, fillable quads and outlined text) on
/// top. Must be destroyed while its context is alive.
class Renderer {
public:
    /// Compiles the shaders with `shaderHeader` (the context's version and precision lines)
    /// and uploads the font atlas (may be null: no text). Null, reason logged, on failure.
    static std::unique_ptr<Renderer> Create(const GlFunctions& gl, const std::string& shaderHeader,
                                            const FontAtlas* font, std::string* error = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Draws one frame into `viewport` of a drawable of `drawableSize` pixels; the bars
    /// around the picture are cleared to black.
    void Draw(const FrameDrawList& frame, const Viewport& viewport, glm::ivec2 drawableSize);
    /// Draw calls issued by the last Draw.
    size_t LastDrawCalls() const { return lastDrawCalls_; }
    /// Distinct meshes uploaded so far (primitives and model meshes).
    size_t MeshCount() const { return meshes_.size() + modelMeshes_.size(); }

private:
    struct Program {
        GlObject program;
        std::unordered_map<std::string, GLint> uniforms;
        GLint Uniform(const GlFunctions& gl, const char* name);
    };
    struct GpuMesh {
        GlObject vao;
        GlObject vertices;
        GlObject indices;
        GLsizei indexCount = 0;
    };

    explicit Renderer(const GlFunctions& gl) : gl_(gl) {}
    bool Init(const std::string& header, const FontAtlas* font, std::string& error);
    bool BuildProgram(Program& p, const std::string& header, const std::string& vs, const char* fs,
                      std::string& error);
    GpuMesh& MeshFor(const MeshKey& key);
    GpuMesh& ModelMeshFor(const ModelMesh& mesh);
    /// The frame's joint matrices into the skin texture (texture unit 1).
    void UploadSkins(const FrameDrawList& frame);
    void Upload(GlObject& buffer, size_t& capacity, const void* data, size_t bytes);
    void BindInstanceAttribs(GLuint firstLocation, int vec4Count, size_t stride, size_t offset);
    void DrawMeshes(const FrameDrawList& frame);
    void DrawShadows(const FrameDrawList& frame);
    void DrawWorldText(const FrameDrawList& frame);
    void DrawUi(const FrameDrawList& frame);

    const GlFunctions& gl_;
    Program meshProgram_, modelProgram_, shadowProgram_, worldTextProgram_, uiProgram_;
    GlObject quadVertices_;  // unit square corners (0,0)..(1,1), triangle strip
    GlObject instanceVao_;   // quad corners + per-instance vec4s, for shadows, glyphs and UI
    GlObject meshInstances_, shadowInstances_, glyphInstances_, uiInstances_;
    size_t meshInstanceBytes_ = 0, shadowInstanceBytes_ = 0, glyphInstanceBytes_ = 0, uiInstanceBytes_ = 0;
    GlObject atlas_;
    GlObject skin_;  ///< RGBA float texels of the frame's joint matrices
    std::vector<glm::vec4> skinStaging_;
    glm::vec2 atlasSize_{1.0f};
    std::unordered_map<MeshKey, GpuMesh, MeshKeyHash> meshes_;
    /// Model meshes by ModelMesh::id (kept, as primitives are, for the life of the renderer).
    std::unordered_map<uint64_t, GpuMesh> modelMeshes_;
    /// A mesh instance as the vertex shader takes it.
    struct GpuInstance {
        glm::mat4 model;
        glm::vec4 color;
        glm::vec4 shape;  ///< SharedMesh::shape
    };
    std::vector<MeshDraw> draws_;
    std::vector<GpuInstance> staging_;
    size_t lastDrawCalls_ = 0;
};

}  // namespace engine
