// Starts the real application in a virtual X display with a library of one movie and looks at
// what it draws: the grid tile and the playback screen must show that movie.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "media/picture_file.h"
#include "tests/support/app_session.h"
#include "tests/support/movie_fixture.h"

namespace zanvio {
namespace {

struct Tally {
    int blue = 0;
    int red = 0;
    int dark = 0;
    int pixels = 0;
};

// Counts the pixels of a window area where the movie's blue top band, red bottom band or dark
// middle shows.
Tally tallyBands(const RgbaImage& shot, int left, int top, int right, int bottom) {
    Tally tally;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const uint8_t* pixel = shot.pixels.data() + (static_cast<size_t>(y) * shot.width + x) * 4;
            tally.blue += pixel[2] > 180 && pixel[0] < 80 && pixel[1] < 80;
            tally.red += pixel[0] > 180 && pixel[1] < 80 && pixel[2] < 80;
            // The first frame's middle is a near-black grey.
            tally.dark += pixel[0] < 40 && pixel[1] < 40 && pixel[2] < 40;
            ++tally.pixels;
        }
    }
    return tally;
}

// Runs the real application on a virtual display with its own home folder and a script.
class AppWindow : public ::testing::Test {
protected:
    testing::AppSession app_;
};

TEST_F(AppWindow, GridTileAndPlaybackShowTheLibraryMovie) {
    std::filesystem::create_directories(app_.home() / "Documents");
    testing::writeNumberedMovie(app_.home() / "Documents" / "1700000000_Zanvio.mp4", 150, 30, {360, 640});
    app_.markSetUp();
    const auto homeShot = app_.home() / "home.png";
    const auto playbackShot = app_.home() / "playback.png";

    const auto result = app_.run("wait 2; shot " + homeShot.string() + "; click HomeVC collPhotos 0; wait 2; shot " +
                                 playbackShot.string() + "; quit");
    ASSERT_EQ(result.status, 0) << result.err;

    // The first tile of the grid, 16 points in and 120 down, about 112 x 137, fills with the
    // thumbnail's middle (the tile is squarer than the movie, so the bands are cropped away);
    // the second place of the row stays empty.
    const RgbaImage homeScreen = loadPicture(homeShot);
    ASSERT_EQ(homeScreen.width, 390);
    const Tally tile = tallyBands(homeScreen, 30, 140, 110, 240);
    const Tally nextPlace = tallyBands(homeScreen, 150, 140, 230, 240);
    EXPECT_GT(tile.dark, tile.pixels * 9 / 10);
    EXPECT_EQ(nextPlace.dark, 0);

    // The playback screen fills its video area with the movie's first frame, bands and all.
    const RgbaImage playback = loadPicture(playbackShot);
    const Tally videoTop = tallyBands(playback, 60, 80, 330, 100);
    const Tally videoBottom = tallyBands(playback, 60, 640, 330, 660);
    EXPECT_GT(videoTop.blue, videoTop.pixels / 2);
    EXPECT_GT(videoBottom.red, videoBottom.pixels / 2);
}

// A new user clicks through the whole introduction with the mouse alone, and ends on the home screen.
TEST_F(AppWindow, FirstLaunchIsClickedThroughTheIntroductionToTheHomeScreen) {
    std::string script = "wait 2; expect FirstVC; click FirstVC btnLetsStart; expect OnboardingVC 3";
    for (int page = 0; page < 5; ++page) {
        script += "; wait 0.6; click OnboardingVC btnNext";
    }
    script += "; expect OnboardingProgressVC 3";
    // What each step waits for: a choice, a count, fading rows or typing.
    const char* steps[] = {"click OnbordingFirstVC tblList 0", "click OnbordingSecondVC tblList 1",
                           "click OnbordingThirdVC tblList 2", "expect OnbordingFourVC",
                           "click OnbordingFiveVC tblList 3",  "wait 3.5",
                           "wait 2.5",                         "wait 4",
                           "click OnbordingNineVC tblList 1",  "wait 3",
                           "wait 0.5"};
    for (const char* step : steps) {
        script += std::string("; ") + step + "; wait 0.6; click OnboardingProgressVC btnContinue; wait 0.6";
    }
    script += "; expect SupportVC 3; click SupportVC btnContinue; click AlertController btnFirst; expect HomeVC 5; quit";

    const auto result = app_.run(script);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(app_.storedDefaults().find("isAllSetup"), std::string::npos);
}

// The same introduction with the keyboard alone, in both languages: Enter presses each screen's
// main button, Tab and the arrows pick answers, Escape takes back a question.
class KeyedIntroduction : public AppWindow, public ::testing::WithParamInterface<const char*> {};

TEST_P(KeyedIntroduction, ReachesTheQuestionsAndStepsBack) {
    app_.setLanguage(GetParam());
    std::string script = "wait 2; expect FirstVC; key Return; expect OnboardingVC 3";
    for (int page = 0; page < 5; ++page) {
        script += "; wait 0.6; key Return";
    }
    script += "; expect OnboardingProgressVC 3; wait 0.6; key Tab; key Down; key Space; wait 0.6; key Escape; "
              "expect OnboardingVC 3; quit";
    const auto result = app_.run(script);
    ASSERT_EQ(result.status, 0) << result.err;
}

INSTANTIATE_TEST_SUITE_P(App, KeyedIntroduction, ::testing::Values("en", "de"));

TEST_F(AppWindow, QuickActionShowsTheFeedbackScreenAndSettingsReachTheirPages) {
    app_.markSetUp();
    const auto result = app_.run(
        "wait 2; expect HoldUpVC; click HoldUpVC btnClose; "
        "click HomeVC btnSettingsWithSender; expect ProfileVC 3; "
        "click ProfileVC btnGeneral; expect GeneralVC 3; "
        "click GeneralVC mySwitch; "
        "click GeneralVC btnPrivacyPolicy; expect CMSVC 3; quit",
        {"--shortcut", "delete_app"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(app_.storedDefaults().find("isSoundEnable"), std::string::npos);
}

// The whole making flow as a person would go through it, on the demo camera: home, the two pickers,
// the voice picker, a three-second recording started and stopped with the Space key, and the
// playback screen on the finished movie.
TEST_F(AppWindow, MakesAMovieWithClicksAndKeysAlone) {
    app_.markSetUp();
    const auto result = app_.run(testing::clickToCaptureScreen() + "; key Space; wait 3; key Space; expect PhotoVC 120; "
                                 "click PhotoVC btnBackOrHome; expect HomeVC 5; quit",
                                 {"--camera", "demo"});
    // The app's own lines tell which step it stopped at, and why the making ended.
    ASSERT_EQ(result.status, 0) << result.out << result.err;

    int movies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(app_.home() / "Documents")) {
        movies += entry.path().filename().string().ends_with("_Zanvio.mp4");
    }
    EXPECT_EQ(movies, 1);
}

}  // namespace
}  // namespace zanvio
