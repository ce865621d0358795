#include <cstdint>
#include <filesystem>

#include "base/os.h"
#include "camera/camera_device.h"
#include "cli/arguments.h"
#include "cli/catalogue_choices.h"
#include "cli/commands.h"
#include "cli/face_following_choice.h"
#include "effects/effect_filter_combo.h"
#include "effects/effect_recipes.h"
#include "effects/effects_manager.h"
#include "effects/face_following.h"
#include "effects/registered_classes.h"
#include "gpu/rotation.h"
#include "gpu/still_render.h"
#include "media/movie_source.h"
#include "media/picture_file.h"

namespace zanvio::cli {
namespace {

// The latest overlay movie moment asked for; the movies last seconds.
constexpr double kLatestMovieTime = 24.0 * 60.0 * 60.0;
// The moment a still picture is drawn at.
constexpr MediaTime kStillTime{0, 600};
// How long the picture waits for the face tracker to start and find the face.
constexpr double kStillFacePatience = 3.0;

std::shared_ptr<FilterWrapper> catalogueFilter(const Arguments& arguments) {
    const std::optional<int64_t> id = arguments.number("--filter", kLowestFilterNumber, kHighestFilterNumber);
    if (!id) {
        return nullptr;
    }
    if (auto filter = EffectsManager::instance().findFilter(*id)) {
        return filter;
    }
    throw UsageError("no colour filter " + std::to_string(*id) + " in the catalogue (see zanvio effects)");
}

// The catalogue's record for the class; a class the catalogue does not list still renders.
std::shared_ptr<Distortion> catalogueDistortion(const std::string& className) {
    if (auto listed = EffectsManager::instance().findDistortionOfClass(className)) {
        return listed;
    }
    auto distortion = std::make_shared<Distortion>();
    distortion->className = className;
    return distortion;
}

// Hands the picture to the tracker as a camera would deliver it and waits for the answer about it.
std::shared_ptr<FaceFollowing> followingOf(std::shared_ptr<FaceTracker> tracker, const RgbaImage& picture, int rotation) {
    auto following = std::make_shared<FaceFollowing>(std::move(tracker));
    // An upright picture is what a camera held upright shows with code 2.
    auto frame = std::make_shared<const RgbaImage>(rotation == kNoRotation ? landscapeBufferFromUpright(picture) : picture);
    following->submitAndWait(std::move(frame), rotation == kNoRotation ? kRotateRight : rotation, kStillTime,
                             kStillFacePatience);
    return following;
}

}  // namespace

int runStill(const std::vector<std::string>& words) {
    const Arguments arguments(words, {"--distortion", "--in", "--out", "--rotation", "--filter", "--time"},
                              {"--thumb", kFollowFaceFlag});
    const std::string className = arguments.required("--distortion");
    const int rotation = arguments.number("--rotation", 0, 7).value_or(0);
    const bool useThumbGraphics = arguments.flag("--thumb");
    const double time = arguments.number("--time", 0.0, kLatestMovieTime).value_or(0.0);

    if (!registeredClasses().contains(className)) {
        throw UsageError("unknown distortion class '" + className + "'");
    }
    if (!EffectsManager::getGPUFilterClassInstance(className)) {
        throw UsageError("'" + className + "' is not a filter class");
    }
    const std::shared_ptr<FilterWrapper> filter = catalogueFilter(arguments);
    const std::filesystem::path input = arguments.requiredFile("--in", FileUse::read);
    const std::filesystem::path output = arguments.requiredFile("--out", FileUse::write);
    if (filter) {
        requireRecipeAssets(*filter, useThumbGraphics);
    }
    if (arguments.flag(kFollowFaceFlag) && rotation != kNoRotation && rotation != kRotateRight &&
        rotation != kRotateRightFlipVertical) {
        throw UsageError(std::string(kFollowFaceFlag) + " takes pictures shown with rotation 0, 2 or 5");
    }
    std::shared_ptr<FaceTracker> tracker = faceTrackerFor(arguments, FrameSupply::file);
    const RgbaImage picture = loadPicture(input);

    const auto effect = EffectsManager::effectWithDistortion(catalogueDistortion(className), filter, false, useThumbGraphics);
    if (const auto& movie = effect->videoOverlay()) {
        // The overlay shows its frame of that moment instead of playing.
        movie->processFrameAtTime(time);
    }
    if (tracker) {
        effect->followFace(followingOf(std::move(tracker), picture, rotation));
    }
    const RgbaImage result = renderStill(picture, effect, rotation);
    if (result.empty()) {
        throw std::runtime_error("the GPU produced no frame for " + className);
    }
    writePng(result, output);
    return 0;
}

}  // namespace zanvio::cli
