#include "media/movie_writer.h"

#include <cmath>

#include "gpu/processing_queue.h"
#include "gpu/shader_filter.h"
#include "media/ffmpeg.h"
#include "media/media_encoder.h"

namespace zanvio {

// Reads the scaled frame back and hands it to the encoding thread.
class MovieWriter::Collector : public FrameTarget {
public:
    explicit Collector(MovieWriter& writer) : writer_(writer) {}

    void setInputSize(ImageSize /*size*/, int /*index*/) override {}
    void setInputRotation(int /*code*/, int /*index*/) override {}
    void setInputFramebuffer(FramebufferPtr framebuffer, int /*index*/) override { input_ = std::move(framebuffer); }
    void newFrameReady(MediaTime time, int /*index*/) override {
        if (!input_) {
            return;
        }
        RgbaImage picture(input_->size().width, input_->size().height);
        input_->readPixels(picture.pixels.data());
        input_.reset();
        writer_.post(VideoFrame{std::move(picture), time});
    }

private:
    MovieWriter& writer_;
    FramebufferPtr input_;
};

// The file being encoded: created with the first frame, or, when sound is expected, once the
// sound's format is known, so the file has its sound track from the start. Sound is placed by its
// time against the first frame's, so it stays in step whichever came first.
class MovieWriter::Encoding {
public:
    // How long pictures wait for the first sound before the file starts without a sound track.
    static constexpr double kSoundWaitSeconds = 1.0;

    Encoding(const std::filesystem::path& location, ImageSize size) : location_(location), size_(size) {}

    void addVideo(VideoFrame frame, bool soundExpected) {
        if (!encoder_) {
            held_.push_back(std::move(frame));
            const double waited = held_.back().time.seconds() - held_.front().time.seconds();
            if (!soundExpected || soundFormat_ || waited >= kSoundWaitSeconds) {
                open();
            }
            return;
        }
        write(frame);
    }

    void addSound(const Sound& sound) {
        if (!soundFormat_) {
            soundFormat_ = SoundFormat{sound.sampleRate, sound.channels};
        }
        if (!encoder_ && !held_.empty()) {
            open();
        }
        // Sound before the first frame, or in another format than the track's, is not recorded.
        if (!encoder_ || !hasAudio_ || sound.sampleRate != soundFormat_->sampleRate ||
            sound.channels != soundFormat_->channels) {
            return;
        }
        std::span<const float> samples(sound.samples);
        if (!soundStarted_) {
            // The first sound is lined up with the first picture: silence before a late one,
            // the part before the picture cut from an early one.
            auto offset = static_cast<int64_t>(std::llround((sound.time.seconds() - start_) * sound.sampleRate));
            if (std::abs(offset) > static_cast<int64_t>(kSoundWaitSeconds * sound.sampleRate)) {
                offset = 0;  // stamped on a clock of its own: start it with the picture
            }
            const auto channels = static_cast<size_t>(sound.channels);
            if (offset > 0) {
                encoder_->writeAudio(std::vector<float>(static_cast<size_t>(offset) * channels, 0.0f));
            } else if (static_cast<size_t>(-offset) * channels >= samples.size()) {
                return;
            } else {
                samples = samples.subspan(static_cast<size_t>(-offset) * channels);
            }
            soundStarted_ = true;
        }
        encoder_->writeAudio(samples);
    }

    std::optional<std::string> finish() {
        if (!encoder_ && !held_.empty()) {
            open();
        }
        if (!encoder_) {
            return "no frame was recorded";
        }
        encoder_->finish();
        return std::nullopt;
    }

    int64_t frames() const { return frames_; }
    // From the first picture written to the last, on the camera's clock.
    double recordedSeconds() const { return frames_ > 0 ? lastTime_ - start_ : 0.0; }

private:
    struct SoundFormat {
        int sampleRate;
        int channels;
    };

    void open() {
        start_ = held_.front().time.seconds();
        VideoTrackSettings video{size_.width, size_.height};
        video.preset = "veryfast";
        video.quality = 20;
        std::optional<AudioTrackSettings> audio;
        if (soundFormat_) {
            audio = AudioTrackSettings{soundFormat_->sampleRate, soundFormat_->channels, 128000};
        }
        encoder_ = std::make_unique<MediaEncoder>(location_, video, audio);
        hasAudio_ = audio.has_value();
        for (const VideoFrame& frame : held_) {
            write(frame);
        }
        held_.clear();
    }

    void write(const VideoFrame& frame) {
        if (encoder_->writeVideoFrame(frame.picture, MediaTime::fromSeconds(frame.time.seconds() - start_, 600))) {
            ++frames_;
            lastTime_ = frame.time.seconds();
        }
    }

    std::filesystem::path location_;
    ImageSize size_;
    std::unique_ptr<MediaEncoder> encoder_;
    std::vector<VideoFrame> held_;
    std::optional<SoundFormat> soundFormat_;
    bool hasAudio_ = false;
    bool soundStarted_ = false;
    double start_ = 0.0;
    double lastTime_ = 0.0;
    int64_t frames_ = 0;
};

namespace {

// The failure of a step, as text: its own answer, or what it threw.
template <class Step>
std::optional<std::string> attempt(Step&& step) {
    try {
        return step();
    } catch (const std::exception& error) {
        return std::string(error.what());
    }
}

}  // namespace

ImageSize MovieWriter::encodableSize(ImageSize size) {
    return {size.width + (size.width & 1), size.height + (size.height & 1)};
}

MovieWriter::MovieWriter(std::filesystem::path location, ImageSize size)
    : location_(std::move(location)),
      size_(encodableSize(size)),
      scaler_(std::make_shared<ShaderFilter>()),
      collector_(std::make_shared<Collector>(*this)) {
    scaler_->forceProcessingAtSize(size_);
    scaler_->addTarget(collector_);
    encoder_ = std::thread([this] { encodeLoop(); });
}

MovieWriter::~MovieWriter() {
    {
        std::lock_guard lock(mutex_);
        finishing_ = true;
        work_.clear();
    }
    condition_.notify_all();
    encoder_.join();
    scaler_->removeAllTargets();
}

void MovieWriter::startRecording() {
    std::lock_guard lock(mutex_);
    recording_ = true;
}

bool MovieWriter::isRecording() const {
    std::lock_guard lock(mutex_);
    return recording_;
}

void MovieWriter::finishRecording(std::function<void(std::optional<std::string>)> completion) {
    {
        std::lock_guard lock(mutex_);
        recording_ = false;
    }
    post(Finish{std::move(completion)});
}

void MovieWriter::whenRecorded(double seconds, std::function<void()> reached) {
    std::lock_guard lock(mutex_);
    lengthWatch_ = LengthWatch{seconds, std::move(reached)};
}

void MovieWriter::reportLength(double recordedSeconds) {
    std::function<void()> reached;
    {
        std::lock_guard lock(mutex_);
        if (!lengthWatch_ || recordedSeconds < lengthWatch_->seconds) {
            return;
        }
        reached = std::move(lengthWatch_->reached);
        lengthWatch_.reset();
    }
    reached();
}

int64_t MovieWriter::framesWritten() const {
    std::lock_guard lock(mutex_);
    return framesWritten_;
}

void MovieWriter::processAudio(std::span<const float> interleaved, int sampleRate, int channels, MediaTime time) {
    if (!isRecording()) {
        return;
    }
    post(Sound{std::vector<float>(interleaved.begin(), interleaved.end()), sampleRate, channels, time});
}

void MovieWriter::setInputSize(ImageSize size, int index) {
    scaler_->setInputSize(size, index);
}

void MovieWriter::setInputFramebuffer(FramebufferPtr framebuffer, int index) {
    scaler_->setInputFramebuffer(std::move(framebuffer), index);
}

void MovieWriter::setInputRotation(int code, int index) {
    scaler_->setInputRotation(code, index);
}

void MovieWriter::newFrameReady(MediaTime time, int index) {
    if (!isRecording()) {
        scaler_->setInputFramebuffer(nullptr, index);
        return;
    }
    scaler_->newFrameReady(time, index);
}

void MovieWriter::post(Work work) {
    {
        std::lock_guard lock(mutex_);
        if (finishing_) {
            return;
        }
        if (std::holds_alternative<Finish>(work)) {
            finishing_ = true;
        }
        work_.push_back(std::move(work));
    }
    condition_.notify_all();
}

void MovieWriter::encodeLoop() {
    Encoding encoding(location_, size_);
    std::optional<std::string> failure;
    for (;;) {
        Work work;
        {
            std::unique_lock lock(mutex_);
            condition_.wait(lock, [this] { return !work_.empty() || finishing_; });
            if (work_.empty()) {
                return;  // dropped unfinished: the encoder removes its temporary file
            }
            work = std::move(work_.front());
            work_.pop_front();
        }
        if (auto* finish = std::get_if<Finish>(&work)) {
            // Whatever the finish throws, the one waiting for the movie is told.
            if (!failure) {
                failure = attempt([&] { return encoding.finish(); });
            }
            finish->completion(failure);
            return;
        }
        if (failure) {
            continue;
        }
        failure = attempt([&]() -> std::optional<std::string> {
            if (auto* frame = std::get_if<VideoFrame>(&work)) {
                encoding.addVideo(std::move(*frame), passthroughAudio_);
                {
                    std::lock_guard lock(mutex_);
                    framesWritten_ = encoding.frames();
                }
                reportLength(encoding.recordedSeconds());
            } else if (auto* sound = std::get_if<Sound>(&work)) {
                encoding.addSound(*sound);
            }
            return std::nullopt;
        });
    }
}

}  // namespace zanvio
