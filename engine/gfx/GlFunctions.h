/*
 * Supplies the GL types, enumerant values and function pointers needed to call OpenGL without its
 * system headers. One X-macro list drives the pointers: expanded in the GlFunctions struct it
 * makes a null member per row, and expanded in Load it looks up the same rows, so declaration and
 * lookup cannot drift apart. Load must succeed before the table is used, since a call through an
 * entry it did not resolve is a call through null. A new entry point needs just a new row, which
 * also makes Load fail on contexts that lack it.
 */
#pragma once
// The OpenGL (ES 3.0 / GL 3.3 core) entry points the renderer uses, fetched at run time from
// the context's loader. No system GL prototypes: nothing links against GL by name, so the same
// code runs on desktop GL, GLES and an EGL offscreen context.
#include <cstddef>
#include <cstdint>

namespace engine {

using GLenum = unsigned int;
using GLboolean = unsigned char;
using GLbitfield = unsigned int;
using GLint = int;
using GLuint = unsigned int;
using GLsizei = int;
using GLfloat = float;
using GLchar = char;
using GLubyte = unsigned char;
using GLsizeiptr = std::ptrdiff_t;
using GLintptr = std::ptrdiff_t;
using GLuint64 = uint64_t;
using GLsync = struct GlSyncObject*;  ///< a fence the driver made (opaque)

/// GL enumerants used by the engine (values fixed by the GL and GLES headers).
namespace gl {
// Zero, so a GetError result can be tested as a boolean. GL can hold several error flags and hands
// back one per call.
constexpr GLenum NoError = 0;
// The condition FenceSync takes; its own flags argument must be 0.
constexpr GLenum SyncGpuCommandsComplete = 0x9117;
// Belongs to ClientWaitSync. Without a flush the fence may still sit in the unsent command queue,
// and a long wait on it might never end.
constexpr GLbitfield SyncFlushCommandsBit = 0x00000001;
// The cast comes before the complement so that all 64 bits are set; ~0u widened afterwards would
// give only 0xFFFFFFFF. ClientWaitSync counts nanoseconds, so there this means a wait of about 584
// years.
constexpr GLuint64 TimeoutIgnored = ~GLuint64(0);
constexpr GLenum Vendor = 0x1F00;
// GL_RENDERER under a longer name. GetString returns a string the driver owns, so callers must not
// free it.
constexpr GLenum RendererName = 0x1F01;
constexpr GLenum Version = 0x1F02;
// Separate bits, so one Clear can take both buffers: 0x4000 | 0x0100 = 0x4100. The depth clear
// writes nothing while DepthMask is off, and the scissor box limits both.
constexpr GLenum DepthBufferBit = 0x00000100;
constexpr GLenum ColorBufferBit = 0x00004000;
constexpr GLenum Triangles = 0x0004;
// Each vertex after the second adds a triangle, so four vertices make a quad.
constexpr GLenum TriangleStrip = 0x0005;
constexpr GLenum UnsignedByte = 0x1401;
// As an index type it reaches vertex 65535; larger meshes need UnsignedInt. The draw's offset is
// in bytes while its count is in indices: starting at index 6 means offset 12 here, 24 with
// UnsignedInt.
constexpr GLenum UnsignedShort = 0x1403;
constexpr GLenum UnsignedInt = 0x1405;
constexpr GLenum Float = 0x1406;
constexpr GLenum DepthTest = 0x0B71;
constexpr GLenum CullFaceCap = 0x0B44;
constexpr GLenum Blend = 0x0BE2;
constexpr GLenum ScissorTest = 0x0C11;
// The values given to PolygonOffset have no effect until this is enabled.
constexpr GLenum PolygonOffsetFill = 0x8037;
constexpr GLenum Back = 0x0405;
// Winding is judged after projection, so a mirroring model matrix turns Ccw triangles into Cw ones
// and culling then drops the wrong side.
constexpr GLenum Ccw = 0x0901;
constexpr GLenum Cw = 0x0900;
// At equal depth Less drops the later fragment and Lequal keeps it, which matters when the same
// geometry is drawn twice.
constexpr GLenum Less = 0x0201;
constexpr GLenum Lequal = 0x0203;
constexpr GLenum SrcAlpha = 0x0302;
constexpr GLenum OneMinusSrcAlpha = 0x0303;
// As the source factor for alpha it keeps an opaque target opaque: 0.25 + 0.75 * 1 = 1, where
// SrcAlpha would give 0.0625 + 0.75 = 0.8125.
constexpr GLenum One = 1;
constexpr GLenum ArrayBuffer = 0x8892;
// This binding is stored in the bound vertex array, so unbinding it there loses the indices. The
// ArrayBuffer binding is not; VertexAttribPointer records the buffer bound when it is called.
constexpr GLenum ElementArrayBuffer = 0x8893;
// The usage values are hints: they may change speed, not what may be done with the buffer.
constexpr GLenum StaticDraw = 0x88E4;
constexpr GLenum DynamicDraw = 0x88E8;
constexpr GLenum StreamDraw = 0x88E0;
constexpr GLenum FragmentShader = 0x8B30;
constexpr GLenum VertexShader = 0x8B31;
// A failed compile raises no GL error, so it shows only when this is queried through GetShaderiv;
// LinkStatus does the same for programs.
constexpr GLenum CompileStatus = 0x8B81;
constexpr GLenum LinkStatus = 0x8B82;
// Counts the terminating null, and is 0 when there is no log.
constexpr GLenum InfoLogLength = 0x8B84;
constexpr GLenum Texture2D = 0x0DE1;
constexpr GLenum Texture0 = 0x84C0;
// Units are consecutive, Texture0 + 1 = 0x84C1. ActiveTexture takes this enumerant, but a sampler
// uniform takes the bare index 1.
constexpr GLenum Texture1 = 0x84C1;
constexpr GLenum TextureMagFilter = 0x2800;
constexpr GLenum TextureMinFilter = 0x2801;
constexpr GLenum TextureWrapS = 0x2802;
constexpr GLenum TextureWrapT = 0x2803;
constexpr GLenum Nearest = 0x2600;
constexpr GLenum Linear = 0x2601;
// Valid for TextureMinFilter only. The texture needs its full mipmap chain, for example from
// GenerateMipmap, or it is incomplete and does not sample properly.
constexpr GLenum LinearMipmapLinear = 0x2703;
constexpr GLenum ClampToEdge = 0x812F;
constexpr GLenum Red = 0x1903;
// One normalised byte per texel, read in the shader as value / 255, so 128 arrives as about 0.502.
constexpr GLenum R8 = 0x8229;
constexpr GLenum Rgba = 0x1908;
// Four unclamped floats, 16 bytes a texel, the size of a glm::vec4. ES 3.0 does not promise linear
// filtering for it, so Nearest is the portable choice.
constexpr GLenum Rgba32f = 0x8814;
// GL assumes uploaded rows start on 4-byte boundaries by default. A one-byte image 510 wide would
// be read as 512 bytes a row and come out skewed unless this is set to 1.
constexpr GLenum UnpackAlignment = 0x0CF5;
// The same rule for rows written by ReadPixels; RGBA byte rows are multiples of four and fit the
// default.
constexpr GLenum PackAlignment = 0x0D05;
}  // namespace gl

// X-macro list: return type, name, parameter list. Every entry must resolve for Load to succeed.
#define CL_GL_FUNCTIONS(X)                                                                                  \
    X(const GLubyte*, GetString, (GLenum name))                                                             \
    X(GLenum, GetError, ())                                                                                 \
    X(void, Viewport, (GLint x, GLint y, GLsizei w, GLsizei h))                                             \
    X(void, Scissor, (GLint x, GLint y, GLsizei w, GLsizei h))                                              \
    X(void, Enable, (GLenum cap))                                                                           \
    X(void, Disable, (GLenum cap))                                                                          \
    X(void, ClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a))                                       \
    X(void, Clear, (GLbitfield mask))                                                                       \
    X(void, BlendFuncSeparate, (GLenum srcRgb, GLenum dstRgb, GLenum srcA, GLenum dstA))                    \
    X(void, DepthMask, (GLboolean flag))                                                                    \
    X(void, DepthFunc, (GLenum func))                                                                       \
    X(void, CullFace, (GLenum mode))                                                                        \
    X(void, FrontFace, (GLenum mode))                                                                       \
    X(void, PolygonOffset, (GLfloat factor, GLfloat units))                                                 \
    X(void, PixelStorei, (GLenum pname, GLint param))                                                       \
    X(void, ReadPixels, (GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum t, void* data))           \
    X(void, Finish, ())                                                                                     \
    X(GLsync, FenceSync, (GLenum condition, GLbitfield flags))                                              \
    X(GLenum, ClientWaitSync, (GLsync sync, GLbitfield flags, GLuint64 timeout))                            \
    X(void, DeleteSync, (GLsync sync))                                                                      \
    X(void, GenBuffers, (GLsizei n, GLuint * ids))                                                          \
    X(void, DeleteBuffers, (GLsizei n, const GLuint* ids))                                                  \
    X(void, BindBuffer, (GLenum target, GLuint id))                                                         \
    X(void, BufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage))                   \
    X(void, BufferSubData, (GLenum target, GLintptr offset, GLsizeiptr size, const void* data))             \
    X(void, GenVertexArrays, (GLsizei n, GLuint * ids))                                                     \
    X(void, DeleteVertexArrays, (GLsizei n, const GLuint* ids))                                             \
    X(void, BindVertexArray, (GLuint id))                                                                   \
    X(void, EnableVertexAttribArray, (GLuint index))                                                        \
    X(void, DisableVertexAttribArray, (GLuint index))                                                       \
    X(void, VertexAttribPointer,                                                                            \
      (GLuint index, GLint size, GLenum type, GLboolean norm, GLsizei stride, const void* ptr))             \
    X(void, VertexAttribDivisor, (GLuint index, GLuint divisor))                                            \
    X(void, DrawElementsInstanced,                                                                          \
      (GLenum mode, GLsizei count, GLenum type, const void* indices, GLsizei instances))                    \
    X(void, DrawArraysInstanced, (GLenum mode, GLint first, GLsizei count, GLsizei instances))              \
    X(GLuint, CreateShader, (GLenum type))                                                                  \
    X(void, ShaderSource, (GLuint s, GLsizei n, const GLchar* const* src, const GLint* len))                \
    X(void, CompileShader, (GLuint s))                                                                      \
    X(void, GetShaderiv, (GLuint s, GLenum pname, GLint * out))                                             \
    X(void, GetShaderInfoLog, (GLuint s, GLsizei max, GLsizei * len, GLchar * log))                         \
    X(void, DeleteShader, (GLuint s))                                                                       \
    X(GLuint, CreateProgram, ())                                                                            \
    X(void, AttachShader, (GLuint p, GLuint s))                                                             \
    X(void, LinkProgram, (GLuint p))                                                                        \
    X(void, GetProgramiv, (GLuint p, GLenum pname, GLint * out))                                            \
    X(void, GetProgramInfoLog, (GLuint p, GLsizei max, GLsizei * len, GLchar * log))                        \
    X(void, DeleteProgram, (GLuint p))                                                                      \
    X(void, UseProgram, (GLuint p))                                                                         \
    X(GLint, GetUniformLocation, (GLuint p, const GLchar* name))                                            \
    X(void, Uniform1i, (GLint loc, GLint v))                                                                \
    X(void, Uniform1f, (GLint loc, GLfloat v))                                                              \
    X(void, Uniform2f, (GLint loc, GLfloat x, GLfloat y))                                                   \
    X(void, Uniform3f, (GLint loc, GLfloat x, GLfloat y, GLfloat z))                                        \
    X(void, Uniform4f, (GLint loc, GLfloat x, GLfloat y, GLfloat z, GLfloat w))                             \
    X(void, UniformMatrix4fv, (GLint loc, GLsizei n, GLboolean transpose, const GLfloat* m))                \
    X(void, GenTextures, (GLsizei n, GLuint * ids))                                                         \
    X(void, DeleteTextures, (GLsizei n, const GLuint* ids))                                                 \
    X(void, BindTexture, (GLenum target, GLuint id))                                                        \
    X(void, ActiveTexture, (GLenum unit))                                                                   \
    X(void, TexParameteri, (GLenum target, GLenum pname, GLint v))                                          \
    X(void, TexImage2D,                                                                                     \
      (GLenum target, GLint level, GLint internalFormat, GLsizei w, GLsizei h, GLint border, GLenum format, \
       GLenum type, const void* data))                                                                      \
    X(void, GenerateMipmap, (GLenum target))

/// Table of GL entry points for one context. Loaded once after the context is made current;
/// valid as long as that context lives.
struct GlFunctions {
// A row becomes a member such as `GLenum(*GetError)() = nullptr;`. Names carry no "gl" prefix
// because Load adds it for the lookup.
#define CL_GL_DECLARE(ret, name, args) ret(*name) args = nullptr;
    CL_GL_FUNCTIONS(CL_GL_DECLARE)
#undef CL_GL_DECLARE

    /// Resolves every entry through `getProc` (e.g. SDL_GL_GetProcAddress) by its "gl" name.
    /// False, with the first missing name in `missing`, when any is absent.
    bool Load(void* (*getProc)(const char* name), const char** missing = nullptr);
};

}  // namespace engine
