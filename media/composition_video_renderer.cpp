/*
 * Draws the frames of a composition by index into one reused RGBA canvas. The constructor fixes
 * the size, frame duration and frame count, checks the instructions and flattens the layer tree
 * into a list in paint order. For a frame, renderFrame() turns the index into a time,
 * trackPicture() maps that time to a segment's source, and a SourceFrameCursor decodes up to it;
 * the picture is then blended in, alone or among the layers. Cursors and canvas persist between
 * calls, so rising indices avoid backward seeks, and a returned image holds only until the next
 * frame is rendered.
 */
#include "media/composition_video_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "media/ffmpeg.h"

namespace zanvio {
namespace {

// Half a microsecond absorbs the rounding between time bases when matching frame times.
constexpr double kTimeTolerance = 5e-7;
// Further ahead than this, seeking beats decoding every frame on the way.
constexpr double kSeekDistance = 2.0;

struct PixelRect {
    int x0, y0, x1, y1;  // x1, y1 exclusive
};

// Both edges are rounded from their own positions, so frames that share an edge meet without a gap
// or overlap: x 10.4 with width 20.2 covers columns 10 to 30. A frame wholly off the canvas gives
// x0 >= x1 or y0 >= y1, which callers treat as empty.
PixelRect clip(const LayerFrame& frame, const RgbaImage& canvas) {
    return {std::max(0, static_cast<int>(std::lround(frame.x))), std::max(0, static_cast<int>(std::lround(frame.y))),
            std::min(canvas.width, static_cast<int>(std::lround(frame.x + frame.width))),
            std::min(canvas.height, static_cast<int>(std::lround(frame.y + frame.height)))};
}

bool isOpaque(const RgbaImage& picture) {
    // Alpha is the fourth byte of each pixel, so the scan starts at 3.
    for (size_t i = 3; i < picture.pixels.size(); i += 4) {
        if (picture.pixels[i] != 255) {
            return false;
        }
    }
    return true;
}

// Blends a picture, stretched over the frame, onto the opaque canvas at an opacity; the picture's
// own alpha counts too. opaque says the picture has no transparent pixel.
void drawStretched(RgbaImage& canvas, const RgbaImage& picture, const LayerFrame& frame, double opacity, bool opaque) {
    const PixelRect rect = clip(frame, canvas);
    if (rect.x0 >= rect.x1 || rect.y0 >= rect.y1 || picture.empty() || frame.width <= 0 || frame.height <= 0) {
        return;
    }
    // An opacity of 0.5 becomes 128. Using 256 for full opacity lets the blend divide by a shift.
    const auto weight = static_cast<uint32_t>(std::lround(opacity * 256.0));  // 0..256
    const auto originX = static_cast<int>(std::lround(frame.x));
    const auto originY = static_cast<int>(std::lround(frame.y));
    const bool oneToOne = picture.width == static_cast<int>(std::lround(frame.width)) &&
                          picture.height == static_cast<int>(std::lround(frame.height));
    if (oneToOne && opaque && weight == 256) {
        for (int y = rect.y0; y < rect.y1; ++y) {
            // Subtracting the unclipped origin finds the matching source pixel: for a frame at x =
            // -10 the copy starts at canvas column 0 and picture column 10.
            std::memcpy(canvas.pixel(rect.x0, y), picture.pixel(rect.x0 - originX, y - originY),
                        static_cast<size_t>(rect.x1 - rect.x0) * 4);
        }
        return;
    }
    // Bilinear sampling at pixel centres in 8-bit fixed point; the columns are the same on every row.
    const auto columns = static_cast<size_t>(rect.x1 - rect.x0);
    std::vector<int> left(columns);
    std::vector<int> right(columns);
    std::vector<uint32_t> across(columns);
    const double scaleX = picture.width / frame.width;
    for (size_t i = 0; i < columns; ++i) {
        // The half pixels line up the centres of source and target. For a picture 100 wide in a
        // frame 200 wide at x = 0, column 1 gives 1.5 * 0.5 - 0.5 = 0.25, so left is 0 and across
        // is 64. Column 0 gives -0.25 and is clamped to the first pixel.
        const double sx =
            std::clamp((rect.x0 + static_cast<double>(i) + 0.5 - frame.x) * scaleX - 0.5, 0.0, picture.width - 1.0);
        left[i] = static_cast<int>(sx);
        // The last source column has no right neighbour and is blended with itself.
        right[i] = std::min(left[i] + 1, picture.width - 1);
        across[i] = oneToOne ? 0 : static_cast<uint32_t>((sx - left[i]) * 256.0);
    }
    const double scaleY = picture.height / frame.height;
    for (int y = rect.y0; y < rect.y1; ++y) {
        uint8_t* out = canvas.pixel(rect.x0, y);
        const double sy = std::clamp((y + 0.5 - frame.y) * scaleY - 0.5, 0.0, picture.height - 1.0);
        const int row0 = static_cast<int>(sy);
        const int row1 = std::min(row0 + 1, picture.height - 1);
        const auto down = oneToOne ? 0u : static_cast<uint32_t>((sy - row0) * 256.0);
        const uint8_t* top = picture.pixel(0, row0);
        const uint8_t* bottom = picture.pixel(0, row1);
        for (size_t i = 0; i < columns; ++i, out += 4) {
            const uint8_t* a = top + left[i] * 4;
            const uint8_t* b = top + right[i] * 4;
            const uint8_t* c = bottom + left[i] * 4;
            const uint8_t* d = bottom + right[i] * 4;
            const uint32_t fx = across[i];
            uint32_t rgba[4];
            for (int k = 0; k < 4; ++k) {
                const uint32_t upper = a[k] * (256 - fx) + b[k] * fx;
                const uint32_t lower = c[k] * (256 - fx) + d[k] * fx;
                // Each pair of weights sums to 256, so the result is scaled by 65536; adding half
                // of that before the shift rounds to nearest. The largest sum, 255 * 65536 +
                // 32768, fits easily in 32 bits.
                rgba[k] = (upper * (256 - down) + lower * down + (1u << 15)) >> 16;
            }
            // Alpha 255 at weight 256 gives exactly 256, which replaces the canvas colour
            // completely. Alpha 128 at weight 128 gives 64, a quarter.
            const uint32_t alpha = (rgba[3] * weight + 127) / 255;  // 0..256
            // Only the colours are written, so the canvas keeps its alpha of 255. They are
            // multiplied by alpha here, so the picture's colours must not be premultiplied.
            for (int k = 0; k < 3; ++k) {
                out[k] = static_cast<uint8_t>((rgba[k] * alpha + out[k] * (256 - alpha) + 128) >> 8);
            }
        }
    }
}

// Empty video time shows black.
void drawBlack(RgbaImage& canvas, const LayerFrame& frame, double opacity) {
    const PixelRect rect = clip(frame, canvas);
    // At opacity 0.25 keep is 192, and a canvas value of 200 drops to 150. At full opacity keep is
    // 0 and the result is plain black.
    const auto keep = static_cast<uint32_t>(256 - std::lround(opacity * 256.0));
    for (int y = rect.y0; y < rect.y1; ++y) {
        uint8_t* out = canvas.pixel(rect.x0, y);
        for (int x = rect.x0; x < rect.x1; ++x, out += 4) {
            for (int k = 0; k < 3; ++k) {
                out[k] = static_cast<uint8_t>((out[k] * keep + 128) >> 8);
            }
        }
    }
}

void clearToBlack(RgbaImage& canvas) {
    for (size_t i = 0; i < canvas.pixels.size(); i += 4) {
        canvas.pixels[i] = canvas.pixels[i + 1] = canvas.pixels[i + 2] = 0;
        // Blending never writes alpha, so it has to be made opaque here.
        canvas.pixels[i + 3] = 255;
    }
}

// An odd render size is encoded one row or column larger: the edge is repeated into it.
void repeatEdges(RgbaImage& canvas, ImageSize rendered) {
    if (rendered.width < canvas.width) {
        for (int y = 0; y < rendered.height; ++y) {
            std::memcpy(canvas.pixel(rendered.width, y), canvas.pixel(rendered.width - 1, y), 4);
        }
    }
    if (rendered.height < canvas.height) {
        // This copies the full canvas width after the extra column has been filled, so the corner
        // pixel is right too.
        std::memcpy(canvas.pixel(0, rendered.height), canvas.pixel(0, rendered.height - 1),
                    static_cast<size_t>(canvas.width) * 4);
    }
}

// Adds the lowest bit: 721 becomes 722, and 720 stays.
int evenAtLeast(int value) { return value + (value & 1); }

}  // namespace

const RgbaImage& SourceFrameCursor::frameAt(double seconds) {
    const bool backwards = hasCurrent_ && seconds + kTimeTolerance < currentTime_;
    // Before the first frame the distance is measured from zero, so a first request at 30 s seeks
    // instead of decoding everything before it.
    const bool farAhead = seconds > (hasCurrent_ ? currentTime_ : 0.0) + kSeekDistance;
    if (backwards || farAhead) {
        decoder_.decodeFrameAt(seconds, false);
        current_ = decoder_.picture();
        currentTime_ = decoder_.frameTime();
        hasCurrent_ = true;
        // The frame in hand belonged to the old position, and the end may no longer be reached, so
        // both flags start afresh.
        pending_ = false;
        ended_ = false;
    }
    for (;;) {
        if (!pending_) {
            if (ended_ || !decoder_.decodeNext()) {
                // Past the end no more decoding is tried, and the last picture stays current for
                // all later times.
                ended_ = true;
                break;
            }
            pending_ = true;
        }
        // The frame in hand is still in the future, so it stays pending for a later call. Without
        // a current picture even a late first frame is taken, so a source that starts slightly
        // after the asked time still shows something.
        if (hasCurrent_ && decoder_.frameTime() > seconds + kTimeTolerance) {
            break;
        }
        current_ = decoder_.picture();
        currentTime_ = decoder_.frameTime();
        hasCurrent_ = true;
        pending_ = false;
    }
    if (!hasCurrent_) {
        throw ffmpeg::MediaError("no picture could be decoded");
    }
    return current_;
}

CompositionVideoRenderer::CompositionVideoRenderer(const MediaComposition& composition,
                                                   const std::optional<VideoComposition>& video)
    : composition_(composition), video_(video) {
    const std::vector<const CompositionTrack*> tracks = composition_.tracks(MediaType::video);
    const auto filled = std::find_if(tracks.begin(), tracks.end(),
                                     [](const CompositionTrack* track) { return !track->segments().empty(); });
    // A track counts only if it has segments; with none, construction ends here and no size or
    // frame count is worked out.
    hasVideo_ = filled != tracks.end();
    if (!hasVideo_) {
        return;
    }
    const MediaTime duration = composition_.duration();
    if (video_) {
        renderSize_ = video_->renderSize;
        frameDuration_ = video_->frameDuration;
        if (renderSize_.empty() || frameDuration_.value <= 0 || frameDuration_.timescale <= 0) {
            throw ffmpeg::MediaError("the video composition has no render size or frame duration");
        }
        // Must pass before any frame is drawn, since trackPicture() follows the instructions'
        // track IDs without checking them.
        validateInstructions(duration);
        if (video_->animationTool) {
            const AnimationTool& tool = *video_->animationTool;
            if (!tool.parentLayer || !tool.videoLayer) {
                throw ffmpeg::MediaError("the animation tool lacks its parent or video layer");
            }
            flatten(tool.parentLayer, {}, tool.videoLayer.get());
            // Without this check the animation would render with the film itself missing, as only
            // a layer marked isVideo draws the tracks.
            if (std::none_of(layers_.begin(), layers_.end(), [](const FlatLayer& layer) { return layer.isVideo; })) {
                throw ffmpeg::MediaError("the video layer is not in the parent layer's tree");
            }
        }
    } else {
        // Without a video composition the first video track is shown as it is.
        const CompositionTrack& track = **filled;
        renderSize_ = track.naturalSize();
        for (const CompositionSegment& segment : track.segments()) {
            if (segment.source && segment.source->nominalFrameRate > 0) {
                // The first segment with a known rate decides for the whole track: 25 frames a
                // second give 0.04 s. If none has one, the default duration stays.
                frameDuration_ = MediaTime::fromSeconds(1.0 / segment.source->nominalFrameRate, 90000);
                break;
            }
        }
        if (renderSize_.empty()) {
            throw ffmpeg::MediaError("the video track has no picture size");
        }
    }
    frameSize_ = {evenAtLeast(renderSize_.width), evenAtLeast(renderSize_.height)};
    canvas_ = RgbaImage(frameSize_.width, frameSize_.height);
    // Frames start at every multiple of the frame duration before the end.
    const media_time_detail::Wide ticks = static_cast<media_time_detail::Wide>(duration.value) * frameDuration_.timescale;
    const media_time_detail::Wide perFrame = static_cast<media_time_detail::Wide>(frameDuration_.value) * duration.timescale;
    // Division rounded up, with both times brought to a common scale. A duration of 1001/1000 s at
    // 1/25 s a frame gives ticks 25025 and perFrame 1000, so 26 frames; the last starts at 1.0 s,
    // just before the end.
    frameCount_ = static_cast<int64_t>((ticks + perFrame - 1) / perFrame);
}

// Checks that the instructions cover the whole duration without a gap and name only video tracks.
// It sorts a copy by start and sweeps forward: 0 to 4 s and 3 to 6 s cover 6 s, while 0 to 4 s and
// 5 to 8 s stop at 4 s, the time the error reports.
void CompositionVideoRenderer::validateInstructions(MediaTime duration) const {
    std::vector<VideoCompositionInstruction> instructions = video_->instructions;
    std::sort(instructions.begin(), instructions.end(), [](const auto& a, const auto& b) {
        return compareTimes(a.timeRange.start, b.timeRange.start) < 0;
    });
    MediaTime covered{0, duration.timescale};
    for (const VideoCompositionInstruction& instruction : instructions) {
        if (compareTimes(instruction.timeRange.start, covered) > 0) {
            break;
        }
        // The maximum keeps a short instruction inside a longer one from pulling the covered time
        // back.
        covered = maxTime(covered, instruction.timeRange.end());
        for (const LayerInstruction& layer : instruction.layerInstructions) {
            const CompositionTrack* track = composition_.track(layer.trackID);
            if (!track || track->mediaType() != MediaType::video) {
                throw ffmpeg::MediaError("the video composition names track " + std::to_string(layer.trackID) +
                                         ", which is no video track of the composition");
            }
        }
    }
    if (compareTimes(covered, duration) < 0) {
        throw ffmpeg::MediaError("the video composition's instructions leave the time from " +
                                 std::to_string(covered.seconds()) + " s uncovered");
    }
}

// Adds a layer before its sublayers, so the list runs from bottom to top in the order it is
// painted. A root with children A and C, where A holds B, becomes root, A, B, C, and B's parents
// are 0 and 1. parents is passed by value, so an index added for one branch does not reach its
// siblings.
void CompositionVideoRenderer::flatten(const std::shared_ptr<Layer>& layer, std::vector<size_t> parents,
                                       const Layer* videoLayer) {
    FlatLayer flat;
    flat.state = *layer;
    flat.parents = parents;
    flat.isVideo = layer.get() == videoLayer;
    // Worked out once here, as scanning every pixel for each frame would be slow.
    flat.opaqueContents = layer->contents && isOpaque(*layer->contents);
    layers_.push_back(std::move(flat));
    parents.push_back(layers_.size() - 1);
    for (const std::shared_ptr<Layer>& sublayer : layer->sublayers()) {
        if (sublayer) {
            flatten(sublayer, parents, videoLayer);
        }
    }
}

// Returns null where the track is empty or has no segment at this time. Otherwise the pointer
// leads into the cursor's current picture and holds only until that cursor is asked again.
const RgbaImage* CompositionVideoRenderer::trackPicture(const CompositionTrack& track, MediaTime time) {
    for (const CompositionSegment& segment : track.segments()) {
        if (!segment.targetRange.contains(time)) {
            continue;
        }
        if (!segment.source) {
            return nullptr;
        }
        const double offset = subtractTimes(time, segment.targetRange.start).seconds();
        // For a segment placed at 10 s whose source range starts at 3 s, time 12 s maps to 5 s in
        // the source.
        const double sourceTime = segment.sourceRange.start.seconds() + offset;
        const auto key = std::make_pair(segment.source->file, segment.source->streamIndex);
        // Cursors outlive the segment, so a file cut into several pieces is opened once and keeps
        // its decoding position between them.
        auto& cursor = cursors_[key];
        if (!cursor) {
            cursor = std::make_unique<SourceFrameCursor>(segment.source->file);
        }
        // Source times count from the track's start on the file's time line.
        return &cursor->frameAt(sourceTime - segment.source->timeRange.start.seconds());
    }
    return nullptr;
}

const RgbaImage* CompositionVideoRenderer::trackPicture(MediaTime time) {
    if (!video_) {
        return trackPicture(*composition_.tracks(MediaType::video).front(), time);
    }
    const VideoCompositionInstruction* current = nullptr;
    for (const VideoCompositionInstruction& instruction : video_->instructions) {
        if (instruction.timeRange.contains(time)) {
            // The loop does not stop at a match, so where instructions overlap the last one listed
            // applies.
            current = &instruction;
        }
    }
    if (!current) {
        return nullptr;
    }
    for (const LayerInstruction& layer : current->layerInstructions) {
        // The first listed track with a picture is shown alone; the later ones serve only where
        // the earlier are empty.
        if (const RgbaImage* picture = trackPicture(*composition_.track(layer.trackID), time)) {
            return picture;
        }
    }
    return nullptr;
}

// Measured against the render size rather than the canvas, as repeatEdges() fills any extra row or
// column afterwards.
bool CompositionVideoRenderer::coversCanvas(const LayerFrame& frame) const {
    return frame.x <= 0.0 && frame.y <= 0.0 && frame.x + frame.width >= renderSize_.width &&
           frame.y + frame.height >= renderSize_.height;
}

const RgbaImage& CompositionVideoRenderer::renderFrame(int64_t index) {
    const MediaTime time = frameTime(index);
    const LayerFrame whole{0.0, 0.0, static_cast<double>(renderSize_.width), static_cast<double>(renderSize_.height)};
    if (layers_.empty()) {
        if (const RgbaImage* picture = trackPicture(time)) {
            // The picture fills the render area at full opacity, so the previous frame needs no
            // clearing first.
            drawStretched(canvas_, *picture, whole, 1.0, true);
        } else {
            clearToBlack(canvas_);
        }
        repeatEdges(canvas_, renderSize_);
        return canvas_;
    }
    const double seconds = time.seconds();
    std::vector<double>& shown = opacities_;
    shown.assign(layers_.size(), 0.0);
    for (size_t i = 0; i < layers_.size(); ++i) {
        // A layer is seen through its ancestors' opacity.
        shown[i] = layers_[i].state.presentationOpacity(seconds);
        for (size_t parent : layers_[i].parents) {
            // Opacities multiply down the tree: a layer at 0.5 in a parent at 0.5 is shown at
            // 0.25, and a parent at 0 hides everything inside it.
            shown[i] *= layers_[parent].state.presentationOpacity(seconds);
        }
    }
    // Nothing under the topmost opaque layer over the whole frame can be seen: start there.
    size_t first = 0;
    bool covered = false;
    for (size_t i = layers_.size(); i-- > 0;) {
        const FlatLayer& layer = layers_[i];
        // A video layer counts as solid even when no track has a picture, because it then draws
        // black over its frame.
        const bool solid = layer.isVideo || (layer.state.contents && layer.opaqueContents);
        if (solid && shown[i] >= 1.0 && coversCanvas(layer.state.frame)) {
            first = i;
            covered = true;
            break;
        }
    }
    // A covering layer overwrites everything left from the last frame; otherwise the old picture
    // would show through.
    if (!covered) {
        clearToBlack(canvas_);
    }
    for (size_t i = first; i < layers_.size(); ++i) {
        const FlatLayer& layer = layers_[i];
        // Skipping hidden layers also saves decoding when the video layer itself is hidden.
        if (shown[i] <= 0.0) {
            continue;
        }
        if (layer.isVideo) {
            if (const RgbaImage* picture = trackPicture(time)) {
                // Decoded pictures are opaque.
                drawStretched(canvas_, *picture, layer.state.frame, shown[i], true);
            } else {
                drawBlack(canvas_, layer.state.frame, shown[i]);
            }
        } else if (layer.state.contents) {
            drawStretched(canvas_, *layer.state.contents, layer.state.frame, shown[i], layer.opaqueContents);
        }
    }
    repeatEdges(canvas_, renderSize_);
    return canvas_;
}

}  // namespace zanvio
