/*
 * Creates, moves and deletes a single GL name, with the stored kind choosing the matching GL call
 * and id 0 marking an object that owns nothing.
 */
#include "engine/gfx/GlObject.h"

namespace engine {

GlObject::GlObject(const GlFunctions& gl, Kind kind, GLenum shaderStage) : gl_(&gl), kind_(kind) {
    switch (kind) {
        case Kind::Buffer:
            gl.GenBuffers(1, &id_);
            break;
        case Kind::VertexArray:
            gl.GenVertexArrays(1, &id_);
            break;
        case Kind::Texture:
            gl.GenTextures(1, &id_);
            break;
        case Kind::Shader:
            id_ = gl.CreateShader(shaderStage);
            break;
        case Kind::Program:
            id_ = gl.CreateProgram();
            break;
    }
}

GlObject& GlObject::operator=(GlObject&& other) noexcept {
    if (this != &other) {
        // The name held so far is deleted first, as overwriting id_ would leak it.
        Reset();
        gl_ = other.gl_;
        kind_ = other.kind_;
        id_ = other.id_;
        // Leaves one owner: the source's destructor then finds 0 and deletes nothing.
        other.id_ = 0;
    }
    return *this;
}

void GlObject::Reset() {
    // Covers default-built, moved-from and already reset objects, so a repeated call does nothing.
    if (!id_ || !gl_) return;
    switch (kind_) {
        case Kind::Buffer:
            gl_->DeleteBuffers(1, &id_);
            break;
        case Kind::VertexArray:
            gl_->DeleteVertexArrays(1, &id_);
            break;
        case Kind::Texture:
            gl_->DeleteTextures(1, &id_);
            break;
        case Kind::Shader:
            gl_->DeleteShader(id_);
            break;
        case Kind::Program:
            gl_->DeleteProgram(id_);
            break;
    }
    id_ = 0;
}

}  // namespace engine
