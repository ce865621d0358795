/*
 * Loads a TensorFlow Lite model into plain float tensors and an ordered list of steps, then runs
 * those steps on the CPU. The constructor reads the bytes into a FlatBuffer, and TfliteReader
 * walks its tables, decoding constants, choosing an operation for each step and checking the
 * shapes before the step is recorded. The run methods index tensors through raw pointers without
 * checks of their own, so they depend on that checking and on output storage sized at load.
 * Tensors are shared by index: a step reads what the input or earlier steps left and overwrites
 * its own output. Callers fill the input, call run() and read results by name, and the next run()
 * overwrites them.
 */
#include "face/tflite_network.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <stdexcept>

namespace zanvio {
namespace {

// Operator codes and enumerations of the TensorFlow Lite schema.
enum BuiltinOperator : int32_t {
    kAdd = 0,
    kConcatenation = 2,
    kConv2d = 3,
    kDepthwiseConv2d = 4,
    kDequantize = 6,
    kMaxPool2d = 17,
    kRelu = 19,
    kReshape = 22,
    kPad = 34,
};
enum TensorType : int8_t { kFloat32 = 0, kFloat16 = 1, kInt32 = 2 };
// This is also the value a left-out padding option falls back to, so a model that omits it gets
// SAME padding.
constexpr int8_t kSamePadding = 0;
constexpr int8_t kActivationRelu = 1;
constexpr int8_t kActivationRelu6 = 3;

// Reads the flat buffer's tables, checking every offset against the file's length, so a damaged
// file is refused instead of read past its end.
class FlatBuffer {
public:
    explicit FlatBuffer(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

    template <typename T>
    T scalar(size_t at) const {
        // The copy below goes through memcpy because a position in the file need not be aligned
        // for T.
        check(at, sizeof(T));
        T value;
        std::memcpy(&value, bytes_.data() + at, sizeof(T));
        return value;
    }
    // The position a stored offset points to.
    size_t follow(size_t at) const { return at + scalar<uint32_t>(at); }
    // The file's first four bytes hold the root table's offset, counted from position 0.
    size_t root() const { return follow(0); }

    // The position of a table's field, or nothing when the table leaves it out.
    std::optional<size_t> field(size_t table, int index) const {
        // A table starts with a signed distance back to its vtable: 20 stored at position 100
        // means 80, and -20 means 120. A damaged distance may wrap to a huge position, which the
        // next read refuses.
        const size_t vtable = table - static_cast<size_t>(static_cast<int64_t>(scalar<int32_t>(table)));
        const auto vtableSize = scalar<uint16_t>(vtable);
        // A vtable opens with two 16-bit sizes, followed by one 16-bit slot per field, so field 3
        // has its slot at byte 10.
        const auto entry = static_cast<size_t>(4 + 2 * index);
        // A vtable may end before the fields it has no values for. With a size of 10, field 3
        // would need bytes 10 and 11, so it counts as left out.
        if (entry + 2 > vtableSize) {
            return std::nullopt;
        }
        const auto offset = scalar<uint16_t>(vtable + entry);
        // A zero slot marks a field that is absent although later fields are present.
        if (offset == 0) {
            return std::nullopt;
        }
        // This position is not checked here; the scalar or follow call that reads it does that.
        return table + offset;
    }
    // T sets how many bytes are read, so it must match the field's stored width. Writers leave out
    // fields that hold their default, which is why callers pass the schema's default as the
    // fallback.
    template <typename T>
    T fieldOr(size_t table, int index, T fallback) const {
        const std::optional<size_t> at = field(table, index);
        return at ? scalar<T>(*at) : fallback;
    }
    // A sub-table field.
    std::optional<size_t> table(size_t table, int index) const {
        const std::optional<size_t> at = field(table, index);
        return at ? std::optional<size_t>(follow(*at)) : std::nullopt;
    }
    // A vector field: the position of its first element and its length; empty when left out.
    std::pair<size_t, size_t> vector(size_t table, int index, size_t elementSize) const {
        const std::optional<size_t> at = field(table, index);
        if (!at) {
            return {0, 0};
        }
        const size_t start = follow(*at);
        const auto length = scalar<uint32_t>(start);
        // The whole run of elements is checked at once, so string() can build from the raw
        // pointer. The stored length counts elements, not bytes.
        check(start + 4, static_cast<size_t>(length) * elementSize);
        return {start + 4, length};
    }
    std::vector<int32_t> integers(size_t table, int index) const {
        const auto [start, length] = vector(table, index, 4);
        std::vector<int32_t> values(length);
        for (size_t k = 0; k < length; ++k) {
            values[k] = scalar<int32_t>(start + 4 * k);
        }
        return values;
    }
    // The tables a vector of tables refers to.
    std::vector<size_t> tables(size_t table, int index) const {
        const auto [start, length] = vector(table, index, 4);
        std::vector<size_t> positions(length);
        for (size_t k = 0; k < length; ++k) {
            // Each element is an offset relative to its own position, not to the start of the
            // vector.
            positions[k] = follow(start + 4 * k);
        }
        return positions;
    }
    std::string string(size_t table, int index) const {
        const auto [start, length] = vector(table, index, 1);
        return {reinterpret_cast<const char*>(bytes_.data() + start), length};
    }
    const uint8_t* data(size_t at) const { return bytes_.data() + at; }

private:
    void check(size_t at, size_t size) const {
        // The size is compared with what remains after the position, because adding the two could
        // wrap around. In a 100-byte file, 4 bytes at 98 are refused, as only 2 remain.
        if (at > bytes_.size() || size > bytes_.size() - at) {
            throw std::runtime_error("the model file is damaged (an offset points past its end)");
        }
    }

    std::vector<uint8_t> bytes_;
};

// Splits the half into 1 sign bit, 5 exponent bits and 10 mantissa bits. 0x3c00 has exponent 15
// and mantissa 0, giving 1024 * 2^-10 = 1; 0xc000 has the sign set and exponent 16, giving -2.
float halfToFloat(uint16_t half) {
    const int exponent = (half >> 10) & 0x1f;
    const int mantissa = half & 0x3ff;
    const float sign = (half & 0x8000) ? -1.0f : 1.0f;
    // Zero and subnormal numbers have no implied leading bit, so the mantissa alone is scaled. A
    // negative zero keeps its sign.
    if (exponent == 0) {
        return sign * std::ldexp(static_cast<float>(mantissa), -24);
    }
    if (exponent == 31) {
        return mantissa ? std::nanf("") : sign * INFINITY;
    }
    // The added 1024 is the implied leading bit. The 25 is the exponent bias of 15 plus the 10
    // mantissa bits that are treated as a whole number.
    return sign * std::ldexp(static_cast<float>(mantissa + 1024), exponent - 25);
}

// An empty shape counts as one element, a scalar. A negative side counts as zero, so it cannot
// turn into a huge size.
size_t elementCount(const std::vector<int>& shape) {
    size_t count = 1;
    for (const int side : shape) {
        count *= static_cast<size_t>(std::max(side, 0));
    }
    return count;
}

std::vector<uint8_t> fileBytes(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        throw std::runtime_error("cannot open the face model " + file.string());
    }
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// The output side of a convolution or pooling window along one axis.
int outputSide(int input, int filter, int stride, bool same) {
    // SAME rounds the division up, and otherwise only windows that fit whole count. An input of 5
    // with filter 3 and stride 2 gives 3 with SAME and 2 without.
    return same ? (input + stride - 1) / stride : (input - filter) / stride + 1;
}

// The padding before the first window: half of what a SAME window needs, rounded down.
int paddingBefore(int input, int output, int filter, int stride, bool same) {
    // For input 5, output 3, filter 3 and stride 2 the windows need 2 extra pixels, so 1 goes
    // before. For input 6 they need 1, so 0 goes before and the odd pixel falls at the end.
    return same ? std::max((output - 1) * stride + filter - input, 0) / 2 : 0;
}

}  // namespace

// Turns the flat buffer into tensors and steps: constants are decoded once, half-precision
// weights widened, and convolution filters laid out for the inner loops.
class TfliteReader {
public:
    // Both references are kept, not copied, so the network and the buffer must outlive the reader.
    TfliteReader(TfliteNetwork& network, const FlatBuffer& buffer) : network_(network), buffer_(buffer) {}

    // The order matters: tensors look up their data in buffers_, and operators need the operation
    // codes and every tensor in place before their indexes can be checked.
    void read() {
        const size_t model = buffer_.root();
        for (const size_t code : buffer_.tables(model, 1)) {
            const auto deprecated = static_cast<int32_t>(buffer_.fieldOr<int8_t>(code, 0, 0));
            // A code may sit in the old one-byte field, in the wider field, or in both. The larger
            // one is right in each case: 34 and a missing field give 34, while a byte capped at
            // 127 beside 200 gives 200.
            operatorCodes_.push_back(std::max(deprecated, buffer_.fieldOr<int32_t>(code, 3, 0)));
        }
        buffers_ = buffer_.tables(model, 4);
        const std::vector<size_t> subgraphs = buffer_.tables(model, 2);
        if (subgraphs.size() != 1) {
            throw std::runtime_error("the face model must have one graph");
        }
        const size_t graph = subgraphs.front();
        for (const size_t tensor : buffer_.tables(graph, 0)) {
            readTensor(tensor);
        }
        const std::vector<int32_t> inputs = buffer_.integers(graph, 1);
        if (inputs.size() != 1) {
            throw std::runtime_error("the face model must have one input");
        }
        network_.inputIndex_ = tensorIndex(inputs.front());
        auto& input = network_.tensors_[network_.inputIndex_];
        // Three sides remain only once readTensor has dropped a batch of one, so a model with a
        // larger batch is refused here.
        if (input.shape.size() != 3) {
            throw std::runtime_error("the face model's input is not a picture");
        }
        // The storage gets its full size now, so a caller of input() can write into it directly.
        input.values.assign(elementCount(input.shape), 0.0f);
        // Steps are recorded in the file's order, which is also the order run() follows.
        for (const size_t op : buffer_.tables(graph, 3)) {
            readOperator(op);
        }
    }

private:
    // Negative indexes are refused too, including the -1 that TensorFlow Lite uses for an omitted
    // optional input, so a convolution must name its bias.
    size_t tensorIndex(int32_t index) const {
        if (index < 0 || static_cast<size_t>(index) >= network_.tensors_.size()) {
            throw std::runtime_error("the face model names a tensor it does not have");
        }
        return static_cast<size_t>(index);
    }

    void readTensor(size_t table) {
        TfliteNetwork::Tensor tensor;
        tensor.name = buffer_.string(table, 3);
        const std::vector<int32_t> shape = buffer_.integers(table, 0);
        // Activations carry a batch of one, which is dropped; constants keep their shape.
        tensor.shape.assign(shape.begin(), shape.end());
        const auto type = buffer_.fieldOr<int8_t>(table, 1, kFloat32);
        const auto bufferIndex = buffer_.fieldOr<uint32_t>(table, 2, 0);
        if (bufferIndex >= buffers_.size()) {
            throw std::runtime_error("the face model names a buffer it does not have");
        }
        // The length is in bytes. It is zero for a tensor that is computed at run time, and that
        // is how constants and activations are told apart.
        const auto [start, length] = buffer_.vector(buffers_[bufferIndex], 0, 1);
        const size_t count = elementCount(tensor.shape);
        if (length > 0) {
            // Types other than the three known ones also get 4 here, but the type test below
            // refuses them. A half-precision constant of shape 1 x 1 x 1 x 8 must have exactly 16
            // bytes.
            const size_t size = type == kFloat16 ? 2 : 4;
            if (length != count * size || (type != kFloat16 && type != kFloat32 && type != kInt32)) {
                throw std::runtime_error("the face model's tensor " + tensor.name + " has data it cannot read");
            }
            for (size_t k = 0; k < count; ++k) {
                if (type == kFloat16) {
                    tensor.values.push_back(halfToFloat(buffer_.scalar<uint16_t>(start + 2 * k)));
                } else if (type == kFloat32) {
                    tensor.values.push_back(buffer_.scalar<float>(start + 4 * k));
                } else {
                    // Whole numbers are kept apart from the floats, since pad() uses them as
                    // positions.
                    tensor.integers.push_back(buffer_.scalar<int32_t>(start + 4 * k));
                }
            }
            // The tensor has not been appended yet, so the current count is the index it is about
            // to get.
            constants_.insert(network_.tensors_.size());
        } else if (!tensor.shape.empty() && tensor.shape.front() == 1) {
            // A shape of 1 x 128 x 128 x 3 becomes 128 x 128 x 3.
            tensor.shape.erase(tensor.shape.begin());
        }
        network_.tensors_.push_back(std::move(tensor));
    }

    void readOperator(size_t table) {
        const auto code = buffer_.fieldOr<uint32_t>(table, 0, 0);
        if (code >= operatorCodes_.size()) {
            throw std::runtime_error("the face model names an operation it does not list");
        }
        TfliteNetwork::Step step{};
        for (const int32_t index : buffer_.integers(table, 1)) {
            step.inputs.push_back(static_cast<int>(tensorIndex(index)));
        }
        const std::vector<int32_t> outputs = buffer_.integers(table, 2);
        if (outputs.size() != 1 || step.inputs.empty()) {
            throw std::runtime_error("the face model has an operation without one output");
        }
        step.output = static_cast<int>(tensorIndex(outputs.front()));
        const std::optional<size_t> options = buffer_.table(table, 4);
        // A missing options table and a missing field both give the fallback. The fallback's type
        // also selects the width read from the file, so int8_t{0} and int32_t{1} are not
        // interchangeable.
        const auto option = [&](int index, auto fallback) { return options ? buffer_.fieldOr(*options, index, fallback) : fallback; };
        const auto activation = [](int8_t function) {
            return function == kActivationRelu    ? TfliteNetwork::Activation::relu
                   : function == kActivationRelu6 ? TfliteNetwork::Activation::relu6
                                              : TfliteNetwork::Activation::none;
        };
        using Operation = TfliteNetwork::Operation;
        switch (operatorCodes_[code]) {
        case kDequantize:
            // A constant widened to floats: the reader has done it already.
            aliasConstant(step.inputs.front(), step.output);
            return;
        case kConv2d:
        case kDepthwiseConv2d: {
            const bool depthwise = operatorCodes_[code] == kDepthwiseConv2d;
            step.operation = depthwise ? Operation::depthwiseConvolution : Operation::convolution;
            step.samePadding = option(0, int8_t{0}) == kSamePadding;
            step.strideX = option(1, int32_t{1});
            step.strideY = option(2, int32_t{1});
            // A depthwise convolution's options hold the channel multiplier in field 3, which
            // moves its activation to field 4.
            step.activation = activation(option(depthwise ? 4 : 3, int8_t{0}));
            // The inputs are the picture, the filter and the bias. The multiplier must be 1
            // because convolveDepthwise pairs each input channel with exactly one output channel.
            if (step.inputs.size() != 3 || (depthwise && option(3, int32_t{1}) != 1)) {
                throw std::runtime_error("the face model has a convolution it cannot run");
            }
            // A depthwise filter already has its channels innermost and stays as stored.
            if (!depthwise) {
                transposeFilter(step.inputs[1]);
            }
            break;
        }
        case kMaxPool2d:
            step.operation = Operation::maxPool;
            step.samePadding = option(0, int8_t{0}) == kSamePadding;
            step.strideX = option(1, int32_t{1});
            step.strideY = option(2, int32_t{1});
            // Pooling has no filter tensor, so its window size comes from the options.
            step.filterWidth = option(3, int32_t{1});
            step.filterHeight = option(4, int32_t{1});
            step.activation = activation(option(5, int8_t{0}));
            break;
        case kAdd:
            step.operation = Operation::add;
            step.activation = activation(option(0, int8_t{0}));
            break;
        case kConcatenation:
            step.operation = Operation::concatenation;
            // The axis counts the batch, which the tensors here leave out.
            step.axis = option(0, int32_t{0}) - 1;
            step.activation = activation(option(1, int8_t{0}));
            break;
        case kRelu:
            step.operation = Operation::relu;
            break;
        case kReshape:
            // The output tensor's declared shape is what counts; an input that lists the target
            // shape is not read.
            step.operation = Operation::reshape;
            break;
        case kPad:
            step.operation = Operation::pad;
            break;
        default:
            throw std::runtime_error("the face model uses operation " + std::to_string(operatorCodes_[code]) + ", which is not supported");
        }
        // This must come after transposeFilter, because the check reads the filter's sides in
        // their new order.
        checkShapes(step);
        network_.steps_.push_back(std::move(step));
    }

    // Copies the shape along with the values, because the output tensor has no data of its own and
    // readTensor may have cut its leading 1. A depthwise filter of 1 x 3 x 3 x 16 would be left
    // with three sides and be refused. No step is recorded, so the work is not repeated in run().
    void aliasConstant(int from, int to) {
        auto& tensors = network_.tensors_;
        tensors[to].values = tensors[from].values;
        tensors[to].shape = tensors[from].shape;
        constants_.insert(static_cast<size_t>(to));
    }

    // [out][y][x][in] to [y][x][in][out], so the inner loop runs over the outputs of one pixel.
    void transposeFilter(int index) {
        // Convolutions may share a filter, and laying it out a second time would scramble the
        // weights.
        if (transposed_.contains(index)) {
            return;
        }
        auto& filter = network_.tensors_[index];
        if (filter.shape.size() != 4 || filter.values.size() != elementCount(filter.shape)) {
            throw std::runtime_error("the face model has a convolution filter it cannot read");
        }
        const auto outputs = static_cast<size_t>(filter.shape[0]);
        const size_t perOutput = filter.values.size() / outputs;
        std::vector<float> laidOut(filter.values.size());
        for (size_t o = 0; o < outputs; ++o) {
            for (size_t k = 0; k < perOutput; ++k) {
                // With 2 outputs of 3 weights each, a0 a1 a2 b0 b1 b2 becomes a0 b0 a1 b1 a2 b2:
                // b1 moves from 1 * 3 + 1 = 4 to 1 * 2 + 1 = 3.
                laidOut[k * outputs + o] = filter.values[o * perOutput + k];
            }
        }
        filter.values = std::move(laidOut);
        filter.shape = {filter.shape[1], filter.shape[2], filter.shape[3], filter.shape[0]};
        transposed_.insert(index);
    }

    // Every activation must have the size the model declares; so the steps never index past a
    // tensor even in a damaged file.
    void checkShapes(const TfliteNetwork::Step& step) const {
        const auto& tensors = network_.tensors_;
        const auto& out = tensors[step.output];
        const auto& in = tensors[step.inputs.front()];
        const auto fail = [] { throw std::runtime_error("the face model has an operation whose shapes do not fit"); };
        using Operation = TfliteNetwork::Operation;
        // Constants keep their batch side, so they do not line up with activations. Concatenation
        // is let through because it examines all of its inputs itself.
        if (constants_.contains(step.inputs.front()) && step.operation != Operation::concatenation) {
            fail();
        }
        if (step.operation == Operation::reshape) {
            // Values are copied flat, so only the number of elements has to agree.
            if (elementCount(out.shape) != elementCount(in.shape)) {
                fail();
            }
            return;
        }
        if (step.operation == Operation::concatenation) {
            size_t total = 0;
            for (const int input : step.inputs) {
                if (tensors[input].shape.size() != out.shape.size()) {
                    fail();
                }
                total += elementCount(tensors[input].shape);
            }
            // The matching total keeps concatenate()'s write position inside the output. The axis
            // has already been lowered by one, so a model that joins along the batch arrives here
            // as -1 and is refused.
            if (total != elementCount(out.shape) || step.axis < 0 || static_cast<size_t>(step.axis) >= out.shape.size()) {
                fail();
            }
            return;
        }
        if (step.operation == Operation::relu) {
            if (out.shape != in.shape) {
                fail();
            }
            return;
        }
        if (step.operation == Operation::add) {
            // Both inputs must have the very same shape, because add() reads them at the same flat
            // index and does not broadcast.
            if (step.inputs.size() != 2 || tensors[step.inputs[1]].shape != in.shape || out.shape != in.shape) {
                fail();
            }
            return;
        }
        // The operations left, padding, pooling and the convolutions, address pixels by row,
        // column and channel.
        if (in.shape.size() != 3 || out.shape.size() != 3) {
            fail();
        }
        const int channels = in.shape[2];
        if (step.operation == Operation::pad) {
            const auto& paddings = tensors[step.inputs.at(1)].integers;
            // Four axes with a before and an after amount each, the batch's pair first.
            if (paddings.size() != 8) {
                fail();
            }
            for (int axis = 0; axis < 3; ++axis) {
                // With 0 before and 1 after, a height of 64 must be declared as 65 in the output.
                // Negative amounts are refused since pad() would then write before the start of a
                // row or of the output.
                if (paddings[2 + 2 * axis] < 0 || paddings[3 + 2 * axis] < 0 ||
                    in.shape[axis] + paddings[2 + 2 * axis] + paddings[3 + 2 * axis] != out.shape[axis]) {
                    fail();
                }
            }
            return;
        }
        // These hold for pooling, which keeps the channel count; the convolutions replace them
        // with their filter's sides.
        int filterHeight = step.filterHeight;
        int filterWidth = step.filterWidth;
        int outChannels = channels;
        if (step.operation != Operation::maxPool) {
            const auto& filter = tensors[step.inputs[1]];
            const auto& bias = tensors[step.inputs[2]];
            const bool depthwise = step.operation == Operation::depthwiseConvolution;
            // Laid out as [y][x][in][out], or [1][y][x][channel] for a depthwise one.
            if (filter.shape.size() != 4 || filter.values.size() != elementCount(filter.shape)) {
                fail();
            }
            filterHeight = filter.shape[depthwise ? 1 : 0];
            filterWidth = filter.shape[depthwise ? 2 : 1];
            outChannels = filter.shape[3];
            // The bias needs one value per output channel, because it is copied whole over each
            // output pixel.
            if ((depthwise ? filter.shape[3] : filter.shape[2]) != channels || bias.values.size() != static_cast<size_t>(outChannels)) {
                fail();
            }
        }
        // The strides are tested first because outputSide divides by them; a stride of zero stops
        // the evaluation before the division.
        if (step.strideX < 1 || step.strideY < 1 || out.shape[2] != outChannels ||
            out.shape[0] != outputSide(in.shape[0], filterHeight, step.strideY, step.samePadding) ||
            out.shape[1] != outputSide(in.shape[1], filterWidth, step.strideX, step.samePadding)) {
            fail();
        }
    }

    TfliteNetwork& network_;
    const FlatBuffer& buffer_;
    // The operation codes in file order; an operator names its code by position in this list.
    std::vector<int32_t> operatorCodes_;
    // Positions of the buffer tables, indexed by the number each tensor stores.
    std::vector<size_t> buffers_;
    // Indexes of the tensors whose values come from the file, including those filled by
    // aliasConstant.
    std::set<size_t> constants_;
    // Indexes of the filters already laid out for convolve().
    std::set<int> transposed_;
};

TfliteNetwork::TfliteNetwork(const std::filesystem::path& file) {
    // Outside the try block, since the message for a file that cannot be opened already names it.
    const FlatBuffer buffer(fileBytes(file));
    try {
        TfliteReader(*this, buffer).read();
    } catch (const std::runtime_error& error) {
        throw std::runtime_error("cannot load the face model " + file.string() + ": " + error.what());
    }
    // The steps write through pointers into storage of exactly this size, so it must exist before
    // the first run(). The input and the constants keep the values they were given while reading.
    for (const Step& step : steps_) {
        tensors_[step.output].values.assign(elementCount(tensors_[step.output].shape), 0.0f);
    }
}

// The reference stays tied to the network's own storage, so a later run() changes what it shows.
// When names repeat, the first tensor wins.
const std::vector<float>& TfliteNetwork::output(const std::string& name) const {
    for (const Tensor& tensor : tensors_) {
        if (tensor.name == name) {
            return tensor.values;
        }
    }
    throw std::runtime_error("the face model has no output " + name);
}

void TfliteNetwork::run() {
    for (const Step& step : steps_) {
        switch (step.operation) {
        case Operation::convolution:
            convolve(step);
            break;
        case Operation::depthwiseConvolution:
            convolveDepthwise(step);
            break;
        case Operation::maxPool:
            maxPool(step);
            break;
        case Operation::pad:
            pad(step);
            break;
        case Operation::add:
            add(step);
            break;
        case Operation::concatenation:
            concatenate(step);
            break;
        case Operation::relu:
            // The values are copied before they are clipped, so other steps that read the same
            // input still see it unclipped.
            tensors_[step.output].values = tensors_[step.inputs.front()].values;
            activate(tensors_[step.output].values, Activation::relu);
            break;
        case Operation::reshape:
            tensors_[step.output].values = tensors_[step.inputs.front()].values;
            break;
        }
    }
}

// Works in place: relu turns -2 into 0 and keeps 7.5, relu6 also lowers 7.5 to 6, and none leaves
// the values alone.
void TfliteNetwork::activate(std::vector<float>& values, Activation activation) {
    if (activation == Activation::relu) {
        for (float& value : values) {
            value = std::max(value, 0.0f);
        }
    } else if (activation == Activation::relu6) {
        for (float& value : values) {
            value = std::clamp(value, 0.0f, 6.0f);
        }
    }
}

namespace {

// Where a filter or pooling window lies over the input for each output pixel.
struct WindowPlacement {
    int filterHeight, filterWidth;
    int strideY, strideX;
    bool samePadding;
};

// For every output pixel: start(result) once, then tap(result, inputPixel, fy, fx) for every
// position of the window that falls inside the input (padding counts as absent).
template <typename Start, typename Tap>
void slideWindow(const std::vector<int>& inShape, const std::vector<float>& in, const std::vector<int>& outShape,
                 std::vector<float>& out, const WindowPlacement& window, Start start, Tap tap) {
    const int inHeight = inShape[0], inWidth = inShape[1], inChannels = inShape[2];
    const int outHeight = outShape[0], outWidth = outShape[1], outChannels = outShape[2];
    // With SAME padding the first window may start above or left of the input, at minus these
    // amounts.
    const int top = paddingBefore(inHeight, outHeight, window.filterHeight, window.strideY, window.samePadding);
    const int left = paddingBefore(inWidth, outWidth, window.filterWidth, window.strideX, window.samePadding);
    for (int oy = 0; oy < outHeight; ++oy) {
        for (int ox = 0; ox < outWidth; ++ox) {
            // Pixels lie row by row with channels innermost: in a 64-wide output of 16 channels,
            // row 2 and column 3 start at (128 + 3) * 16 = 2096.
            float* result = &out[(static_cast<size_t>(oy) * outWidth + ox) * outChannels];
            start(result);
            for (int fy = 0; fy < window.filterHeight; ++fy) {
                const int iy = oy * window.strideY - top + fy;
                // With a top padding of 1, the first window row of output row 0 lies at -1 and is
                // skipped. Rows past the bottom are skipped the same way.
                if (iy < 0 || iy >= inHeight) {
                    continue;
                }
                for (int fx = 0; fx < window.filterWidth; ++fx) {
                    const int ix = ox * window.strideX - left + fx;
                    if (ix >= 0 && ix < inWidth) {
                        tap(result, &in[(static_cast<size_t>(iy) * inWidth + ix) * inChannels], fy, fx);
                    }
                }
            }
        }
    }
}

}  // namespace

void TfliteNetwork::convolve(const Step& step) {
    const Tensor& in = tensors_[step.inputs[0]];
    const Tensor& filter = tensors_[step.inputs[1]];  // [y][x][in][out]
    const std::vector<float>& bias = tensors_[step.inputs[2]].values;
    Tensor& out = tensors_[step.output];
    const int filterWidth = filter.shape[1];
    const int inChannels = in.shape[2];
    const int outChannels = out.shape[2];
    const WindowPlacement window{filter.shape[0], filterWidth, step.strideY, step.strideX, step.samePadding};
    // Each output pixel starts from the bias, and each tap adds one filter position's share to it.
    slideWindow(
        in.shape, in.values, out.shape, out.values, window, [&](float* result) { std::copy(bias.begin(), bias.end(), result); },
        [&](float* result, const float* pixel, int fy, int fx) {
            // With a 3-wide filter, 16 input and 32 output channels, position fy = 1, fx = 2
            // starts at (3 + 2) * 16 * 32 = 2560.
            const float* tap = &filter.values[(static_cast<size_t>(fy) * filterWidth + fx) * inChannels * outChannels];
            for (int i = 0; i < inChannels; ++i) {
                const float value = pixel[i];
                // The weights from one input channel to all the outputs are adjacent, so the inner
                // loop runs through memory without jumps. This relies on the layout made by
                // transposeFilter.
                const float* row = tap + static_cast<size_t>(i) * outChannels;
                for (int o = 0; o < outChannels; ++o) {
                    result[o] += value * row[o];
                }
            }
        });
    // Clipping has to wait until the sums are complete, as clipping partial sums would change the
    // result.
    activate(out.values, step.activation);
}

void TfliteNetwork::convolveDepthwise(const Step& step) {
    const Tensor& in = tensors_[step.inputs[0]];
    const Tensor& filter = tensors_[step.inputs[1]];  // [1][y][x][channel]
    const std::vector<float>& bias = tensors_[step.inputs[2]].values;
    Tensor& out = tensors_[step.output];
    const int filterWidth = filter.shape[2];
    const int channels = in.shape[2];
    const WindowPlacement window{filter.shape[1], filterWidth, step.strideY, step.strideX, step.samePadding};
    slideWindow(
        in.shape, in.values, out.shape, out.values, window, [&](float* result) { std::copy(bias.begin(), bias.end(), result); },
        [&](float* result, const float* pixel, int fy, int fx) {
            // There is one weight per channel at each position, so the offset has no factor for
            // output channels and channel c only feeds channel c.
            const float* tap = &filter.values[(static_cast<size_t>(fy) * filterWidth + fx) * channels];
            for (int c = 0; c < channels; ++c) {
                result[c] += pixel[c] * tap[c];
            }
        });
    activate(out.values, step.activation);
}

void TfliteNetwork::maxPool(const Step& step) {
    const Tensor& in = tensors_[step.inputs[0]];
    Tensor& out = tensors_[step.output];
    const int channels = in.shape[2];
    const WindowPlacement window{step.filterHeight, step.filterWidth, step.strideY, step.strideX, step.samePadding};
    // Starting from minus infinity lets negative values win: the maximum of -3 and -1 is -1, where
    // a start of zero would give 0.
    slideWindow(
        in.shape, in.values, out.shape, out.values, window, [&](float* result) { std::fill(result, result + channels, -INFINITY); },
        [&](float* result, const float* pixel, int, int) {
            for (int c = 0; c < channels; ++c) {
                result[c] = std::max(result[c], pixel[c]);
            }
        });
    activate(out.values, step.activation);
}

void TfliteNetwork::pad(const Step& step) {
    const Tensor& in = tensors_[step.inputs[0]];
    const std::vector<int32_t>& paddings = tensors_[step.inputs[1]].integers;  // batch first, then before and after of each axis
    Tensor& out = tensors_[step.output];
    const int inHeight = in.shape[0], inWidth = in.shape[1], inChannels = in.shape[2];
    const int outWidth = out.shape[1], outChannels = out.shape[2];
    // Clears the whole output, so whatever the copies below do not cover is the padding.
    std::fill(out.values.begin(), out.values.end(), 0.0f);
    for (int y = 0; y < inHeight; ++y) {
        for (int x = 0; x < inWidth; ++x) {
            const float* source = &in.values[(static_cast<size_t>(y) * inWidth + x) * inChannels];
            // With 1 row before and 2 columns before, input pixel (0, 0) lands in row 1, column 2.
            // The last term moves past any channels padded in front.
            float* target = &out.values[(static_cast<size_t>(y + paddings[2]) * outWidth + x + paddings[4]) * outChannels + paddings[6]];
            std::copy(source, source + inChannels, target);
        }
    }
}

void TfliteNetwork::add(const Step& step) {
    const std::vector<float>& a = tensors_[step.inputs[0]].values;
    const std::vector<float>& b = tensors_[step.inputs[1]].values;
    std::vector<float>& out = tensors_[step.output].values;
    // checkShapes has made the three sizes equal, so the output's length bounds both inputs.
    for (size_t k = 0; k < out.size(); ++k) {
        out[k] = a[k] + b[k];
    }
    activate(out, step.activation);
}

void TfliteNetwork::concatenate(const Step& step) {
    Tensor& out = tensors_[step.output];
    // Each input contributes a block of its own length along the axis for every outer index.
    size_t outer = 1;
    // An axis of 0 leaves this at 1, and each input is then copied in one piece.
    for (int axis = 0; axis < step.axis; ++axis) {
        outer *= static_cast<size_t>(out.shape[axis]);
    }
    float* target = out.values.data();
    for (size_t o = 0; o < outer; ++o) {
        for (const int input : step.inputs) {
            const std::vector<float>& values = tensors_[input].values;
            // Joining 2 x 2 x 1 and 2 x 2 x 3 along the channels gives 4 outer indexes and blocks
            // of 1 and 3, so each pixel receives 1 + 3 values in input order.
            const size_t block = values.size() / outer;
            std::copy(values.begin() + static_cast<std::ptrdiff_t>(o * block), values.begin() + static_cast<std::ptrdiff_t>((o + 1) * block), target);
            target += block;
        }
    }
    activate(out.values, step.activation);
}

}  // namespace zanvio
