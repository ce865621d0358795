// Starts the real application in a virtual X display with a library of one movie and looks at
// what it draws: the grid tile and the playback screen must show that movie.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "media/picture_file.h"
#include "tests/support/movie_fixture.h"
#include "tests/support/run_program.h"
#include "tests/support/temporary_folder.h"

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

// A user who finished the introduction earlier: the app opens on the home screen.
void markSetUp(const std::filesystem::path& home) {
    std::filesystem::create_directories(home / "Preferences");
    std::ofstream(home / "Preferences" / "defaults.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>isAllSetup</key><true/></dict></plist>\n";
}

class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) { setenv(name, value.c_str(), 1); }
    ~ScopedVariable() { unsetenv(name_); }

private:
    const char* name_;
};

// Runs the real application on a virtual display with its own home folder and a script.
class AppWindow : public ::testing::Test {
protected:
    testing::ProgramResult runApp(const std::string& script, std::vector<std::string> options = {}) {
        ScopedVariable zanvioHome("ZANVIO_HOME", home_.path().string());
        ScopedVariable videos("ZANVIO_VIDEOS_DIR", (home_.path() / "videos").string());
        ScopedVariable data("XDG_DATA_HOME", (home_.path() / "data").string());
        ScopedVariable config("XDG_CONFIG_HOME", (home_.path() / "config").string());
        ScopedVariable runtime("XDG_RUNTIME_DIR", home_.path().string());
        // Qt's own libraries keep some memory to the end; the sanitizer builds should not count it.
        ScopedVariable sanitizer("ASAN_OPTIONS", "detect_leaks=0");
        std::vector<std::string> arguments{"-a", "-s", "-screen 0 800x1000x24", testing::applicationProgram()};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.insert(arguments.end(), {"--automate", script});
        return testing::runProgram("/usr/bin/xvfb-run", arguments);
    }

    testing::TemporaryFolder home_;
};

TEST_F(AppWindow, GridTileAndPlaybackShowTheLibraryMovie) {
    const auto& home = home_;
    std::filesystem::create_directories(home.path() / "Documents");
    testing::writeNumberedMovie(home.path() / "Documents" / "1700000000_Zanvio.mp4", 150, 30, {360, 640});
    markSetUp(home.path());
    const auto homeShot = home.path() / "home.png";
    const auto playbackShot = home.path() / "playback.png";

    const auto result = runApp("wait 2; shot " + homeShot.string() + "; select HomeVC collPhotos 0; wait 2; shot " +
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

TEST_F(AppWindow, FirstLaunchWalksThroughTheIntroductionToTheHomeScreen) {
    std::string script = "wait 2; expect FirstVC; send FirstVC btnLetsStartClicked; wait 0.5; expect OnboardingVC";
    for (int page = 0; page < 5; ++page) {
        script += "; send OnboardingVC btnNextClicked; wait 0.5";
    }
    script += "; expect OnboardingProgressVC";
    // What each step waits for: a choice, a count, fading rows, typing or the rating prompt.
    const char* steps[] = {"select OnbordingFirstVC tblList 0", "select OnbordingSecondVC tblList 1",
                           "select OnbordingThirdVC tblList 2", "expect OnbordingFourVC",
                           "select OnbordingFiveVC tblList 3",  "wait 3.5",
                           "wait 2.5",                          "wait 4",
                           "select OnbordingNineVC tblList 1",  "wait 3",
                           "wait 1; answer allow"};
    for (const char* step : steps) {
        script += std::string("; ") + step + "; wait 0.6; send OnboardingProgressVC btnContinueClicked; wait 0.6";
    }
    script += "; expect SupportVC; send SupportVC btnContinue; wait 0.5; answer deny; wait 1.5; expect HomeVC; quit";

    const auto result = runApp(script);
    ASSERT_EQ(result.status, 0) << result.err;
    std::ifstream defaults(home_.path() / "Preferences" / "defaults.plist");
    const std::string stored((std::istreambuf_iterator<char>(defaults)), std::istreambuf_iterator<char>());
    EXPECT_NE(stored.find("isAllSetup"), std::string::npos);
}

TEST_F(AppWindow, QuickActionShowsTheFeedbackScreenAndSettingsReachTheirPages) {
    markSetUp(home_.path());
    const auto result = runApp(
        "wait 2; expect HoldUpVC; "
        "send HoldUpVC btnCloseWithSender; wait 0.5; "
        "send HomeVC btnSettingsWithSender; wait 0.5; expect ProfileVC; "
        "send ProfileVC btnProfileOptionsClickedWithSender btnGeneral; wait 0.5; expect GeneralVC; "
        "send GeneralVC btnSwitchValueChangeWithSender; "
        "send GeneralVC btnGeneralOptionsClickedWithSender btnPrivacyPolicy; wait 1; expect CMSVC; quit",
        {"--shortcut", "delete_app"});
    ASSERT_EQ(result.status, 0) << result.err;
    std::ifstream defaults(home_.path() / "Preferences" / "defaults.plist");
    const std::string stored((std::istreambuf_iterator<char>(defaults)), std::istreambuf_iterator<char>());
    EXPECT_NE(stored.find("isSoundEnable"), std::string::npos);
}

// The whole making flow as a person would go through it, on the demo camera: home, the two pickers,
// the voice picker, a three-second recording, and the playback screen on the finished movie.
TEST(AppMakingFlow, MakesAMovieFromTheHomeScreenThroughThePickers) {
    testing::TemporaryFolder home;
    markSetUp(home.path());
    ScopedVariable zanvioHome("ZANVIO_HOME", home.path().string());
    ScopedVariable videos("ZANVIO_VIDEOS_DIR", (home.path() / "videos").string());
    ScopedVariable data("XDG_DATA_HOME", (home.path() / "data").string());
    ScopedVariable runtime("XDG_RUNTIME_DIR", home.path().string());
    ScopedVariable sanitizer("ASAN_OPTIONS", "detect_leaks=0");
    const std::string script =
        "wait 2; send HomeVC btnCreateVideoWithSender; send HomeVC btnOkayWithSender; wait 1; answer allow; wait 1; "
        "answer allow; expect ChooseEffectVC 5; select ChooseEffectVC effectsCollView 1; "
        "send ChooseEffectVC btnNextAction; expect ChooseFilterVC 5; send ChooseFilterVC btnNextAction; "
        "expect VoiceVC 5; select VoiceVC voiceTblView 2; send VoiceVC btnNextAction; expect CaptureVC 5; wait 2; "
        "send CaptureVC btnRecordActionHandle; wait 3; send CaptureVC btnRecordActionHandle; expect PhotoVC 300; quit";

    const auto result = testing::runProgram("/usr/bin/xvfb-run", {"-a", "-s", "-screen 0 800x1000x24", testing::applicationProgram(),
                                                                  "--camera", "demo", "--automate", script});
    // The app's own lines tell which step it stopped at, and why the making ended.
    ASSERT_EQ(result.status, 0) << result.out << result.err;

    int movies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(home.path() / "Documents")) {
        movies += entry.path().filename().string().ends_with("_Zanvio.mp4");
    }
    EXPECT_EQ(movies, 1);
}

}  // namespace
}  // namespace zanvio
