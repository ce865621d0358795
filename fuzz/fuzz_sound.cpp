/*
 * Opens the fuzz input as an .m4a file and reads a bounded amount of sound from it; a MediaError
 * is an accepted outcome.
 */
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_file.h"
#include "media/audio_file_reader.h"
#include "media/media_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (zanvio::quietMediaLibraryMessages(), true);
    (void)quiet;
    try {
        zanvio::AudioFileReader reader(zanvio::fuzz::inputFile(data, size, ".m4a"));
        constexpr uint32_t kFrames = 4096;
        std::vector<std::vector<float>> planes(reader.processingFormat().channelCount, std::vector<float>(kFrames));
        std::vector<float*> pointers;
        for (auto& plane : planes) {
            pointers.push_back(plane.data());
        }
        // A short read ends the loop, and 16 blocks cap it at 65536 frames. The pointers stay
        // valid because planes is not resized after they are taken.
        for (int block = 0; block < 16 && reader.read(pointers.data(), kFrames) == kFrames; ++block) {
        }
    } catch (const zanvio::MediaError&) {
    }
    return 0;
}
