// Composition and export of a 10-second 390x694 recording with its end card, next to the same
// composition made by the ffmpeg program as the anchor. Plain wall-clock timing, one run each
// after a warm-up. `composition_bench FOLDER` keeps the files there and writes PNG frames around
// the end card for a look.

#include <chrono>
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
#include "tests/support/run_program.h"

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

// The same layers, fades and tracks through the ffmpeg program's filter graph, same encoder
// settings (x264 veryfast at rate factor 18, AAC).
void ffmpegAnchor(const fs::path& folder, const fs::path& target, double end) {
    writePng(ImageGenerator(MediaAsset::open(folder / "zanvio_temp.mov"))
                 .copyImage(MediaAsset(folder / "zanvio_temp.mov").duration()),
             folder / "last_frame.png");
    char graph[2048];
    const double total = end + 3.0;
    std::snprintf(graph, sizeof graph,
                  "color=black:s=%dx%d:r=30:d=%.6f[bg];"
                  "[3:v]format=rgba,fade=t=out:st=%.6f:d=1:alpha=1[last];"
                  "[0:v]format=rgba,fade=t=out:st=%.6f:d=0.01:alpha=1[vid];"
                  "[4:v]scale=%d:%d,format=rgba,fade=t=in:st=%.6f:d=1:alpha=1[mark];"
                  "[bg][last]overlay=eof_action=pass[a];[a][vid]overlay=eof_action=pass[b];"
                  "[b][mark]overlay=eof_action=pass,format=yuv420p[v];"
                  "[2:a]atrim=0:%.6f[filter];[1:a]atrim=0:%.6f[voice]",
                  kWidth, kHeight, total, end - 2.0, end - 0.1, kWidth, kHeight, end, end, end);
    const std::string seconds = std::to_string(total);
    const auto result = testing::runProgram(
        "/usr/bin/ffmpeg",
        {"-nostdin", "-loglevel", "error", "-y", "-i", folder / "zanvio_temp.mov", "-i", folder / "mixLoopProcessed.m4a",
         "-i", folder / "filter_sound.m4a", "-loop", "1", "-framerate", "30", "-t", seconds, "-i",
         folder / "last_frame.png", "-loop", "1", "-framerate", "30", "-t", seconds, "-i", folder / "watermark.png",
         "-filter_complex", graph, "-map", "[v]", "-map", "[filter]", "-map", "[voice]", "-c:v", "libx264", "-preset",
         "veryfast", "-crf", "18", "-r", "30", "-c:a", "aac", "-movflags", "+faststart", target});
    if (result.status != 0) {
        std::fprintf(stderr, "the ffmpeg program failed: %s\n", result.err.c_str());
        std::exit(1);
    }
}

template <typename Work>
double secondsOf(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    quietMediaLibraryMessages();
    const bool keep = argc > 1;
    fs::path folder = keep ? fs::path(argv[1]) : fs::temp_directory_path() / ("zanvio-composition-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    makeInputs(folder);
    const double end = MediaAsset(folder / "zanvio_temp.mov").duration().seconds();

    const auto ours = [&](int run) {
        const fs::path target = folder / ("ours_" + std::to_string(run) + "_Zanvio.mp4");
        fs::remove(target);
        return secondsOf([&] { composeAndExport(folder, target); });
    };
    const auto anchor = [&](int run) {
        const fs::path target = folder / ("ffmpeg_" + std::to_string(run) + ".mp4");
        return secondsOf([&] { ffmpegAnchor(folder, target, end); });
    };
    ours(0);  // warm-up: page cache, encoder tables
    const double oursSeconds = std::min(ours(1), ours(2));
    const double anchorSeconds = std::min(anchor(1), anchor(2));

    const MediaAsset result(folder / "ours_1_Zanvio.mp4");
    const MediaAsset reference(folder / "ffmpeg_1.mp4");
    std::printf("recording %.3f s, composed movie %.3f s (%zu tracks), ffmpeg's %.3f s (%zu tracks)\n", end,
                result.duration().seconds(), result.tracks().size(), reference.duration().seconds(),
                reference.tracks().size());
    std::printf("ours:   %.2f s wall = %.2fx the recording, %.2fx the movie\n", oursSeconds, oursSeconds / end,
                oursSeconds / (end + 3.0));
    std::printf("ffmpeg: %.2f s wall = %.2fx the recording, %.2fx the movie\n", anchorSeconds, anchorSeconds / end,
                anchorSeconds / (end + 3.0));
    std::printf("ours / ffmpeg: %.2f\n", oursSeconds / anchorSeconds);

    if (keep) {
        const ImageGenerator frames(MediaAsset::open(folder / "ours_1_Zanvio.mp4"));
        for (const double offset : {-2.5, -1.5, -0.5, -0.095, -0.05, 0.3, 0.7, 2.0}) {
            char name[64];
            std::snprintf(name, sizeof name, "frame_%+.3f.png", offset);
            writePng(frames.copyImage(MediaTime::fromSeconds(end + offset, 90000)), folder / name);
        }
        std::printf("files and frames around the end card in %s\n", folder.c_str());
    } else {
        fs::remove_all(folder);
    }
    return 0;
}
