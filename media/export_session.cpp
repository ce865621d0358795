/*
 * Runs one export on a worker thread, from frozen settings to a finished file. Starting it copies
 * the input and hands the copies to the worker, which checks the output path, builds a sound mix
 * and a picture renderer, and feeds both into one encoder. Status, progress and the cancel request
 * are atomics shared between the threads, while the error text sits behind a mutex. Cancelling is
 * cooperative: the worker looks at the flag between frames and between seconds of sound, and
 * unwinds with an exception that becomes the cancelled status.
 */
#include "media/export_session.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "audio/loudness.h"
#include "media/composition_audio_mix.h"
#include "media/composition_video_renderer.h"
#include "media/ffmpeg.h"
#include "media/media_encoder.h"

namespace zanvio {
namespace {

// x264 at this rate factor is visually lossless for our pictures; the preset keeps a 30 fps
// export well ahead of real time on two cores.
constexpr int kHighestQuality = 18;
constexpr const char* kEncoderSpeed = "veryfast";

// Bits per second for the whole track, not per channel; more than two channels still get the
// stereo rate.
int soundBitRate(int channels) { return channels > 1 ? 192000 : 128000; }

// The gain that brings the whole mix to the loudness asked, measured on a mix of its own.
double soundGain(const std::vector<const CompositionTrack*>& tracks, MixLayout layout,
                 const ExportSession::SoundLoudness& loudness) {
    // A mix moves forward as it renders, so measuring on the one being exported would use up its
    // sound. All samples are held in memory at once: ten minutes of stereo at 48000 Hz is 57.6
    // million floats, about 230 MB.
    CompositionAudioMix whole(tracks, layout);
    std::vector<float> samples;
    whole.renderUntil(whole.length(), samples);
    return loudnessGain(measureLoudness(samples, whole.sampleRate(), whole.channelCount()), loudness.integrated,
                        loudness.truePeakCeiling);
}

}  // namespace

const char* exportStatusName(ExportStatus status) {
    switch (status) {
    case ExportStatus::unknown: return "unknown";
    case ExportStatus::waiting: return "waiting";
    case ExportStatus::exporting: return "exporting";
    case ExportStatus::completed: return "completed";
    case ExportStatus::failed: return "failed";
    case ExportStatus::cancelled: return "cancelled";
    }
    // Reached only by a value outside the enumerators; without a default case the compiler can
    // still warn about a new one.
    return "unknown";
}

// The two factories set exactly one of asset and composition and leave the other null; later code
// tells the cases apart by testing asset_.
ExportSession::ExportSession(std::shared_ptr<const MediaAsset> asset, std::shared_ptr<const MediaComposition> composition,
                             ExportPreset preset)
    : asset_(std::move(asset)), composition_(std::move(composition)), preset_(preset),
      fileType_(preset == ExportPreset::appleM4A ? ExportFileType::appleM4A : ExportFileType::mpeg4) {}

std::shared_ptr<ExportSession> ExportSession::create(std::shared_ptr<const MediaAsset> asset, ExportPreset preset) {
    if (!asset) {
        throw std::invalid_argument("an export session needs an asset");
    }
    // The constructor is private, out of reach of make_shared. The session must live in a
    // shared_ptr because starting the export calls shared_from_this.
    return std::shared_ptr<ExportSession>(new ExportSession(std::move(asset), nullptr, preset));
}

std::shared_ptr<ExportSession> ExportSession::create(std::shared_ptr<const MediaComposition> composition,
                                                     ExportPreset preset) {
    if (!composition) {
        throw std::invalid_argument("an export session needs a composition");
    }
    return std::shared_ptr<ExportSession>(new ExportSession(nullptr, std::move(composition), preset));
}

ExportSession::~ExportSession() {
    // Destroying a thread object that is still joinable terminates the program, so it is detached
    // or joined first.
    if (worker_.joinable()) {
        // The last owner may be the export's own thread, dropping the session after its completion.
        if (worker_.get_id() == std::this_thread::get_id()) {
            worker_.detach();
        } else {
            // The worker's own reference is gone by now, so this waits only for the thread's last
            // steps, not for an export.
            worker_.join();
        }
    }
}

// The worker reads the settings without a lock and relies on this freeze. The check and the write
// after it are not one atomic step, so setters and the start belong on one thread.
void ExportSession::requireNotStarted() const {
    if (started_.load()) {
        throw std::logic_error("an export session's settings are fixed once it has started");
    }
}

void ExportSession::setOutputURL(std::filesystem::path url) {
    requireNotStarted();
    outputURL_ = std::move(url);
}

void ExportSession::setOutputFileType(ExportFileType type) {
    requireNotStarted();
    fileType_ = type;
}

void ExportSession::setShouldOptimizeForNetworkUse(bool optimize) {
    requireNotStarted();
    optimizeForNetwork_ = optimize;
}

void ExportSession::setVideoComposition(std::optional<VideoComposition> composition) {
    requireNotStarted();
    videoComposition_ = std::move(composition);
}

std::optional<std::string> ExportSession::error() const {
    std::lock_guard lock(errorMutex_);
    return error_;
}

void ExportSession::exportAsynchronously(std::function<void()> completion) {
    // The exchange lets exactly one of several simultaneous callers through, and it comes before
    // the settings are read, so later setters throw.
    if (started_.exchange(true)) {
        throw std::logic_error("an export session exports once");
    }
    status_.store(ExportStatus::waiting, std::memory_order_release);
    // The input as it is now, taken on the caller's thread: its owner may change it from here on.
    auto composition = asset_ ? std::make_shared<const MediaComposition>(MediaComposition::fromAsset(*asset_))
                              : std::make_shared<const MediaComposition>(*composition_);
    std::optional<VideoComposition> video;
    if (videoComposition_) {
        video = videoComposition_->deepCopy();
    }
    // The captured self keeps the session alive while the worker runs, even if the caller drops
    // its last reference. The lambda is mutable so that its captures can be moved on into run.
    worker_ = std::thread([self = shared_from_this(), completion = std::move(completion),
                           composition = std::move(composition), video = std::move(video)]() mutable {
        self->run(std::move(completion), std::move(composition), std::move(video));
    });
}

void ExportSession::cancelExport() { cancelRequested_.store(true); }

void ExportSession::finish(ExportStatus status, std::optional<std::string> error) {
    {
        // The error is stored before the status is released, so a reader that sees failed also
        // finds the reason.
        std::lock_guard lock(errorMutex_);
        error_ = std::move(error);
    }
    status_.store(status, std::memory_order_release);
}

void ExportSession::run(std::function<void()> completion, std::shared_ptr<const MediaComposition> composition,
                        std::optional<VideoComposition> video) {
    // A cancel made before the start lands here, before the output path is even checked.
    if (cancelRequested_.load()) {
        finish(ExportStatus::cancelled, std::nullopt);
    } else {
        status_.store(ExportStatus::exporting, std::memory_order_release);
        // An exception leaving the thread's function would terminate the program, so failures
        // become a status here. The completion runs outside this block and must not throw.
        try {
            checkOutput();
            if (asset_ && !asset_->isReadable()) {
                throw ffmpeg::MediaError(asset_->loadError());
            }
            exportComposition(*composition, video);
            // An export of sound alone does not move the progress on its way, so it goes from 0 to
            // 1 here.
            progress_.store(1.0f, std::memory_order_relaxed);
            finish(ExportStatus::completed, std::nullopt);
        } catch (const Cancelled&) {
            finish(ExportStatus::cancelled, std::nullopt);
        } catch (const std::exception& failure) {
            finish(ExportStatus::failed, failure.what());
        }
    }
    // The copies go before the completion runs, so a caller sees them released.
    composition.reset();
    video.reset();
    if (completion) {
        completion();
    }
}

void ExportSession::checkOutput() const {
    if (outputURL_.empty()) {
        throw ffmpeg::MediaError("no output location was set");
    }
    // The comparison is case sensitive: "clip.mp4" passes as a movie, "clip.MP4" does not.
    const std::string extension = outputURL_.extension().string();
    const bool audioFile = extension == ".m4a";
    const bool movieFile = extension == ".mp4" || extension == ".m4v";
    if (fileType_ == ExportFileType::appleM4A ? !audioFile : !movieFile) {
        throw ffmpeg::MediaError(outputURL_.filename().string() + " does not name a file of the output type");
    }
    // Catches an M4A preset whose file type was set to mpeg4 afterwards, which passes the
    // extension test with a name such as "a.mp4".
    if (preset_ == ExportPreset::appleM4A && fileType_ != ExportFileType::appleM4A) {
        throw ffmpeg::MediaError("the M4A preset writes M4A files only");
    }
    // With an error code these queries return false instead of throwing, so a folder that cannot
    // be examined is reported as missing.
    std::error_code error;
    if (std::filesystem::exists(outputURL_, error)) {
        throw ffmpeg::MediaError("a file already exists at " + outputURL_.string());
    }
    const std::filesystem::path folder = outputURL_.has_parent_path() ? outputURL_.parent_path() : ".";
    if (!std::filesystem::is_directory(folder, error)) {
        throw ffmpeg::MediaError("no folder " + folder.string() + " to write into");
    }
}

void ExportSession::setSoundLoudness(std::optional<SoundLoudness> loudness) {
    requireNotStarted();
    soundLoudness_ = loudness;
}

void ExportSession::exportComposition(const MediaComposition& composition,
                                      const std::optional<VideoComposition>& videoComposition) {
    std::vector<const CompositionTrack*> soundTracks;
    for (const CompositionTrack* track : composition.tracks(MediaType::audio)) {
        // Skipping empty tracks before the break below makes the M4A preset take the first track
        // that has segments, not simply the first track.
        if (track->segments().empty()) {
            continue;
        }
        soundTracks.push_back(track);
        if (preset_ == ExportPreset::appleM4A) {
            break;  // the first sound alone
        }
    }
    // Every player and every place a movie is shared to plays one sound track, so all of them
    // are heard in the one the file carries.
    const MixLayout layout = soundLoudness_ ? MixLayout::stereoAtStandardRate : MixLayout::asSources;
    CompositionAudioMix sound(soundTracks, layout);
    // A gain of exactly 1.0 means the samples are left untouched. Measuring renders the sound once
    // in full before any encoding starts.
    const double gain = soundLoudness_ && !sound.empty() ? soundGain(soundTracks, layout, *soundLoudness_) : 1.0;
    std::optional<CompositionVideoRenderer> video;
    if (preset_ == ExportPreset::appleM4A) {
        if (sound.empty()) {
            const std::string name = asset_ ? asset_->url().filename().string() : "the composition";
            throw ffmpeg::MediaError(name + " holds no sound track to export");
        }
    } else {
        video.emplace(composition, videoComposition);
        if (!video->hasVideo()) {
            // From here on an empty optional means no picture track, so a composition with sound
            // alone still becomes a movie file.
            video.reset();
        }
        if (!video && sound.empty()) {
            throw ffmpeg::MediaError("the composition holds nothing to export");
        }
    }

    std::optional<VideoTrackSettings> videoSettings;
    if (video) {
        const ImageSize size = video->frameSize();
        // Rounded to the nearest whole rate, at least 1: a frame of 1001/30000 s gives 29.97 +
        // 0.5, cut to 30, and one of 4 s gives 0.75, cut to 0 and raised to 1. The frames' own
        // times still come from frameTime.
        const int framesPerSecond = std::max(1, static_cast<int>(1.0 / video->frameDuration().seconds() + 0.5));
        videoSettings = VideoTrackSettings{size.width, size.height, framesPerSecond, kHighestQuality, kEncoderSpeed, 1.0};
    }
    std::optional<AudioTrackSettings> soundSettings;
    if (!sound.empty()) {
        soundSettings = AudioTrackSettings{sound.sampleRate(), sound.channelCount(), soundBitRate(sound.channelCount())};
    }
    // Made only after the checks for missing content, so an export with nothing to write fails
    // before an encoder exists.
    MediaEncoder encoder(outputURL_, videoSettings, soundSettings);

    std::vector<float> samples;
    // Takes an absolute end time and writes what lies between the previous call's end and it. At
    // 30 frames a second and 48000 Hz the first call ends at sample 1600 and the second at 3200.
    const auto writeSoundUntil = [&](MediaTime time) {
        samples.clear();
        sound.renderUntil(convertScale(time, sound.sampleRate()).value, samples);
        if (gain != 1.0) {
            for (float& sample : samples) {
                sample = static_cast<float>(sample * gain);
            }
        }
        // Nothing is written when no samples came back, as in a silent movie, whose encoder was
        // given no sound settings.
        if (!samples.empty()) {
            encoder.writeAudio(samples);
        }
    };
    if (video) {
        // Sound is written alongside the pictures, so the file interleaves them as it goes.
        const int64_t frames = video->frameCount();
        for (int64_t frame = 0; frame < frames; ++frame) {
            if (cancelRequested_.load(std::memory_order_relaxed)) {
                throw Cancelled{};
            }
            encoder.writeVideoFrame(video->renderFrame(frame), video->frameTime(frame));
            // The end of the frame just written is the start of the next, hence the index plus
            // one.
            writeSoundUntil(video->frameTime(frame + 1));
            progress_.store(static_cast<float>(frame + 1) / static_cast<float>(frames), std::memory_order_relaxed);
        }
    }
    const int64_t longest = sound.length() * 1000000 / sound.sampleRate();
    // What sound remains, a second at a time, so a cancel is not kept waiting.
    for (int64_t microseconds = 0; microseconds < longest + 1000000; microseconds += 1000000) {
        if (cancelRequested_.load(std::memory_order_relaxed)) {
            throw Cancelled{};
        }
        writeSoundUntil(MediaTime{microseconds / 1000 + 1000, 1000});
    }
    // The last point at which a cancel counts; after this the export ends as completed or failed.
    if (cancelRequested_.load(std::memory_order_relaxed)) {
        throw Cancelled{};
    }
    encoder.finish();
}

}  // namespace zanvio
