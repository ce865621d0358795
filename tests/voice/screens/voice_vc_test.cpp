/*
 * Drives the voice picker as a user would, inside a navigation stack on the shared window, with
 * time moved by the virtual clock. The fixture installs the shared voice list, and each test
 * builds pickers over it, so a choice made in one picker can be looked for in the next. Taps go
 * through the table view and buttons through their action names. Effects that are posted to the
 * main queue show only after it is drained or advanced.
 */
#include <gtest/gtest.h>

#include "media/audio_player.h"
#include "services/permission_store.h"
#include "tests/support/screen_environment.h"
#include "tests/support/selection_lists_fixture.h"
#include "ui/navigation_controller.h"
#include "voice/screens/voice_screens.h"
#include "voice/screens/voice_vc.h"

namespace zanvio {
namespace {

class HeardVoices : public VoiceVCDelegate {
public:
    // Keeps every report in order, so a repeated one shows in the count.
    void didSelectVoice(const std::shared_ptr<AudioEffectMaster>& voice) override { voices.push_back(voice); }
    std::vector<std::shared_ptr<AudioEffectMaster>> voices;
};

class VoicePicker : public ::testing::Test {
protected:
    // screens_ is declared before lists_, so the shared application is reset first and the
    // delegate installed afterwards. The other way round, the reset would come after the
    // installation.
    VoicePicker() : lists_(testing::installSelectionLists()) { registerVoiceScreens(); }

    // Replaces the window's root, so a second call shows a new picker over the same shared lists.
    std::shared_ptr<VoiceVC> showInStack() {
        auto voice = std::make_shared<VoiceVC>();
        stack_ = std::make_shared<ui::NavigationController>(voice);
        ui::Application::shared().keyWindow().setRootViewController(stack_);
        return voice;
    }

    std::shared_ptr<ChooseVoiceTblCell> row(VoiceVC& voice, int item) {
        return std::dynamic_pointer_cast<ChooseVoiceTblCell>(voice.voiceTblView.cellForItem(item));
    }


    testing::ScreenEnvironment screens_;
    std::shared_ptr<AppDelegate> lists_;
    std::shared_ptr<ui::NavigationController> stack_;
};

TEST_F(VoicePicker, ATappedVoiceIsFlaggedInTheSharedListAndPreselectedNextTime) {
    auto voice = showInStack();
    auto heard = std::make_shared<HeardVoices>();
    voice->delegate = heard;
    ASSERT_EQ(voice->voiceTblView.numberOfItems.get(), 12);
    EXPECT_EQ(voice->selectedVoice->audio->name, "Normal");
    EXPECT_EQ(row(*voice, 0)->icons.image.get().name, "sel_microphone");

    voice->voiceTblView.selectItem(3);
    ASSERT_NE(voice->player, nullptr);
    EXPECT_TRUE(voice->player->isPlaying());
    // Compares pointers: the picker must hold the shared list's own object, not an equal copy.
    EXPECT_EQ(voice->selectedVoice, lists_->arrAudio[3]);
    for (size_t index = 0; index < lists_->arrAudio.size(); ++index) {
        // An unset flag counts as not selected, so exactly row 3 may be flagged.
        EXPECT_EQ(lists_->arrAudio[index]->isSelected.value_or(false), index == 3) << index;
    }
    const auto mouse = row(*voice, 3);
    EXPECT_EQ(mouse->icons.image.get().name, "sel_mouse");
    EXPECT_EQ(mouse->playPauseImg.image.get().name, "ic_voice_pause");
    EXPECT_EQ(mouse->selectionView.borderColor.get(), Color::named("AppOrange"));
    EXPECT_EQ(row(*voice, 0)->icons.image.get().name, "unsel_microphone");
    EXPECT_EQ(row(*voice, 0)->playPauseImg.image.get().name, "ic_voice_play");
    EXPECT_TRUE(heard->voices.empty()) << "the delegate hears on the next turn";
    screens_.drain();
    ASSERT_EQ(heard->voices.size(), 1u);
    EXPECT_EQ(heard->voices[0], lists_->arrAudio[3]);

    // The same row again restarts its sample with a new player.
    const AudioPlayer* first = voice->player.get();
    voice->voiceTblView.selectItem(3);
    // The old address serves only for comparison; the player behind it may be gone by now.
    EXPECT_NE(voice->player.get(), first);

    auto again = showInStack();
    EXPECT_EQ(again->selectedVoice, lists_->arrAudio[3]);
    EXPECT_EQ(again->selectedIndex, 3) << "the highlight follows the voice Next hands on";
}

TEST_F(VoicePicker, TheMicrophonePanelShowsHalfASecondAfterLoadWhenAccessIsMissing) {
    for (const bool granted : {true, false}) {
        // Stored before the picker is built, so that the answer is already there when it loads.
        PermissionStore::remember("microphone", granted ? "authorized" : "denied");
        auto voice = showInStack();
        EXPECT_TRUE(voice->viewMicrophone.hidden.get());
        // 0.49 and then 0.02 seconds reach 0.51, so the two checks stand on either side of the
        // half second.
        screens_.queue->advance(0.49);
        EXPECT_TRUE(voice->viewMicrophone.hidden.get());
        screens_.queue->advance(0.02);
        EXPECT_EQ(voice->viewMicrophone.hidden.get(), granted) << "granted: " << granted;
        voice->perform("btnMicrophoneClose");
        // Holds in both rounds: closing a panel that was never shown leaves it hidden.
        EXPECT_TRUE(voice->viewMicrophone.hidden.get());
    }
}

// Opened over the capture screen, the picker has told it each choice already: Next closes the
// sheet instead of opening a second capture screen.
TEST_F(VoicePicker, NextFromASheetClosesIt) {
    auto voice = showInStack();
    auto sheet = std::make_shared<VoiceVC>();
    voice->present(sheet, false);
    sheet->perform("btnNextAction");
    // Lets the main queue finish closing the sheet before the top screen is looked up.
    screens_.drain();
    EXPECT_EQ(ui::Application::shared().keyWindow().topMostViewController(), voice.get());
}

}  // namespace
}  // namespace zanvio
