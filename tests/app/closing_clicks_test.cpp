// Every control that closes a dialog, a sheet or a page, clicked with the mouse through the
// window's own event delivery: the app must live on with the screen below on top again. (Such a
// click once ended the app: the closed screen's item was deleted inside its own click handler.)

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/app_session.h"
#include "tests/support/movie_fixture.h"

namespace zanvio {
namespace {

struct ClosingClick {
    const char* name;
    // Steps that bring up what is closed; the click; the screen that must be on top after it.
    std::string open;
    std::string click;
    std::string below;
    std::vector<std::string> options = {};
    // A movie in the library, for the rows that start on the playback screen.
    bool withMovie = false;
};

const std::string kPlayback = "expect HomeVC 10; click HomeVC collPhotos 0; expect PhotoVC 5; wait 1";
const std::string kSettings = "expect HomeVC 10; click HomeVC btnSettingsWithSender; expect ProfileVC 3";
const std::string kGeneral = kSettings + "; click ProfileVC btnGeneral; expect GeneralVC 3";

std::vector<ClosingClick> closingClicks() {
    return {
        {"DisclaimerOk", kSettings + "; click ProfileVC btnDisclaimer; expect AlertController 3", "click AlertController btnFirst",
         "ProfileVC"},
        {"RatingNotNow",
         kPlayback + "; click PhotoVC btnSaveToPhotos; click AlertController btnSecond; expect AlertController 10; "
                     "click AlertController btnFirst; expect AlertController 5",
         "click AlertController btnFirst", "PhotoVC", {}, true},
        {"CameraAllow", "expect HomeVC 10; click HomeVC btnCreateVideo; click HomeVC btnOkay; expect AlertController 3",
         "click AlertController btnSecond", "AlertController"},
        {"CameraDeny", "expect HomeVC 10; click HomeVC btnCreateVideo; click HomeVC btnOkay; expect AlertController 3",
         "click AlertController btnFirst", "HomeVC"},
        {"MicrophoneAllow",
         "expect HomeVC 10; click HomeVC btnCreateVideo; click HomeVC btnOkay; click AlertController btnSecond; wait 1",
         "click AlertController btnSecond", "ChooseEffectVC"},
        {"MicrophoneDeny",
         "expect HomeVC 10; click HomeVC btnCreateVideo; click HomeVC btnOkay; click AlertController btnSecond; wait 1",
         "click AlertController btnFirst", "ChooseEffectVC"},
        {"ShareClose", kPlayback + "; click PhotoVC btnShare; expect ActivityViewController 3", "click ActivityViewController btnClose",
         "PhotoVC", {}, true},
        {"PromotionClose", "expect HomeVC 10; click HomeVC btnPrankletWithSender; expect CheckOutAppVC 3",
         "click CheckOutAppVC btnClose", "HomeVC"},
        {"FeedbackClose", "expect HoldUpVC 10", "click HoldUpVC btnClose", "HomeVC", {"--shortcut", "delete_app"}},
        {"PrivacyClose", kGeneral + "; click GeneralVC btnPrivacyPolicy; expect CMSVC 3",
         "click NavigationController leftBarButtonClicked", "GeneralVC"},
        {"TermsClose", kGeneral + "; click GeneralVC btnTermsOfUse; expect CMSVC 3",
         "click NavigationController leftBarButtonClicked", "GeneralVC"},
        {"LanguageClose", kSettings + "; click ProfileVC btnLanguage; expect LanguageVC 3", "click LanguageVC btnClose",
         "ProfileVC"},
        {"HowToUseGotIt", kSettings + "; click ProfileVC btnHowToUse; expect HowToPlayVC 3", "click HowToPlayVC btnGotIt",
         "ProfileVC"},
        {"VoiceSheetBack", testing::clickToCaptureScreen() + "; click CaptureVC btnAudio; expect VoiceVC 3",
         "click VoiceVC btnBack", "CaptureVC", {"--camera", "demo"}},
        {"VoiceSheetNext", testing::clickToCaptureScreen() + "; click CaptureVC btnAudio; expect VoiceVC 3",
         "click VoiceVC btnNext", "CaptureVC", {"--camera", "demo"}},
        {"SettingsFromCaptureBack", testing::clickToCaptureScreen() + "; click CaptureVC btnSettings; expect ProfileVC 3",
         "click ProfileVC btnBack", "CaptureVC", {"--camera", "demo"}},
    };
}

// The row's name, not its bytes, in the test's listing.
void PrintTo(const ClosingClick& row, std::ostream* out) {
    *out << row.name;
}

class ClosingClicks : public ::testing::TestWithParam<ClosingClick> {};

TEST_P(ClosingClicks, LeaveTheAppAliveWithTheScreenBelowOnTop) {
    const ClosingClick& row = GetParam();
    testing::AppSession app;
    app.markSetUp();
    if (row.withMovie) {
        std::filesystem::create_directories(app.home() / "Documents");
        testing::writeNumberedMovie(app.home() / "Documents" / "1700000000_Zanvio.mp4", 60, 30, {360, 640});
    }
    const auto result = app.run(row.open + "; " + row.click + "; wait 1; expect " + row.below + " 3; quit", row.options);
    EXPECT_EQ(result.status, 0) << result.out << result.err;
}

INSTANTIATE_TEST_SUITE_P(App, ClosingClicks, ::testing::ValuesIn(closingClicks()),
                         [](const ::testing::TestParamInfo<ClosingClick>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace zanvio
