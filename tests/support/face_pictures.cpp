/*
 * Builds pictures with faces whose eye, nose and mouth positions are known in advance, and
 * measures how far found positions lie from them. Pixel positions measured by hand are normalised
 * to the size of the loaded portrait. placePortrait then scales and moves such a portrait into a
 * camera-sized picture and carries its features through the same mapping, so picture and features
 * stay in step. The portraits are loaded on first use and kept; the demo face and the faceless
 * pictures go through loadPicture at each call.
 */
#include "tests/support/face_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "base/os.h"
#include "media/picture_file.h"

namespace zanvio::test {

namespace {

// The ".." in the callers' paths is folded away in the text of the path, without asking the file
// system.
RgbaImage pictureFile(const std::filesystem::path& file) { return loadPicture(file.lexically_normal()); }

RgbaImage testPicture(const char* name) { return pictureFile(OperatingSystem::resourcesDirectory() / "../tests/data" / name); }

// Features measured in a picture's pixels, normalised to its size.
FaceFeatures measured(const RgbaImage& picture, Point leftEye, Point rightEye, Point nose, Point mouth) {
    const double w = picture.width;
    const double h = picture.height;
    const auto at = [&](Point p) { return Point{p.x / w, p.y / h}; };
    // The eye distance is taken in pixels and then divided by the width alone, so size is a
    // fraction of the width even when the eyes are tilted.
    return {at(leftEye), at(rightEye), at(nose), at(mouth), std::hypot(rightEye.x - leftEye.x, rightEye.y - leftEye.y) / w};
}

// The picture's colour at a point between pixel middles, mixed from the four around it.
void sampleBetween(const RgbaImage& picture, double x, double y, uint8_t* out) {
    // Pixel middles lie at half coordinates, hence the shift by 0.5. For x = 10.25, fx is 9.75, so
    // pixel 9 weighs 0.25 and pixel 10 weighs 0.75. The clamp repeats the border pixels outside
    // the outermost middles.
    const double fx = std::clamp(x - 0.5, 0.0, picture.width - 1.0);
    const double fy = std::clamp(y - 0.5, 0.0, picture.height - 1.0);
    const int x0 = static_cast<int>(fx);
    const int y0 = static_cast<int>(fy);
    // In the last column or row both neighbours are the same pixel, which keeps the reads inside
    // the picture.
    const int x1 = std::min(x0 + 1, picture.width - 1);
    const int y1 = std::min(y0 + 1, picture.height - 1);
    const double ax = fx - x0;
    const double ay = fy - y0;
    for (int c = 0; c < 4; ++c) {
        const double top = picture.pixel(x0, y0)[c] * (1 - ax) + picture.pixel(x1, y0)[c] * ax;
        const double bottom = picture.pixel(x0, y1)[c] * (1 - ax) + picture.pixel(x1, y1)[c] * ax;
        out[c] = static_cast<uint8_t>(std::lround(top * (1 - ay) + bottom * ay));
    }
}

}  // namespace

const RgbaImage& astronautPortrait() {
    // Loaded once and kept until the program ends, so callers may hold on to the reference.
    static const RgbaImage portrait = pictureFile(OperatingSystem::resourcesDirectory() / "../tests/data/astronaut.png");
    return portrait;
}

RgbaImage demoFace() { return pictureFile(OperatingSystem::resourcesDirectory() / "demo_face.png"); }

const std::vector<TestPortrait>& testPortraits() {
    static const std::vector<TestPortrait> portraits = [] {
        std::vector<TestPortrait> all;
        all.push_back({"astronaut", astronautPortrait(), astronautFeatures(), true});
        RgbaImage hopper = testPicture("grace_hopper.jpg");
        // Measured before the move below, because measured() needs the picture's width and height.
        const FaceFeatures hopperFeatures = measured(hopper, {223, 190}, {305, 187}, {266, 236}, {266, 277});
        all.push_back({"grace_hopper", std::move(hopper), hopperFeatures, true});
        // In profile: the far eye is hidden behind the nose, its place estimated.
        RgbaImage camera = testPicture("camera.png");
        const FaceFeatures cameraFeatures = measured(camera, {236, 148}, {256, 146}, {253, 166}, {239, 179});
        all.push_back({"camera (profile)", std::move(camera), cameraFeatures, false});
        return all;
    }();
    return portraits;
}

std::vector<RgbaImage> facelessPictures() { return {testPicture("coffee.png"), testPicture("chelsea.png"), testPicture("rocket.jpg")}; }

PlacedPortrait placePortrait(const TestPortrait& portrait, double faceWidth, Point eyesAt, const RgbaImage& background) {
    constexpr int kWidth = 720;
    constexpr int kHeight = 1280;
    const RgbaImage& source = portrait.picture;
    const FaceFeatures& f = portrait.features;
    // Source pixels per picture pixel, and the eyes' middle in both.
    const double eyeDistance = f.size * source.width;
    // Below 1 the portrait is enlarged, above 1 reduced; faceWidth must be above 0. For the
    // astronaut, with eyes about 43 pixels apart, a faceWidth of 0.5 asks for 0.5 * 720 / 2 = 180
    // pixels between the eyes, so scale is about 0.24.
    const double scale = eyeDistance / (faceWidth * kWidth / kFaceWidthPerEyeDistance);
    const Point sourceEyes{(f.leftEye.x + f.rightEye.x) / 2 * source.width, (f.leftEye.y + f.rightEye.y) / 2 * source.height};
    const Point targetEyes{eyesAt.x * kWidth, eyesAt.y * kHeight};
    // The smaller ratio makes the background cover the picture without reading past its edge. A
    // 1440x1440 background gives min(2, 1.125) = 1.125: the full height is used, and columns
    // beyond about 809 are left out.
    const double backgroundScale = std::min(static_cast<double>(background.width) / kWidth, static_cast<double>(background.height) / kHeight);
    PlacedPortrait placed{RgbaImage(kWidth, kHeight), {}};
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Walks the output and looks up the source, so enlarging leaves no holes. The middle
            // of the source's eyes lands on targetEyes, and the rest is scaled around it.
            const double sx = sourceEyes.x + (x + 0.5 - targetEyes.x) * scale;
            const double sy = sourceEyes.y + (y + 0.5 - targetEyes.y) * scale;
            uint8_t* pixel = placed.picture.pixel(x, y);
            if (sx >= 0 && sy >= 0 && sx < source.width && sy < source.height) {
                sampleBetween(source, sx, sy, pixel);
            } else {
                std::memcpy(pixel, background.pixel(static_cast<int>(x * backgroundScale), static_cast<int>(y * backgroundScale)), 4);
            }
            // Set after both branches, so transparency in the portrait or the background doesn't
            // reach the result.
            pixel[3] = 255;
        }
    }
    // The loop's mapping solved for the output position. Features may fall outside 0..1 when the
    // face is placed near an edge. The size comes out as faceWidth / 2, for example 0.25 for a
    // faceWidth of 0.5.
    const auto carried = [&](Point p) {
        return Point{(targetEyes.x + (p.x * source.width - sourceEyes.x) / scale) / kWidth,
                     (targetEyes.y + (p.y * source.height - sourceEyes.y) / scale) / kHeight};
    };
    placed.features = {carried(f.leftEye), carried(f.rightEye), carried(f.nose), carried(f.mouth), eyeDistance / scale / kWidth};
    return placed;
}

double pointError(const FaceFeatures& found, const FaceFeatures& expected, int width, int height) {
    // Scaled to pixels first, since x and y are normalised by different lengths: in a 720x1280
    // picture an error of 0.01 is 7.2 pixels across but 12.8 down.
    const auto distance = [&](Point a, Point b) { return std::hypot((a.x - b.x) * width, (a.y - b.y) * height); };
    return (distance(found.leftEye, expected.leftEye) + distance(found.rightEye, expected.rightEye) +
            distance(found.nose, expected.nose) + distance(found.mouth, expected.mouth)) /
           4.0;
}

FaceFeatures astronautFeatures() {
    constexpr double kSide = 512.0;
    const auto at = [](double x, double y) { return Point{x / kSide, y / kSide}; };
    return {at(203, 101), at(246, 103), at(224, 127), at(223, 146), std::hypot(246.0 - 203.0, 103.0 - 101.0) / kSide};
}

RgbaImage landscapeBufferOf(const RgbaImage& upright) {
    // Width and height change places: a 720x1280 picture gives a 1280x720 buffer whose pixel (0,
    // 0) shows upright pixel (719, 0), the top right corner.
    RgbaImage landscape(upright.height, upright.width);
    for (int j = 0; j < landscape.height; ++j) {
        for (int i = 0; i < landscape.width; ++i) {
            std::memcpy(landscape.pixel(i, j), upright.pixel(upright.width - 1 - j, i), 4);
        }
    }
    return landscape;
}

// Both squares must lie inside their pictures, as no coordinate is clamped here. The integer
// division picks the source pixel: from 100 to 50 pixels, column 1 takes source column 2; from 100
// to 200, columns 0 and 1 both take source column 0.
void paste(const RgbaImage& source, int sourceX, int sourceY, int sourceSize, RgbaImage& target, int x, int y, int size) {
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            std::memcpy(target.pixel(x + column, y + row),
                        source.pixel(sourceX + column * sourceSize / size, sourceY + row * sourceSize / size), 4);
        }
    }
}

}  // namespace zanvio::test
