#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_file.h"
#include "media/media_error.h"
#include "media/movie_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (zanvio::quietMediaLibraryMessages(), true);
    (void)quiet;
    try {
        zanvio::MovieDecoder decoder(zanvio::fuzz::inputFile(data, size, ".mov"));
        // A few frames are enough to reach every path; a long movie only costs time.
        for (int frame = 0; frame < 8 && decoder.decodeNext(); ++frame) {
            decoder.picture();
        }
        decoder.decodeFrameAt(decoder.duration() / 2);
    } catch (const zanvio::MediaError&) {
    }
    return 0;
}
