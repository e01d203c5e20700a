#pragma once
#include "engine/gfx/GlFunctions.h"

namespace engine {

/// Owns one GL object name (buffer, vertex array, texture, shader or program) and deletes it
/// with the context's functions. The context must outlive it.
class GlObject {
public:
    enum class Kind { Buffer, VertexArray, Texture, Shader, Program };

    GlObject() = default;
    /// Creates an object; shaders take their stage (gl::VertexShader, gl::FragmentShader).
    GlObject(const GlFunctions& gl, Kind kind, GLenum shaderStage = 0);
    ~GlObject() { Reset(); }
    GlObject(GlObject&& other) noexcept { *this = static_cast<GlObject&&>(other); }
    GlObject& operator=(GlObject&& other) noexcept;
    GlObject(const GlObject&) = delete;
    GlObject& operator=(const GlObject&) = delete;

    GLuint Id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    void Reset();

private:
    const GlFunctions* gl_ = nullptr;
    Kind kind_ = Kind::Buffer;
    GLuint id_ = 0;
};

}  // namespace engine
