// Makes the demo face: a friendly drawn character who sways a little, blinks and says a line
// spoken by espeak-ng, with the mouth following the loudness of the speech. The demo camera
// loops this clip in place of a real camera and microphone, so the features sit where a face
// in front of a phone would put them: eyes near (0.3, 0.4) and (0.7, 0.4) of the frame, nose in
// the middle, mouth near (0.5, 0.7). Also writes one frame as a still picture.
//
// usage: make_demo_face OUTPUT_FOLDER   (needs the espeak-ng program)
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "media/media_encoder.h"
#include "media/media_error.h"
#include "media/mono_samples.h"
#include "media/picture_file.h"
#include "tools/canvas.h"
#include "tools/synth.h"

extern char** environ;

namespace {

using namespace zanvio::tools;
namespace fs = std::filesystem;

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr int kFramesPerSecond = 30;
constexpr double kLoopSeconds = 8.0;
constexpr double kSpeechStart = 0.5;
constexpr const char* kLine = "Hi there! I'm your demo face. Let's make something funny!";

// ---- The spoken line.

// Has espeak-ng speak the line into a temporary sound file and reads it back.
std::vector<float> speak(const std::string& line) {
    std::string path = (fs::temp_directory_path() / "zanvio-speech-XXXXXX.wav").string();
    const int descriptor = mkstemps(path.data(), 4);
    if (descriptor < 0) {
        throw std::runtime_error("cannot make a temporary file for the speech");
    }
    ::close(descriptor);
    // Arguments go straight to the program, never through a shell.
    std::vector<std::string> arguments = {"espeak-ng", "-v", "en-us", "-s", "155", "-p", "55", "-w", path, line};
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    int status = 0;
    if (posix_spawnp(&child, "espeak-ng", nullptr, nullptr, argv.data(), environ) != 0 ||
        waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fs::remove(path);
        throw std::runtime_error("espeak-ng did not speak (is the espeak-ng package installed?)");
    }
    std::vector<float> samples = zanvio::readMonoSamples(path, kSampleRate);
    fs::remove(path);
    return samples;
}

// The line placed in the loop, softened a little (the synthesiser is bright) and levelled.
std::vector<float> speechTrack(const std::vector<float>& speech) {
    std::vector<float> track(SoundLoop::at(kLoopSeconds), 0.0f);
    Biquad soften(Biquad::Kind::LowPass, 6500);
    float peak = 1e-6f;
    const size_t offset = SoundLoop::at(kSpeechStart);
    for (size_t i = 0; i < speech.size() && offset + i < track.size(); ++i) {
        track[offset + i] = static_cast<float>(soften(speech[i]));
        peak = std::max(peak, std::abs(track[offset + i]));
    }
    for (float& sample : track) {
        sample *= 0.7f / peak;
    }
    return track;
}

// How far the mouth opens on each video frame: the speech's loudness, quick to open and a
// little slower to close, as lips move.
std::vector<double> mouthOpenings(const std::vector<float>& track, int frames) {
    std::vector<double> loudness(static_cast<size_t>(frames));
    const auto window = static_cast<long>(SoundLoop::at(0.03));
    for (int f = 0; f < frames; ++f) {
        const long centre = static_cast<long>(SoundLoop::at(static_cast<double>(f) / kFramesPerSecond));
        double sum = 0;
        long count = 0;
        for (long i = std::max(0L, centre - window); i < std::min<long>(static_cast<long>(track.size()), centre + window); ++i) {
            sum += static_cast<double>(track[static_cast<size_t>(i)]) * track[static_cast<size_t>(i)];
            ++count;
        }
        loudness[static_cast<size_t>(f)] = count ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
    }
    std::vector<double> sorted = loudness;
    std::sort(sorted.begin(), sorted.end());
    const double loud = std::max(sorted[sorted.size() * 95 / 100], 1e-6);
    std::vector<double> openings(loudness.size());
    double previous = 0;
    for (size_t f = 0; f < loudness.size(); ++f) {
        const double target = std::sqrt(clamp01(loudness[f] / loud - 0.05));
        previous = target > previous ? target : mix(previous, target, 0.55);
        openings[f] = previous;
    }
    return openings;
}

// ---- How the head moves.

// Where the head is at a moment: moved, brought nearer or farther (scale) and tilted, all about
// the nose tip. The resting pose puts the features where the distortions' fixed places expect them.
struct HeadPose {
    Point shift;        // pixels
    double scale = 1.0;
    double tilt = 0.0;  // radians

    // The nose tip of the resting face, which the head turns and scales about.
    static constexpr Point kPivot{0.5 * kWidth, 0.6 * kHeight};

    Point toFrame(Point rest) const { return kPivot + rotate((rest - kPivot) * scale, tilt) + shift; }
    Point toRest(Point frame) const { return kPivot + rotate(frame - kPivot - shift, -tilt) * (1.0 / scale); }
};

// A shape described on the resting face, drawn where the head is now.
template <class S>
struct Posed {
    S shape;
    HeadPose pose;
    double distance(Point p) const { return shape.distance(pose.toRest(p)) * pose.scale; }
    Bounds bounds() const { return posedBounds(shape.bounds(), pose); }

    static Bounds posedBounds(const Bounds& rest, const HeadPose& pose) {
        Bounds b{1e9, 1e9, -1e9, -1e9};
        for (const Point corner : {Point{rest.left, rest.top}, Point{rest.right, rest.top}, Point{rest.left, rest.bottom},
                                   Point{rest.right, rest.bottom}}) {
            const Point p = pose.toFrame(corner);
            b = {std::min(b.left, p.x), std::min(b.top, p.y), std::max(b.right, p.x), std::max(b.bottom, p.y)};
        }
        return b;
    }
};

// The loop rests at its start and for a moment in its middle; in between the head makes two
// trips, each easing out of rest and back into it: first side to side, leaning a little away
// from the camera, then nearer and farther, drifting a little aside.
HeadPose headAt(double t) {
    constexpr double kRest = 0.06;  // of the loop, at each end of a trip
    const double phase = loopPhase(t, kLoopSeconds);
    const bool firstTrip = phase < 0.5;
    const double within = (firstTrip ? phase : phase - 0.5) * 2.0;
    const double s = smoothstep(kRest, 1.0 - kRest, within);
    const double wave = std::sin(kTau * s), bump = std::sin(std::numbers::pi * s);
    HeadPose pose;
    if (firstTrip) {
        pose.shift = {0.15 * kWidth * wave, 0.02 * kHeight * bump * bump};
        pose.scale = 1.0 - 0.1 * bump * bump;
        pose.tilt = -0.10 * wave;
    } else {
        pose.shift = {-0.05 * kWidth * bump, -0.02 * kHeight * wave};
        pose.scale = 1.0 + 0.2 * wave;
        pose.tilt = 0.07 * bump;
    }
    return pose;
}

// ---- The face's expression.

struct Expression {
    double blink = 0;     // 0 open .. 1 closed
    double mouth = 0;     // 0 closed .. 1 wide open
    Point gaze;           // pixels the irises look aside
    double browLift = 0;  // pixels
};

Expression expressionAt(double t, double mouth) {
    const double phase = t / kLoopSeconds;
    Expression face;
    for (const double start : {1.3, 3.6, 5.9, 7.2}) {
        const double x = (t - start) / 0.2;
        if (x > 0 && x < 1) {
            face.blink = std::sin(std::numbers::pi * x);
        }
    }
    face.mouth = mouth;
    face.gaze = {5.0 * std::sin(kTau * phase + 0.5), 2.0 * std::sin(kTau * 3 * phase)};
    face.browLift = 8.0 * mouth;
    return face;
}

// ---- The picture. Every place below is on the resting face, in pixels of the upright frame.

const Point kLeftEye{0.3 * kWidth, 0.4 * kHeight};
const Point kRightEye{0.7 * kWidth, 0.4 * kHeight};
const Point kNoseTip{0.5 * kWidth, 0.6 * kHeight};
const Point kMouth{0.5 * kWidth, 0.7 * kHeight};
constexpr double kMid = 0.5 * kWidth;

const Rgb kSkinLit{0.97, 0.79, 0.66};
const Rgb kSkinShadow{0.60, 0.38, 0.31};
const Rgb kHair{0.27, 0.16, 0.09};
const Rgb kLash{0.13, 0.08, 0.06};

double gauss(Point p, Point centre, double sx, double sy) {
    const double dx = (p.x - centre.x) / sx, dy = (p.y - centre.y) / sy;
    return std::exp(-0.5 * (dx * dx + dy * dy));
}

// Falls off with the distance from a line: folds and creases.
double crease(Point p, Point a, Point b, double width) {
    const double d = Capsule{a, b, 0}.distance(p) / width;
    return std::exp(-0.5 * d * d);
}

// The face seen from the front: an egg, widest at the cheekbones, narrowing to the jaw and chin.
struct FaceOutline {
    static constexpr Point kCentre{0.5 * kWidth, 590};
    static constexpr double kHalfWidth = 292, kTop = 150, kChin = 1050;

    static double halfWidthAt(double y) { return kHalfWidth * (1.0 - 0.12 * smoothstep(kCentre.y, kChin, y)); }
    static double halfHeightAt(double y) { return y < kCentre.y ? kCentre.y - kTop : kChin - kCentre.y; }

    double distance(Point p) const { return Ellipse{kCentre, halfWidthAt(p.y), halfHeightAt(p.y)}.distance(p); }
    Bounds bounds() const { return {kCentre.x - kHalfWidth, kTop, kCentre.x + kHalfWidth, kChin}; }
};

// How much light the skin catches at a point, 0 (deep shadow) to about 1: the head's roundness
// under a light from the upper left, then the hollows (sockets, the nose's sides, under the nose
// and lip) and the places that stand out (brow, bridge, cheekbones, chin).
double skinLight(Point q) {
    const double nx = (q.x - FaceOutline::kCentre.x) / FaceOutline::halfWidthAt(q.y);
    const double ny = (q.y - FaceOutline::kCentre.y) / FaceOutline::halfHeightAt(q.y);
    const double nz = std::sqrt(std::max(0.0, 1.0 - nx * nx - 0.5 * ny * ny));
    double light = 0.30 + 0.72 * std::max(0.0, -0.32 * nx - 0.30 * ny + 0.90 * nz);
    for (const double side : {-1.0, 1.0}) {
        const Point eye = side < 0 ? kLeftEye : kRightEye;
        const double away = side < 0 ? 0.85 : 1.15;  // the side away from the light is darker
        light -= 0.30 * away * gauss(q, eye + Point{-side * 18, -10}, 78, 50);  // socket
        light -= 0.14 * gauss(q, eye + Point{-side * 62, 6}, 22, 36);           // beside the bridge
        light += 0.10 * gauss(q, eye + Point{side * 10, -100}, 70, 18);        // brow ridge
        light -= 0.10 * gauss(q, eye + Point{0, 46}, 50, 12);                   // under the lower lid
        light += 0.10 * gauss(q, eye + Point{side * 36, 140}, 62, 34);          // cheekbone
        light -= 0.30 * away * gauss(q, Point{kMid + side * 40, 700}, 14, 66); // side of the nose
        light -= 0.26 * gauss(q, kNoseTip + Point{side * 44, 22}, 13, 15);      // wing of the nose
        light -= 0.16 * away * crease(q, kNoseTip + Point{side * 58, 36}, kMouth + Point{side * 112, 10}, 9);
        light -= 0.14 * away * gauss(q, Point{kMid + side * 250, 800}, 40, 150);  // under the cheekbone
    }
    light += 0.16 * gauss(q, Point{kMid - 4, 640}, 14, 95);        // bridge
    light += 0.18 * gauss(q, kNoseTip + Point{-6, -2}, 16, 13);    // tip
    light -= 0.32 * gauss(q, kNoseTip + Point{0, 46}, 44, 10);     // under the nose
    light -= 0.08 * gauss(q, kNoseTip + Point{0, 88}, 9, 18);      // the groove above the lip
    light -= 0.26 * gauss(q, kMouth + Point{0, 56}, 52, 11);       // under the lower lip
    light += 0.09 * gauss(q, kMouth + Point{-6, 120}, 56, 26);     // chin
    light += 0.07 * gauss(q, Point{kMid - 40, 300}, 140, 60);      // forehead
    return light;
}

// Fine variation of the skin, fixed to the face so it moves with it.
double skinTexture(Point q) {
    return 1.0 + 0.05 * (periodicFbm(q.x / 9.0, q.y / 9.0, 0.0, 3) - 0.5) + 0.025 * (periodicNoise(q.x / 2.2, q.y / 2.2, 0.0) - 0.5);
}

Rgb skinAt(Point q) {
    const double light = skinLight(q);
    Rgb colour = mix(kSkinShadow, kSkinLit, clamp01(light));
    if (light > 1.0) {
        colour = mix(colour, Rgb{1.0, 0.93, 0.86}, clamp01((light - 1.0) * 1.5));
    }
    // A little warmth on the cheeks and the nose's tip.
    const double blush = 0.5 * gauss(q, kLeftEye + Point{-8, 170}, 62, 44) + 0.5 * gauss(q, kRightEye + Point{8, 170}, 62, 44) +
                         0.25 * gauss(q, kNoseTip + Point{0, 10}, 26, 20);
    colour = mix(colour, colour * Rgb{1.04, 0.80, 0.78}, blush);
    return colour * skinTexture(q);
}

// Hair strands flow from the crown; their colour varies across them, so they read as strands.
Rgb hairAt(Point q) {
    const Point crown{kMid - 80, 60};
    const Point d = q - crown;
    const double angle = std::atan2(d.y, d.x), along = length(d);
    const double strands = periodicFbm(angle * 90.0, along / 60.0, 0.0, 3, 0, 0);
    const double sheen = 0.35 * gauss(q, Point{kMid - 60, 170}, 170, 40);
    return kHair * (0.72 + 0.6 * strands + sheen);
}

// Lips around an opening that follows the speech, turned up a little at the corners. Measured
// up and down from the lips' curves at each place across the mouth.
struct Mouth {
    double open;  // 0 closed .. 1 wide open

    struct Column {
        double top, openTop, openBottom, bottom, across;
    };

    double halfWidth() const { return 96 - 12 * open; }

    Column columnAt(double x) const {
        const double s = (x - kMouth.x) / halfWidth();
        const double across = std::max(0.0, 1.0 - s * s);
        const double middle = kMouth.y - 18 * s * s;
        Column c{};
        c.openTop = middle - (1.0 + 10 * open) * std::sqrt(across);
        c.openBottom = middle + (1.0 + 42 * open) * std::sqrt(across);
        // The upper lip dips in the middle and peaks either side of it.
        c.top = c.openTop - 22 * std::pow(across, 0.6) + 7 * std::exp(-s * s / 0.012) -
                3 * std::exp(-std::pow((std::abs(s) - 0.2) / 0.1, 2));
        c.bottom = c.openBottom + 28 * std::pow(across, 0.7);
        c.across = across;
        return c;
    }

    double distance(Point q) const {
        const Column c = columnAt(q.x);
        return std::max({c.top - q.y, q.y - c.bottom, std::abs(q.x - kMouth.x) - halfWidth()});
    }
    Bounds bounds() const { return {kMouth.x - halfWidth() - 2, kMouth.y - 40, kMouth.x + halfWidth() + 2, kMouth.y + 80}; }

    Rgb colourAt(Point q) const {
        const Column c = columnAt(q.x);
        if (q.y < c.openTop) {
            const double fromLine = clamp01((c.openTop - q.y) / 20);
            return mix(Rgb{0.50, 0.20, 0.20}, Rgb{0.76, 0.38, 0.37}, fromLine) * skinTexture(q);
        }
        if (q.y > c.openBottom) {
            const double shine = gauss(q, Point{kMouth.x - 14, c.openBottom + 10}, 34, 5);
            const Rgb lip = mix(Rgb{0.58, 0.26, 0.26}, Rgb{0.84, 0.46, 0.44}, clamp01((q.y - c.openBottom) / 12));
            return mix(lip, Rgb{0.97, 0.80, 0.78}, 0.5 * shine) * skinTexture(q);
        }
        const double depth = (q.y - c.openTop) / std::max(1.0, c.openBottom - c.openTop);
        if (open > 0.12 && depth < 0.28) {
            return Rgb{0.96, 0.94, 0.90} * (0.85 + 0.15 * c.across);  // the upper teeth
        }
        if (open > 0.12 && depth > 0.7) {
            return Rgb{0.78, 0.36, 0.40};  // the tongue
        }
        return Rgb{0.22, 0.05, 0.07};
    }
};

class FacePainter {
public:
    FacePainter(Canvas& canvas, const HeadPose& head, const Expression& face) : canvas_(canvas), head_(head), face_(face) {}

    void paint() {
        body();
        hair(backHair());
        ears();
        skin();
        for (const double side : {-1.0, 1.0}) {
            eye(side);
            brow(side);
        }
        nostrils();
        mouth();
        hair(fringe());
    }

private:
    template <class S>
    void paint(const S& shape, Rgb colour, double opacity = 1.0) {
        canvas_.paint(Posed<S>{shape, head_}, colour, opacity);
    }

    // Sets the pixels over the shape from colourAt(point on the resting face), edges anti-aliased.
    template <class S, class Shader>
    void shade(const S& shape, Shader&& colourAt, const HeadPose& pose) {
        const Posed<S> posed{shape, pose};
        forEachPixelIn(posed.bounds().grown(1.0), canvas_.width(), canvas_.height(), [&](int x, int y) {
            const Point p{x + 0.5, y + 0.5};
            const double coverage = clamp01(0.5 - posed.distance(p));
            if (coverage > 0) {
                canvas_.at(x, y) = mix(canvas_.at(x, y), colourAt(pose.toRest(p)), coverage);
            }
        });
    }

    // The neck and shoulders move with the head but stay upright.
    void body() {
        HeadPose upright = head_;
        upright.tilt = 0;
        const Box neck{Point{kMid, 1150}, 160, 170, 0, 40};
        shade(neck, [](Point q) {
            const double side = std::abs(q.x - kMid) / 160.0;
            const double light = 0.78 - 0.45 * gauss(q, Point{kMid + 10, 1075}, 150, 60) - 0.25 * side * side;
            return mix(kSkinShadow, kSkinLit, clamp01(light)) * skinTexture(q);
        }, upright);
        const Ellipse shirt{Point{kMid, 1440}, 540, 270};
        shade(shirt, [](Point q) {
            const double fold = 0.1 * std::sin(q.x / 40.0 + q.y / 90.0);
            return Rgb{0.93, 0.50, 0.17} * (0.9 + fold - 0.25 * gauss(q, Point{kMid, 1180}, 170, 24));
        }, upright);
    }

    static Ellipse backHair() { return Ellipse{Point{kMid, 430}, 338, 370}; }

    // The hair over the forehead, its lower edge sweeping from a parting on the left.
    static Intersection<Intersection<Ellipse, Outside<Ellipse>>, Ellipse> fringe() {
        return {{backHair(), Outside<Ellipse>{Ellipse{Point{kMid + 18, 480}, 270, 250, -0.06}}}, Ellipse{Point{kMid, 260}, 420, 320}};
    }

    template <class S>
    void hair(const S& shape) {
        shade(shape, hairAt, head_);
    }

    void ears() {
        for (const double side : {-1.0, 1.0}) {
            const Point centre{kMid + side * 292, 650};
            paint(Ellipse{centre, 34, 78, side * 0.12}, mix(kSkinShadow, kSkinLit, 0.55));
            paint(Ellipse{centre + Point{side * 4, 4}, 16, 40, side * 0.12}, kSkinShadow, 0.5);
        }
    }

    void skin() { shade(FaceOutline{}, skinAt, head_); }

    void eye(double side) {
        const Point centre = side < 0 ? kLeftEye : kRightEye;
        // An almond: the upper lid's curve meets the flatter lower lid's at the corners.
        constexpr double kHalfWidth = 56, kUpper = 30, kLower = 21;
        const auto lidCircle = [](double height) { return (kHalfWidth * kHalfWidth + height * height) / (2 * height); };
        const double upperRadius = lidCircle(kUpper), lowerRadius = lidCircle(kLower);
        const Disc upperLid{centre + Point{0, upperRadius - kUpper}, upperRadius};
        const Disc lowerLid{centre - Point{0, lowerRadius - kLower}, lowerRadius};
        const Intersection<Disc, Disc> opening{upperLid, lowerLid};

        paint(Grown<Intersection<Disc, Disc>>{opening, 3}, kSkinShadow, 0.5);
        paint(opening, Rgb{0.93, 0.91, 0.89});
        const Point look = centre + face_.gaze;
        paint(Intersection<Disc, Intersection<Disc, Disc>>{Disc{look, 25}, opening}, Rgb{0.36, 0.24, 0.14});
        paint(Intersection<Disc, Intersection<Disc, Disc>>{Disc{look + Point{0, 6}, 15}, opening}, Rgb{0.55, 0.38, 0.2}, 0.6);
        paint(Intersection<Outline<Disc>, Intersection<Disc, Disc>>{Outline<Disc>{Disc{look, 24}, 2.5}, opening}, kLash, 0.7);
        paint(Intersection<Disc, Intersection<Disc, Disc>>{Disc{look, 11}, opening}, Rgb{0.04, 0.03, 0.03});
        // The upper lid's shadow across the top of the eye, and a catch-light.
        paint(Intersection<Disc, Outside<Disc>>{upperLid, Outside<Disc>{Disc{upperLid.centre + Point{0, 9}, upperRadius}}},
              kSkinShadow * 0.6, 0.45);
        paint(Disc{look + Point{-8, -8}, 5}, Rgb{1, 1, 1}, 0.9);

        // The lid closes from the top: its edge comes down across the opening.
        const double edge = -kUpper + face_.blink * (kUpper + kLower);
        const Disc lidEdge{centre + Point{0, upperRadius - kUpper} + Point{0, edge + kUpper}, upperRadius};
        if (face_.blink > 0.02) {
            paint(Intersection<Grown<Intersection<Disc, Disc>>, Outside<Disc>>{{opening, 2}, Outside<Disc>{lidEdge}},
                  skinAt(centre + Point{0, -kUpper}));
        }
        // Lid line and lashes along the lid's edge, thicker towards the outer corner.
        const Disc lidLine = face_.blink > 0.02 ? lidEdge : upperLid;
        paint(Intersection<Outline<Disc>, Grown<Disc>>{Outline<Disc>{lidLine, 3.2}, Grown<Disc>{lowerLid, 2}}, kLash);
        for (int i = 0; i <= 12; ++i) {
            const double u = -0.85 + 1.75 * i / 12.0;  // across the lid, inner to outer
            const double x = side * u * kHalfWidth;
            const double y = lidLine.centre.y - std::sqrt(std::max(0.0, lidLine.radius * lidLine.radius - x * x)) - centre.y;
            const Point root = centre + Point{x, y};
            const double lengthHere = 9 + 7 * clamp01((u + 0.5) / 1.3);
            const Point tip = root + rotate(Point{0, -lengthHere}, side * (0.25 + 0.7 * clamp01(u)));
            paint(Capsule{root, tip, 1.3}, kLash);
        }
        // The crease above the lid and the soft lower lid.
        paint(Intersection<Outline<Disc>, Box>{Outline<Disc>{Disc{upperLid.centre + Point{0, -16}, upperRadius * 1.08}, 2.2},
                                               Box{centre + Point{side * 6, -40}, kHalfWidth * 0.9, 20}},
              kSkinShadow, 0.45);
        paint(Intersection<Outline<Disc>, Box>{Outline<Disc>{Disc{lowerLid.centre + Point{0, 4}, lowerRadius}, 1.6},
                                               Box{centre + Point{0, kLower}, kHalfWidth * 0.85, 10}},
              kSkinShadow, 0.35);
    }

    // A brow drawn hair by hair along its curve, over a soft base.
    void brow(double side) {
        const Point eye = side < 0 ? kLeftEye : kRightEye;
        const double lift = face_.browLift;
        const Point inner = eye + Point{-side * 70, -82 - lift * 0.6};
        const Point peak = eye + Point{side * 22, -104 - lift};
        const Point outer = eye + Point{side * 78, -86 - lift * 0.8};
        paint(Polyline{{inner + Point{side * 8, 2}, peak, outer}, 6}, kHair, 0.3);
        Random random(side < 0 ? 7 : 11);
        for (int i = 0; i < 140; ++i) {
            const double s = random.next();
            const Point a = s < 0.45 ? inner : peak, b = s < 0.45 ? peak : outer;
            const double local = s < 0.45 ? s / 0.45 : (s - 0.45) / 0.55;
            const Point along = b - a;
            const Point root = a + along * local + Point{0, random.range(-7, 9) * (1.0 - 0.4 * s)};
            // Near the nose the hairs stand up; further out they lie along the brow.
            const double angle = std::atan2(along.y, along.x) - side * (1.0 - s) * 1.0 + random.range(-0.15, 0.15);
            const double hairLength = random.range(12, 20);
            paint(Capsule{root, root + Point{std::cos(angle), std::sin(angle)} * hairLength, 1.1}, kHair * random.range(0.6, 1.2));
        }
    }

    void nostrils() {
        for (const double side : {-1.0, 1.0}) {
            paint(Ellipse{kNoseTip + Point{side * 20, 32}, 12, 6.5, side * 0.35}, Rgb{0.33, 0.16, 0.13}, 0.85);
            paint(Arc{kNoseTip + Point{side * 38, 24}, 18, side < 0 ? 1.6 : -0.2, 1.8, 1.8}, kSkinShadow, 0.4);
        }
    }

    void mouth() {
        const Mouth shape{face_.mouth};
        shade(shape, [&shape](Point q) { return shape.colourAt(q); }, head_);
        for (const double side : {-1.0, 1.0}) {
            paint(Disc{Point{kMouth.x + side * (shape.halfWidth() + 3), kMouth.y - 18}, 5}, kSkinShadow, 0.35);
        }
    }

    Canvas& canvas_;
    const HeadPose& head_;
    const Expression& face_;
};

// Soft-edged spot: stacked translucent discs.
void paintSoft(Canvas& canvas, Point centre, double radius, Rgb colour, double opacity) {
    for (int k = 0; k < 10; ++k) {
        canvas.paint(Disc{centre, radius * (1.0 - k * 0.08)}, colour, opacity / 6.0);
    }
}

Canvas background() {
    Canvas canvas(kWidth, kHeight);
    canvas.shade([](double u, double v, int, int) {
        const Rgb top{0.55, 0.78, 0.86}, bottom{0.98, 0.85, 0.72};
        return mix(top, bottom, smoothstep(0.0, 1.0, v)) * (1.0 - 0.12 * std::hypot(u - 0.5, v - 0.45));
    });
    Random random(42);
    for (int i = 0; i < 14; ++i) {
        paintSoft(canvas, {random.range(0, kWidth), random.range(0, kHeight * 0.6)}, random.range(30, 90), Rgb{1, 1, 1},
                  random.range(0.12, 0.3));
    }
    return canvas;
}

void drawFrame(Canvas& canvas, const Canvas& backdrop, double t, double mouth) {
    canvas = backdrop;
    const HeadPose head = headAt(t);
    const Expression face = expressionAt(t, mouth);
    FacePainter(canvas, head, face).paint();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo_face OUTPUT_FOLDER\n");
        return 2;
    }
    zanvio::quietMediaLibraryMessages();
    const fs::path folder = argv[1];
    try {
        const std::vector<float> track = speechTrack(speak(kLine));
        const int frames = static_cast<int>(std::lround(kLoopSeconds * kFramesPerSecond));
        const std::vector<double> openings = mouthOpenings(track, frames);

        zanvio::MediaEncoder encoder(folder / "demo_face.mov",
                                     zanvio::VideoTrackSettings{kWidth, kHeight, kFramesPerSecond, 21, "slow", 2.0},
                                     zanvio::AudioTrackSettings{kSampleRate, 1, 96000});
        const Canvas backdrop = background();
        Canvas canvas(kWidth, kHeight);
        for (int f = 0; f < frames; ++f) {
            const double t = static_cast<double>(f) / kFramesPerSecond;
            drawFrame(canvas, backdrop, t, openings[static_cast<size_t>(f)]);
            encoder.writeVideoFrame(canvas.toRgba());
        }
        encoder.writeAudio(track);
        encoder.finish();

        drawFrame(canvas, backdrop, 0.0, 0.0);
        zanvio::writePng(canvas.toRgba(), folder / "demo_face.png");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_demo_face: %s\n", error.what());
        return 1;
    }
    return 0;
}
