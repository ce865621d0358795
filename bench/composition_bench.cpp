// Composition and export of a 10-second 390x694 recording with its end card, as the making flow
// makes a finished movie. scripts/bench runs it next to the ffmpeg program doing the same:
//   composition_bench inputs FOLDER         writes the recording, sounds, watermark and the
//                                           recording's last frame (for the other side) there
//   composition_bench compose FOLDER MOVIE  composes and exports those inputs once
//   composition_bench frames MOVIE FOLDER   writes PNG frames around the end card for a look

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <variant>
#include <vector>

#include "bench/moving_face.h"
#include "capture/movie_composition.h"
#include "media/export_session.h"
#include "media/image_generator.h"
#include "media/media_asset.h"
#include "media/media_encoder.h"
#include "media/media_error.h"
#include "media/picture_file.h"

namespace {

using namespace zanvio;
namespace fs = std::filesystem;

constexpr int kWidth = 390;
constexpr int kHeight = 694;
constexpr double kSeconds = 10.0;

std::vector<float> tone(double frequency, int rate, int channels, double seconds) {
    std::vector<float> samples;
    const auto count = static_cast<int>(seconds * rate);
    for (int i = 0; i < count; ++i) {
        const auto value = static_cast<float>(0.25 * std::sin(2.0 * M_PI * frequency * i / rate) *
                                              (0.6 + 0.4 * std::sin(2.0 * M_PI * 3.0 * i / rate)));
        samples.insert(samples.end(), static_cast<size_t>(channels), value);
    }
    return samples;
}

void makeInputs(const fs::path& folder) {
    {
        MediaEncoder recording(folder / "zanvio_temp.mov", VideoTrackSettings{kWidth, kHeight, 30, 23, "veryfast", 1.0},
                               AudioTrackSettings{44100, 1, 96000});
        for (int i = 0; i < static_cast<int>(kSeconds * 30); ++i) {
            recording.writeVideoFrame(bench::movingFaceFrame(i, kWidth, kHeight, 0.05, 0.03));
        }
        recording.writeAudio(tone(220.0, 44100, 1, kSeconds));
        recording.finish();
    }
    {
        MediaEncoder voice(folder / "mixLoopProcessed.m4a", std::nullopt, AudioTrackSettings{44100, 1, 128000});
        voice.writeAudio(tone(440.0, 44100, 1, kSeconds + 0.5));
        voice.finish();
    }
    {
        MediaEncoder filter(folder / "filter_sound.m4a", std::nullopt, AudioTrackSettings{44100, 2, 128000});
        filter.writeAudio(tone(330.0, 44100, 2, 4.0));
        filter.finish();
    }
    RgbaImage watermark(130, 40);
    for (int y = 0; y < watermark.height; ++y) {
        for (int x = 0; x < watermark.width; ++x) {
            uint8_t* pixel = watermark.pixel(x, y);
            const bool stripe = (x / 10 + y / 10) % 2 == 0;
            pixel[0] = 255;
            pixel[1] = stripe ? 140 : 200;
            pixel[2] = 40;
            pixel[3] = static_cast<uint8_t>(stripe ? 255 : 160);
        }
    }
    writePng(watermark, folder / "watermark.png");
}

// The finished movie as the making flow composes it, exported to MPEG-4 with our services.
void composeAndExport(const fs::path& folder, const fs::path& target) {
    FinishedMovieInputs inputs;
    inputs.recording = MediaAsset::open(folder / "zanvio_temp.mov");
    inputs.voice = folder / "mixLoopProcessed.m4a";
    inputs.filterSound = folder / "filter_sound.m4a";
    inputs.watermarkImage = folder / "watermark.png";
    inputs.output = target;
    auto prepared = prepareFinishedMovieExport(inputs);
    if (const auto* reason = std::get_if<std::string>(&prepared)) {
        std::fprintf(stderr, "the movie cannot be made: %s\n", reason->c_str());
        std::exit(1);
    }
    const auto& session = std::get<std::shared_ptr<ExportSession>>(prepared);
    std::promise<void> done;
    session->exportAsynchronously([&] { done.set_value(); });
    done.get_future().wait();
    if (session->status() != ExportStatus::completed) {
        std::fprintf(stderr, "export %s: %s\n", exportStatusName(session->status()),
                     session->error().value_or("no reason").c_str());
        std::exit(1);
    }
}

// Frames around the end card of a composed movie, for a look.
void writeFramesAroundEndCard(const fs::path& movie, const fs::path& folder) {
    const auto asset = MediaAsset::open(movie);
    const double end = asset->duration().seconds() - 3.0;
    const ImageGenerator frames(asset);
    for (const double offset : {-2.5, -1.5, -0.5, -0.095, -0.05, 0.3, 0.7, 2.0}) {
        char name[64];
        std::snprintf(name, sizeof name, "frame_%+.3f.png", offset);
        writePng(frames.copyImage(MediaTime::fromSeconds(end + offset, 90000)), folder / name);
    }
}

}  // namespace

int main(int argc, char** argv) {
    quietMediaLibraryMessages();
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "inputs" && argc == 3) {
        const fs::path folder = argv[2];
        fs::create_directories(folder);
        makeInputs(folder);
        const auto recording = MediaAsset::open(folder / "zanvio_temp.mov");
        writePng(ImageGenerator(recording).copyImage(recording->duration()), folder / "last_frame.png");
    } else if (mode == "compose" && argc == 4) {
        fs::remove(argv[3]);  // the export never overwrites
        composeAndExport(argv[2], argv[3]);
    } else if (mode == "frames" && argc == 4) {
        fs::create_directories(argv[3]);
        writeFramesAroundEndCard(argv[2], argv[3]);
    } else {
        std::fprintf(stderr, "usage: composition_bench inputs FOLDER | compose FOLDER MOVIE | frames MOVIE FOLDER\n");
        return 2;
    }
    return 0;
}
