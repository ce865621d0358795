/*
 * Feeds the fuzz input to the picture loader through a temporary .png file and traps when a loaded
 * picture's buffer does not match its dimensions.
 */
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_file.h"
#include "media/media_error.h"
#include "media/picture_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (zanvio::quietMediaLibraryMessages(), true);
    (void)quiet;
    try {
        const zanvio::RgbaImage picture = zanvio::loadPicture(zanvio::fuzz::inputFile(data, size, ".png"));
        // The cast makes the whole product size_t, so large dimensions do not overflow int.
        if (picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height * 4) {
            __builtin_trap();
        }
    } catch (const zanvio::MediaError&) {
    }
    return 0;
}
