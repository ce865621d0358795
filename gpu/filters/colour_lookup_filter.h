#pragma once

#include "gpu/two_input_filter.h"

namespace zanvio {

// Replaces the base's colour (input 0) through a lookup picture (input 1): a 512x512 picture of
// 8x8 tiles of 64x64, a 64-step colour cube where blue picks the tile (row-major), red the
// column and green the row inside it. The two tiles nearest to blue are mixed. Alpha is kept.
class ColourLookupFilter : public TwoInputFilter {
public:
    ColourLookupFilter();
};

}  // namespace zanvio
