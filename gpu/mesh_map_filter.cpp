/*
 * Draws a mesh once into a float texture of input coordinates, then renders frames as one quad
 * that looks its coordinates up there. newFrameReady() calls bindMap(), which rebuilds the map
 * when the output size or rotation no longer matches and binds it beside the input picture. The
 * map is cleared to a negative mark, which the frame shader takes as uncovered and discards. The
 * GL work belongs on the processing queue, where the context is current.
 */
#include "gpu/mesh_map_filter.h"

#include <GLES3/gl3.h>

#include "gpu/processing_queue.h"

namespace zanvio {
namespace {

// The map is drawn with the plain vertex shader, so its coordinates are interpolated exactly as
// the mesh's own texture coordinates would be.
constexpr const char* kMapFragmentShader = R"(
precision highp float;
varying highp vec2 textureCoordinate;
void main() {
    gl_FragColor = vec4(textureCoordinate, 0.0, 0.0);
}
)";

// The version directive must be the very first line of the source, so the text starts right after
// the opening bracket.
constexpr const char* kFrameVertexShader = R"(#version 300 es
in vec4 position;
void main() {
    gl_Position = position;
}
)";

// gl_FragCoord holds pixel centres, so 10.5 truncates to texel 10. This pairs pixels with texels
// one to one and needs a map exactly as large as the output.
constexpr const char* kFrameFragmentShader = R"(#version 300 es
precision highp float;
uniform sampler2D inputImageTexture;
uniform highp sampler2D coordinateMap;
out vec4 colour;
void main() {
    highp vec2 source = texelFetch(coordinateMap, ivec2(gl_FragCoord.xy), 0).xy;
    if (source.x < 0.0) {
        discard;
    }
    colour = texture(inputImageTexture, source);
}
)";

// Below every texture coordinate a mesh hands out: the mark of an uncovered pixel.
constexpr float kUncovered = -1.0f;
// The unit after the input picture's.
constexpr int kMapTextureUnit = 3;

}  // namespace

// A two-channel float texture of one output size with a framebuffer to draw into it.
class MeshMapFilter::CoordinateMap {
public:
    CoordinateMap(ImageSize size, int rotationCode) : size_(size), rotationCode_(rotationCode) {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        // 32-bit float textures need not support linear filtering in ES 3, and the map is read
        // texel by texel anyway.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // The storage is immutable, so another size needs a new CoordinateMap.
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RG32F, size.width, size.height);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // The destructor does not run when a constructor throws, so the GL names are given
            // back here.
            release();
            throw GpuError("cannot draw a float coordinate map (the GPU lacks float colour buffers)");
        }
    }
    ~CoordinateMap() { release(); }
    CoordinateMap(const CoordinateMap&) = delete;
    CoordinateMap& operator=(const CoordinateMap&) = delete;

    bool serves(ImageSize size, int rotationCode) const { return size == size_ && rotationCode == rotationCode_; }
    unsigned texture() const { return texture_; }

    void draw(const Mesh& mesh) {
        static const auto program = GlProgram::shared(ShaderFilter::kDefaultVertexShader, kMapFragmentShader);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glViewport(0, 0, size_.width, size_.height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glClearColor(kUncovered, kUncovered, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        program->use();
        const auto position = static_cast<GLuint>(program->attribute("position"));
        const auto coordinate = static_cast<GLuint>(program->attribute("inputTextureCoordinate"));
        // With no buffer bound, the pointers below refer to the mesh's own memory. GL reads it
        // during glDrawArrays(), so the arrays must stay alive until that call returns.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glEnableVertexAttribArray(position);
        glEnableVertexAttribArray(coordinate);
        glVertexAttribPointer(position, 2, GL_FLOAT, GL_FALSE, 0, mesh.positions);
        glVertexAttribPointer(coordinate, 2, GL_FLOAT, GL_FALSE, 0, mesh.textureCoordinates);
        glDrawArrays(GL_TRIANGLES, 0, mesh.vertexCount);
    }

private:
    void release() {
        // The names are captured by value because the object may be gone before the task runs. On
        // the queue itself the task runs at once.
        ProcessingQueue::shared().runAsync([texture = texture_, framebuffer = framebuffer_] {
            glDeleteFramebuffers(1, &framebuffer);
            glDeleteTextures(1, &texture);
        });
        texture_ = framebuffer_ = 0;
    }

    ImageSize size_;
    int rotationCode_;
    GLuint texture_ = 0;
    GLuint framebuffer_ = 0;
};

MeshMapFilter::MeshMapFilter() : ShaderFilter(kFrameVertexShader, kFrameFragmentShader) {
    mapTextureUniform_ = uniformLocation("coordinateMap");
}

MeshMapFilter::~MeshMapFilter() = default;

int MeshMapFilter::mapBuilds() const {
    int builds = 0;
    // The count changes on the queue, so it is read there too; this waits for the tasks queued
    // before it.
    ProcessingQueue::shared().runSync([&] { builds = mapBuilds_; });
    return builds;
}

void MeshMapFilter::bindMap() {
    const ImageSize size = outputFrameSize();
    if (!map_ || !map_->serves(size, inputRotation())) {
        // The old map goes first, so the two are not held at once. If building the new one throws,
        // map_ stays null and the next frame tries again.
        map_.reset();
        map_ = std::make_unique<CoordinateMap>(size, inputRotation());
        map_->draw(meshFor(inputRotation()));
        ++mapBuilds_;
    }
    program().use();
    glActiveTexture(GL_TEXTURE0 + kMapTextureUnit);
    glBindTexture(GL_TEXTURE_2D, map_->texture());
    glUniform1i(mapTextureUniform_, kMapTextureUnit);
    // Back to the input's unit, so that a framebuffer created for the output binds there.
    glActiveTexture(GL_TEXTURE2);
}

void MeshMapFilter::newFrameReady(MediaTime time, int /*index*/) {
    if (inputFramebuffer() && isValid()) {
        bindMap();
    }
    // The frame shaders take no texture coordinate from the quad, so the second array does not
    // affect where the input is read.
    renderToTexture(kFullFrameQuad.data(), kFullFrameQuad.data(), 4, DrawMode::triangleStrip);
    informTargetsAboutNewFrame(time);
}

}  // namespace zanvio
