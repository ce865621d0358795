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
constexpr double kLoopSeconds = 6.0;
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

// ---- The picture.

struct Pose {
    Point sway;        // pixels
    double tilt;       // radians
    double blink;      // 0 open .. 1 closed
    double mouth;      // 0 closed .. 1 wide open
    Point gaze;        // pixels the pupils look aside
    double browLift;   // pixels
};

Pose poseAt(double t, double mouth) {
    const double phase = t / kLoopSeconds;
    Pose pose{};
    pose.sway = {0.011 * kWidth * std::sin(kTau * phase), 0.006 * kHeight * std::sin(kTau * 2 * phase + 0.4)};
    pose.tilt = 0.035 * std::sin(kTau * phase + 1.0);
    for (const double start : {1.6, 3.9, 5.45}) {
        const double x = (t - start) / 0.2;
        if (x > 0 && x < 1) {
            pose.blink = std::sin(std::numbers::pi * x);
        }
    }
    pose.mouth = mouth;
    pose.gaze = {7.0 * std::sin(kTau * phase + 0.5), 3.0 * std::sin(kTau * 3 * phase)};
    pose.browLift = 10.0 * mouth;
    return pose;
}

const Rgb kSkin{0.98, 0.80, 0.66};
const Rgb kSkinShade{0.91, 0.67, 0.55};
const Rgb kHair{0.32, 0.19, 0.11};
const Rgb kOutline{0.30, 0.18, 0.13};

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

class FacePainter {
public:
    FacePainter(Canvas& canvas, const Pose& pose) : canvas_(canvas), pose_(pose) {}

    void paint() {
        body();
        // Hair behind the head, ears, the face, then the fringe over the forehead.
        canvas_.paint(Ellipse{at(0.5, 0.40), 0.40 * kWidth, 0.25 * kHeight, pose_.tilt}, kHair);
        for (const double side : {0.14, 0.86}) {
            canvas_.paint(Ellipse{at(side, 0.48), 0.05 * kWidth, 0.05 * kHeight, pose_.tilt}, kSkinShade);
            canvas_.paint(Ellipse{at(side, 0.48), 0.03 * kWidth, 0.032 * kHeight, pose_.tilt}, kSkin * 0.93);
        }
        const Ellipse face{at(0.5, 0.5), 0.36 * kWidth, 0.30 * kHeight, pose_.tilt};
        canvas_.paint(face, kSkinShade);
        canvas_.paint(Ellipse{at(0.5, 0.485), 0.345 * kWidth, 0.285 * kHeight, pose_.tilt}, kSkin);
        canvas_.paint(Intersection<Ellipse, Ellipse>{Ellipse{at(0.5, 0.14), 0.44 * kWidth, 0.155 * kHeight, pose_.tilt}, face},
                      kHair);
        for (const double side : {0.28, 0.72}) {
            paintSoft(canvas_, at(side, 0.565), 48, Rgb{0.98, 0.52, 0.52}, 0.35);
        }
        for (const double side : {0.3, 0.7}) {
            eye(side);
        }
        nose();
        mouth();
    }

private:
    // A point of the face, given in frame fractions at rest, moved with the head.
    Point at(double u, double v) const {
        const Point centre{0.5 * kWidth, 0.55 * kHeight};
        return centre + rotate(Point{u * kWidth, v * kHeight} - centre, pose_.tilt) + pose_.sway;
    }
    Point offset(Point p, double dx, double dy) const { return p + rotate(Point{dx, dy}, pose_.tilt); }

    void body() {
        const Point neck = at(0.5, 0.84);
        canvas_.paint(Box{neck, 0.075 * kWidth, 0.07 * kHeight, pose_.tilt * 0.5, 20}, kSkinShade);
        const Point chest{0.5 * kWidth + pose_.sway.x * 0.4, 1.04 * kHeight};
        canvas_.paint(Ellipse{chest, 0.52 * kWidth, 0.17 * kHeight}, Rgb{0.96, 0.52, 0.18});
    }

    void eye(double side) {
        const Point centre = at(side, 0.40);
        const double rx = 0.068 * kWidth, ry = 0.030 * kHeight;
        const Ellipse white{centre, rx, ry, pose_.tilt};
        canvas_.paint(Ellipse{centre, rx + 4, ry + 4, pose_.tilt}, kOutline);
        canvas_.paint(white, Rgb{1.0, 1.0, 0.99});
        const Point look = offset(centre, pose_.gaze.x, pose_.gaze.y);
        canvas_.paint(Intersection<Disc, Ellipse>{Disc{look, 25}, white}, Rgb{0.28, 0.52, 0.78});
        canvas_.paint(Intersection<Disc, Ellipse>{Disc{look, 12}, white}, Rgb{0.05, 0.05, 0.08});
        canvas_.paint(Disc{offset(look, -8, -9), 6}, Rgb{1, 1, 1});
        if (pose_.blink > 0.02) {
            // The upper lid comes down over the eye, its lashes along its edge.
            const double edge = -ry - 4 + pose_.blink * (2 * ry + 8);
            const Box lid{offset(centre, 0, (-ry - 6 + edge) / 2), rx + 6, (edge + ry + 6) / 2, pose_.tilt};
            canvas_.paint(Intersection<Box, Ellipse>{lid, Ellipse{centre, rx + 5, ry + 5, pose_.tilt}}, kSkin);
            const double half = (rx + 4) * std::sqrt(std::max(0.0, 1.0 - std::pow(edge / (ry + 4), 2.0)));
            canvas_.paint(Capsule{offset(centre, -half, edge), offset(centre, half, edge), 2.5}, kOutline);
        }
        const double outward = side < 0.5 ? -1.0 : 1.0;
        const double lift = pose_.browLift;
        const Point inner = offset(centre, -outward * 0.05 * kWidth, -0.055 * kHeight - lift * 0.6);
        const Point top = offset(centre, outward * 0.005 * kWidth, -0.068 * kHeight - lift);
        const Point outer = offset(centre, outward * 0.065 * kWidth, -0.058 * kHeight - lift * 0.8);
        canvas_.paint(Capsule{inner, top, 7}, kHair);
        canvas_.paint(Capsule{top, outer, 6}, kHair);
    }

    void nose() {
        const Point tip = at(0.5, 0.545);
        canvas_.paint(Ellipse{at(0.5, 0.50), 0.03 * kWidth, 0.04 * kHeight, pose_.tilt}, kSkinShade, 0.45);
        canvas_.paint(Ellipse{tip, 0.048 * kWidth, 0.02 * kHeight, pose_.tilt}, kSkinShade);
        canvas_.paint(Ellipse{offset(tip, 0, -5), 0.04 * kWidth, 0.015 * kHeight, pose_.tilt}, kSkin * 1.01);
        for (const double side : {-1.0, 1.0}) {
            canvas_.paint(Ellipse{offset(tip, side * 13, 12), 7, 4.5, pose_.tilt + side * 0.4}, kOutline * 1.6);
        }
        canvas_.paint(Disc{offset(tip, -8, -8), 5}, Rgb{1, 0.95, 0.9}, 0.6);
    }

    void mouth() {
        const double open = pose_.mouth;
        const Point centre = at(0.5, 0.70);
        const double rx = 0.09 * kWidth - 8 * open, depth = 16 + 40 * open;
        // A crescent smile: the lower ellipse less an upper one, which rises as the mouth opens.
        using Smile = Intersection<Ellipse, Outside<Ellipse>>;
        const double lift = 6 + 30 * open;
        const Smile inside{Ellipse{centre, rx, depth, pose_.tilt},
                           Outside<Ellipse>{Ellipse{offset(centre, 0, -lift), rx * 1.05, 16, pose_.tilt}}};
        canvas_.paint(Grown<Smile>{inside, 5}, Rgb{0.8, 0.32, 0.35});
        canvas_.paint(inside, Rgb{0.36, 0.07, 0.11});
        if (open > 0.12) {
            canvas_.paint(Intersection<Box, Smile>{Box{offset(centre, 0, 16 - lift), rx, depth * 0.2, pose_.tilt}, inside},
                          Rgb{0.98, 0.97, 0.94});
            canvas_.paint(Intersection<Ellipse, Smile>{
                              Ellipse{offset(centre, 0, depth * 0.95), rx * 0.6, depth * 0.45, pose_.tilt}, inside},
                          Rgb{0.92, 0.44, 0.5});
        }
    }

    Canvas& canvas_;
    const Pose& pose_;
};

void drawFrame(Canvas& canvas, const Canvas& backdrop, const Pose& pose) {
    canvas = backdrop;
    FacePainter(canvas, pose).paint();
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
            drawFrame(canvas, backdrop, poseAt(t, openings[static_cast<size_t>(f)]));
            encoder.writeVideoFrame(canvas.toRgba());
        }
        encoder.writeAudio(track);
        encoder.finish();

        drawFrame(canvas, backdrop, poseAt(0.0, 0.0));
        zanvio::writePng(canvas.toRgba(), folder / "demo_face.png");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_demo_face: %s\n", error.what());
        return 1;
    }
    return 0;
}
