#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "media/media_error.h"

// The input as words split at zero bytes, parsed with the options of the still command; the
// file names are checked as the commands check them (only looked at, never opened).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> words(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            words.emplace_back();
        } else {
            words.back() += static_cast<char>(data[i]);
        }
    }
    try {
        const zanvio::cli::Arguments arguments(words, {"--distortion", "--in", "--out", "--rotation", "--time"},
                                               {"--thumb", "--back"});
        arguments.flag("--thumb");
        arguments.number("--time", 0.0, 86400.0);
        arguments.number("--rotation", 0, 7);
        arguments.requiredFile("--in", zanvio::FileUse::read);
        arguments.requiredFile("--out", zanvio::FileUse::write);
    } catch (const zanvio::cli::UsageError&) {
    } catch (const zanvio::MediaError&) {
    }
    return 0;
}
