// ShaderProgram: a linked GLSL ES 1.00 program with the engine's fixed attribute slots
// (position 0, colour 1, texture coordinate 2) and its few uniforms. Owns the GL program.
#pragma once

#include "engine/render/GL.h"

#include <cstdint>
#include <memory>

namespace eng {

constexpr GLuint kAttribPosition = 0;
constexpr GLuint kAttribColor = 1;
constexpr GLuint kAttribTexCoord = 2;

class ShaderProgram {
public:
    // Null (with the compiler's log) when compiling or linking fails.
    static std::unique_ptr<ShaderProgram> create(const char* vertexSource, const char* fragmentSource);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void use() const { glUseProgram(_program); }
    // Column-major 4x4.
    void setProjection(const float* matrix) const;
    void setMaskAlphaCutoff(float threshold) const;
    bool usesTexture() const { return _textureLocation >= 0; }
    GLuint name() const { return _program; }
    // The context is gone and the program with it: the destructor deletes nothing.
    void forgetName() { _program = 0; }

    // Which projection the program currently holds, so the renderer sets it only when it changes.
    uint64_t projectionStamp = 0;
    float alphaThreshold = -1.0f;

private:
    ShaderProgram() = default;
    GLuint _program = 0;
    GLint _projectionLocation = -1;
    GLint _textureLocation = -1;
    GLint _thresholdLocation = -1;
};

} // namespace eng
