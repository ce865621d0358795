#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>

#include "gpu/frame_graph.h"
#include "gpu/gl_program.h"
#include "gpu/input_sampling.h"
#include "gpu/rotation.h"

namespace zanvio {

// The single-input shader filter: draws the full-frame quad through a fragment shader that reads
// `inputImageTexture` at the varying `textureCoordinate`, turning the input by its rotation code.
class ShaderFilter : public ImageFilter {
public:
    static const char* const kDefaultVertexShader;
    static const char* const kPassthroughFragmentShader;

    explicit ShaderFilter(const std::string& fragmentShader = kPassthroughFragmentShader);
    ShaderFilter(const std::string& vertexShader, const std::string& fragmentShader);
    ~ShaderFilter() override;

    // Location of a uniform, looked up at construction; -1 when the shader does not declare it.
    int uniformLocation(const char* name) const;

    // Queue an upload on the processing queue; the value is remembered and re-applied before every
    // draw. An invalid location is ignored.
    void setFloat(int location, float value);
    void setPoint(int location, Point value);
    void setSize(int location, SizeF value);
    void setMatrix3(int location, const Matrix3& value);

    // The value last uploaded to a location, as floats (tests and diagnostics); empty when none.
    std::vector<float> uploadedValue(int location) const;

    int inputRotation() const { return inputRotation_; }
    ImageSize inputSize() const { return inputSize_; }
    // The forced processing size when one is set; otherwise the input size, with width and
    // height swapped for rotations that turn by 90 degrees.
    ImageSize outputFrameSize() const;
    bool isValid() const;

    void setBackgroundColor(float red, float green, float blue, float alpha);

    // ImageFilter
    void forceProcessingAtSize(ImageSize size) override;

    // FrameTarget
    void setInputSize(ImageSize size, int index) override;
    void setInputFramebuffer(FramebufferPtr framebuffer, int index) override;
    void setInputRotation(int code, int index) override;
    void newFrameReady(MediaTime time, int index) override;

protected:
    // Texture coordinates handed to the quad corners for a rotation code.
    virtual const QuadCoordinates& textureCoordinatesFor(int code) const;
    // Called when the output size changes, before drawing (size-dependent uniforms).
    virtual void setupFilterForSize(ImageSize outputSize);
    // Whether the shader, with its uniforms as uploaded, gives every pixel exactly the colour of
    // its input at its own coordinate. Asked on the processing queue before every frame; a filter
    // that copies its input unturned and at its size hands the input itself to its targets.
    // The pass-through shader does.
    virtual bool copiesInput() const;
    // The output pixels outside which the shader, with its uniforms as uploaded, gives every pixel
    // its input's colour at its own (turned) coordinate; nothing when any pixel may change. Asked
    // on the processing queue before every full-frame draw of an input that is not read at its
    // own coordinate: the rest is copied, only these pixels drawn.
    virtual std::optional<PixelRect> changedPixels(const SampledInput& input, const float* quad,
                                                   ImageSize outputSize) const;
    // Whether every read of input 0, with the uniforms as uploaded, lands on a texel centre wherever
    // the output's pixel centres do: read at its own coordinate, or whole texels from it. Asked on
    // the processing queue before every draw; such reads are made nearest.
    virtual bool readsLandOnTexels() const;
    // Whether the shaders read input 0 or 1 only at its interpolated coordinate.
    bool readsInputAtOwnCoordinate(int index) const;

    enum class DrawMode { triangleStrip, triangles };
    // Draws vertexCount vertices from the two tables into a fresh output frame. Tables are x,y
    // pairs; a strip for the quad, separate triangles for meshes.
    void renderToTexture(const float* positions, const float* textureCoordinates, int vertexCount, DrawMode mode);
    // Hands the output frame to every target with the timestamp, then lets it go.
    void informTargetsAboutNewFrame(MediaTime time);
    // Binds the input picture at texture unit 2 and applies the remembered uniforms.
    void prepareProgram();

    const GlProgram& program() const { return *program_; }
    FramebufferPtr& inputFramebuffer() { return inputFramebuffer_; }
    FramebufferPtr& outputFramebuffer() { return outputFramebuffer_; }

private:
    struct UniformState;
    bool handsInputOn() const;
    void drawArrays(const float* positions, const float* textureCoordinates, int vertexCount, DrawMode mode);
    // Copies the input where the shader would, then draws only the changed pixels (a shader that
    // names them writes every pixel it draws).
    void drawChangedPart(const PixelRect& changed, const float* positions, const float* textureCoordinates);
    void applyUniforms();
    void queueUpload(int location, int kind, const float* values, int count);

    std::shared_ptr<GlProgram> program_;
    std::shared_ptr<UniformState> uniforms_;
    std::map<std::string, int, std::less<>> locations_;
    int inputRotation_ = kNoRotation;
    ImageSize inputSize_;
    ImageSize forcedSize_;
    ImageSize preparedSize_;
    FramebufferPtr inputFramebuffer_;
    FramebufferPtr outputFramebuffer_;
    std::array<float, 4> background_{0, 0, 0, 0};
    int positionAttribute_ = 0;
    int textureCoordinateAttribute_ = 1;
    int inputTextureUniform_ = -1;
    std::array<bool, 2> readsAtOwnCoordinate_{};
    bool passThrough_ = false;
};

}  // namespace zanvio
