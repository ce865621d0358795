// Every outlet and action an interface file names must be one its class registers: a misspelt
// name binds to nothing, so the control shows nothing or its click does nothing, silently.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "base/os.h"
#include "capture/screens/camera_filter_view.h"
#include "capture/screens/capture_screens.h"
#include "capture/screens/effect_card_cell.h"
#include "library/screens/home_vc.h"
#include "library/screens/library_screens.h"
#include "onboarding/list_steps.h"
#include "onboarding/onboarding_screens.h"
#include "onboarding/onboarding_vc.h"
#include "shell/parent_view_controller.h"
#include "support/support_screens.h"
#include "tests/support/screen_environment.h"
#include "ui/activity_view_controller.h"
#include "ui/alert_controller.h"
#include "ui/navigation_controller.h"
#include "ui/storyboard.h"
#include "ui/text_share_controller.h"
#include "voice/screens/voice_screens.h"
#include "voice/screens/voice_vc.h"

namespace zanvio {
namespace {

using Maker = std::function<std::shared_ptr<ui::OutletOwner>()>;

// The classes drawn by interface files that are not screens made by name; the shared picker and
// list-step files serve several screens.
std::map<std::string, std::vector<Maker>> drawnClasses() {
    // The maker builds its screen when it is run, so putting the table together builds none. It
    // keeps the bare pointer to the name, which holds because the names passed below are string
    // literals.
    const auto screen = [](const char* name) -> Maker { return [name] { return ui::instantiateFromNib(name); }; };
    return {
        {"ActivityViewController", {[] { return std::make_shared<ui::ActivityViewController>(std::vector<std::filesystem::path>{}, ui::ShareSheetTexts{}); }}},
        {"AlertController", {[] { return std::make_shared<ui::AlertController>("", ""); }}},
        {"CameraFilterView", {[] { return std::make_shared<CameraFilterView>(); }}},
        {"ZanvioView", {[] { return std::make_shared<ZanvioView>(); }}},
        {"ChooseEffectCollCell", {[] { return std::make_shared<ChooseEffectCollCell>(); }}},
        {"ChooseFilterCollCell", {[] { return std::make_shared<ChooseFilterCollCell>(); }}},
        {"ChooseVoiceTblCell", {[] { return std::make_shared<ChooseVoiceTblCell>(); }}},
        {"LayoutCollCell", {[] { return std::make_shared<LayoutCollCell>(); }}},
        {"OnboardingCollCell", {[] { return std::make_shared<OnboardingCollCell>(); }}},
        {"WhyYouLearningTblCell", {[] { return std::make_shared<WhyYouLearningTblCell>(); }}},
        {"ViralTblCell", {[] { return std::make_shared<ViralTblCell>(); }}},
        {"ShareVideoTblCell", {[] { return std::make_shared<ShareVideoTblCell>(); }}},
        {"LearningTblHeader", {[] { return std::make_shared<LearningTblHeader>(); }}},
        {"RoleTblHeader", {[] { return std::make_shared<LearningTblHeader>("RoleTblHeader"); }}},
        {"TextShareController", {[] { return std::make_shared<ui::TextShareController>("", ui::TextShareTexts{}); }}},
        {"NavigationController",
         {[] { return std::make_shared<ui::NavigationController>(std::make_shared<ParentViewController>("HomeVC")); }}},
        {"EffectPicker", {screen("ChooseEffectVC"), screen("ChooseFilterVC")}},
        {"ListStep", {screen("OnbordingFirstVC"), screen("OnbordingSecondVC"), screen("OnbordingThirdVC"),
                      screen("OnbordingFiveVC"), screen("OnbordingSevenVC"), screen("OnbordingNineVC")}},
    };
}

// Sets, so a name bound several times in a file is checked and reported once.
struct NamesUsed {
    std::set<std::string> outlets;
    std::set<std::string> actions;
};

// The literal names a file binds: properties naming an outlet or an action, the bridge's calls,
// and outlets read through its own outlet map (another bridge's, a child's or a cell's, is its
// own file's business).
NamesUsed namesIn(const std::string& text) {
    NamesUsed used;
    // Takes the first group of each match, so a pattern added below must hold the name in group 1
    // and leave its other groups non-capturing, as (?:...) does. The iterator keeps a pointer to
    // the pattern; the temporaries passed below live until their call ends.
    const auto collect = [&text](const std::regex& pattern, std::set<std::string>& into) {
        for (std::sregex_iterator match(text.begin(), text.end(), pattern), end; match != end; ++match) {
            into.insert((*match)[1].str());
        }
    };
    // The quote is part of the pattern: button: "btnClose" gives btnClose, while button: root.name
    // gives nothing. The raw strings need their re delimiter because the pattern itself contains a
    // parenthesis followed by a quote, which would end a plain one.
    collect(std::regex(R"re(\b(?:outlet|button|label)\s*:\s*"(\w+)")re"), used.outlets);
    collect(std::regex(R"re(\.(?:tap|cell|select|header|children|subviews|scrolled)\(\s*"(\w+)")re"), used.outlets);
    // The leading word boundary keeps longer words out: o.lblTitle gives lblTitle, foo.lblTitle
    // gives nothing.
    collect(std::regex(R"re(\b(?:vc\.outlets|o)\.(\w+))re"), used.outlets);
    // The bracket must close right after the literal, so a key put together at run time, such as
    // outlets["btn" + i], is passed over.
    collect(std::regex(R"re(outlets\[\s*"(\w+)"\s*\])re"), used.outlets);
    collect(std::regex(R"re(\baction\s*:\s*"(\w+)")re"), used.actions);
    collect(std::regex(R"re(\.send\(\s*"(\w+)")re"), used.actions);
    return used;
}

// A file that cannot be opened reads as an empty string, which names nothing; the caller then
// skips it, and it is missing from the count of checked files.
std::string contentsOf(const std::filesystem::path& file) {
    std::ifstream stream(file);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// The register calls come before the first maker runs, since screens are made by name. After that
// each interface file is searched for names, and an object of every class it draws is asked for
// them.
TEST(InterfaceFiles, NameOnlyOutletsAndActionsTheirClassRegisters) {
    testing::ScreenEnvironment screens;
    registerLibraryScreens();
    registerCaptureScreens();
    registerVoiceScreens();
    registerOnboardingScreens();
    registerSupportScreens();
    const auto classes = drawnClasses();
    int checkedFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(OperatingSystem::resourcesDirectory() / "ui")) {
        if (entry.path().extension() != ".qml") {
            continue;
        }
        const std::string name = entry.path().stem().string();
        const NamesUsed used = namesIn(contentsOf(entry.path()));
        if (used.outlets.empty() && used.actions.empty()) {
            continue;  // a control shared by many files takes its names as properties
        }
        std::vector<Maker> makers;
        if (const auto known = classes.find(name); known != classes.end()) {
            makers = known->second;
        } else {
            // A file without an entry in the table is taken for the screen of the same name.
            makers = {[name] { return ui::instantiateFromNib(name); }};
        }
        // A shared file must suit all its classes: a name in ListStep is looked up in six screens.
        for (const Maker& make : makers) {
            const std::shared_ptr<ui::OutletOwner> owner = make();
            // Ends the whole test, because the checks below go through the pointer.
            ASSERT_NE(owner, nullptr) << name << ".qml names outlets, but no class is drawn from it";
            for (const auto& outlet : used.outlets) {
                // A missing name lets the loop go on, so one run lists all the misspelt ones.
                EXPECT_NE(owner->outlet(outlet), nullptr) << name << ".qml: " << owner->className() << " has no outlet " << outlet;
            }
            for (const auto& action : used.actions) {
                EXPECT_TRUE(owner->hasAction(action)) << name << ".qml: " << owner->className() << " has no action " << action;
            }
        }
        ++checkedFiles;
    }
    // Without this the test would pass on an empty folder or with patterns that match nothing. A
    // file counts once, however many classes it draws.
    EXPECT_GT(checkedFiles, 30);
}

}  // namespace
}  // namespace zanvio
