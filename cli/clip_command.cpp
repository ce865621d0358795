#include <cstdio>
#include <filesystem>

#include "base/shown_text.h"
#include "capture/clip_renderer.h"
#include "cli/arguments.h"
#include "cli/catalogue_choices.h"
#include "cli/commands.h"
#include "cli/face_following_choice.h"
#include "effects/effects_manager.h"
#include "effects/registered_classes.h"

namespace zanvio::cli {

int runClip(const std::vector<std::string>& words) {
    const Arguments arguments(words, {"--distortion", "--filter", "--voice", "--in", "--out"}, {kFollowFaceFlag});
    const std::string distortion = arguments.required("--distortion");
    const int64_t filter = arguments.requiredNumber("--filter", kLowestFilterNumber, kHighestFilterNumber);
    const std::optional<std::string> voice = arguments.value("--voice");
    const std::filesystem::path input = arguments.requiredFile("--in", FileUse::read);
    const std::filesystem::path output = arguments.requiredFile("--out", FileUse::write);
    if (output.extension() != ".mp4") {
        throw UsageError("--out must end in .mp4");
    }
    const SelectionLists lists = buildSelectionLists(EffectsManager::instance(), registeredClasses(), DistortionInstances::leftOut);
    // Without a voice the clip keeps the video's own sound; "Normal" only stands in while the
    // other choices are checked.
    EffectSelection selection = chosenSelection(lists, distortion, filter, voice.value_or("Normal"));
    if (!voice) {
        selection.selectedAudioSound.reset();
    }
    // Checked before any work, as the making checks them: a broken one is named, not met halfway.
    requireRecipeAssets(*selection.selectedPhotoEffect->effect, false);
    requireFilterSound(*selection.selectedPhotoEffect->effect);
    ClipRenderer renderer(selection);
    renderer.followFace(faceTrackerFor(arguments, FrameSupply::file));
    renderer.render(input, output);
    std::printf("%s\n", shownText(output.string()).c_str());
    return 0;
}

}  // namespace zanvio::cli
