/*
 * Writes movies whose frames can be told apart after lossy coding, by giving each a grey level
 * that numberedFrameLevel and numberedFrameIndex convert to and from its number.
 */
#include "tests/support/movie_fixture.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "media/media_encoder.h"
#include "media/media_error.h"

namespace zanvio::testing {

// Levels run from 16 to 232 and repeat after ten frames: frame 12 looks like frame 2, at 64.
int numberedFrameLevel(int index) {
    return 16 + 24 * (index % 10);
}

int numberedFrameIndex(int level) {
    // Rounding absorbs shifts of less than 12 levels: 70 gives 2.25, so frame 2. The result is the
    // frame number modulo ten.
    return static_cast<int>(std::lround((level - 16) / 24.0));
}

void writeNumberedMovie(const std::filesystem::path& path, int frames, int framesPerSecond, ImageSize size) {
    quietMediaLibraryMessages();
    VideoTrackSettings settings;
    settings.width = size.width;
    settings.height = size.height;
    settings.framesPerSecond = framesPerSecond;
    settings.quality = 10;
    settings.preset = "veryfast";  // keeps B-frames, so decoding reorders
    MediaEncoder encoder(path, settings, std::nullopt);
    const int band = size.height / 8;
    for (int i = 0; i < frames; ++i) {
        RgbaImage frame(size.width, size.height);
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x) {
                uint8_t* pixel = frame.pixel(x, y);
                const auto level = static_cast<uint8_t>(numberedFrameLevel(i));
                const bool top = y < band;
                const bool bottom = y >= size.height - band;
                pixel[0] = bottom ? 255 : top ? 0 : level;
                pixel[1] = top || bottom ? 0 : level;
                pixel[2] = top ? 255 : bottom ? 0 : level;
                pixel[3] = 255;
            }
        }
        encoder.writeVideoFrame(frame);
    }
    // Called once the last frame is written, to complete the movie.
    encoder.finish();
}

}  // namespace zanvio::testing
