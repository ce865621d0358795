#pragma once

#include "gpu/shader_filter.h"

namespace zanvio {

// A region of the frame to keep, in 0..1 of the frame as output (after the input rotation).
struct CropRegion {
    double x = 0, y = 0, width = 1, height = 1;
    bool operator==(const CropRegion&) const = default;
};

// Keeps a region of the frame; the output has the region's pixel size.
class CropFilter : public ShaderFilter {
public:
    explicit CropFilter(CropRegion region = {});

    void setCropRegion(CropRegion region);
    CropRegion cropRegion() const { return region_; }

    // The base draws at the size it is told; tell it the cropped size.
    void setInputSize(ImageSize size, int index) override;

protected:
    const QuadCoordinates& textureCoordinatesFor(int code) const override;

private:
    CropRegion region_;
    mutable QuadCoordinates cropped_{};
};

}  // namespace zanvio
