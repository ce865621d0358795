#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zanvio {

// A small convolutional network read from a TensorFlow Lite flat buffer and run on the CPU in
// 32-bit floats: one picture in (height x width x channels), its outputs out. It knows the
// operations a mobile detector is built of (convolutions, depthwise convolutions, additions,
// ReLU, padding, max pooling, reshaping, concatenation); a model with any other is refused.
class TfliteNetwork {
public:
    // Throws std::runtime_error when the file is missing, damaged or uses an unknown operation.
    explicit TfliteNetwork(const std::filesystem::path& file);

    // The input's shape without the batch: height, width, channels.
    const std::vector<int>& inputShape() const { return tensors_[inputIndex_].shape; }
    // The input, to be filled before run(), row by row, channels innermost.
    std::vector<float>& input() { return tensors_[inputIndex_].values; }
    void run();
    // An output by its name in the model; throws std::runtime_error for an unknown name.
    const std::vector<float>& output(const std::string& name) const;

private:
    struct Tensor {
        std::string name;
        std::vector<int> shape;  // batch dropped
        std::vector<float> values;
        std::vector<int32_t> integers;  // constant shapes and paddings
    };
    enum class Operation { add, concatenation, convolution, depthwiseConvolution, maxPool, pad, relu, reshape };
    enum class Activation { none, relu, relu6 };
    struct Step {
        Operation operation;
        std::vector<int> inputs;
        int output = 0;
        int strideX = 1, strideY = 1;
        int filterWidth = 1, filterHeight = 1;  // pooling
        bool samePadding = true;
        Activation activation = Activation::none;
        int axis = 0;
    };

    void convolve(const Step& step);
    void convolveDepthwise(const Step& step);
    void maxPool(const Step& step);
    void pad(const Step& step);
    void add(const Step& step);
    void concatenate(const Step& step);
    static void activate(std::vector<float>& values, Activation activation);

    std::vector<Tensor> tensors_;
    std::vector<Step> steps_;
    size_t inputIndex_ = 0;

    friend class TfliteReader;
};

}  // namespace zanvio
