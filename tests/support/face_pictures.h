#pragma once

#include <vector>

#include "base/rgba_image.h"
#include "face/face_features.h"

namespace zanvio::test {

// The astronaut portrait in tests/data (upright, 512x512).
const RgbaImage& astronautPortrait();

// The demo camera's face at rest (upright, 720x1280).
RgbaImage demoFace();

// Its features, measured by hand on an enlarged copy with a pixel grid drawn over it: the eyes
// are the middle of the opening between the lids, the nose the tip's highlight above the
// nostrils, the mouth halfway between the lips' inner edges at the middle of the mouth.
FaceFeatures astronautFeatures();

// A public-domain portrait from tests/data (see its README) with its features measured by hand.
struct TestPortrait {
    const char* name;
    RgbaImage picture;
    FaceFeatures features;
    bool frontal;  // or turned well beyond 30 degrees
};
const std::vector<TestPortrait>& testPortraits();

// Pictures without a person: a cup of coffee, a cat and a rocket.
std::vector<RgbaImage> facelessPictures();

// A face's width taken as twice the distance between its eyes.
inline constexpr double kFaceWidthPerEyeDistance = 2.0;

// An upright 720x1280 camera picture: the portrait scaled so that its face is faceWidth of the
// picture's width with the middle of its eyes at eyesAt (normalised), over the background scaled
// to cover the picture; and where the features then are.
struct PlacedPortrait {
    RgbaImage picture;
    FaceFeatures features;
};
PlacedPortrait placePortrait(const TestPortrait& portrait, double faceWidth, Point eyesAt, const RgbaImage& background);

// The mean distance of the four features from where they are, in pixels of the picture.
double pointError(const FaceFeatures& found, const FaceFeatures& expected, int width, int height);

// The buffer a sensor delivers for an upright picture: turned left, so that pixel (i, j) shows
// upright pixel (W - 1 - j, i).
RgbaImage landscapeBufferOf(const RgbaImage& upright);

// A copy of part of a picture scaled to the given size (nearest pixel), drawn into another at (x, y).
void paste(const RgbaImage& source, int sourceX, int sourceY, int sourceSize, RgbaImage& target, int x, int y, int size);

}  // namespace zanvio::test
