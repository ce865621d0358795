#pragma once

#include "gpu/two_input_filter.h"

namespace zanvio {

// Replaces the base's colour (input 0) through a lookup picture (input 1): a 512x512 picture of
// 8x8 tiles of 64x64, a 64-step colour cube where blue picks the tile (row-major), red the
// column and green the row inside it. The two tiles nearest to blue are mixed. Alpha is kept.
// Each picture that arrives is copied into a 3D texture, so a colour takes one filtered read that
// mixes the neighbouring steps of all three axes at once.
class ColourLookupFilter : public TwoInputFilter {
public:
    ColourLookupFilter();
    ~ColourLookupFilter() override;

    // FrameTarget
    void setInputFramebuffer(FramebufferPtr framebuffer, int index) override;
    void newFrameReady(MediaTime time, int index) override;

private:
    unsigned cube_ = 0;  // GLuint name, made on the processing queue
    int cubeUniform_ = -1;
};

}  // namespace zanvio
