/*
 * Builds the export of a finished movie without starting it. The recorded picture, the filter
 * sound and the voice are each laid from time zero over the recording's length in one shared
 * composition, and the session that will write it is handed back, or a reason in text when a
 * needed track is missing. With a watermark picture, blank time is added to the video track first
 * and the layers of the end card are timed against the lengthened composition afterwards. Trouble
 * with a single track or with the end card is logged and does not stop the session from being
 * returned.
 */
#include "capture/movie_composition.h"

#include "base/log.h"
#include "media/export_session.h"
#include "media/image_generator.h"
#include "media/media_asset.h"
#include "media/media_composition.h"
#include "media/media_error.h"
#include "media/picture_file.h"
#include "media/video_composition.h"

namespace zanvio {
namespace {

constexpr const char* kAnimationKey = "animateOpacity";

// Forwards fill without removal keeps the end value after the fade, so a faded layer does not jump
// back. Before the fade begins, the layer's own opacity applies.
OpacityAnimation fade(double from, double to, double begin, double duration) {
    OpacityAnimation animation;
    animation.fromValue = from;
    animation.toValue = to;
    animation.beginTime = begin;
    animation.duration = duration;
    animation.removedOnCompletion = false;
    animation.fillMode = AnimationFillMode::forwards;
    return animation;
}

// The track is added before the range is inserted, so a failed insertion leaves an empty track
// behind and the movie goes on without that sound.
void insertTrack(MediaComposition& composition, MediaType type, const AssetTrack& source,
                 const MediaTimeRange& range, const char* failureText) {
    try {
        composition.addTrack(type).insertTimeRange(range, source, MediaTime{0, range.duration.timescale});
    } catch (const MediaError& error) {
        logError(std::string(failureText) + error.what());
    }
}

// The end card over the composed video: the last frame fades out in the second before the last,
// the video disappears just before its end, and the watermark fades in as it ends.
std::optional<VideoComposition> endCard(const MediaAsset& recording, const AssetTrack& video,
                                        const MediaComposition& composition, const RgbaImage& watermark,
                                        const RgbaImage& lastFrame) {
    const ImageSize size = video.naturalSize;
    const LayerFrame bounds{0, 0, static_cast<double>(size.width), static_cast<double>(size.height)};
    const double recorded = recording.duration().seconds();

    auto watermarkLayer = Layer::make(bounds);
    watermarkLayer->contents = std::make_shared<const RgbaImage>(watermark);
    // Keeps the watermark unseen until its fade starts at the recording's end.
    watermarkLayer->opacity = 0.0;
    watermarkLayer->addAnimation(fade(0.0, 1.0, recorded, 1.0), kAnimationKey);

    auto lastFrameLayer = Layer::make(bounds);
    lastFrameLayer->contents = std::make_shared<const RgbaImage>(lastFrame);
    // For a 10 s recording the last frame fades from 8 s to 9 s, the video goes at 9.9 s within a
    // hundredth of a second, and the watermark fades in from 10 s to 11 s.
    lastFrameLayer->addAnimation(fade(1.0, 0.0, recorded - 2.0, 1.0), kAnimationKey);

    auto videoLayer = Layer::make(bounds);
    videoLayer->addAnimation(fade(1.0, 0.0, recorded - 0.1, 0.01), kAnimationKey);

    auto parentLayer = Layer::make(bounds);
    parentLayer->addSublayer(lastFrameLayer);
    parentLayer->addSublayer(videoLayer);
    parentLayer->addSublayer(watermarkLayer);

    VideoComposition videoComposition;
    videoComposition.frameDuration = MediaTime{1, 30};
    videoComposition.renderSize = size;
    videoComposition.animationTool = AnimationTool{videoLayer, parentLayer};
    // Read here because the caller has already inserted the blank time: the one instruction has to
    // cover the card as well as the recording.
    const MediaTime total = composition.duration();
    videoComposition.instructions.push_back(
        {MediaTimeRange{MediaTime{0, total.timescale}, total}, {LayerInstruction{video.trackID}}});
    return videoComposition;
}

}  // namespace

std::variant<std::shared_ptr<ExportSession>, std::string> prepareFinishedMovieExport(const FinishedMovieInputs& inputs) {
    auto composition = std::make_shared<MediaComposition>();
    const auto voice = MediaAsset::open(inputs.voice);
    // This reference is used again after insertTrack has added more tracks, so addTrack must not
    // move the tracks it returned earlier.
    CompositionTrack& videoTrack = composition->addTrack(MediaType::video);
    const AssetTrack* recordedVideo = inputs.recording->firstTrack(MediaType::video);
    const AssetTrack* voiceSound = voice->firstTrack(MediaType::audio);
    if (!recordedVideo) {
        return std::string("the recording has no picture");
    }
    // Checked even when voiceSelected is false, so a voice file with sound is needed for every
    // movie.
    if (!voiceSound) {
        return std::string("the rendered voice has no sound");
    }
    const MediaTime recorded = inputs.recording->duration();
    const MediaTimeRange range{MediaTime{0, recorded.timescale}, recorded};

    if (inputs.filterSound) {
        const auto sound = MediaAsset::open(*inputs.filterSound);
        // A filter file without a sound track is passed over silently, unlike the voice, which
        // refuses the movie.
        if (const AssetTrack* track = sound->firstTrack(MediaType::audio)) {
            insertTrack(*composition, MediaType::audio, *track, range, "Error inserting overlay audio track: ");
        }
    }
    if (inputs.voiceSelected) {
        insertTrack(*composition, MediaType::audio, *voiceSound, range, "Error inserting audio track: ");
    }
    try {
        videoTrack.insertTimeRange(range, *recordedVideo, MediaTime{0, recorded.timescale});
    } catch (const MediaError& error) {
        logError(std::string("Error inserting video track: ") + error.what());
    }

    auto session = ExportSession::create(composition, ExportPreset::highestQuality);
    session->setOutputFileType(ExportFileType::mpeg4);
    session->setOutputURL(inputs.output);
    session->setShouldOptimizeForNetworkUse(true);
    // Voices and filter sounds differ widely in level and layout; every movie is heard alike.
    session->setSoundLoudness(ExportSession::SoundLoudness{kFinishedMovieLoudness, kFinishedMovieTruePeakCeiling});

    if (inputs.watermarkImage) {
        RgbaImage watermark;
        try {
            watermark = loadPicture(*inputs.watermarkImage);
        } catch (const MediaError& error) {
            logWarning(std::string("ADDING WATERMARK FAILURE: ") + error.what());
            // The composition is still untouched by the card here, so this movie simply ends with
            // the recording.
            return session;
        }
        // The card starts one tick before the end of the video, counted in the recording's scale.
        const int32_t scale = recorded.timescale;
        // With a scale of 600 and a 10 s composition, end is 6000: the blank range starts at tick
        // 5999 and runs for 1800 ticks, three seconds.
        const int64_t end = convertScale(composition->duration(), scale).value;
        videoTrack.insertEmptyTimeRange(MediaTimeRange{MediaTime{end - 1, scale}, MediaTime{3 * int64_t{scale}, scale}});
        try {
            const RgbaImage lastFrame = ImageGenerator(inputs.recording).copyImage(recorded);
            session->setVideoComposition(endCard(*inputs.recording, *recordedVideo, *composition, watermark, lastFrame));
        } catch (const MediaError& error) {
            logWarning(std::string("ADDING WATERMARK FAILURE: ") + error.what());
        }
    }
    return session;
}

}  // namespace zanvio
