/*
 * Writes a blur program with a fixed number of read pairs and turns a symmetric kernel into that
 * program's uniforms. The pair count given at construction sets both how many numbered uniforms
 * the generated source declares and how many setTexelWeights() fills, so the two must agree. A
 * later kernel changes uniform values only, never the shader text.
 */
#include "gpu/filters/paired_reads_blur.h"

#include <algorithm>
#include <utility>

namespace zanvio {

const char* const PairedReadsBlur::kVertexShader = R"(
attribute vec4 position;
attribute vec4 inputTextureCoordinate;
uniform highp float texelWidthOffset;
uniform highp float texelHeightOffset;
varying highp vec2 textureCoordinate;
varying highp vec2 texelStep;
void main() {
    gl_Position = position;
    textureCoordinate = inputTextureCoordinate.xy;
    texelStep = vec2(texelWidthOffset, texelHeightOffset);
}
)";

// Exactly the reads needed, unrolled: on a software rasteriser every read written in the program
// costs, whether a uniform switches it off or not.
std::string PairedReadsBlur::fragmentShader(int pairs) {
    std::string source = R"(
precision highp float;
uniform sampler2D inputImageTexture;
uniform highp float centreWeight;
varying highp vec2 textureCoordinate;
varying highp vec2 texelStep;
)";
    for (int k = 1; k <= pairs; ++k) {
        const std::string n = std::to_string(k);
        source += "uniform highp float pairWeight" + n + ";\nuniform highp float pairOffset" + n + ";\n";
    }
    source += "void main() {\n    vec4 sum = texture2D(inputImageTexture, textureCoordinate) * centreWeight;\n";
    for (int k = 1; k <= pairs; ++k) {
        const std::string n = std::to_string(k);
        // Both sides share one weight, so pairWeightN is what a single side contributes, not the
        // pair's total.
        source += "    sum += (texture2D(inputImageTexture, textureCoordinate + texelStep * pairOffset" + n +
                  ") + texture2D(inputImageTexture, textureCoordinate - texelStep * pairOffset" + n + ")) * pairWeight" +
                  n + ";\n";
    }
    return source + "    gl_FragColor = sum;\n}\n";
}

PairedReadsBlur::PairedReadsBlur(int pairs) : PairedReadsBlur(pairs, kVertexShader, fragmentShader(pairs)) {}

// The base is built before pairs_ is set, so the source is generated from the parameter.
PairedReadsBlur::PairedReadsBlur(int pairs, const std::string& secondVertex, const std::string& secondFragment)
    : TwoPassFilter(kVertexShader, fragmentShader(pairs), secondVertex, secondFragment), pairs_(pairs) {}

void PairedReadsBlur::setTexelWeights(const std::vector<double>& weights) {
    // Nothing is normalised here: brightness holds only if the centre plus twice the other weights
    // is 1. An empty kernel leaves the centre alone at 1.
    setFloatInBothPasses("centreWeight", static_cast<float>(weights.empty() ? 1.0 : weights[0]));
    // The texels that weigh something, by their steps out; runs of them share a read.
    std::vector<std::pair<int, double>> texels;
    for (size_t k = 1; k < weights.size(); ++k) {
        if (weights[k] > 0.0) {
            texels.emplace_back(static_cast<int>(k), weights[k]);
        }
    }
    const size_t pairs = static_cast<size_t>(pairs_);
    // Rounded up so that no texel is left over: 5 texels on 2 pairs give runs of 3 and 2. The
    // minimum of 1 covers a kernel with no side texels.
    const size_t run = std::max<size_t>(1, (texels.size() + pairs - 1) / pairs);
    for (size_t pair = 0; pair < pairs; ++pair) {
        double weight = 0.0;
        double moment = 0.0;
        for (size_t i = pair * run; i < std::min(texels.size(), (pair + 1) * run); ++i) {
            weight += texels[i].second;
            // Weights 0.2 at step 1 and 0.1 at step 2 give weight 0.3 and offset 0.4 / 0.3 = 1.33,
            // where linear filtering mixes them 2:1.
            moment += texels[i].second * texels[i].first;
        }
        const std::string n = std::to_string(pair + 1);
        setFloatInBothPasses(("pairWeight" + n).c_str(), static_cast<float>(weight));
        // A read weighing nothing stays on a texel.
        setFloatInBothPasses(("pairOffset" + n).c_str(), static_cast<float>(weight > 0.0 ? moment / weight : 0.0));
    }
    setReadsWholeStepsInBothPasses(run == 1);
}

}  // namespace zanvio
