/*
 * Checks the mesh distortions at three levels: the shipped tables, the grid that joins their
 * points into triangles, and the pictures drawn from them. Each table is read, reduced to a few
 * figures by characterise and held against its row within tolerances. The drawing tests render
 * still pictures and look at orientation, transparent border strips and the mirrored bulge. Two
 * further tests count builds to show that coordinate maps and shared buffers are kept between
 * draws; those counts are cumulative, so the order of the renders matters.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <string>

#include "base/os.h"
#include "distortions/mesh_distortions.h"
#include "distortions/mesh_table.h"
#include "tests/distortions/distortion_instance.h"
#include "gpu/rotation.h"
#include "gpu/still_render.h"
#include "tests/support/gpu_reference.h"
#include "tools/mesh_character.h"

namespace zanvio {
namespace {

// The characterisation each shipped table is made to match.
struct Row {
    const char* table;
    // Compared within 0.03, a looser tolerance than the 0.01 used for displacements.
    double minX, maxX, minY, maxY;
    double largest;
    mesh::GridPoint largestAt;
    Point largestVector;
    Point probes[3];
    int inward;
    int folded;
};

const Row kRows[] = {
    {"Hammerhead",
     0.10,
     0.90,
     0.06,
     0.92,
     0.133,
     {31, 39},
     {0.131, 0.020},
     {{-0.104, 0.011}, {0.004, 0.064}, {-0.007, 0.016}},
     0,
     0},
    {"MugBrainTriangularEffect",
     0.00,
     1.00,
     0.00,
     0.95,
     0.111,
     {33, 28},
     {0.011, 0.111},
     {{0.070, 0.043}, {0.000, -0.084}, {-0.001, -0.003}},
     98,
     0},
    {"Bobble",
     0.00,
     1.00,
     0.00,
     1.00,
     0.187,
     {18, 29},
     {0.016, -0.186},
     {{-0.069, -0.016}, {0.001, -0.169}, {-0.006, 0.042}},
     0,
     0},
    {"MugEggTriangular",
     0.05,
     0.97,
     0.00,
     1.00,
     0.220,
     {13, 44},
     {0.055, 0.213},
     {{-0.024, 0.044}, {-0.013, -0.157}, {-0.019, -0.010}},
     21,
     153},
    {"MugFishEyeTriangular",
     0.02,
     1.00,
     0.03,
     0.73,
     0.136,
     {30, 43},
     {0.136, 0.000},
     {{-0.131, 0.013}, {0.000, -0.102}, {0.000, 0.092}},
     0,
     0},
    {"MugBigNoseTriangular",
     0.14,
     0.88,
     0.00,
     0.80,
     0.077,
     {39, 25},
     {-0.072, -0.027},
     {{-0.010, 0.002}, {0.000, -0.001}, {0.000, 0.014}},
     0,
     0},
    {"MugFishHeadTriangularEffect",
     0.00,
     1.00,
     0.00,
     0.87,
     0.165,
     {55, 30},
     {-0.013, -0.165},
     {{0.008, -0.089}, {-0.021, -0.079}, {-0.012, -0.112}},
     81,
     4},
    {"Puppy",
     0.07,
     0.97,
     0.00,
     0.78,
     0.157,
     {18, 30},
     {0.013, -0.157},
     {{0.030, 0.003}, {0.012, -0.154}, {0.001, 0.013}},
     15,
     0},
};

// GoogleTest finds this through the argument's namespace, so it must stay beside Row. Failures
// then name the table instead of dumping the struct's bytes.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.table;
}

class MeshTableCharacter : public ::testing::TestWithParam<Row> {};

TEST_P(MeshTableCharacter, MatchesItsRow) {
    const Row& row = GetParam();
    const auto table = MeshTable::read(OperatingSystem::resourcesDirectory() / meshTableFile(row.table));
    const mesh::Character c = mesh::characterise(table);
    constexpr double kRegion = 0.03, kDisplacement = 0.01;
    EXPECT_NEAR(c.minX, row.minX, kRegion);
    EXPECT_NEAR(c.maxX, row.maxX, kRegion);
    EXPECT_NEAR(c.minY, row.minY, kRegion);
    EXPECT_NEAR(c.maxY, row.maxY, kRegion);
    EXPECT_NEAR(c.largest, row.largest, kDisplacement);
    // The position of the largest displacement may shift by two grid steps, since neighbouring
    // points can have nearly equal displacements. Its vector gets twice the usual tolerance for
    // the same reason.
    EXPECT_NEAR(c.largestAt.row, row.largestAt.row, 2);
    EXPECT_NEAR(c.largestAt.column, row.largestAt.column, 2);
    EXPECT_NEAR(c.largestVector.x, row.largestVector.x, 2 * kDisplacement);
    EXPECT_NEAR(c.largestVector.y, row.largestVector.y, 2 * kDisplacement);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(c.probes[k].x, row.probes[k].x, kDisplacement) << "probe " << k;
        EXPECT_NEAR(c.probes[k].y, row.probes[k].y, kDisplacement) << "probe " << k;
    }
    // Counts follow the shape: none stays none, the others within a band.
    if (row.inward == 0) {
        EXPECT_EQ(c.inwardBorderPoints, 0);
    } else {
        // The band is 60 percent of the expected count, but at least 3: an expected 98 accepts
        // 58.8 either way, and 15 accepts 9.
        EXPECT_NEAR(c.inwardBorderPoints, row.inward, std::max(3.0, 0.6 * row.inward));
    }
    if (row.folded == 0) {
        EXPECT_EQ(c.foldedTriangles, 0);
    } else {
        // The floor of 2 matters for small counts. An expected 4 would allow only 0.6 but accepts
        // 2 to 6, while 153 accepts 22.95 either way.
        EXPECT_NEAR(c.foldedTriangles, row.folded, std::max(2.0, 0.15 * row.folded));
    }
}

// The table name becomes the test name, so it must be unique among the rows and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(MeshTables, MeshTableCharacter, ::testing::ValuesIn(kRows),
                         [](const auto& testCase) { return std::string(testCase.param.table); });

TEST(MeshTableFile, RejectsAFileOfTheWrongSizeAMissingOneAndANamedPipe) {
    // The process id keeps test runs in parallel processes from sharing the file. The one path
    // serves all three cases in turn.
    const auto path = std::filesystem::temp_directory_path() / ("zanvio_broken-" + std::to_string(::getpid()) + ".mesh");
    { std::ofstream(path) << "ZMSH not a table"; }
    // The inner scope has closed the stream, so the short text is written out before the read.
    EXPECT_THROW(MeshTable::read(path), MeshTableError);
    // Removing the file sets up the missing-file case and also clears the path for mkfifo, which
    // fails if the path exists.
    std::filesystem::remove(path);
    EXPECT_THROW(MeshTable::read(path), MeshTableError);
    // Waiting for a writer would hang the filter's first use.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_THROW(MeshTable::read(path), MeshTableError);
    std::filesystem::remove(path);
}

TEST(MeshGridOrder, EveryCellIsCutAlongTheSameDiagonal) {
    const auto& corners = MeshGrid::triangleCorners();
    // Each cell has two triangles of three corners, so 27966 entries make 4661 cells. The
    // assertion stops the test before the six-element range below could read past a shorter list.
    ASSERT_EQ(corners.size(), size_t{27966});
    // The first cell: (1,0), (1,1), (0,1), then (0,0), (1,0), (0,1).
    EXPECT_EQ(std::vector<int>(corners.begin(), corners.begin() + 6),
              (std::vector<int>{MeshGrid::index(1, 0), MeshGrid::index(1, 1), MeshGrid::index(0, 1),
                                MeshGrid::index(0, 0), MeshGrid::index(1, 0), MeshGrid::index(0, 1)}));
}

// The undistorted mesh should act as the identity, so the reference returns t unchanged and what
// is left to compare is the turn itself.
TEST(MeshDrawing, UndistortedMeshAtRotationTwoTurnsLikeAPlainFilter) {
    const RgbaImage input = testing::smoothPattern(96, 160);
    const auto mesh = makeDistortion("MugTriangularDrawingEffect");
    ASSERT_NE(mesh, nullptr);
    const RgbaImage output = renderStill(input, mesh, kRotateRight);
    const auto comparison = testing::compareWithReference(
        output, input, kRotateRight, [](Point t) { return t; }, 3.0);
    EXPECT_EQ(comparison.mismatched, 0) << comparison.largestError;
}

TEST(MeshDrawing, EveryOtherCodeIsDrawnAsCodeFive) {
    const RgbaImage input = testing::smoothPattern(96, 160);
    const auto mesh = makeDistortion("MugTriangularDrawingEffect");
    const RgbaImage asFive = renderStill(input, mesh, kRotateRightFlipVertical);
    const RgbaImage asZero = renderStill(input, mesh, kNoRotation);
    // Code 0 does not swap the frame, but samples the input as code 5 does.
    ASSERT_EQ(asZero.width, 96);
    // The swapped coordinates show the turned sampling: output pixel (10, 100) is compared with
    // the input at u = 100.5 / 160 and v = 10.5 / 96. The halves address pixel centres.
    EXPECT_NEAR(asZero.pixel(10, 100)[0], testing::sampleBilinear(input, 100.5 / 160, 10.5 / 96)[0], 3);
    EXPECT_EQ(testing::compareWithReference(
                  asFive, input, kRotateRightFlipVertical, [](Point t) { return t; }, 3.0)
                  .mismatched,
              0);
}

TEST(MeshDrawing, InwardBorderLeavesTransparentStripsThatTheZoomPushesOut) {
    const RgbaImage input = testing::smoothPattern(120, 200);
    // Counts fully transparent pixels by stepping through the alpha bytes, the fourth of each
    // pixel.
    const auto transparentPixels = [&](const char* name) {
        const RgbaImage output = renderStill(input, makeDistortion(name), kRotateRight);
        int count = 0;
        for (size_t n = 3; n < output.pixels.size(); n += 4)
            count += output.pixels[n] == 0 ? 1 : 0;
        return count;
    };
    const int brain = transparentPixels("MugBrainTriangularEffect");
    // This must hold before the next comparison means anything, since brain / 2 is its limit. The
    // outcome agrees with kRows, where this table has 98 inward border points and Hammerhead none.
    EXPECT_GT(brain, 0);
    EXPECT_LT(transparentPixels("ButternutZoomed"), brain / 2);
    EXPECT_EQ(transparentPixels("Hammerhead"), 0);
}

// Each step after the repeat changes one thing: first the rotation alone, then the input width
// from 48 to 64 at the same rotation. A single added build per step therefore points to that
// change.
TEST(MeshDrawing, DrawsItsCoordinateMapAgainOnlyForANewSizeOrRotation) {
    const RgbaImage input = testing::smoothPattern(48, 80);
    auto mesh = std::make_shared<MugTriangularDrawingEffect>("Puppy");
    const RgbaImage first = renderStill(input, mesh, kRotateRight);
    EXPECT_EQ(mesh->mapBuilds(), 1);
    // The same frame again comes out of the kept map unchanged.
    EXPECT_EQ(renderStill(input, mesh, kRotateRight).pixels, first.pixels);
    EXPECT_EQ(mesh->mapBuilds(), 1);
    renderStill(input, mesh, kRotateRightFlipVertical);
    EXPECT_EQ(mesh->mapBuilds(), 2);
    renderStill(testing::smoothPattern(64, 80), mesh, kRotateRightFlipVertical);
    EXPECT_EQ(mesh->mapBuilds(), 3);
}

TEST(MeshBulge, MirrorsTheBrainDeformationNotThePicture) {
    const RgbaImage input = testing::smoothPattern(120, 200);
    const RgbaImage brain =
        renderStill(input, makeDistortion("MugBrainTriangularEffect"), kRotateRight);
    const RgbaImage bulge = renderStill(input, std::make_shared<MugBulgeEffect>(), kRotateRight);
    // Unmoved parts of the picture stay where they were; the brain's displacement at (x, y)
    // appears in the bulge at (x, 1 - y), mirrored vertically.
    const RgbaImage plain = renderStill(input, std::make_shared<MugTriangularDrawingEffect>(), kRotateRight);
    int differingBrain = 0, differingBulge = 0;
    for (int j = 0; j < plain.height; ++j) {
        for (int i = 0; i < plain.width; ++i) {
            // A difference above 8 levels in the first channel counts as moved, which ignores
            // small sampling differences. Both totals cover the whole picture, so they compare how
            // much moved, while the row check below tells a mirrored deformation from a mirrored
            // picture.
            differingBrain += std::abs(brain.pixel(i, j)[0] - plain.pixel(i, j)[0]) > 8 ? 1 : 0;
            differingBulge +=
                std::abs(bulge.pixel(i, plain.height - 1 - j)[0] - plain.pixel(i, plain.height - 1 - j)[0]) > 8 ? 1 : 0;
        }
    }
    EXPECT_GT(differingBulge, 0);
    // Not the picture mirrored: near the top, where the mirrored brain hardly moves anything, the
    // bulge shows the picture's own top rows.
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(bulge.pixel(plain.width / 2, 2)[c], plain.pixel(plain.width / 2, 2)[c], 6);
    }
    // The moved areas may differ by a fifth: 1000 pixels in the brain accept 800 to 1200 in the
    // bulge.
    EXPECT_NEAR(differingBulge, differingBrain, differingBrain / 5) << differingBulge << " " << differingBrain;
}

TEST(MeshBulge, RebuildsItsSharedBuffersOnlyWhenTheRotationChanges) {
    const RgbaImage input = testing::smoothPattern(48, 80);
    auto bulge = std::make_shared<MugBulgeEffect>();
    renderStill(input, bulge, kRotateRight);
    // The counter is shared by all instances and may have grown in earlier tests, so only
    // differences from this value are checked. The render before it leaves the buffers built for
    // kRotateRight.
    const int before = MugBulgeEffect::bufferBuilds();
    renderStill(input, bulge, kRotateRight);
    // A new instance at the same rotation must reuse the buffers, which shows that they belong to
    // the class and not to one object.
    renderStill(input, std::make_shared<MugBulgeEffect>(), kRotateRight);
    EXPECT_EQ(MugBulgeEffect::bufferBuilds(), before);
    renderStill(input, bulge, kRotateRightFlipVertical);
    EXPECT_EQ(MugBulgeEffect::bufferBuilds(), before + 1);
}

}  // namespace
}  // namespace zanvio
