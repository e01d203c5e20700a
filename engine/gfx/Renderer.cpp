/*
 * Turns one frame's draw list into instanced OpenGL draws. Shaders and fixed buffers are set up
 * once, and meshes are uploaded the first time they are drawn. Each frame, Draw clears the
 * viewport, then runs opaque meshes, ground shadows, see-through meshes, world text and the
 * interface, in that order, because the later ones blend over what is already there. Instance data
 * goes through buffers that grow on demand, and the quad passes share one vertex array. GL state
 * carries over between passes, so each pass sets the state it depends on, with the atlas kept on
 * texture unit 0 and the skin texture on unit 1.
 */
#include "engine/gfx/Renderer.h"

#include <glm/gtc/type_ptr.hpp>
#include "engine/platform/DriverAllocations.h"

#include "engine/assets/ModelAsset.h"
#include "engine/core/Log.h"
#include "engine/gfx/FontAtlas.h"

namespace engine {
namespace {

// ---- shaders (a version and precision header is put in front of each) ----

// The scene's light, one chunk for every lit vertex shader (primitives and models), so the
// two always light alike: Shade(albedo, n, p) is the colour of a surface of that albedo and
// world normal n at world point p. Hemisphere ambient (sky above, ground below) and a sun;
// upright faces darken towards the ground they stand on, where the floor hides the sky; and
// faces seen edge-on turn towards the rim colour, which sets a silhouette apart from the floor
// behind it (floors and tops, facing up, keep their colour).
const char* kLightFunctions = R"(
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform float uAmbient;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uEye;
uniform vec4 uRim;      // colour, share taken by a face seen exactly edge-on
uniform vec2 uContact;  // darkness at the ground, height it fades over (m)
vec3 Shade(vec3 albedo, vec3 n, vec3 p) {
    vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5) * uAmbient;
    vec3 light = ambient + uSunColor * max(dot(n, uToSun), 0.0);
    float upright = 1.0 - abs(n.y);
    light *= 1.0 - uContact.x * upright * (1.0 - smoothstep(0.0, uContact.y, p.y));
    float edge = 1.0 - max(dot(n, normalize(uEye - p)), 0.0);
    float rim = edge * edge * (1.0 - max(n.y, 0.0)) * uRim.a;
    return mix(albedo * light, uRim.rgb, rim);
}
// A normal from a model's space into the world, by m's inverse transpose (right under
// squash-and-stretch scaling): the transposed inverse is the cofactor matrix over the
// determinant, and only the determinant's sign survives the normalising, so three cross
// products do what a full inverse per vertex did.
vec3 NormalToWorld(mat3 m, vec3 n) {
    mat3 cofactors = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    return normalize(cofactors * n) * sign(dot(m[0], cofactors[0]));
}
)";

// Lit per vertex: the light is the same along a flat face, and over round shapes it blends
// between vertices a few degrees apart, which a phone's fill rate cannot tell from per pixel.
// Both sides are lit, for the back faces that transparent meshes show.
const char* kMeshVs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iShape;
uniform mat4 uViewProjection;
out vec3 vFront;
out vec3 vBack;
out float vAlpha;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec3 n = NormalToWorld(mat3(model), aNormal);
    // Shared meshes: rounded corners and caps move out from their centres by the radius.
    vec3 local = aPosition * iShape.xyz + aNormal * iShape.w;
    vec4 world = model * vec4(local, 1.0);
    vFront = Shade(iColor.rgb, n, world.xyz);
    vBack = Shade(iColor.rgb, -n, world.xyz);
    vAlpha = iColor.a;
    gl_Position = uViewProjection * world;
}
)";

// Models: vertex colours times the instance's tint, lit as primitives are. A skinned instance
// (iSkin.x >= 0) blends up to four joint matrices, read from the frame's skin texture as three
// texels (the top rows) each from its first texel on.
const char* kModelVs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iSkin;
layout(location = 8) in vec4 aColor;
layout(location = 9) in vec4 aJoints;
layout(location = 10) in vec4 aWeights;
uniform mat4 uViewProjection;
uniform highp sampler2D uSkin;
out vec3 vFront;
out vec3 vBack;
out float vAlpha;
// A joint is the top three rows of its matrix, three texels from the skin's first; rows of
// 1024 texels (a power of two: the texel's place takes a mask and a shift).
const int kSkinWidthShift = 10;
const int kSkinWidthMask = (1 << kSkinWidthShift) - 1;
vec4 SkinTexel(int i) {
    return texelFetch(uSkin, ivec2(i & kSkinWidthMask, i >> kSkinWidthShift), 0);
}
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 local = vec4(aPosition, 1.0);
    vec3 normal = aNormal;
    if (iSkin.x >= 0.0) {
        // The weighted sum of the joints' rows is the blended matrix's rows.
        int first = int(iSkin.x + 0.5);
        ivec4 at = ivec4(aJoints + 0.5) * 3 + first;
        vec4 row0 = vec4(0.0), row1 = vec4(0.0), row2 = vec4(0.0);
        for (int k = 0; k < 4; ++k) {
            row0 += SkinTexel(at[k]) * aWeights[k];
            row1 += SkinTexel(at[k] + 1) * aWeights[k];
            row2 += SkinTexel(at[k] + 2) * aWeights[k];
        }
        local = vec4(dot(row0, local), dot(row1, local), dot(row2, local), dot(aWeights, vec4(1.0)));
        normal = vec3(dot(row0.xyz, normal), dot(row1.xyz, normal), dot(row2.xyz, normal));
    }
    vec3 n = NormalToWorld(mat3(model), normal);
    vec4 color = aColor * iColor;
    vec4 world = model * local;
    vFront = Shade(color.rgb, n, world.xyz);
    vBack = Shade(color.rgb, -n, world.xyz);
    vAlpha = color.a;
    gl_Position = uViewProjection * world;
}
)";

// Shared by the primitive and the model programs, whose vertex shaders write the same three
// outputs. gl_FrontFacing follows the winding DrawMeshes sets with FrontFace, so a wrong winding
// would swap the two lit colours as well as cull the wrong side.
const char* kMeshFs = R"(
in vec3 vFront;
in vec3 vBack;
in float vAlpha;
out vec4 fragColor;
void main() {
    fragColor = vec4(gl_FrontFacing ? vFront : vBack, vAlpha);
}
)";

// Soft contact shadows on the ground: a blob at the caster's foot, and a fainter one drawn out
// from it to where the sun throws the caster's top (iCast, world x and z from the centre),
// fading along the way. One quad holds both.
const char* kShadowVs = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCenterRadiusX;
layout(location = 2) in vec4 iRadiusZOpacity;
layout(location = 3) in vec4 iCast;
uniform mat4 uViewProjection;
out vec2 vAt;
flat out vec2 vCast;
flat out float vOpacity;
void main() {
    // In units of the blob's radii from its centre.
    vec2 radius = vec2(iCenterRadiusX.w, iRadiusZOpacity.x);
    vCast = iCast.xy / radius;
    vOpacity = iRadiusZOpacity.y;
    vAt = mix(min(vCast, 0.0) - 1.0, max(vCast, 0.0) + 1.0, aCorner);
    vec3 p = iCenterRadiusX.xyz + vec3(vAt.x * radius.x, 0.0, vAt.y * radius.y);
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// `t` runs from 0 at the foot to 1 at the far end of the throw, so on its axis the thrown part
// weakens from 0.6 to 0.2 (0.4 halfway). Taking the larger of the two parts, not their sum, keeps
// the overlap from darkening twice. The 1e-4 floor avoids a division by zero when nothing is
// thrown sideways; `t` is then 0 and the foot blob covers the thrown one.
const char* kShadowFs = R"(
in vec2 vAt;
flat in vec2 vCast;
flat in float vOpacity;
uniform vec3 uShadowColor;
out vec4 fragColor;
void main() {
    float foot = 1.0 - smoothstep(0.4, 1.0, length(vAt));
    float t = clamp(dot(vAt, vCast) / max(dot(vCast, vCast), 1e-4), 0.0, 1.0);
    float thrown = (1.0 - smoothstep(0.2, 1.0, length(vAt - vCast * t))) * (0.6 - 0.4 * t);
    fragColor = vec4(uShadowColor, vOpacity * max(foot, thrown));
}
)";

// Shared by world and interface text, from the atlas's distance field: one sample gives the
// distance to the ink's edge; the ink is what lies inside it and the outline what lies within
// `outline` texels outside it, each edge smoothed over one screen pixel and the outline
// composited under the ink.
const char* kGlyphFunctions = R"(
uniform sampler2D uAtlas;
uniform vec2 uAtlasSize;
uniform float uFieldRange;
const vec3 kOutlineColor = vec3(0.14, 0.09, 0.07);
vec4 Glyph(vec2 uv, vec4 color, bool outlined, float outline) {
    // Atlas texels, positive inside the ink.
    float d = (texture(uAtlas, uv).r * 255.0 - 128.0) * (uFieldRange / 128.0);
    // Texels per screen pixel across the edge: the field's own slope, which also follows text
    // seen at a slant, but never below the glyph's finer axis on screen (the slope flattens
    // where two edges are equally near, and beyond the field's range).
    float slope = length(vec2(dFdx(d), dFdy(d)));
    float finer = min(length(dFdx(uv) * uAtlasSize), length(dFdy(uv) * uAtlasSize));
    float texelsPerPixel = max(max(slope, finer), 1e-4);
    float ink = clamp(d / texelsPerPixel + 0.5, 0.0, 1.0);
    if (!outlined) return vec4(color.rgb, color.a * ink);
    float rim = clamp((d + outline) / texelsPerPixel + 0.5, 0.0, 1.0);
    float alpha = ink + rim * (1.0 - ink);
    vec3 rgb = (color.rgb * ink + kOutlineColor * rim * (1.0 - ink)) / max(alpha, 1e-4);
    return vec4(rgb, alpha * color.a);
}
)";

// The quad spans iOrigin to iOrigin + iAxisX + iAxisY, so text can face any way in the world. The
// spare w components carry the outline settings: iOrigin.w is the on/off flag and iAxisX.w the
// width in atlas texels.
const char* kWorldTextVs = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iOrigin;
layout(location = 2) in vec4 iAxisX;
layout(location = 3) in vec4 iAxisY;
layout(location = 4) in vec4 iUv;
layout(location = 5) in vec4 iColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec3 vOutline;
void main() {
    vec3 p = iOrigin.xyz + iAxisX.xyz * aCorner.x + iAxisY.xyz * aCorner.y;
    vUv = mix(iUv.xy, iUv.zw, aCorner);
    vColor = iColor;
    vOutline = vec3(iOrigin.w, iAxisX.w, iAxisY.w);
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// Pixels with alpha below 0.004, about one step of an 8-bit channel, are dropped since they would
// not visibly change the picture.
const char* kWorldTextFs = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vOutline;
out vec4 fragColor;
void main() {
    fragColor = Glyph(vUv, vColor, vOutline.x > 0.5, vOutline.y);
    if (fragColor.a < 0.004) discard;
}
)";

// vLocal is the offset from the rectangle's centre before rotation, so the fragment shader can
// work out corners and fills in the rectangle's own axes however it is turned. Positions have
// their origin at the top left; the last line maps them to clip space and flips y: on a screen 200
// wide, x = 50 becomes -0.5, and y = 0 becomes +1, the top edge.
const char* kUiVs = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iRect;
layout(location = 2) in vec4 iColor;
layout(location = 3) in vec4 iUv;
layout(location = 4) in vec4 iParams;
layout(location = 5) in vec4 iParams2;
uniform vec2 uScreenSize;
out vec2 vLocal;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vParams;
flat out vec4 vParams2;
flat out vec2 vSize;
void main() {
    vec2 size = iRect.zw;
    vLocal = (aCorner - 0.5) * size;
    // Clockwise on screen: y runs down, so a positive angle in these axes turns clockwise.
    float c = cos(iParams2.x), s = sin(iParams2.x);
    vec2 p = iRect.xy + size * 0.5 + vec2(c * vLocal.x - s * vLocal.y, s * vLocal.x + c * vLocal.y);
    vUv = mix(iUv.xy, iUv.zw, aCorner);
    vColor = iColor;
    vParams = iParams;
    vParams2 = iParams2;
    vSize = size;
    gl_Position = vec4(p.x / uScreenSize.x * 2.0 - 1.0, 1.0 - p.y / uScreenSize.y * 2.0, 0.0, 1.0);
}
)";

// Kind 0 is a filled shape, 1 a plain glyph, 2 an outlined glyph. For shapes `d` is the signed
// distance to a rounded rectangle, negative inside, and 0.5 - d gives an edge one unit wide. The
// radius is capped at half the shorter side: a 100 x 40 rectangle asking for 30 gets 20. A
// horizontal fill of 0.25 on a width of 100 keeps the left 25. The radial fill turns its angle
// into arc length so that its edge is equally soft at any radius, and a full one skips this, or a
// seam would show at the top.
const char* kUiFs = R"(
in vec2 vLocal;
in vec2 vUv;
in vec4 vColor;
flat in vec4 vParams;
flat in vec4 vParams2;
flat in vec2 vSize;
out vec4 fragColor;
void main() {
    int kind = int(vParams.x + 0.5);
    if (kind != 0) {
        fragColor = Glyph(vUv, vColor, kind == 2, vParams2.y);
        return;
    }
    vec2 halfSize = vSize * 0.5;
    float r = min(vParams.y, min(halfSize.x, halfSize.y));
    vec2 q = abs(vLocal) - halfSize + r;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    float coverage = clamp(0.5 - d, 0.0, 1.0);
    int fill = int(vParams.z + 0.5);
    float amount = vParams.w;
    if (fill == 1) {         // horizontal, from the left
        coverage *= clamp(amount * vSize.x - (vLocal.x + halfSize.x) + 0.5, 0.0, 1.0);
    } else if (fill == 2) {  // vertical, from the bottom
        coverage *= clamp(amount * vSize.y - (halfSize.y - vLocal.y) + 0.5, 0.0, 1.0);
    } else if (fill == 3) {  // radial, clockwise from the top
        float a = atan(vLocal.x, -vLocal.y);
        if (a < 0.0) a += 6.2831853;
        float edge = (amount * 6.2831853 - a) * max(length(vLocal), 1.0);
        coverage *= amount >= 1.0 ? 1.0 : clamp(edge + 0.5, 0.0, 1.0);
    }
    fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

/// A lit vertex shader's source: the light chunk, then the shader.
std::string Lit(std::string_view vs) {
    // GLSL needs functions declared before use, so the chunk goes ahead of the shader's main. The
    // version header is not added here: BuildProgram puts it in front of the result, where it has
    // to be.
    std::string source(kLightFunctions);
    source.append(vs);
    return source;
}

// Bytes in one vec4 attribute, the unit in which BindInstanceAttribs steps through an instance.
constexpr size_t kVec4 = sizeof(float) * 4;
// Highest location a per-instance attribute may take. Meshes use 2 to 7 and the quad passes start
// at 1; BindInstanceAttribs switches off whatever lies between a pass's last attribute and this
// one. These numbers have to match the layout locations in the shaders.
constexpr GLuint kLastInstanceLocation = 7;
// Model vertex colours, joints and weights come after the instance attributes.
constexpr GLuint kModelColorLocation = 8;
constexpr GLuint kModelJointsLocation = 9;
constexpr GLuint kModelWeightsLocation = 10;
// Texels per row of the skin texture (kSkinWidth in kModelVs).
constexpr size_t kSkinTextureWidth = 1024;

}  // namespace

// Looks a uniform up once per program and remembers the answer, including the -1 GL gives for a
// name the program does not have. GL ignores writes to location -1, so callers may set uniforms
// that a given shader lacks. The cache belongs to the linked program: linking again would make its
// locations stale.
GLint Renderer::Program::Uniform(const GlFunctions& gl, const char* name) {
    auto it = uniforms.find(name);
    if (it != uniforms.end()) return it->second;
    const GLint loc = gl.GetUniformLocation(program.Id(), name);
    uniforms.emplace(name, loc);
    return loc;
}

// Returns null when set-up fails, after logging the reason and copying it to `error` if the caller
// passed one. The half-built renderer is then destroyed by the unique_ptr. It makes GL calls
// throughout, so a context must be current on the calling thread.
std::unique_ptr<Renderer> Renderer::Create(const GlFunctions& gl, const std::string& shaderHeader,
                                           const FontAtlas* font, std::string* error) {
    std::unique_ptr<Renderer> r(new Renderer(gl));
    const DriverAllocations driverScope;
    std::string why;
    if (!r->Init(shaderHeader, font, why)) {
        Log::Errorf("renderer: {}", why);
        if (error) *error = why;
        return nullptr;
    }
    return r;
}

Renderer::~Renderer() = default;

// Compiles both stages, links them and leaves the new program in use. On failure it returns false
// with the stage and the driver's log in `error`. The header is prepended to each stage separately
// because each is compiled as a source of its own.
bool Renderer::BuildProgram(Program& p, const std::string& header, const std::string& vs, const char* fs,
                            std::string& error) {
    auto compile = [&](GLenum stage, const std::string& source, GlObject& out) {
        out = GlObject(gl_, GlObject::Kind::Shader, stage);
        const char* text = source.c_str();
        gl_.ShaderSource(out.Id(), 1, &text, nullptr);
        gl_.CompileShader(out.Id());
        GLint ok = 0;
        gl_.GetShaderiv(out.Id(), gl::CompileStatus, &ok);
        if (ok) return true;
        char log[2048] = {};
        // The buffer starts zeroed and one byte is held back, so the text is terminated even if
        // the driver fills all it was given.
        gl_.GetShaderInfoLog(out.Id(), sizeof log - 1, nullptr, log);
        error = std::string(stage == gl::VertexShader ? "vertex" : "fragment") + " shader: " + log;
        return false;
    };
    GlObject vsObj, fsObj;
    if (!compile(gl::VertexShader, header + vs, vsObj)) return false;
    // Every fragment shader gets the glyph chunk, used or not, so the text and interface shaders
    // can call Glyph without assembling their own source.
    if (!compile(gl::FragmentShader, header + kGlyphFunctions + fs, fsObj)) return false;
    p.program = GlObject(gl_, GlObject::Kind::Program);
    gl_.AttachShader(p.program.Id(), vsObj.Id());
    gl_.AttachShader(p.program.Id(), fsObj.Id());
    gl_.LinkProgram(p.program.Id());
    GLint ok = 0;
    gl_.GetProgramiv(p.program.Id(), gl::LinkStatus, &ok);
    if (!ok) {
        char log[2048] = {};
        gl_.GetProgramInfoLog(p.program.Id(), sizeof log - 1, nullptr, log);
        error = std::string("link: ") + log;
        return false;
    }
    // Uniform calls act on the program in use, and the values stay with the program, so the atlas
    // unit and the field range need setting only here. For the mesh and shadow programs these
    // names are not active and the calls do nothing.
    gl_.UseProgram(p.program.Id());
    gl_.Uniform1i(p.Uniform(gl_, "uAtlas"), 0);
    gl_.Uniform1f(p.Uniform(gl_, "uFieldRange"), FontAtlas::FieldRange);
    return true;
}

// Creates all that does not depend on a frame's content: the five programs, the unit quad, the
// empty instance buffers and both textures. It stops at the first program that fails, with that
// program's message in `error`. `font` may be null.
bool Renderer::Init(const std::string& header, const FontAtlas* font, std::string& error) {
    if (!BuildProgram(meshProgram_, header, Lit(kMeshVs), kMeshFs, error) ||
        !BuildProgram(modelProgram_, header, Lit(kModelVs), kMeshFs, error) ||
        !BuildProgram(shadowProgram_, header, kShadowVs, kShadowFs, error) ||
        !BuildProgram(worldTextProgram_, header, kWorldTextVs, kWorldTextFs, error) ||
        !BuildProgram(uiProgram_, header, kUiVs, kUiFs, error))
        return false;

    // The corners (0,0), (1,0), (0,1), (1,1) are in triangle strip order, so four vertices make
    // the quad that shadows, glyphs and interface rectangles all stretch to their own size.
    const float corners[] = {0, 0, 1, 0, 0, 1, 1, 1};
    quadVertices_ = GlObject(gl_, GlObject::Kind::Buffer);
    gl_.BindBuffer(gl::ArrayBuffer, quadVertices_.Id());
    gl_.BufferData(gl::ArrayBuffer, sizeof corners, corners, gl::StaticDraw);
    instanceVao_ = GlObject(gl_, GlObject::Kind::VertexArray);
    // Only the names are made here; Upload gives each buffer its storage when a pass first has
    // something to draw.
    for (GlObject* b : {&meshInstances_, &shadowInstances_, &glyphInstances_, &uiInstances_})
        *b = GlObject(gl_, GlObject::Kind::Buffer);

    // The model program samples its joints from unit 1, which leaves unit 0 to the atlas.
    // UploadSkins binds to the same unit.
    gl_.UseProgram(modelProgram_.program.Id());
    gl_.Uniform1i(modelProgram_.Uniform(gl_, "uSkin"), 1);
    skin_ = GlObject(gl_, GlObject::Kind::Texture);
    gl_.ActiveTexture(gl::Texture1);
    gl_.BindTexture(gl::Texture2D, skin_.Id());
    // Read with texelFetch only; without mipmaps the default filter would leave it incomplete.
    gl_.TexParameteri(gl::Texture2D, gl::TextureMinFilter, static_cast<GLint>(gl::Nearest));
    gl_.TexParameteri(gl::Texture2D, gl::TextureMagFilter, static_cast<GLint>(gl::Nearest));
    // Three texels are the top rows of an identity matrix, so the texture is complete and joint 0
    // leaves a vertex in place until UploadSkins replaces the content.
    const float identityRows[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    gl_.TexImage2D(gl::Texture2D, 0, static_cast<GLint>(gl::Rgba32f), 3, 1, 0, gl::Rgba, gl::Float,
                   identityRows);

    atlas_ = GlObject(gl_, GlObject::Kind::Texture);
    gl_.ActiveTexture(gl::Texture0);
    gl_.BindTexture(gl::Texture2D, atlas_.Id());
    // The atlas has one byte per texel. GL expects rows to start on 4-byte boundaries by default,
    // which would skew the image for a width that is not a multiple of 4.
    gl_.PixelStorei(gl::UnpackAlignment, 1);
    // One level: a distance field needs no smaller copies, its edge stays one pixel wide at
    // any size.
    const uint8_t far = 0;
    // Without a font the atlas is a single texel of 0. Glyph reads it as (0 - 128) * range / 128,
    // a full field range outside the ink, so plain text comes out invisible and the shaders need
    // no special case.
    atlasSize_ = font ? glm::vec2(static_cast<float>(font->Width()), static_cast<float>(font->Height()))
                      : glm::vec2(1.0f);
    gl_.TexImage2D(gl::Texture2D, 0, static_cast<GLint>(gl::R8), font ? font->Width() : 1,
                   font ? font->Height() : 1, 0, gl::Red, gl::UnsignedByte,
                   font ? font->Pixels().data() : &far);
    // Linear filtering blends the distances between texels, which is what lets a small field give
    // a smooth edge when enlarged. Clamping stops glyphs at the border from picking up texels from
    // the opposite side.
    gl_.TexParameteri(gl::Texture2D, gl::TextureMinFilter, static_cast<GLint>(gl::Linear));
    gl_.TexParameteri(gl::Texture2D, gl::TextureMagFilter, static_cast<GLint>(gl::Linear));
    gl_.TexParameteri(gl::Texture2D, gl::TextureWrapS, static_cast<GLint>(gl::ClampToEdge));
    gl_.TexParameteri(gl::Texture2D, gl::TextureWrapT, static_cast<GLint>(gl::ClampToEdge));

    // GL holds an error until it is read, so this single check covers all the calls above it.
    const GLenum err = gl_.GetError();
    if (err != gl::NoError) {
        error = "GL error " + std::to_string(err) + " while setting up";
        return false;
    }
    return true;
}

// Finds the GPU copy of a shared mesh, building and uploading it the first time its key is seen.
// The key must be one from PrimitiveMesh::SharedOf, as BuildShared expects. Creating a mesh
// rebinds the array buffer and ends with no vertex array bound, so callers bind their own state
// after this call.
Renderer::GpuMesh& Renderer::MeshFor(const MeshKey& key) {
    auto it = meshes_.find(key);
    if (it != meshes_.end()) return it->second;
    const MeshData data = PrimitiveMesh::BuildShared(key);
    GpuMesh m;
    m.vao = GlObject(gl_, GlObject::Kind::VertexArray);
    m.vertices = GlObject(gl_, GlObject::Kind::Buffer);
    m.indices = GlObject(gl_, GlObject::Kind::Buffer);
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    gl_.BindVertexArray(m.vao.Id());
    gl_.BindBuffer(gl::ArrayBuffer, m.vertices.Id());
    gl_.BufferData(gl::ArrayBuffer, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                   data.vertices.data(), gl::StaticDraw);
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 3, gl::Float, 0, sizeof(MeshVertex), nullptr);
    gl_.EnableVertexAttribArray(1);
    gl_.VertexAttribPointer(1, 3, gl::Float, 0, sizeof(MeshVertex),
                            reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    // The vertex array records the element buffer binding, so this has to happen while m.vao is
    // bound; drawing later needs only the vertex array.
    gl_.BindBuffer(gl::ElementArrayBuffer, m.indices.Id());
    gl_.BufferData(gl::ElementArrayBuffer, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                   data.indices.data(), gl::StaticDraw);
    // Instance attributes advance once per instance. Their pointers are left unset here because
    // they depend on where a draw's instances start in the shared buffer; BindInstanceAttribs sets
    // them before each draw.
    for (GLuint i = 2; i <= kLastInstanceLocation; ++i) {
        gl_.EnableVertexAttribArray(i);
        gl_.VertexAttribDivisor(i, 1);
    }
    gl_.BindVertexArray(0);
    return meshes_.emplace(key, std::move(m)).first->second;
}

// The model counterpart of MeshFor, cached by mesh.id alone: geometry changed under an id already
// seen is not uploaded again. All detail levels sit in the one index buffer, and DrawMeshes picks
// a range of it.
Renderer::GpuMesh& Renderer::ModelMeshFor(const ModelMesh& mesh) {
    auto it = modelMeshes_.find(mesh.id);
    if (it != modelMeshes_.end()) return it->second;
    GpuMesh m;
    m.vao = GlObject(gl_, GlObject::Kind::VertexArray);
    m.vertices = GlObject(gl_, GlObject::Kind::Buffer);
    m.indices = GlObject(gl_, GlObject::Kind::Buffer);
    m.indexCount = static_cast<GLsizei>(mesh.indices.size());
    gl_.BindVertexArray(m.vao.Id());
    gl_.BindBuffer(gl::ArrayBuffer, m.vertices.Id());
    gl_.BufferData(gl::ArrayBuffer, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(ModelVertex)),
                   mesh.vertices.data(), gl::StaticDraw);
    const auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
    constexpr GLsizei stride = sizeof(ModelVertex);
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 3, gl::Float, 0, stride, at(offsetof(ModelVertex, position)));
    gl_.EnableVertexAttribArray(1);
    gl_.VertexAttribPointer(1, 3, gl::Float, 0, stride, at(offsetof(ModelVertex, normal)));
    // Colours and weights are normalised bytes, so 255 arrives as 1.0. Joints are not normalised:
    // index 7 must arrive as 7.0, which the shader rounds back to an integer.
    gl_.EnableVertexAttribArray(kModelColorLocation);
    gl_.VertexAttribPointer(kModelColorLocation, 4, gl::UnsignedByte, 1, stride,
                            at(offsetof(ModelVertex, color)));
    gl_.EnableVertexAttribArray(kModelJointsLocation);
    gl_.VertexAttribPointer(kModelJointsLocation, 4, gl::UnsignedByte, 0, stride,
                            at(offsetof(ModelVertex, joints)));
    gl_.EnableVertexAttribArray(kModelWeightsLocation);
    gl_.VertexAttribPointer(kModelWeightsLocation, 4, gl::UnsignedByte, 1, stride,
                            at(offsetof(ModelVertex, weights)));
    gl_.BindBuffer(gl::ElementArrayBuffer, m.indices.Id());
    gl_.BufferData(gl::ElementArrayBuffer, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                   mesh.indices.data(), gl::StaticDraw);
    for (GLuint i = 2; i <= kLastInstanceLocation; ++i) {
        gl_.EnableVertexAttribArray(i);
        gl_.VertexAttribDivisor(i, 1);
    }
    gl_.BindVertexArray(0);
    return modelMeshes_.emplace(mesh.id, std::move(m)).first->second;
}

// Replaces the skin texture with this frame's joint rows. With no skins it returns early and the
// old content stays, which no instance then refers to. The texture is specified anew each time
// because the number of rows varies.
void Renderer::UploadSkins(const FrameDrawList& frame) {
    if (frame.skinTexels.empty()) return;
    // Rounds up to whole rows: 1500 texels give (1500 + 1023) / 1024 = 2 rows.
    const size_t rows = (frame.skinTexels.size() + kSkinTextureWidth - 1) / kSkinTextureWidth;
    const float* data = glm::value_ptr(frame.skinTexels.front());
    // TexImage2D reads width times rows texels, so 1500 texels are copied and padded to 2048 to
    // keep it from reading past the end of the frame's list. A list that already fills its rows is
    // uploaded straight from the frame.
    if (rows * kSkinTextureWidth != frame.skinTexels.size()) {
        // The texture is whole rows: the last one is padded.
        skinStaging_.assign(frame.skinTexels.begin(), frame.skinTexels.end());
        skinStaging_.resize(rows * kSkinTextureWidth, glm::vec4(0.0f));
        data = glm::value_ptr(skinStaging_.front());
    }
    gl_.ActiveTexture(gl::Texture1);
    gl_.BindTexture(gl::Texture2D, skin_.Id());
    gl_.TexImage2D(gl::Texture2D, 0, static_cast<GLint>(gl::Rgba32f), static_cast<GLsizei>(kSkinTextureWidth),
                   static_cast<GLsizei>(rows), 0, gl::Rgba, gl::Float, data);
    // Back to unit 0, the unit on which Draw bound the atlas and later texture calls expect to
    // work.
    gl_.ActiveTexture(gl::Texture0);
}

// Copies `bytes` into a streaming buffer and leaves it bound as the array buffer. `capacity` is
// the caller's record of the buffer's size and must stay paired with that buffer. Storage grows by
// half more than needed and does not shrink: 1000 bytes allocate 1500, so a next frame of 1200
// fits without a new allocation.
void Renderer::Upload(GlObject& buffer, size_t& capacity, const void* data, size_t bytes) {
    gl_.BindBuffer(gl::ArrayBuffer, buffer.Id());
    if (bytes > capacity) {
        capacity = bytes + bytes / 2;
        gl_.BufferData(gl::ArrayBuffer, static_cast<GLsizeiptr>(capacity), nullptr, gl::StreamDraw);
    }
    gl_.BufferSubData(gl::ArrayBuffer, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Points `vec4Count` consecutive attributes at the array buffer bound now, in the vertex array
// bound now, so both must be bound first. `offset` is the byte position of the first instance; it
// stands in for a first-instance argument, which the instanced draw calls used here do not have.
// With firstLocation 1 and three vec4s, locations 1 to 3 are set and 4 to 7 switched off; for
// meshes, 2 to 7 are set and none is left to switch off.
void Renderer::BindInstanceAttribs(GLuint firstLocation, int vec4Count, size_t stride, size_t offset) {
    for (int i = 0; i < vec4Count; ++i) {
        const GLuint loc = firstLocation + static_cast<GLuint>(i);
        gl_.EnableVertexAttribArray(loc);
        gl_.VertexAttribPointer(loc, 4, gl::Float, 0, static_cast<GLsizei>(stride),
                                reinterpret_cast<const void*>(offset + kVec4 * static_cast<size_t>(i)));
        gl_.VertexAttribDivisor(loc, 1);
    }
    // The quad passes share one vertex array: switch off what a wider pass left enabled, so
    // no attribute reads past the end of a smaller instance buffer.
    for (GLuint loc = firstLocation + static_cast<GLuint>(vec4Count); loc <= kLastInstanceLocation; ++loc)
        gl_.DisableVertexAttribArray(loc);
}

// Renders a whole frame into the bound framebuffer. Without a camera the world passes are skipped
// and only the interface is drawn over the clear colour.
void Renderer::Draw(const FrameDrawList& frame, const Viewport& viewport, glm::ivec2 drawableSize) {
    const DriverAllocations driverScope;
    lastDrawCalls_ = 0;
    const glm::ivec2 vpSize = glm::max(viewport.size, glm::ivec2(1));
    // For a drawable 1080 high and a viewport 800 high starting 100 from the top, this gives 1080
    // - 100 - 800 = 180 rows from the bottom.
    const GLint vpY = drawableSize.y - viewport.origin.y - vpSize.y;  // GL counts rows from the bottom

    // The first clear must cover the whole drawable, so the scissor is off: it paints the bars
    // around the viewport black.
    gl_.Disable(gl::ScissorTest);
    gl_.Viewport(0, 0, drawableSize.x, drawableSize.y);
    gl_.ClearColor(0, 0, 0, 1);
    gl_.Clear(gl::ColorBufferBit);
    // glClear ignores the viewport but obeys the scissor, which is what keeps the sky colour and
    // the depth clear inside the viewport.
    gl_.Enable(gl::ScissorTest);
    gl_.Scissor(viewport.origin.x, vpY, vpSize.x, vpSize.y);
    gl_.Viewport(viewport.origin.x, vpY, vpSize.x, vpSize.y);
    const glm::vec4 sky = frame.lighting.clearColor;
    gl_.ClearColor(sky.x, sky.y, sky.z, 1.0f);
    // Clearing depth obeys the depth mask; with writes off the previous frame's depth would
    // remain.
    gl_.DepthMask(1);
    gl_.Clear(gl::ColorBufferBit | gl::DepthBufferBit);
    gl_.ActiveTexture(gl::Texture0);
    gl_.BindTexture(gl::Texture2D, atlas_.Id());
    // Set once for all passes, which only switch blending on and off. Alpha has factors of its own
    // so that drawing over an opaque pixel leaves it opaque: a + 1 * (1 - a) = 1.
    gl_.BlendFuncSeparate(gl::SrcAlpha, gl::OneMinusSrcAlpha, gl::One, gl::OneMinusSrcAlpha);

    if (frame.hasCamera) {
        DrawMeshes(frame);  // and the shadows, between the opaque and the see-through meshes
        DrawWorldText(frame);
    }
    DrawUi(frame);
    gl_.BindVertexArray(0);
    gl_.Disable(gl::ScissorTest);
}

// Works in two walks over the same grouped draws: the first packs every instance into one array
// for a single upload, the second issues the draws. Both have to visit draws and batches in the
// same order, since an instance's place in the buffer is known only by counting.
void Renderer::DrawMeshes(const FrameDrawList& frame) {
    GroupMeshDraws(frame, draws_);
    staging_.clear();
    for (const MeshDraw& d : draws_)
        for (const auto& [batch, shared] : d.batches) {
            const glm::vec3 s = shared.scale;
            for (const MeshInstance& i : batch->instances) {
                GpuInstance& g = staging_.emplace_back();
                g.model = i.model;
                g.color = i.color;
                if (d.model) {
                    // Models use the shape slot for their skin: x is the instance's first texel in
                    // the skin texture, and a negative value tells the shader to skip skinning.
                    // Their matrix is passed on unscaled.
                    g.shape = glm::vec4(static_cast<float>(i.skinBase), 0.0f, 0.0f, 0.0f);
                    continue;
                }
                // Scaling the first three columns equals model * scale(s): the unit mesh takes its
                // size first, then the instance's transform. NormalToWorld in the shader allows
                // for the uneven scaling.
                g.model[0] *= s.x;
                g.model[1] *= s.y;
                g.model[2] *= s.z;
                g.shape = shared.shape;
            }
        }
    if (staging_.empty()) {
        DrawShadows(frame);  // casters out of view may still shadow the ground in it
        return;
    }
    UploadSkins(frame);
    Upload(meshInstances_, meshInstanceBytes_, staging_.data(), staging_.size() * sizeof(GpuInstance));

    const glm::mat4 viewProjection = frame.projection * frame.view;
    const LightSettings& l = frame.lighting;
    const GlFunctions& g = gl_;
    // The scene gives the direction the light travels; shading needs the way back to the sun. The
    // direction must not be zero, as it could not be normalised.
    const glm::vec3 toSun = -glm::normalize(l.sunDirection);
    const glm::vec3 sun = l.sunColor * l.sunIntensity;
    const glm::vec3 eye = frame.cameraPosition;
    // The primitives' program comes last so that it is the one in use when the loop ends, as
    // `modelProgram` = false below assumes.
    for (Program* p : {&modelProgram_, &meshProgram_}) {
        g.UseProgram(p->program.Id());
        g.UniformMatrix4fv(p->Uniform(g, "uViewProjection"), 1, 0, glm::value_ptr(viewProjection));
        g.Uniform3f(p->Uniform(g, "uSkyColor"), l.skyColor.x, l.skyColor.y, l.skyColor.z);
        g.Uniform3f(p->Uniform(g, "uGroundColor"), l.groundColor.x, l.groundColor.y, l.groundColor.z);
        g.Uniform1f(p->Uniform(g, "uAmbient"), l.ambientIntensity);
        g.Uniform3f(p->Uniform(g, "uToSun"), toSun.x, toSun.y, toSun.z);
        g.Uniform3f(p->Uniform(g, "uSunColor"), sun.x, sun.y, sun.z);
        g.Uniform3f(p->Uniform(g, "uEye"), eye.x, eye.y, eye.z);
        g.Uniform4f(p->Uniform(g, "uRim"), l.rimColor.x, l.rimColor.y, l.rimColor.z, l.rimIntensity);
        // smoothstep is undefined when its two edges are equal, so the fade height is kept above
        // zero.
        g.Uniform2f(p->Uniform(g, "uContact"), l.contactShade, std::max(l.contactHeight, 1e-3f));
    }
    bool modelProgram = false;  // the primitives' program is in use

    // Meshes wind counter-clockwise seen from outside in right-handed terms. The usual GL
    // right-handed view and projection has a negative determinant; a left-handed one (x to
    // the right while looking along +z) mirrors the picture and turns front faces clockwise.
    const bool mirrored = glm::determinant(frame.projection * frame.view) > 0.0f;
    g.FrontFace(mirrored ? gl::Cw : gl::Ccw);
    g.CullFace(gl::Back);
    g.Enable(gl::DepthTest);
    // Less-or-equal matters for faded models: their colour pass lands on exactly the depth their
    // first pass wrote, and a strict test would reject it.
    g.DepthFunc(gl::Lequal);

    size_t offset = 0;
    bool blending = true;  // set on the first draw
    bool shadowsDrawn = false;
    for (const MeshDraw& d : draws_) {
        // Shadows lie on the opaque ground, under whatever is see-through.
        if (d.transparent && !shadowsDrawn) {
            DrawShadows(frame);
            shadowsDrawn = true;
            // DrawShadows switched to its own program, while the check further down compares only
            // with `modelProgram` and would not notice.
            g.UseProgram((modelProgram ? modelProgram_ : meshProgram_).program.Id());
        }
        // An offset of 0 forces the state to be set for the first draw, whatever an earlier pass
        // left. The first see-through draw also comes through here, which turns depth writes off
        // again after DrawShadows turned them on.
        if (blending != d.transparent || offset == 0) {
            blending = d.transparent;
            // Transparent meshes show their back faces too but do not hide what lies behind them.
            if (blending) {
                g.Disable(gl::CullFaceCap);
                g.Enable(gl::Blend);
                g.DepthMask(0);
            } else {
                g.Enable(gl::CullFaceCap);
                g.Disable(gl::Blend);
                g.DepthMask(1);
            }
        }
        const size_t count = d.InstanceCount();
        if (modelProgram != (d.model != nullptr)) {
            modelProgram = d.model != nullptr;
            g.UseProgram((modelProgram ? modelProgram_ : meshProgram_).program.Id());
        }
        // Comes before the bindings below because building a mesh on first use changes both the
        // vertex array and the array buffer.
        GpuMesh& m = d.model ? ModelMeshFor(*d.model) : MeshFor(d.key);
        // A model without the requested level falls back to its whole index buffer, as primitives
        // do.
        const ModelLevel level = d.model && d.level < d.model->levels.size()
                                     ? d.model->levels[d.level]
                                     : ModelLevel{0, static_cast<uint32_t>(m.indexCount), 0.0f};
        g.BindVertexArray(m.vao.Id());
        g.BindBuffer(gl::ArrayBuffer, meshInstances_.Id());
        // Six vec4s fill locations 2 to 7: four matrix columns, the colour and the shape or skin.
        // After draws of 3 and 5 instances, the next one starts at instance 8.
        BindInstanceAttribs(2, 6, sizeof(GpuInstance), offset * sizeof(GpuInstance));
        const auto draw = [&] {
            g.DrawElementsInstanced(
                gl::Triangles, static_cast<GLsizei>(level.indexCount), gl::UnsignedInt,
                reinterpret_cast<const void*>(size_t{level.firstIndex} * sizeof(uint32_t)),
                static_cast<GLsizei>(count));
            ++lastDrawCalls_;
        };
        if (d.transparent && d.model) {
            // A faded model shows only its nearest surface over what lies behind it: its depth
            // first, then its colour where that depth is its own. Blended whole, the parts
            // inside a machine or a character would show through its shell.
            g.ColorMask(0, 0, 0, 0);
            g.DepthMask(1);
            draw();
            g.ColorMask(1, 1, 1, 1);
            g.DepthMask(0);
        }
        draw();
        // Has to advance by exactly the instances packed for this draw, or all later draws would
        // read the wrong ones.
        offset += count;
    }
    g.DepthMask(1);
    if (!shadowsDrawn) DrawShadows(frame);
}

// Draws all shadows in one instanced call. It can run in the middle of DrawMeshes, after it or
// without any mesh, so it sets its state itself. It leaves its own program, blending on, culling
// off and depth writes on, which DrawMeshes corrects if more draws follow.
void Renderer::DrawShadows(const FrameDrawList& frame) {
    if (frame.shadows.empty()) return;
    Upload(shadowInstances_, shadowInstanceBytes_, frame.shadows.data(),
           frame.shadows.size() * sizeof(ShadowInstance));
    const glm::mat4 viewProjection = frame.projection * frame.view;
    gl_.UseProgram(shadowProgram_.program.Id());
    gl_.UniformMatrix4fv(shadowProgram_.Uniform(gl_, "uViewProjection"), 1, 0,
                         glm::value_ptr(viewProjection));
    gl_.Uniform3f(shadowProgram_.Uniform(gl_, "uShadowColor"), 0.12f, 0.10f, 0.16f);
    gl_.BindVertexArray(instanceVao_.Id());
    gl_.BindBuffer(gl::ArrayBuffer, quadVertices_.Id());
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 2, gl::Float, 0, 0, nullptr);
    gl_.BindBuffer(gl::ArrayBuffer, shadowInstances_.Id());
    BindInstanceAttribs(1, 3, sizeof(ShadowInstance), 0);
    // The quad's winding on screen depends on the camera's handedness, so culling is off rather
    // than matched to it.
    gl_.Disable(gl::CullFaceCap);
    gl_.Enable(gl::DepthTest);
    // Shadows are tested against the scene, so objects hide them, but write no depth, so
    // overlapping ones blend instead of cutting each other off.
    gl_.DepthMask(0);
    gl_.Enable(gl::Blend);
    gl_.Enable(gl::PolygonOffsetFill);
    // Negative offsets pull the quads slightly towards the viewer in depth, so they do not flicker
    // against ground at the same height.
    gl_.PolygonOffset(-1.0f, -4.0f);
    gl_.DrawArraysInstanced(gl::TriangleStrip, 0, 4, static_cast<GLsizei>(frame.shadows.size()));
    gl_.Disable(gl::PolygonOffsetFill);
    gl_.DepthMask(1);
    ++lastDrawCalls_;
}

// Draws all world glyphs in one call, blended in list order. They come after the meshes: whatever
// wrote a nearer depth hides them, faded models included, while see-through primitives do not
// because they write none.
void Renderer::DrawWorldText(const FrameDrawList& frame) {
    if (frame.worldGlyphs.empty()) return;
    Upload(glyphInstances_, glyphInstanceBytes_, frame.worldGlyphs.data(),
           frame.worldGlyphs.size() * sizeof(WorldGlyphInstance));
    const glm::mat4 viewProjection = frame.projection * frame.view;
    gl_.UseProgram(worldTextProgram_.program.Id());
    gl_.UniformMatrix4fv(worldTextProgram_.Uniform(gl_, "uViewProjection"), 1, 0,
                         glm::value_ptr(viewProjection));
    gl_.Uniform2f(worldTextProgram_.Uniform(gl_, "uAtlasSize"), atlasSize_.x, atlasSize_.y);
    gl_.BindVertexArray(instanceVao_.Id());
    gl_.BindBuffer(gl::ArrayBuffer, quadVertices_.Id());
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 2, gl::Float, 0, 0, nullptr);
    gl_.BindBuffer(gl::ArrayBuffer, glyphInstances_.Id());
    // Leaves locations 1 to 5 on and switches off 6 and 7. The glyph buffer must be the bound one
    // here, not the quad corners bound just before for attribute 0.
    BindInstanceAttribs(1, 5, sizeof(WorldGlyphInstance), 0);
    gl_.Disable(gl::CullFaceCap);
    gl_.Enable(gl::DepthTest);
    // Neighbouring glyph quads may overlap; with depth writes on, the empty margin of one could
    // hide the ink of the next.
    gl_.DepthMask(0);
    gl_.Enable(gl::Blend);
    gl_.DrawArraysInstanced(gl::TriangleStrip, 0, 4, static_cast<GLsizei>(frame.worldGlyphs.size()));
    gl_.DepthMask(1);
    ++lastDrawCalls_;
}

// Uploads all interface instances at once, then draws them batch by batch. There is no depth test,
// so the order of the batches, and of instances within each, decides what ends up on top.
void Renderer::DrawUi(const FrameDrawList& frame) {
    if (frame.ui.empty()) return;
    Upload(uiInstances_, uiInstanceBytes_, frame.ui.data(), frame.ui.size() * sizeof(UiInstance));
    gl_.UseProgram(uiProgram_.program.Id());
    // Interface coordinates are in units of frame.viewportSize, which the shader stretches over
    // the GL viewport set in Draw.
    gl_.Uniform2f(uiProgram_.Uniform(gl_, "uScreenSize"), frame.viewportSize.x, frame.viewportSize.y);
    gl_.Uniform2f(uiProgram_.Uniform(gl_, "uAtlasSize"), atlasSize_.x, atlasSize_.y);
    gl_.Disable(gl::DepthTest);
    gl_.Disable(gl::CullFaceCap);
    gl_.DepthMask(0);
    gl_.Enable(gl::Blend);
    gl_.BindVertexArray(instanceVao_.Id());
    gl_.BindBuffer(gl::ArrayBuffer, quadVertices_.Id());
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 2, gl::Float, 0, 0, nullptr);
    for (const UiBatch& b : frame.uiBatches) {
        // Skips empty batches and any that reach beyond the uploaded instances: with 6 instances,
        // a batch of 3 starting at 4 would end at 7 and is left out.
        if (b.count == 0 || b.first + b.count > frame.ui.size()) continue;
        gl_.BindBuffer(gl::ArrayBuffer, uiInstances_.Id());
        // The byte offset selects the batch's first instance, so batches share one buffer without
        // being copied apart.
        BindInstanceAttribs(1, 5, sizeof(UiInstance), b.first * sizeof(UiInstance));
        gl_.DrawArraysInstanced(gl::TriangleStrip, 0, 4, static_cast<GLsizei>(b.count));
        ++lastDrawCalls_;
    }
    gl_.DepthMask(1);
}

}  // namespace engine
