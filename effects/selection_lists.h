#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "effects/catalogue_records.h"
#include "effects/registered_classes.h"
#include "gpu/frame_graph.h"
#include "media/picture_file.h"

namespace zanvio {

class EffectFilterCombo;
class EffectsManager;

// A distortion of the catalogue as the pickers show it.
class DistortionFilter : public Object {
public:
    std::optional<bool> isSelected;
    std::shared_ptr<const RgbaImage> filteredImage;
    std::shared_ptr<Distortion> distortion;
    // An unconnected instance of the distortion's class; none when the name names no class.
    std::shared_ptr<ImageFilter> objEffectFilter;
};

// A colour filter of the catalogue as the pickers show it.
class PhotoEffect : public Object {
public:
    std::optional<bool> isSelected;
    std::shared_ptr<const RgbaImage> effectedImage;
    std::shared_ptr<FilterWrapper> effect;
};

// A voice of the catalogue as the picker shows it.
class AudioEffectMaster : public Object {
public:
    std::optional<bool> isSelected;
    std::optional<int64_t> id;  // 1-based position in the catalogue
    std::shared_ptr<AudioEffect> audio;
};

// The three lists the screens share for the life of the process, in catalogue order.
struct SelectionLists {
    std::vector<std::shared_ptr<DistortionFilter>> arrDistortion;
    std::vector<std::shared_ptr<PhotoEffect>> arrEffect;
    std::vector<std::shared_ptr<AudioEffectMaster>> arrAudio;
};

// The choices of the making flow as they travel from screen to screen.
struct EffectSelection {
    std::optional<std::string> selectedDistortionFilter;  // class name of the chosen distortion
    std::shared_ptr<DistortionFilter> selectedDistortion;
    std::optional<std::string> selectedEffect;  // name of the chosen colour filter
    std::shared_ptr<PhotoEffect> selectedPhotoEffect;
    std::shared_ptr<AudioEffectMaster> selectedAudioSound;
};

// The one rule for the voice chosen when nothing else is: its name is "normal" in any letter case.
bool isNormalVoice(const std::string& name);

// Whether each distortion entry holds an unconnected instance of its class, as the pickers' live
// pictures need; a program that only looks choices up does without their shaders.
enum class DistortionInstances { made, leftOut };

// Wraps every catalogue entry, distortions first, then colour filters, then voices. Preselected:
// the distortion whose class is, or derives from, NormalEffect, and the voice named "normal" in
// any letter case.
SelectionLists buildSelectionLists(const EffectsManager& catalogue, const ClassRegistry& classes = registeredClasses(),
                                   DistortionInstances instances = DistortionInstances::made);

// The picture every picker entry starts with, "filter_placeholder.png" from the bundle, read once;
// none when it cannot be read.
std::shared_ptr<const RgbaImage> filterPlaceholderImage();

}  // namespace zanvio
