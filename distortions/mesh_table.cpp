/*
 * Turns a file of grid displacements into the vertex arrays of the mesh distortions, and back into
 * a file. MeshGrid fixes the order of the triangle corners, and both the positions and the texture
 * coordinates are expanded through that one list, so entry n of each describes the same vertex.
 * MeshTable adds its displacements to the even grid and converts the result to clip space. Its
 * read and write must agree on the layout: magic, rows, columns, then an x and y pair for each
 * point.
 */
#include "distortions/mesh_table.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "base/atomic_file.h"
#include "base/os.h"

namespace zanvio {
namespace {

constexpr std::array<char, 4> kMagic = {'Z', 'M', 'S', 'H'};
constexpr double kUnitsPerOutput = 65536.0;
constexpr size_t kHeaderSize = kMagic.size() + 4;
// 8 + 4800 * 4 = 19208 bytes, the one size read accepts.
constexpr size_t kFileSize = kHeaderSize + MeshGrid::kPoints * 4;

// Rounds to the nearest unit: 0.1 becomes 6554 and reads back as about 0.100006. The range is
// lopsided, so -0.5 fits but 0.5 gives 32768 and throws.
int16_t quantise(double value) {
    const long units = std::lround(value * kUnitsPerOutput);
    if (units < INT16_MIN || units > INT16_MAX) {
        throw MeshTableError("a mesh displacement of " + std::to_string(value) + " does not fit the table format");
    }
    return static_cast<int16_t>(units);
}

void putLittleEndian(std::vector<uint8_t>& bytes, uint16_t value) {
    bytes.push_back(static_cast<uint8_t>(value & 0xff));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

uint16_t getLittleEndian(const std::string& bytes, size_t offset) {
    // Each char is made unsigned before widening, or a byte of 0x80 and above could spread its
    // sign over the high bits. Bytes 0x9a, 0x19 give 0x199a, 6554.
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[offset]) | static_cast<uint8_t>(bytes[offset + 1]) << 8);
}

}  // namespace

Point MeshGrid::undistorted(int row, int column) {
    // Dividing by one less than the count puts the last row and column exactly on 1.
    return {column / double(kColumns - 1), row / double(kRows - 1)};
}

const std::vector<int>& MeshGrid::triangleCorners() {
    static const std::vector<int> corners = [] {
        std::vector<int> list;
        list.reserve(kVertices);
        for (int i = 0; i < kRows - 1; ++i) {
            for (int j = 0; j < kColumns - 1; ++j) {
                // The first cell yields 60, 61, 1 and then 0, 60, 1.
                for (const int corner : {index(i + 1, j), index(i + 1, j + 1), index(i, j + 1),  //
                                         index(i, j), index(i + 1, j), index(i, j + 1)}) {
                    list.push_back(corner);
                }
            }
        }
        return list;
    }();
    return corners;
}

const std::vector<float>& MeshGrid::textureCoordinates(bool rotateRight) {
    const auto build = [](bool turned) {
        std::vector<float> coordinates;
        coordinates.reserve(kVertices * 2);
        for (const int corner : triangleCorners()) {
            // Undoes index(): corner 61 is row 1, column 1.
            const Point p = undistorted(corner / kColumns, corner % kColumns);
            // Output (x, y) reads the input at (y, 1 - x) when turned right, at (y, x) otherwise.
            coordinates.push_back(static_cast<float>(p.y));
            coordinates.push_back(static_cast<float>(turned ? 1.0 - p.x : p.x));
        }
        return coordinates;
    };
    // Both tables are built on the first call, whichever is asked for, and then stay in place, so
    // callers may keep pointers into them.
    static const std::vector<float> turnedRight = build(true);
    static const std::vector<float> transposed = build(false);
    return rotateRight ? turnedRight : transposed;
}

// Needs a full set of displacements, since the lookup is unchecked. The result is not clamped and
// may lie outside 0..1.
Point MeshTable::position(int row, int column) const {
    const Point base = MeshGrid::undistorted(row, column);
    const Point moved = displacements[static_cast<size_t>(MeshGrid::index(row, column))];
    return {base.x + moved.x, base.y + moved.y};
}

std::vector<float> MeshTable::trianglePositions(bool mirrorVertically) const {
    std::vector<float> positions;
    positions.reserve(MeshGrid::kVertices * 2);
    for (const int corner : MeshGrid::triangleCorners()) {
        const Point p = position(corner / MeshGrid::kColumns, corner % MeshGrid::kColumns);
        // Maps 0..1 to -1..1, so 0.25 becomes -0.5. The displacement is already included, so
        // mirroring flips the warp along with the grid.
        const double clipY = 2.0 * p.y - 1.0;
        positions.push_back(static_cast<float>(2.0 * p.x - 1.0));
        positions.push_back(static_cast<float>(mirrorVertically ? -clipY : clipY));
    }
    return positions;
}

MeshTable MeshTable::read(const std::filesystem::path& path) {
    // One byte more than a table holds tells a longer file from a table.
    std::string whyNot;
    const std::optional<std::string> read = OperatingSystem::readRegularFile(path, kFileSize + 1, &whyNot);
    if (!read) {
        throw MeshTableError("cannot read the mesh table " + path.string() + " (" + whyNot + ")");
    }
    const std::string& bytes = *read;
    // The size is tested first, so the later tests cannot read past the end of a short file.
    if (bytes.size() != kFileSize || std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0 ||
        getLittleEndian(bytes, 4) != MeshGrid::kRows || getLittleEndian(bytes, 6) != MeshGrid::kColumns) {
        throw MeshTableError("'" + path.string() + "' is not an 80 x 60 mesh table");
    }
    MeshTable table;
    table.displacements.reserve(MeshGrid::kPoints);
    for (size_t offset = kHeaderSize; offset < kFileSize; offset += 4) {
        // The cast to a signed type brings negative displacements back: 0xffff becomes -1, not
        // 65535.
        const auto x = static_cast<int16_t>(getLittleEndian(bytes, offset));
        const auto y = static_cast<int16_t>(getLittleEndian(bytes, offset + 2));
        table.displacements.push_back({x / kUnitsPerOutput, y / kUnitsPerOutput});
    }
    return table;
}

void MeshTable::write(const std::filesystem::path& path) const {
    std::vector<uint8_t> bytes(kMagic.begin(), kMagic.end());
    putLittleEndian(bytes, MeshGrid::kRows);
    putLittleEndian(bytes, MeshGrid::kColumns);
    for (const Point& moved : displacements) {
        putLittleEndian(bytes, static_cast<uint16_t>(quantise(moved.x)));
        putLittleEndian(bytes, static_cast<uint16_t>(quantise(moved.y)));
    }
    // Reached only when every displacement has been quantised, so a value that does not fit throws
    // before the path is touched.
    writeFileAtomically(path, bytes);
}

}  // namespace zanvio
