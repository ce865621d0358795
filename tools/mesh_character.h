// Measures a mesh table the way the meshes are characterised: the region moved, the largest
// displacement, the displacement at three grid points, border points moved inwards and triangles
// drawn mirrored. Shared by the mesh generator and the tests that check the shipped tables.
#pragma once

#include <cmath>

#include "distortions/mesh_table.h"

namespace zanvio::mesh {

// A grid point counts as moved, or as moved inwards at the border, beyond this distance.
constexpr double kMovedThreshold = 0.005;

struct GridPoint {
    int row;
    int column;
};

constexpr GridPoint kProbes[3] = {{32, 15}, {16, 30}, {47, 30}};

struct Character {
    // Undistorted output ranges of the points moved by more than the threshold.
    double minX = 1, maxX = 0, minY = 1, maxY = 0;
    double largest = 0;
    GridPoint largestAt{0, 0};
    Point largestVector;
    Point probes[3];
    int inwardBorderPoints = 0;
    int foldedTriangles = 0;
};

inline double signedArea(Point a, Point b, Point c) {
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

inline Character characterise(const MeshTable& table) {
    Character character;
    for (int i = 0; i < MeshGrid::kRows; ++i) {
        for (int j = 0; j < MeshGrid::kColumns; ++j) {
            const Point d = table.displacements[static_cast<size_t>(MeshGrid::index(i, j))];
            const Point at = MeshGrid::undistorted(i, j);
            const double length = std::hypot(d.x, d.y);
            if (length > kMovedThreshold) {
                character.minX = std::min(character.minX, at.x);
                character.maxX = std::max(character.maxX, at.x);
                character.minY = std::min(character.minY, at.y);
                character.maxY = std::max(character.maxY, at.y);
            }
            if (length > character.largest) {
                character.largest = length;
                character.largestAt = {i, j};
                character.largestVector = d;
            }
            const bool inwards =
                (j == 0 && d.x > kMovedThreshold) || (j == MeshGrid::kColumns - 1 && -d.x > kMovedThreshold) ||
                (i == 0 && d.y > kMovedThreshold) || (i == MeshGrid::kRows - 1 && -d.y > kMovedThreshold);
            character.inwardBorderPoints += inwards ? 1 : 0;
        }
    }
    for (int k = 0; k < 3; ++k) {
        character.probes[k] =
            table.displacements[static_cast<size_t>(MeshGrid::index(kProbes[k].row, kProbes[k].column))];
    }
    const auto& corners = MeshGrid::triangleCorners();
    for (size_t v = 0; v < corners.size(); v += 3) {
        const auto point = [&](size_t n, bool moved) {
            const int corner = corners[v + n];
            return moved ? table.position(corner / MeshGrid::kColumns, corner % MeshGrid::kColumns)
                         : MeshGrid::undistorted(corner / MeshGrid::kColumns, corner % MeshGrid::kColumns);
        };
        const double before = signedArea(point(0, false), point(1, false), point(2, false));
        const double after = signedArea(point(0, true), point(1, true), point(2, true));
        character.foldedTriangles += before * after < 0 ? 1 : 0;
    }
    return character;
}

}  // namespace zanvio::mesh
