#pragma once

#include <string>
#include <vector>

#include "gpu/two_pass_filter.h"

namespace zanvio {

// A separable blur whose two passes run one program: the centre and `pairs` pairs of reads either
// side along the pass's axis, weighing the texels of a symmetric kernel. Where a side holds more
// texels than the program has reads, a read carries neighbouring texels (a linear-filtered read
// placed by their weights gives their weighted sum); otherwise every read is a whole texel, which
// needs no filtering.
class PairedReadsBlur : public TwoPassFilter {
public:
    // The program's uniforms are centreWeight, pairOffsetN (in texel steps) and pairWeightN.
    static const char* const kVertexShader;
    static std::string fragmentShader(int pairs);

protected:
    explicit PairedReadsBlur(int pairs);
    // The second pass runs a program of its own on the first's output, with the same uniforms: a
    // stage that finishes the blur itself and does more with it.
    PairedReadsBlur(int pairs, const std::string& secondVertex, const std::string& secondFragment);

    // The kernel: the centre's weight first, then that of each of the two texels k steps out.
    void setTexelWeights(const std::vector<double>& weights);
    int pairs() const { return pairs_; }

private:
    int pairs_;
};

}  // namespace zanvio
