/*
 * Keeps a 4:2:0 picture in one block, luma first, then blue, then red, and hands out pointers into
 * it for writing or reading. These pointers are valid only while the picture keeps its buffer.
 */
#include "media/yuv420.h"

#include <stdexcept>

namespace zanvio {

Yuv420Picture::Yuv420Picture(ImageSize size) : size_(size) {
    if (size.empty() || size.width % 2 != 0 || size.height % 2 != 0) {
        throw std::invalid_argument("a 4:2:0 picture needs an even size");
    }
    const auto lumaBytes = static_cast<size_t>(size.width) * size.height;
    // Each chroma plane has a quarter of the luma samples: 4 by 2 pixels take 8 + 2 + 2 = 12
    // bytes.
    bytes_.resize(lumaBytes + lumaBytes / 2);
}

Yuv420Planes Yuv420Picture::planes() {
    const auto lumaBytes = static_cast<size_t>(size_.width) * size_.height;
    uint8_t* luma = bytes_.data();
    return {luma, luma + lumaBytes, luma + lumaBytes + lumaBytes / 4, size_.width, size_.width / 2, size_.width / 2};
}

Yuv420View Yuv420Picture::view() const {
    const auto lumaBytes = static_cast<size_t>(size_.width) * size_.height;
    const uint8_t* luma = bytes_.data();
    return {luma, luma + lumaBytes, luma + lumaBytes + lumaBytes / 4, size_.width, size_.width / 2, size_.width / 2, size_};
}

}  // namespace zanvio
