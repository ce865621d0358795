/*
 * Walks the distortion picker, the colour filter picker and the voice screen as a chain and checks
 * that the choice made on one reaches the next. A picker is shown as the root of a fresh
 * navigation stack; a tap moves its highlight, and the Next action logs the chosen name and pushes
 * the following screen with the choices so far. The pickers take their entries from the lists held
 * in lists_, so a test that changes those lists does so before it shows a picker.
 */
#include <gtest/gtest.h>

#include "base/log.h"
#include "camera/camera_device.h"
#include "capture/screens/capture_screens.h"
#include "capture/screens/choose_effect_vc.h"
#include "capture/screens/choose_filter_vc.h"
#include "tests/support/screen_environment.h"
#include "tests/support/selection_lists_fixture.h"
#include "ui/navigation_controller.h"
#include "voice/screens/voice_screens.h"
#include "voice/screens/voice_vc.h"

namespace zanvio {
namespace {

class EffectPickers : public ::testing::Test {
protected:
    EffectPickers() : lists_(testing::installSelectionLists()) {
        // Both sets are registered because the chain starts on the capture side and ends on the
        // voice screen.
        registerCaptureScreens();
        registerVoiceScreens();
    }

    // Makes a new stack with the picker as its root and puts it in the window, replacing the stack
    // of an earlier call. A stack size of one afterwards therefore means that nothing was pushed.
    // The grid gets its width by hand, and the expected card size belongs to that width.
    template <class Screen>
    std::shared_ptr<Screen> showPicker() {
        auto picker = std::make_shared<Screen>();
        stack_ = std::make_shared<ui::NavigationController>(picker);
        ui::Application::shared().keyWindow().setRootViewController(stack_);
        picker->grid.width.set(390.0);
        return picker;
    }

    // Gives null when there is no cell or it is of another type, so a caller that is unsure checks
    // the result before using it.
    static std::shared_ptr<EffectCardCell> card(EffectPickerVC& picker, int item) {
        return std::dynamic_pointer_cast<EffectCardCell>(picker.grid.cellForItem(item));
    }

    // Members are built in this order and destroyed in reverse, so the screen environment is there
    // before the lists are installed and outlives the stack.
    testing::ScreenEnvironment screens_;
    std::shared_ptr<AppDelegate> lists_;
    std::shared_ptr<ui::NavigationController> stack_;
};

TEST_F(EffectPickers, TappingMovesOnlyTheHighlightAndNextHandsTheChoicesOn) {
    auto distortions = showPicker<ChooseEffectVC>();
    EXPECT_EQ(distortions->grid.numberOfItems.get(), static_cast<int>(lists_->arrDistortion.size()));
    EXPECT_EQ(distortions->grid.itemWidth.get(), 171.0);
    EXPECT_EQ(distortions->grid.itemHeight.get(), 250.0);
    EXPECT_EQ(distortions->grid.contentInsetBottom.get(), 100.0);
    EXPECT_NE(distortions->viewBlur.viewWithTag(11), nullptr) << "the light blur backdrop";

    distortions->grid.selectItem(2);
    screens_.drain();
    EXPECT_EQ(stack_->viewControllers().size(), 1u) << "nothing is handed on before Next";
    // The cells are fetched after the tap has been worked off, so they show the new highlight.
    const auto chosen = card(*distortions, 2);
    const auto other = card(*distortions, 0);
    ASSERT_TRUE(chosen && other);
    EXPECT_EQ(chosen->tick.image.get().name, "ic_selected_btn");
    EXPECT_EQ(chosen->card.borderWidth.get(), 2.0);
    EXPECT_EQ(chosen->card.borderColor.get(), Color::named("AppButton"));
    EXPECT_EQ(other->tick.image.get().name, "ic_unselected_btn");
    EXPECT_EQ(other->card.borderWidth.get(), 1.0);
    EXPECT_EQ(other->card.borderColor.get(), Color::named("AppBorder"));
    const auto& entry = lists_->arrDistortion[2];
    EXPECT_EQ(chosen->picture.image.get().name, entry->distortion->name) << "the card picture is named like the effect";

    // The capture has to exist before Next is performed, and it stays alive for the second
    // picker's line further down.
    LogCapture log;
    distortions->perform("btnNextAction");
    screens_.drain();
    EXPECT_TRUE(log.contains("Selected Effect Name: " + entry->distortion->name));
    // Comparing shared pointers compares addresses, so this asks for the very entry of the list
    // and not for an equal copy.
    EXPECT_EQ(distortions->selectedDistortion, entry);
    auto filters = std::dynamic_pointer_cast<ChooseFilterVC>(stack_->topViewController());
    ASSERT_NE(filters, nullptr);
    EXPECT_EQ(filters->choices.selectedDistortion, entry);
    // The filter is handed on by class name, whereas the log line and the card picture use the
    // display name.
    EXPECT_EQ(filters->choices.selectedDistortionFilter, entry->distortion->className);

    // Next with nothing tapped hands on the first colour filter.
    filters->perform("btnNextAction");
    screens_.drain();
    EXPECT_TRUE(log.contains("Selected Filter Name: " + lists_->arrEffect[0]->effect->name));
    auto voices = std::dynamic_pointer_cast<VoiceVC>(stack_->topViewController());
    ASSERT_NE(voices, nullptr);
    EXPECT_EQ(voices->choices.selectedDistortion, entry);
    EXPECT_EQ(voices->choices.selectedDistortionFilter, entry->distortion->className);
    EXPECT_EQ(voices->choices.selectedPhotoEffect, lists_->arrEffect[0]);
    EXPECT_EQ(voices->choices.selectedEffect, lists_->arrEffect[0]->effect->name);
    EXPECT_EQ(voices->choices.selectedAudioSound, nullptr);

    // Going back keeps the highlight.
    stack_->popViewController(false);
    // The stack is three deep at this point, distortions, filters and voices, so it takes two pops
    // to return to the first picker.
    stack_->popViewController(false);
    EXPECT_EQ(distortions->selectedIndex, 2);
}

TEST_F(EffectPickers, EmptyListsSayNoEffectAndStay) {
    lists_->arrDistortion.clear();
    lists_->arrEffect.clear();
    const auto nextStays = [this](EffectPickerVC& picker) {
        // Each call captures its own log, so the message of the first picker cannot satisfy the
        // check for the second.
        LogCapture log;
        EXPECT_EQ(picker.grid.numberOfItems.get(), 0);
        picker.perform("btnNextAction");
        screens_.drain();
        EXPECT_TRUE(log.contains("No effect available")) << picker.className();
        EXPECT_EQ(stack_->viewControllers().size(), 1u) << picker.className();
    };
    // The picker is shown before the check runs, so stack_ already belongs to the picker being
    // checked.
    nextStays(*showPicker<ChooseEffectVC>());
    nextStays(*showPicker<ChooseFilterVC>());
}

TEST_F(EffectPickers, AColourFilterWithoutItsPictureShowsTheNormalOne) {
    auto nameless = std::make_shared<PhotoEffect>();
    nameless->effect = std::make_shared<FilterWrapper>();
    nameless->effect->name = "No Such Picture";
    // Putting the entry in front makes it item 0 and shifts the others by one, so item 1 is the
    // former first filter and must still show its own picture.
    lists_->arrEffect.insert(lists_->arrEffect.begin(), nameless);
    auto filters = showPicker<ChooseFilterVC>();
    EXPECT_EQ(card(*filters, 0)->picture.image.get().name, "Normal");
    EXPECT_EQ(card(*filters, 1)->picture.image.get().name, lists_->arrEffect[1]->effect->name);
}

}  // namespace
}  // namespace zanvio
