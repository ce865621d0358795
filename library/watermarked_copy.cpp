/*
 * Builds a composition from a movie's picture and sound tracks, lays a half-transparent text over
 * it and exports the result to a fixed file in the temporary folder. makeWatermarkedCopy does the
 * preparation on the caller's thread, overlay describes the layers, and the export session then
 * runs asynchronously. Both early failures and the end of the export report through finish, which
 * passes the result to the main queue.
 */
#include "library/watermarked_copy.h"

#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "base/log.h"
#include "base/main_queue.h"
#include "base/os.h"
#include "media/export_session.h"
#include "media/media_asset.h"
#include "media/media_composition.h"
#include "media/media_error.h"
#include "media/text_picture.h"
#include "media/video_composition.h"

namespace zanvio {
namespace {

namespace fs = std::filesystem;

using Completion = std::function<void(std::optional<fs::path>)>;

constexpr const char* kText = "Zanvio";
constexpr const char* kFont = "GeneralSans-Bold";
constexpr double kOpacity = 0.5;

// Queues the completion even when the failure is known at once, so the caller gets its answer the
// same way in both cases.
void finish(Completion completion, std::optional<fs::path> result) {
    MainQueue::shared().async([completion = std::move(completion), result = std::move(result)] { completion(result); });
}

// A failed insertion leaves the track short; the export then decides whether anything is left.
void insertWhole(MediaComposition& composition, const AssetTrack& source, const MediaTimeRange& range) {
    try {
        // Inserting at range.start keeps each track at its own place in time, so picture and sound
        // stay aligned.
        composition.addTrack(source.mediaType).insertTimeRange(range, source, range.start);
    } catch (const MediaError&) {
    }
}

// The video under an overlay holding the text, centred across and kWatermarkBottomMargin above the bottom.
VideoComposition overlay(ImageSize size, const TextPicture& text, int32_t videoTrackID, MediaTime duration) {
    const LayerFrame bounds{0, 0, static_cast<double>(size.width), static_cast<double>(size.height)};
    // On a 1080 by 1920 picture, a text 100 wide and 26 high gets x = (1080 - 100) / 2 = 490 and y
    // = 1920 - 140 - 26 = 1754, so its lower edge lies at 1780.
    auto textLayer = Layer::make({(bounds.width - text.size.width) / 2, bounds.height - kWatermarkBottomMargin - text.size.height,
                                  text.size.width, text.size.height});
    textLayer->contents = std::make_shared<const RgbaImage>(text.image);
    textLayer->opacity = kOpacity;
    auto overlayLayer = Layer::make(bounds);
    overlayLayer->addSublayer(textLayer);
    auto videoLayer = Layer::make(bounds);
    auto parentLayer = Layer::make(bounds);
    // The order matters: the video layer goes in first and the overlay after it, so that the text
    // lies on top of the picture.
    parentLayer->addSublayer(videoLayer);
    parentLayer->addSublayer(overlayLayer);

    VideoComposition composition;
    composition.renderSize = size;
    composition.frameDuration = MediaTime{1, 30};
    // One instruction spans the whole length, from zero in the duration's own timescale, and shows
    // the single video track.
    composition.instructions.push_back(
        {MediaTimeRange{MediaTime{0, duration.timescale}, duration}, {LayerInstruction{videoTrackID}}});
    composition.animationTool = AnimationTool{videoLayer, parentLayer};
    return composition;
}

}  // namespace

void makeWatermarkedCopy(const fs::path& video, double contentsScale, Completion completion) {
    const auto asset = MediaAsset::open(video);
    const AssetTrack* picture = asset->firstTrack(MediaType::video);
    if (!picture) {
        return finish(std::move(completion), std::nullopt);
    }
    const MediaTime duration = asset->duration();
    const MediaTimeRange whole{MediaTime{0, duration.timescale}, duration};
    auto composition = std::make_shared<MediaComposition>();
    insertWhole(*composition, *picture, whole);
    // Every sound track: a movie made before sounds were mixed keeps its voice on the second.
    for (const AssetTrack& sound : asset->tracks(MediaType::audio)) {
        insertWhole(*composition, sound, whole);
    }
    // The picture was inserted before any sound, so the front track is the video track. Inserting
    // sound first would hand overlay the wrong ID.
    const int32_t videoTrackID = composition->tracks().front().trackID();

    const auto text = drawTextPicture(kText, kFont, kWatermarkPointSize, Color::white(), contentsScale);
    const auto folder = OperatingSystem::temporaryDirectory();
    if (!text || !folder) {
        return finish(std::move(completion), std::nullopt);
    }
    const fs::path target = *folder / "watermarked.mp4";
    std::error_code ignored;
    // The error is ignored because a missing file is the normal case on the first copy.
    fs::remove(target, ignored);

    std::shared_ptr<ExportSession> session;
    try {
        session = ExportSession::create(composition, ExportPreset::highestQuality);
    } catch (const std::exception& error) {
        logError(std::string("Cannot export the watermarked copy: ") + error.what());
        return finish(std::move(completion), std::nullopt);
    }
    session->setVideoComposition(overlay(picture->naturalSize, *text, videoTrackID, composition->duration()));
    session->setOutputURL(target);
    session->setOutputFileType(ExportFileType::mpeg4);
    // The handler holds the session, which keeps it alive after this function returns and lets the
    // handler ask for its status. It is mutable because the completion is moved out of it.
    session->exportAsynchronously([session, target, completion = std::move(completion)]() mutable {
        finish(std::move(completion),
               session->status() == ExportStatus::completed ? std::optional<fs::path>(target) : std::nullopt);
    });
}

}  // namespace zanvio
