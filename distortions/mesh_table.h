#pragma once

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "base/geometry.h"

namespace zanvio {

// The grid the mesh distortions are drawn on: 80 rows down the output by 60 columns across it.
// Every cell is cut along the diagonal from (row + 1, column) to (row, column + 1).
struct MeshGrid {
    static constexpr int kRows = 80;
    static constexpr int kColumns = 60;
    static constexpr int kPoints = kRows * kColumns;
    static constexpr int kTriangles = (kRows - 1) * (kColumns - 1) * 2;
    static constexpr int kVertices = kTriangles * 3;

    static int index(int row, int column) { return row * kColumns + column; }
    // Output position (0..1) of a grid point on the undistorted grid.
    static Point undistorted(int row, int column);
    // The grid point of every triangle vertex, in drawing order.
    static const std::vector<int>& triangleCorners();
    // Texture coordinates of every triangle vertex, x,y pairs: the rotate-right table, or the
    // rotate-right-and-flip-vertical table that serves every other code.
    static const std::vector<float>& textureCoordinates(bool rotateRight);
};

class MeshTableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A mesh as artwork: the displacement of every grid point from its undistorted output position,
// in output units. Stored as 16-bit fixed point (1/65536), row by row.
struct MeshTable {
    std::vector<Point> displacements;  // MeshGrid::kPoints, index(row, column)

    Point position(int row, int column) const;
    // Clip-space positions of every triangle vertex, x,y pairs, optionally mirrored top to bottom.
    std::vector<float> trianglePositions(bool mirrorVertically = false) const;

    // Throws MeshTableError naming the file when it is missing or malformed.
    static MeshTable read(const std::filesystem::path& path);
    void write(const std::filesystem::path& path) const;
};

}  // namespace zanvio
