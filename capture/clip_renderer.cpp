#include "capture/clip_renderer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/hidden_temporary.h"
#include "base/os.h"
#include "camera/camera_device.h"
#include "effects/effect_filter_combo.h"
#include "effects/effects_manager.h"
#include "effects/face_following.h"
#include "effects/frame_colour_stage.h"
#include "effects/registered_classes.h"
#include "gpu/picture_sources.h"
#include "gpu/processing_queue.h"
#include "gpu/rotation.h"
#include "media/audio_file_reader.h"
#include "media/audio_file_writer.h"
#include "media/composition_audio_mix.h"
#include "media/media_asset.h"
#include "media/media_composition.h"
#include "media/media_encoder.h"
#include "media/media_error.h"
#include "media/movie_decoder.h"
#include "media/movie_source.h"
#include "voice/voice_presets.h"
#include "voice/voice_render.h"

namespace zanvio {
namespace {

namespace fs = std::filesystem;

// Frame times of any rate land on exact ticks at this scale (the encoder's own).
constexpr int32_t kClipTimeScale = 90000;
constexpr int kClipQuality = 18;
constexpr const char* kClipEncoderSpeed = "veryfast";
constexpr int kSoundBitRatePerChannel = 96000;
// How long a frame waits for the face tracker's answer about it: the first, while the tracker
// starts, and every later one, a few detections' time.
constexpr double kFirstFacePatience = 2.0;
constexpr double kFacePatience = 0.25;

// A hidden file of the private temporary folder to render the voice into, removed when let go.
HiddenTemporary voiceScratchFile() {
    const auto folder = OperatingSystem::temporaryDirectory();
    if (!folder) {
        throw MediaError("there is no temporary folder to render the voice in");
    }
    std::error_code error;
    HiddenTemporary file = HiddenTemporary::reserve(*folder / "clip-voice.wav", error);
    if (error) {
        throw MediaError("cannot render the voice in " + folder->string() + ": " + error.message());
    }
    return file;
}

// The first sound track of a file that must have one.
const AssetTrack& soundOf(const MediaAsset& asset) {
    const AssetTrack* track = asset.firstTrack(MediaType::audio);
    if (!track) {
        throw MediaError(asset.url().string() + " has no sound");
    }
    return *track;
}

// The sound of a file through a voice, as float samples so that only the clip's AAC is lossy.
void renderVoice(const VoicePreset& preset, const fs::path& input, const fs::path& output) {
    auto source = std::make_shared<AudioFileReader>(input);
    AudioFileSettings settings = source->fileSettings();
    settings.codec = AudioCodec::pcmFloat32;
    AudioFileWriter writer(output, settings);
    if (const auto why = VoiceRender(preset, source).renderInto(&writer).whyIncomplete(source->length())) {
        throw MediaError("cannot render the sound of " + input.string() + " through " + preset.name + ": " + *why);
    }
    writer.finish();
}

// The clip's sounds, each a file's sound from its start cut at the clip's end, mixed into the one
// sound track a finished movie has and written alongside the pictures, so the file interleaves them.
class ClipSound {
public:
    ClipSound(const std::vector<AssetTrack>& sounds, MediaTime clipLength)
        : tracks_(cut(sounds, clipLength)), mix_(pointers(tracks_)) {}

    std::optional<AudioTrackSettings> settings() const {
        if (mix_.empty()) {
            return std::nullopt;
        }
        return AudioTrackSettings{mix_.sampleRate(), mix_.channelCount(), kSoundBitRatePerChannel * mix_.channelCount()};
    }

    void writeUntil(MediaEncoder& encoder, MediaTime time) { write(encoder, convertScale(time, mix_.sampleRate()).value); }
    void writeRest(MediaEncoder& encoder) { write(encoder, mix_.length()); }

private:
    static std::vector<CompositionTrack> cut(const std::vector<AssetTrack>& sounds, MediaTime clipLength) {
        std::vector<CompositionTrack> tracks;
        for (const AssetTrack& sound : sounds) {
            CompositionTrack& track = tracks.emplace_back(static_cast<int32_t>(tracks.size() + 1), MediaType::audio);
            const MediaTimeRange range{sound.timeRange.start, minTime(sound.timeRange.duration, clipLength)};
            track.insertTimeRange(range, sound, MediaTime{0, range.duration.timescale});
        }
        return tracks;
    }

    static std::vector<const CompositionTrack*> pointers(const std::vector<CompositionTrack>& tracks) {
        std::vector<const CompositionTrack*> result;
        for (const CompositionTrack& track : tracks) {
            result.push_back(&track);
        }
        return result;
    }

    void write(MediaEncoder& encoder, int64_t end) {
        samples_.clear();
        mix_.renderUntil(end, samples_);
        if (!samples_.empty()) {
            encoder.writeAudio(samples_);
        }
    }

    std::vector<CompositionTrack> tracks_;
    CompositionAudioMix mix_;
    std::vector<float> samples_;
};

// How the clip's frames become its pictures.
class ClipFrames {
public:
    virtual ~ClipFrames() = default;
    // The frame the decoder holds, shown at a time, written through the effect.
    virtual void write(MovieDecoder& decoder, double seconds, MediaEncoder& encoder) = 0;
};

// Upright frames pushed through an effect graph and read back, each frame first handed to the
// face following when there is one.
class ClipPictures : public ClipFrames {
public:
    ClipPictures(std::shared_ptr<EffectFilterCombo> effect, ImageSize inputSize, ImageSize outputSize,
                 std::shared_ptr<FaceFollowing> following)
        : effect_(std::move(effect)), inputSize_(inputSize), following_(std::move(following)) {
        if (following_) {
            effect_->followFace(following_);
        }
        camera_->setOutputRotation(0);
        ProcessingQueue::shared().runSync([&] {
            camera_->addTarget(effect_);
            effect_->addTarget(sink_);
            if (outputSize != inputSize) {
                effect_->forceProcessingAtSize(outputSize);
            }
        });
    }
    ~ClipPictures() override {
        ProcessingQueue::shared().runSync([&] {
            effect_->removeAllTargets();
            camera_->removeAllTargets();
        });
    }
    ClipPictures(const ClipPictures&) = delete;
    ClipPictures& operator=(const ClipPictures&) = delete;

    void write(MovieDecoder& decoder, double seconds, MediaEncoder& encoder) override {
        decoder.picture(decoded_);
        encoder.writeVideoFrame(render(decoded_, seconds), MediaTime::fromSeconds(seconds, kClipTimeScale));
    }

private:
    // The frame's picture, valid until the next frame.
    const RgbaImage& render(const RgbaImage& frame, double seconds) {
        if (const auto& overlay = effect_->videoOverlay()) {
            overlay->processFrameAtTime(seconds);
        }
        const MediaTime time = MediaTime::fromSeconds(seconds, kClipTimeScale);
        if (following_) {
            // Handed over as a camera held upright delivers it.
            following_->submitAndWait(std::make_shared<const RgbaImage>(landscapeBufferFromUpright(frame)), kRotateRight,
                                      time, frames_ == 0 ? kFirstFacePatience : kFacePatience);
        }
        camera_->processFrame(frame.pixels.data(), inputSize_, time);
        if (sink_->frameCount() != ++frames_) {
            throw MediaError("the effect gave no picture for the frame at " + std::to_string(seconds) + " s");
        }
        sink_->exchangeLastFrame(picture_);
        return picture_;
    }

    std::shared_ptr<EffectFilterCombo> effect_;
    ImageSize inputSize_;
    std::shared_ptr<RawFrameSource> camera_ = std::make_shared<RawFrameSource>();
    std::shared_ptr<ReadbackSink> sink_ = std::make_shared<ReadbackSink>();
    std::shared_ptr<FaceFollowing> following_;
    RgbaImage decoded_;
    // Traded with the sink's frame, so both pictures are reused from frame to frame.
    RgbaImage picture_;
    int frames_ = 0;
};

// Frames worked in the encoder's 4:2:0 colours by colour stages alone, never leaving the CPU.
class ColourStageFrames : public ClipFrames {
public:
    explicit ColourStageFrames(FrameColourChain chain) : chain_(std::move(chain)) {}

    void write(MovieDecoder& decoder, double seconds, MediaEncoder& encoder) override {
        encoder.writeVideoFrame(chain_.apply(decoder.picture420(), seconds), MediaTime::fromSeconds(seconds, kClipTimeScale));
    }

private:
    FrameColourChain chain_;
};

// H.264 4:2:0 needs even sizes: an odd side grows by one pixel.
ImageSize encodableSize(ImageSize size) { return {size.width + size.width % 2, size.height + size.height % 2}; }

// The live recording graph's rule: overlay movies are cropped to fill a 3:4 portrait picture.
bool isThreeByFourPortrait(ImageSize size) {
    return std::abs(static_cast<double>(size.height) / size.width - 1.333) < 0.1;
}

// The path frames take: through the colour stages alone when they can, else the effect graph.
std::unique_ptr<ClipFrames> clipFrames(const std::shared_ptr<Distortion>& distortion, const std::shared_ptr<FilterWrapper>& filter,
                                       ImageSize inputSize, ImageSize outputSize, std::shared_ptr<FaceFollowing> following) {
    const bool cropTo43Aspect = isThreeByFourPortrait(outputSize);
    // Without a distortion, a filter whose colour stages all work on frames needs no GPU: no
    // upload, no drawing, no reading back, and the frames stay in the encoder's colours.
    if (registeredClasses().isKindOf(distortion->className, "NormalEffect") && inputSize == outputSize) {
        if (const EffectRecipe* recipe = recipeForFilter(filter->Id)) {
            if (auto chain = FrameColourChain::forRecipe(*recipe, outputSize, cropTo43Aspect)) {
                return std::make_unique<ColourStageFrames>(std::move(*chain));
            }
        }
    }
    return std::make_unique<ClipPictures>(EffectsManager::effectWithDistortion(distortion, filter, cropTo43Aspect, false),
                                          inputSize, outputSize, std::move(following));
}

}  // namespace

ClipRenderer::ClipRenderer(const EffectSelection& selection) {
    if (!selection.selectedDistortion || !selection.selectedDistortion->distortion || !selection.selectedPhotoEffect ||
        !selection.selectedPhotoEffect->effect) {
        throw std::invalid_argument("a clip needs a distortion and a colour filter");
    }
    distortion_ = selection.selectedDistortion->distortion;
    filter_ = selection.selectedPhotoEffect->effect;
    if (const auto& voice = selection.selectedAudioSound) {
        voice_ = voice->audio ? findVoicePreset(voice->audio->name) : nullptr;
        if (!voice_) {
            throw std::invalid_argument("the chosen voice has no chain of audio units");
        }
    }
}

void ClipRenderer::followFace(std::shared_ptr<FaceTracker> tracker) {
    faceFollowing_ = tracker ? std::make_shared<FaceFollowing>(std::move(tracker)) : nullptr;
}

void ClipRenderer::render(const fs::path& input, const fs::path& output) const {
    MovieDecoder decoder(input);
    const MediaTime length = MediaTime::fromSeconds(decoder.duration(), kClipTimeScale);
    const auto video = MediaAsset::open(input);
    const AssetTrack* ownSound = video->firstTrack(MediaType::audio);
    if (voice_ && !ownSound) {
        throw MediaError(input.string() + " has no sound to render through " + voice_->name);
    }

    std::vector<AssetTrack> sounds;
    HiddenTemporary voiced;
    if (voice_) {
        voiced = voiceScratchFile();
        renderVoice(*voice_, input, voiced.path());
        sounds.push_back(soundOf(*MediaAsset::open(voiced.path())));
    } else if (ownSound) {
        sounds.push_back(*ownSound);
    }
    if (const auto filterSound = EffectsManager::soundURLForFilter(*filter_)) {
        sounds.push_back(soundOf(*MediaAsset::open(*filterSound)));
    }
    ClipSound sound(sounds, length);

    const ImageSize size = encodableSize(decoder.size());
    const int framesPerSecond = std::max(1, static_cast<int>(std::lround(1.0 / decoder.frameInterval())));
    MediaEncoder encoder(output, VideoTrackSettings{size.width, size.height, framesPerSecond, kClipQuality, kClipEncoderSpeed, 1.0},
                         sound.settings());
    const std::unique_ptr<ClipFrames> pictures = clipFrames(distortion_, filter_, decoder.size(), size, faceFollowing_);
    int64_t frames = 0;
    while (decoder.decodeNext()) {
        const double seconds = decoder.frameTime();
        pictures->write(decoder, seconds, encoder);
        sound.writeUntil(encoder, MediaTime::fromSeconds(seconds + decoder.frameInterval(), kClipTimeScale));
        ++frames;
    }
    // A clip without pictures is no clip: the output never appears.
    if (frames == 0) {
        throw MediaError("no picture of " + input.string() + " can be decoded");
    }
    sound.writeRest(encoder);
    encoder.finish();
}

}  // namespace zanvio
