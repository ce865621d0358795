/*
 * Lists the voices of the shared arrAudio list, plays a sample when one is tapped and carries the
 * choice on to the capture screen. Loading picks the starting voice and row, and each later tap
 * updates selectedIndex for the highlight, selectedVoice for handing on, and the isSelected flags
 * in the shared list. The choice leaves in one of two ways: the delegate hears of it after each
 * tap, and Next writes it into the choices of a new capture screen when there is a navigation
 * stack.
 */
#include "voice/screens/voice_vc.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "audio/audio_session.h"
#include "base/log.h"
#include "base/main_queue.h"
#include "media/audio_player.h"
#include "services/permissions.h"
#include "shell/app_delegate.h"
#include "shell/localization.h"
#include "ui/application.h"
#include "ui/storyboard.h"
#include "voice/voice_changer.h"

namespace zanvio {

namespace {

constexpr const char* kCellIdentifier = "ChooseVoiceTblCell";
constexpr double kRowHeight = 64.0;

// Treats a missing audio record and an empty name alike, so callers have one case to check.
std::optional<std::string> voiceName(const AudioEffectMaster& entry) {
    if (!entry.audio || entry.audio->name.empty()) {
        return std::nullopt;
    }
    return entry.audio->name;
}

// Each voice's icon by its name: "sel_" or "unsel_" followed by this.
constexpr std::pair<std::string_view, std::string_view> kVoiceIcons[] = {
    {"Normal", "microphone"}, {"Cave", "cave"},       {"Chipmunk", "chipmunk"}, {"Mouse", "mouse"},
    {"Gorilla", "gorilla"},   {"Villain", "villain"}, {"Demonic", "demonic"},   {"Spooky", "spooky"},
    {"Cyborg", "cyborg"},     {"Robot", "robot"},     {"Intergalactic", "intergalactic"}, {"Alien", "alien"},
};

// A highlighted "Cave" gives "sel_cave", otherwise "unsel_cave". The match is exact, and a name
// outside the table gives an empty image.
ui::ImageRef voiceIcon(const std::string& name, bool highlighted) {
    for (const auto& [voice, icon] : kVoiceIcons) {
        if (voice == name) {
            return ui::ImageRef::named(std::string(highlighted ? "sel_" : "unsel_") + std::string(icon));
        }
    }
    return {};
}

// The flagged voice, else the normal one, else none.
std::shared_ptr<AudioEffectMaster> preselectedVoice() {
    const auto& list = sharedList(&AppDelegate::arrAudio);
    // An entry whose flag was never set counts as not selected.
    const auto flagged = std::find_if(list.begin(), list.end(), [](const auto& entry) { return entry->isSelected.value_or(false); });
    if (flagged != list.end()) {
        return *flagged;
    }
    const auto normal = std::find_if(list.begin(), list.end(),
                                     [](const auto& entry) { return isNormalVoice(voiceName(*entry).value_or("")); });
    return normal != list.end() ? *normal : nullptr;
}

}  // namespace

ChooseVoiceTblCell::ChooseVoiceTblCell() : ui::CollectionViewCell("ChooseVoiceTblCell") {
}

// The actions capture this directly; work that needs a weak pointer waits for viewDidLoad, because
// shared_from_this does not work during construction.
VoiceVC::VoiceVC() : MakingFlowScreen("VoiceVC") {
    btnNext.setKeyEquivalent(ui::KeyEquivalent::enter);
    btnBack.setKeyEquivalent(ui::KeyEquivalent::escape);
    registerAction("btnNextAction", [this](const auto&) { btnNextAction(); });
    registerAction("btnBackAction", [this](const auto&) { btnBackAction(); });
    registerAction("btnMicrophoneOkay", [this](const auto&) { btnMicrophoneOkay(); });
    registerAction("btnMicrophoneClose", [this](const auto&) { btnMicrophoneClose(); });
    // Shown only once the microphone answer is known.
    viewMicrophone.hidden.set(true);
}

VoiceVC::~VoiceVC() = default;

void VoiceVC::viewDidLoad() {
    MakingFlowScreen::viewDidLoad();
    chooseVoiceLbl.text.set(localized("KChooseVoice"));
    btnNext.setTitleForAllStates(localized("KNext"));
    lblYourMicrophone.text.set(localized("KYourMicrophone"));
    btnOkay.setTitleForAllStates(localized("KOKAY"));
    // The cell maker and the data source must be in place before reloadData below.
    voiceTblView.registerCell(kCellIdentifier, [] { return std::make_shared<ChooseVoiceTblCell>(); });
    voiceTblView.dataSource = this;
    voiceTblView.minimumLineSpacing.set(8.0);
    if (!sharedList(&AppDelegate::arrAudio).empty()) {
        selectedVoice = preselectedVoice();
    }
    // The highlight follows the voice that Next hands on.
    const auto& list = sharedList(&AppDelegate::arrAudio);
    // Compares pointers, so it finds the very entry chosen above and not one with an equal name.
    const auto row = std::find(list.begin(), list.end(), selectedVoice);
    // Falls back to row 0 when the voice is not in the list.
    selectedIndex = row == list.end() ? 0 : static_cast<int>(row - list.begin());
    voiceTblView.reloadData();
    // The weak pointer keeps the delayed check from holding the screen alive. Any status other
    // than authorized shows the microphone panel.
    MainQueue::shared().asyncAfter(0.5, weakSelf<VoiceVC>(), [](VoiceVC& screen) {
        const bool granted = Permissions::shared().status(Permission::microphone) == PermissionStatus::authorized;
        screen.viewMicrophone.hidden.set(granted);
    });
}

int VoiceVC::numberOfItems(ui::CollectionView& /*collectionView*/) {
    return static_cast<int>(sharedList(&AppDelegate::arrAudio).size());
}

// An item outside the list gets its cell back unfilled; the result is null when no cell of this
// class could be had.
std::shared_ptr<ui::CollectionViewCell> VoiceVC::cellForItem(ui::CollectionView& collectionView, int item) {
    auto cell = std::dynamic_pointer_cast<ChooseVoiceTblCell>(collectionView.dequeueReusableCell(kCellIdentifier));
    if (!cell || item < 0 || item >= numberOfItems(collectionView)) {
        return cell;
    }
    const auto& entry = *sharedList(&AppDelegate::arrAudio)[static_cast<size_t>(item)];
    // The label shows the localized name, while the icon is looked up by the stored one.
    cell->voiceNameLbl.text.set(localizedVoiceName(voiceName(entry).value_or("")));
    const bool highlighted = selectedIndex == item;
    // Both states write every value that depends on the highlight, so a cell that was highlighted
    // before loses that look when filled again.
    cell->icons.image.set(voiceIcon(voiceName(entry).value_or(""), highlighted));
    cell->playPauseImg.image.set(ui::ImageRef::named(highlighted ? "ic_voice_pause" : "ic_voice_play"));
    cell->selectionView.borderColor.set(highlighted ? Color::named("AppOrange") : Color::clear());
    cell->selectionView.backgroundColor.set(highlighted ? Color::white() : Color::clear());
    cell->selectionView.cornerRadius.set(16.0);
    cell->selectionView.borderWidth.set(highlighted ? 1.0 : 0.0);
    return cell;
}

// Items as wide as the view leave one per line; the fraction of the width is cut off.
ImageSize VoiceVC::sizeForItem(ui::CollectionView& collectionView, int /*item*/) {
    return {static_cast<int>(collectionView.width.get()), static_cast<int>(kRowHeight)};
}

// Handles a tap in order: move the highlight, play the sample, store the voice, update the shared
// flags, redraw, then queue the delegate call.
void VoiceVC::didSelectItem(ui::CollectionView& collectionView, int item) {
    if (item < 0 || item >= numberOfItems(collectionView)) {
        return;
    }
    selectedIndex = item;
    const auto entry = sharedList(&AppDelegate::arrAudio)[static_cast<size_t>(item)];
    const auto name = voiceName(*entry);
    if (!name) {
        logWarning("voiceEffect or audioName is nil");
        collectionView.reloadData();
        return;
    }
    logDebug("selecetd audio>>> " + *name);
    playSample(*name);
    selectedVoice = entry;
    for (const auto& voice : sharedList(&AppDelegate::arrAudio)) {
        // Ids count from 1 and rows from 0, so a tap on row 3 flags the entry with id 4 and clears
        // the others, including those without an id. This relies on ids following the list order.
        // The flag lets preselectedVoice find the choice when the picker is loaded again.
        voice->isSelected = voice->id.has_value() && *voice->id == item + 1;
    }
    collectionView.reloadData();
    // The voice is read when the queued call runs, so two taps before that turn both report the
    // later voice.
    MainQueue::shared().async(weakSelf<VoiceVC>(), [](VoiceVC& screen) {
        if (!screen.selectedVoice) {
            return;
        }
        logDebug("Delegate called with: " + std::to_string(screen.selectedVoice->id.value_or(0)));
        if (auto listener = screen.delegate.lock()) {
            listener->didSelectVoice(screen.selectedVoice);
        }
    });
}

// Each failure here is logged and ends only the playback; the tap goes on to store the voice.
void VoiceVC::playSample(const std::string& name) {
    const auto url = VoiceChanger::previewFileURL(name);
    if (!url) {
        logWarning("File URL is nil for audioName: " + name);
        return;
    }
    logDebug("Audio fileURL>> " + *url);
    std::string error;
    auto& session = AudioSession::sharedInstance();
    // Activation is tried only after the category was accepted, so the error text belongs to the
    // step that failed.
    if (!session.setCategory(AudioSession::Category::playback, 0, &error) || !session.setActive(true, &error)) {
        logError("Audio session error: " + error);
        return;
    }
    try {
        // The previous sample stops when its player goes.
        player.reset();
        player = std::make_unique<AudioPlayer>(std::filesystem::path(*url));
        player->play();
        logDebug(std::string("Player started. isPlaying = ") + (player->isPlaying() ? "true" : "false"));
        logDebug(formatString("Duration: %g", player->duration()));
    } catch (const std::exception& failure) {
        logError(std::string("Audio player error: ") + failure.what());
    }
}

void VoiceVC::btnNextAction() {
    // Opened over the capture screen, the picker has told it each choice already: Next closes it.
    auto* navigation = navigationController();
    if (!navigation) {
        goBack(true);
        return;
    }
    // The cast gives access to choices; if the screen is not found or is of another type, the
    // picker stays where it is.
    auto capture = std::dynamic_pointer_cast<MakingFlowScreen>(ui::Storyboard("Main").instantiateViewController("CaptureVC"));
    if (!capture) {
        return;
    }
    // The whole set is copied first, because the single values written below would otherwise be
    // overwritten.
    capture->choices = choices;
    // Both the photo effect and its inner record may be absent; then the effect name copied above
    // stays.
    if (choices.selectedPhotoEffect && choices.selectedPhotoEffect->effect) {
        capture->choices.selectedEffect = choices.selectedPhotoEffect->effect->name;
    }
    capture->choices.selectedAudioSound = selectedVoice;
    navigation->pushViewController(std::move(capture), true);
}

void VoiceVC::btnBackAction() {
    goBack(true);
}

void VoiceVC::btnMicrophoneOkay() {
    // Captures nothing from the screen, so it does not matter whether the picker still exists when
    // it runs.
    MainQueue::shared().async([] { ui::Application::shared().openURL(ui::Application::openSettingsURLString); });
}

// Hides the panel for this showing only; the permission itself is not changed.
void VoiceVC::btnMicrophoneClose() {
    viewMicrophone.hidden.set(true);
}

}  // namespace zanvio
