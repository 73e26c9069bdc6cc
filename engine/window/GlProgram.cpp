/*
 * Compiles two shader stages and links them into a program, turning driver failures into error
 * text. Build runs Compile for each stage, and Compile fetches ShaderLog only on failure.
 */
#include "engine/window/GlProgram.h"

#include "engine/window/GlApi.h"

namespace engine::gl {
namespace {

std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // Keeps at least one character, as the driver may report a length of 0.
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    return log;
}

// On success the caller owns the shader and must delete it.
Result<GLuint> Compile(const char* name, GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::string log = ShaderLog(shader);
        glDeleteShader(shader);
        return Result<GLuint>::Fail(std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                                    " shader does not compile: " + log);
    }
    return Result<GLuint>::Ok(shader);
}

}  // namespace

Program::~Program() {
    if (id_ != 0) glDeleteProgram(id_);
}

Result<> Program::Build(const char* name, const char* vertexSource, const char* fragmentSource) {
    auto vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    if (!vs) return Result<>::Fail(vs.error());
    auto fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (!fs) {
        glDeleteShader(vs.value());
        return Result<>::Fail(fs.error());
    }
    // Stored before linking, so the destructor also frees a program that failed to link.
    id_ = glCreateProgram();
    glAttachShader(id_, vs.value());
    glAttachShader(id_, fs.value());
    glLinkProgram(id_);
    // An attached shader is only marked here; GL frees it together with the program.
    glDeleteShader(vs.value());
    glDeleteShader(fs.value());
    GLint ok = GL_FALSE;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        glGetProgramInfoLog(id_, length, nullptr, log.data());
        return Result<>::Fail(std::string(name) + " program does not link: " + log);
    }
    return Result<>::Ok();
}

// Gives -1 for a name the linked program does not use, and GL ignores uniform writes to -1.
int Program::Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

}  // namespace engine::gl
