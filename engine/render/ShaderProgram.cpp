/*
 * Compiles a vertex and a fragment shader, links them with fixed attribute slots and looks up the
 * uniforms. create returns a program only if each of these GL steps succeeds, and leaves it in
 * use. The uniform setters write to whichever program is current, so use must come before them.
 */
#include "engine/render/ShaderProgram.h"

#include "engine/base/Log.h"

#include <string>

namespace eng {

namespace {
// Returns 0 on failure, after logging and deleting the shader. The prelude is placed ahead of the
// source, so a source cannot carry its own #version line, which GLSL wants first.
GLuint compile(GLenum type, const char* source) {
    // Desktop GL contexts do not know precision qualifiers; GLES requires one for floats.
    const char* prelude = "#ifdef GL_ES\nprecision mediump float;\n#else\n#define lowp\n#define mediump\n"
                          "#define highp\n#endif\n";
    const char* sources[2] = {prelude, source};
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char info[1024] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        log("shader: compile failed: %s", info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

std::unique_ptr<ShaderProgram> ShaderProgram::create(const char* vertexSource, const char* fragmentSource) {
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages are compiled before this test, so one run logs the errors of both; the one that
    // worked is deleted here.
    if (vertex == 0 || fragment == 0) {
        if (vertex) {
            glDeleteShader(vertex);
        }
        if (fragment) {
            glDeleteShader(fragment);
        }
        return nullptr;
    }
    std::unique_ptr<ShaderProgram> program(new ShaderProgram());
    program->_program = glCreateProgram();
    glAttachShader(program->_program, vertex);
    glAttachShader(program->_program, fragment);
    // Bindings take effect only at link time, so they must come before glLinkProgram.
    glBindAttribLocation(program->_program, kAttribPosition, "a_position");
    glBindAttribLocation(program->_program, kAttribColor, "a_color");
    glBindAttribLocation(program->_program, kAttribTexCoord, "a_texCoord");
    glLinkProgram(program->_program);
    // The attached shaders are only marked for deletion and live until the program goes.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program->_program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char info[1024] = {};
        glGetProgramInfoLog(program->_program, sizeof info, nullptr, info);
        log("shader: link failed: %s", info);
        // The unique_ptr deletes the failed program on the way out.
        return nullptr;
    }
    program->_projectionLocation = glGetUniformLocation(program->_program, "u_projection");
    program->_textureLocation = glGetUniformLocation(program->_program, "u_texture");
    program->_thresholdLocation = glGetUniformLocation(program->_program, "u_alphaThreshold");
    glUseProgram(program->_program);
    // A sampler uniform can be set only while its program is in use. Unit 0 is the one Texture
    // uploads through.
    if (program->_textureLocation >= 0) {
        glUniform1i(program->_textureLocation, 0);
    }
    return program;
}

ShaderProgram::~ShaderProgram() {
    if (_program) {
        glDeleteProgram(_program);
    }
}

// A location of -1 is ignored by GL, so a program without the uniform is unaffected.
void ShaderProgram::setProjection(const float* matrix) const {
    glUniformMatrix4fv(_projectionLocation, 1, GL_FALSE, matrix);
}

void ShaderProgram::setMaskAlphaCutoff(float threshold) const {
    if (_thresholdLocation >= 0) {
        glUniform1f(_thresholdLocation, threshold);
    }
}

} // namespace eng
