/*
 * Recolours the base through a colour cube held in a 3D texture. A lookup picture arriving at
 * input 1 is copied into the cube; when a frame is ready, the cube is bound to its own texture
 * unit before the base class takes over. The texture is created with the first lookup picture and
 * reused for later ones. Both steps call GL directly, so they need the thread where its context is
 * current.
 */
#include "gpu/filters/colour_lookup_filter.h"

#include <GLES3/gl3.h>

#include "gpu/processing_queue.h"

namespace zanvio {
namespace {

// The extension supplies sampler3D and texture3D. The scaling sends 0.0 to 0.5/64 and 1.0 to
// 63.5/64, the middles of the first and last steps.
constexpr const char* kLookupShader = R"(#extension GL_OES_texture_3D : require
precision highp float;
varying highp vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform highp sampler3D colourCube;

void main() {
    vec4 colour = texture2D(inputImageTexture, textureCoordinate);
    // Half a step in from the cube's faces, so each colour component 0..1 spans its 64 steps.
    vec3 step = colour.rgb * (63.0 / 64.0) + 0.5 / 64.0;
    gl_FragColor = vec4(texture3D(colourCube, step).rgb, colour.a);
}
)";

// Serves as the cube's side, the tile's side in pixels and the number of tiles, which holds
// because 8 x 8 tiles make 64.
constexpr int kSteps = 64;
constexpr int kTilesAcross = 8;
// The units after the base's and the picture's.
constexpr int kCubeTextureUnit = 4;

}  // namespace

ColourLookupFilter::ColourLookupFilter() : TwoInputFilter(kLookupShader) {
    cubeUniform_ = uniformLocation("colourCube");
}

ColourLookupFilter::~ColourLookupFilter() {
    if (cube_) {
        // The name is captured by value because this object may be gone when the queue runs the
        // deletion.
        ProcessingQueue::shared().runAsync([cube = cube_] { glDeleteTextures(1, &cube); });
    }
}

void ColourLookupFilter::setInputFramebuffer(FramebufferPtr framebuffer, int index) {
    // A null framebuffer leaves the cube's earlier contents in place.
    if (index == 1 && framebuffer) {
        if (!cube_) {
            glGenTextures(1, &cube_);
            glBindTexture(GL_TEXTURE_3D, cube_);
            glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            for (const GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R}) {
                glTexParameteri(GL_TEXTURE_3D, axis, GL_CLAMP_TO_EDGE);
            }
            // This storage is immutable, so it is allocated once and later pictures overwrite its
            // slices.
            glTexStorage3D(GL_TEXTURE_3D, 1, GL_RGBA8, kSteps, kSteps, kSteps);
        }
        // Tile n of the picture becomes slice n of the cube, read through a framebuffer of its own
        // (a picture's frame need not be one to draw into).
        GLuint reader = 0;
        glGenFramebuffers(1, &reader);
        glBindFramebuffer(GL_FRAMEBUFFER, reader);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, framebuffer->texture(), 0);
        glBindTexture(GL_TEXTURE_3D, cube_);
        for (int tile = 0; tile < kSteps; ++tile) {
            // Tile 10 is read from x = 10 % 8 * 64 = 128 and y = 10 / 8 * 64 = 64, and fills slice
            // 10.
            glCopyTexSubImage3D(GL_TEXTURE_3D, 0, 0, 0, tile, tile % kTilesAcross * kSteps, tile / kTilesAcross * kSteps,
                                kSteps, kSteps);
        }
        // The earlier framebuffer binding is not restored, so whatever draws next must bind its
        // own.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &reader);
    }
    TwoInputFilter::setInputFramebuffer(std::move(framebuffer), index);
}

void ColourLookupFilter::newFrameReady(MediaTime time, int index) {
    if (cube_ && isValid()) {
        // The program must be in use first, since glUniform1i sets the uniform of the current
        // program.
        program().use();
        glActiveTexture(GL_TEXTURE0 + kCubeTextureUnit);
        glBindTexture(GL_TEXTURE_3D, cube_);
        glUniform1i(cubeUniform_, kCubeTextureUnit);
        // Back to the base's unit, so that a framebuffer created for the output binds there.
        glActiveTexture(GL_TEXTURE2);
    }
    TwoInputFilter::newFrameReady(time, index);
}

}  // namespace zanvio
