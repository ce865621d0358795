/*
 * Compiles and links pairs of shader sources into GL programs and caches them by source pair.
 * shared() looks the pair up and builds a program on the first request; the constructor compiles
 * both stages, links them and logs what fails. Failure leaves the handle at 0, and the attribute
 * and uniform lookups test for that. The calls need the GL context current on the calling thread.
 */
#include "gpu/gl_program.h"

#include <GLES3/gl3.h>

#include <map>
#include <utility>
#include <vector>

#include "base/log.h"

namespace zanvio {
namespace {

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte is kept, so an empty log still reads as a terminated string.
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
    isProgram ? glGetProgramInfoLog(object, length, nullptr, text.data())
              : glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

// Returns 0 on failure, after logging and deleting the shader, so the caller has nothing to clean
// up.
GLuint compile(GLenum type, const std::string& source) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status != GL_TRUE) {
        logError(std::string(type == GL_VERTEX_SHADER ? "Vertex" : "Fragment") +
                " shader compile log: " + infoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

std::shared_ptr<GlProgram> GlProgram::shared(const std::string& vertexSource, const std::string& fragmentSource) {
    // Only the processing queue reaches this, so the cache needs no lock.
    static auto* cache = new std::map<std::pair<std::string, std::string>, std::shared_ptr<GlProgram>>();
    // A missing key is inserted as a null pointer and filled below. A program that failed to build
    // stays cached too, so its sources are not compiled or logged again.
    auto& program = (*cache)[{vertexSource, fragmentSource}];
    if (!program) {
        program.reset(new GlProgram(vertexSource, fragmentSource));
    }
    return program;
}

GlProgram::GlProgram(const std::string& vertexSource, const std::string& fragmentSource) {
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource);
    if (!vertex || !fragment) {
        // One of the two may have compiled; deleting name 0 is silently ignored by GL.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    // Locations take effect at the next link, so they must be bound before glLinkProgram().
    glBindAttribLocation(program_, 0, "position");
    glBindAttribLocation(program_, 1, "inputTextureCoordinate");
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion here and go away with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint status = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &status);
    if (status != GL_TRUE) {
        logError("Program link log: " + infoLog(program_, true));
        glDeleteProgram(program_);
        program_ = 0;
    }
}

GlProgram::~GlProgram() {
    if (program_) {
        glDeleteProgram(program_);
    }
}

void GlProgram::use() const {
    glUseProgram(program_);
}

int GlProgram::attribute(const char* name) const {
    return program_ ? glGetAttribLocation(program_, name) : -1;
}

int GlProgram::uniform(const char* name) const {
    return program_ ? glGetUniformLocation(program_, name) : -1;
}

}  // namespace zanvio

namespace zanvio {

std::vector<std::string> GlProgram::activeUniformNames() const {
    std::vector<std::string> names;
    GLint count = 0;
    glGetProgramiv(program_, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        // A longer name is cut to 255 characters and a terminator. GL reports an array uniform by
        // its first element, such as "weights[0]".
        char name[256] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program_, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
        names.emplace_back(name);
    }
    return names;
}

}  // namespace zanvio
