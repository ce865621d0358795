/*
 * Checks that a picture is refused by the size its header declares. Each file starts as a real 4
 * by 4 PNG; its width and height are then overwritten and the header's checksum is worked out
 * again, so that the size is the only thing to object to.
 */
#include "media/picture_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "media/media_error.h"
#include "tests/support/temporary_folder.h"

namespace zanvio {
namespace {

namespace fs = std::filesystem;

uint32_t crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        // Without the cast a signed char above 127 would be extended with ones and disturb the
        // upper bits of the sum.
        crc ^= static_cast<uint8_t>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            // 0 - 1 gives all ones and 0 - 0 gives zero, so the polynomial is mixed in only when
            // the lowest bit is set.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// Highest byte first, as PNG stores numbers: 20000 becomes 00 00 4E 20. The four bytes must
// already exist, since nothing here grows the string.
void putBigEndian(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<size_t>(i)] = static_cast<char>(value >> (24 - 8 * i));
    }
}

// A small real PNG whose header then claims another size, as a hostile file would.
fs::path pngDeclaring(const fs::path& folder, uint32_t width, uint32_t height) {
    const fs::path path = folder / (std::to_string(width) + "x" + std::to_string(height) + ".png");
    writePng(RgbaImage(4, 4), path);
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    constexpr size_t kHeaderType = 12;  // after the signature and the chunk length
    putBigEndian(bytes, kHeaderType + 4, width);
    putBigEndian(bytes, kHeaderType + 8, height);
    // The checksum covers the 4 bytes of the type and the 13 of the header data, so it is taken
    // after both sizes are in place and stored right behind them.
    putBigEndian(bytes, kHeaderType + 17, crc32(bytes.substr(kHeaderType, 17)));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
}

TEST(PictureLimits, PicturesBeyondTheLimitsAreRefusedBeforeDecoding) {
    testing::TemporaryFolder folder;
    struct Case {
        uint32_t width;
        uint32_t height;
    };
    // The first two break a limit on one side. The last has shorter sides than those but 144
    // million pixels in all.
    for (const Case c : {Case{20000, 4}, Case{4, 16385}, Case{12000, 12000}}) {
        const fs::path path = pngDeclaring(folder.path(), c.width, c.height);
        try {
            loadPicture(path);
            ADD_FAILURE() << path.filename() << " was read";
        } catch (const MediaError& error) {
            // The pixel data fits only 4 by 4, so decoding would fail as well; this wording shows
            // that the limit was the reason.
            EXPECT_NE(std::string(error.what()).find("larger than"), std::string::npos) << error.what();
        }
    }
    // Goes through the same rewriting, which shows that the patched header and checksum are not
    // what gets the others refused.
    EXPECT_EQ(loadPicture(pngDeclaring(folder.path(), 4, 4)).width, 4) << "the untouched size still reads";
}

}  // namespace
}  // namespace zanvio
