#pragma once

#include "gpu/filter_parameter.h"
#include "gpu/filters/neighbour_sampling_filter.h"

namespace zanvio {

// Edges lit where the picture brightens towards the right, everything else black: a 3x3
// convolution of the colour, then (rgb + rgb²) / 2, with the centre's alpha.
class FilterGlowingEdges : public NeighbourSamplingFilter {
public:
    FilterGlowingEdges();

    // Rows apply to the top, middle and bottom rows of the neighbourhood, columns to its left,
    // centre and right columns.
    void setConvolutionKernel(const Matrix3& kernel) { kernel_.set(kernel); }
    const Matrix3& convolutionKernel() const { return kernel_.get(); }

private:
    FilterParameter<Matrix3> kernel_{
        *this, "convolutionMatrix", Matrix3{{-1.5f, 0.0f, 1.5f, -3.0f, 0.0f, 3.0f, -1.5f, 0.0f, 1.5f}}};
};

}  // namespace zanvio
