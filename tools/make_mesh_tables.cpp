// Generates the position tables of the mesh distortions. Each mesh is a smooth displacement field
// through a few control points: compactly supported radial bumps (Wendland C2, stretched per axis)
// whose weights are solved so the field takes exactly the given displacement at every control
// point. Prints the characterisation of each table it writes.
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <vector>

#include "distortions/mesh_table.h"
#include "tools/mesh_character.h"

namespace {

using zanvio::MeshGrid;
using zanvio::MeshTable;
using zanvio::Point;

// The displacement is the total the finished field must have at this point, not the strength of
// its own bump, since neighbouring bumps add to it. Both reaches must be above zero because
// wendland() divides by them.
struct ControlPoint {
    double x, y;    // where, in output units
    double dx, dy;  // its displacement
    double sx, sy;  // reach of its bump across and down
};

struct Mesh {
    const char* name;
    // No two points may share a position, even with different reaches: their equations in build()
    // would have equal left sides, and solve() would meet a zero pivot.
    std::vector<ControlPoint> points;
};

// Height of one bump at (x, y): 1 at its centre, falling smoothly to 0 at the edge of an ellipse
// with radii sx and sy. For a reach of 0.36 across, a point 0.18 to the side has r = 0.5 and gets
// 0.0625 * 3 = 0.1875.
double wendland(const ControlPoint& bump, double x, double y) {
    const double u = (x - bump.x) / bump.sx;
    const double v = (y - bump.y) / bump.sy;
    const double r = std::sqrt(u * u + v * v);
    // The cut-off is essential, as the formula rises again outside the ellipse: r = 2 would give 1
    // * 9 = 9.
    return r >= 1.0 ? 0.0 : std::pow(1.0 - r, 4) * (4.0 * r + 1.0);
}

// Solves a * w = b for both components by Gaussian elimination with partial pivoting.
std::vector<Point> solve(std::vector<std::vector<double>> a, std::vector<Point> b) {
    // Both arguments are copies, because the elimination overwrites them.
    const size_t n = b.size();
    for (size_t col = 0; col < n; ++col) {
        // Picks the largest remaining entry of the column as pivot, which avoids dividing by a
        // tiny number and magnifying rounding errors.
        size_t pivot = col;
        for (size_t row = col + 1; row < n; ++row) {
            if (std::abs(a[row][col]) > std::abs(a[pivot][col]))
                pivot = row;
        }
        // The right-hand side moves with its row. Only equations are swapped, never unknowns, so
        // the weights come out in control point order with nothing to undo.
        std::swap(a[col], a[pivot]);
        std::swap(b[col], b[pivot]);
        for (size_t row = col + 1; row < n; ++row) {
            // The factor has to be stored first: the loop below starts at this very column and
            // overwrites the entry it came from.
            const double f = a[row][col] / a[col][col];
            for (size_t k = col; k < n; ++k)
                a[row][k] -= f * a[col][k];
            b[row].x -= f * b[col].x;
            b[row].y -= f * b[col].y;
        }
    }
    std::vector<Point> w(n);
    // Back substitution from the last row, which has one unknown left. Testing before decrementing
    // lets the unsigned index handle row 0 and then stop.
    for (size_t row = n; row-- > 0;) {
        Point sum = b[row];
        for (size_t k = row + 1; k < n; ++k) {
            sum.x -= a[row][k] * w[k].x;
            sum.y -= a[row][k] * w[k].y;
        }
        w[row] = {sum.x / a[row][row], sum.y / a[row][row]};
    }
    return w;
}

MeshTable build(const Mesh& mesh) {
    const auto& points = mesh.points;
    // Row i is the equation for control point i, and column k holds the height of bump k there.
    // The diagonal is 1, but the matrix need not be symmetric, since each column uses its own
    // bump's reach.
    std::vector<std::vector<double>> a(points.size(), std::vector<double>(points.size()));
    std::vector<Point> b;
    for (size_t i = 0; i < points.size(); ++i) {
        for (size_t k = 0; k < points.size(); ++k)
            a[i][k] = wendland(points[k], points[i].x, points[i].y);
        b.push_back({points[i].dx, points[i].dy});
    }
    const std::vector<Point> weights = solve(a, b);
    MeshTable table;
    // Displacements are appended row by row, so grid point (i, j) lands at index i * kColumns + j.
    // Swapping the loops would scramble the table.
    for (int i = 0; i < MeshGrid::kRows; ++i) {
        for (int j = 0; j < MeshGrid::kColumns; ++j) {
            const Point at = MeshGrid::undistorted(i, j);
            Point d;
            for (size_t k = 0; k < points.size(); ++k) {
                // One height serves both components. Beyond the reach of the mesh's bumps the sum
                // is zero and the grid point stays where it was.
                const double f = wendland(points[k], at.x, at.y);
                d.x += weights[k].x * f;
                d.y += weights[k].y * f;
            }
            table.displacements.push_back(d);
        }
    }
    return table;
}

// Grid point (row, column) as an output position.
double gx(int column) {
    // The divisors here and in gy() are the last column and row, so gx(59) and gy(79) are 1. They
    // are written out, not taken from MeshGrid, and have to follow any change of grid size.
    // Columns 15 and 44 add up to 59, which makes them a mirrored pair.
    return column / 59.0;
}
double gy(int row) {
    return row / 79.0;
}

// Names become file names. A point with zero displacement is not idle: it pins the picture there,
// its weight cancelling what neighbouring bumps would add, as at gx(30), gy(31) in
// MugFishEyeTriangular.
const std::vector<Mesh> kMeshes = {
    {"Hammerhead",
     {
         {gx(39), gy(31), 0.131, 0.020, 0.36, 0.50},
         {gx(15), gy(32), -0.104, 0.011, 0.24, 0.50},
         {gx(30), gy(16), 0.004, 0.064, 0.22, 0.20},
         {gx(30), gy(47), -0.007, 0.016, 0.30, 0.70},
     }},
    {"MugBrainTriangularEffect",
     {
         {gx(28), gy(33), 0.011, 0.111, 0.35, 0.75},
         {gx(15), gy(32), 0.070, 0.043, 0.40, 0.45},
         {gx(44), gy(32), -0.070, 0.043, 0.40, 0.45},
         {gx(30), gy(16), 0.000, -0.084, 0.45, 0.35},
         {0.0, 0.30, 0.040, 0.000, 0.30, 0.56},
         {1.0, 0.30, -0.040, 0.000, 0.30, 0.56},
         {gx(30), gy(47), -0.001, -0.003, 0.30, 0.30},
     }},
    {"Bobble",
     {
         {gx(29), gy(18), 0.016, -0.186, 0.70, 0.50},
         {gx(15), gy(32), -0.069, -0.016, 0.50, 0.60},
         {gx(44), gy(32), 0.069, -0.016, 0.50, 0.60},
         {gx(30), gy(16), 0.001, -0.169, 0.70, 0.45},
         {gx(30), gy(47), -0.006, 0.042, 0.60, 0.70},
     }},
    {"MugEggTriangular",
     {
         {gx(44), gy(13), 0.055, 0.213, 0.31, 0.32},
         {gx(15), gy(13), -0.050, 0.190, 0.27, 0.32},
         {0.5, 0.95, 0.000, 0.012, 0.20, 0.15},
         {gx(15), gy(32), -0.024, 0.044, 0.25, 0.30},
         {gx(30), gy(16), -0.013, -0.157, 0.20, 0.30},
         {gx(30), gy(47), -0.019, -0.010, 0.30, 0.30},
     }},
    {"MugFishEyeTriangular",
     {
         {gx(43), gy(30), 0.136, 0.000, 0.40, 0.45},
         {gx(15), gy(32), -0.131, 0.013, 0.38, 0.45},
         {gx(30), gy(16), 0.000, -0.102, 0.45, 0.25},
         {gx(30), gy(47), 0.000, 0.092, 0.45, 0.23},
         {gx(30), gy(31), 0.000, 0.000, 0.20, 0.20},
     }},
    {"MugBigNoseTriangular",
     {
         {gx(25), gy(39), -0.072, -0.027, 0.40, 0.44},
         {gx(22), gy(39), -0.068, -0.024, 0.30, 0.30},
         {gx(38), gy(39), 0.064, -0.024, 0.30, 0.30},
         {gx(35), gy(39), 0.070, -0.027, 0.40, 0.44},
         {0.30, 0.08, -0.010, -0.015, 0.20, 0.25},
         {0.70, 0.08, 0.010, -0.015, 0.20, 0.25},
         {gx(15), gy(32), -0.010, 0.002, 0.15, 0.15},
         {gx(30), gy(16), 0.000, -0.001, 0.15, 0.15},
         {gx(30), gy(47), 0.000, 0.014, 0.20, 0.20},
         {gx(30), gy(41), 0.000, 0.000, 0.10, 0.10},
     }},
    {"MugFishHeadTriangularEffect",
     {
         {gx(30), gy(55), -0.013, -0.165, 0.50, 0.26},
         {0.5, 0.84, 0.000, -0.100, 0.04, 0.04},
         {gx(15), gy(32), 0.008, -0.089, 0.40, 0.40},
         {gx(30), gy(16), -0.021, -0.079, 0.40, 0.40},
         {gx(30), gy(47), -0.012, -0.112, 0.40, 0.40},
         {0.0, 0.45, 0.020, -0.070, 0.20, 0.56},
         {1.0, 0.45, -0.020, -0.070, 0.20, 0.56},
     }},
    {"Puppy",
     {
         {gx(30), gy(18), 0.013, -0.157, 0.40, 0.40},
         {gx(15), gy(32), 0.030, 0.003, 0.25, 0.25},
         {gx(30), gy(16), 0.012, -0.154, 0.40, 0.40},
         {gx(30), gy(47), 0.001, 0.013, 0.30, 0.50},
         {0.15, 0.0, 0.000, 0.020, 0.15, 0.15},
         {0.90, 0.0, 0.000, 0.020, 0.14, 0.15},
     }},
};

// Builds one output line per mesh in several calls; only the last one ends the line.
void print(const char* name, const zanvio::mesh::Character& c) {
    std::printf("%-28s x %.2f-%.2f y %.2f-%.2f  max %.3f at (%d,%d) (%+.3f,%+.3f)", name, c.minX, c.maxX, c.minY,
                c.maxY, c.largest, c.largestAt.row, c.largestAt.column, c.largestVector.x, c.largestVector.y);
    for (const Point& p : c.probes)
        std::printf("  (%+.3f,%+.3f)", p.x, p.y);
    std::printf("  in %d  folds %d\n", c.inwardBorderPoints, c.foldedTriangles);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_mesh_tables OUT_DIR\n");
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
        for (const Mesh& mesh : kMeshes) {
            const MeshTable table = build(mesh);
            table.write(folder / (std::string(mesh.name) + ".mesh"));
            // Measures the table read back from disk, so the printed figures describe the stored
            // file and not the values still in memory.
            print(mesh.name, zanvio::mesh::characterise(MeshTable::read(folder / (std::string(mesh.name) + ".mesh"))));
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_mesh_tables: %s\n", error.what());
        return 1;
    }
    return 0;
}
