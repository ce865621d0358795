/*
 * Presses the rows and buttons of the settings, help, legal, language, feedback and promotion
 * screens and checks what comes of it: the screen shown, addresses opened, text copied, values
 * stored, lines logged and reports written. The main fixture puts recorders in place of the
 * application's address and settings openers and builds a stack with home at the root and the
 * settings over it. Tests then press a row by its tag and look at the top of the stack or at what
 * the stack presents. Some work is put off to a later turn and runs when the screen environment is
 * drained, so a drain often stands between a click and its check. A few tests of plain functions
 * use no screens.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "app/routes/screen_routes.h"
#include "base/log.h"
#include "camera/camera_sound.h"
#include "camera/capture_devices.h"
#include "library/screens/home_vc.h"
#include "library/screens/library_screens.h"
#include "services/crash_reporter.h"
#include "shell/app_delegate.h"
#include "shell/app_links.h"
#include "shell/device.h"
#include "shell/device_models.h"
#include "shell/language_choice.h"
#include "shell/localization.h"
#include "shell/parent_view_controller.h"
#include "shell/routes.h"
#include "shell/user_defaults.h"
#include "support/check_out_app_vc.h"
#include "support/cms_vc.h"
#include "support/general_vc.h"
#include "support/hold_up_vc.h"
#include "support/how_to_play_vc.h"
#include "support/language_vc.h"
#include "support/profile_vc.h"
#include "support/support_mail.h"
#include "support/support_screens.h"
#include "tests/support/screen_environment.h"
#include "ui/application.h"
#include "ui/mail_composer.h"
#include "ui/navigation_controller.h"
#include "ui/text_share_controller.h"

namespace zanvio {
namespace {

// The second field is the model a simulator stands for; it is empty for a real device and for a
// simulator that does not tell.
struct ModelCase {
    const char* identifier;
    const char* simulated;
    const char* name;
};

class DeviceModelName : public ::testing::TestWithParam<ModelCase> {};

// A known identifier gives its table name and an unknown one comes back unchanged, as Pinephone9,9
// does. A simulator's processor name gives way to the simulated model: x86_64 with iPhone13,4 is
// "Simulator iPhone 12 Pro Max", and i386 with nothing is "Simulator iOS".
TEST_P(DeviceModelName, MapsIdentifiersSimulatorsAndUnknownOnes) {
    EXPECT_EQ(modelNameForIdentifier(GetParam().identifier, GetParam().simulated), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DeviceModelName,
    ::testing::Values(ModelCase{"iPhone13,1", "", "iPhone 12 mini"}, ModelCase{"iPhone3,3", "", "iPhone 4"},
                      ModelCase{"iPad13,2", "", "iPad Air (4th generation)"}, ModelCase{"AudioAccessory5,1", "", "HomePod mini"},
                      ModelCase{"x86_64", "iPhone13,4", "Simulator iPhone 12 Pro Max"}, ModelCase{"i386", "", "Simulator iOS"},
                      ModelCase{"Pinephone9,9", "", "Pinephone9,9"}),
    [](const auto& named) {
        // Test names may hold just letters, digits and underscores and must differ from each
        // other: iPhone13,1 without a simulated model becomes iPhone13_1_.
        std::string name = std::string(named.param.identifier) + "_" + named.param.simulated;
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // can have.
        std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

TEST(BugReport, BodyOpensTypographicallyAndEndsWithAStraightQuote) {
    EXPECT_EQ(bugReportBody(modelNameForIdentifier("iPhone13,1"), "17.1", std::string("2.3")),
              "Hi! I am reporting a bug. What\u2019s happening is...\n\n\n\n\n\n\n"
              "\u201CMy phone is iPhone 12 mini & 17.1. Zanvio App Version is 2.3\"");
    // Without a version the sentence keeps its place for one: the closing quote follows right
    // after "is ".
    EXPECT_TRUE(bugReportBody(modelNameForIdentifier("Laptop1,1"), "6.1", std::nullopt)
                    .ends_with("\u201CMy phone is Laptop1,1 & 6.1. Zanvio App Version is \""));
}

TEST(MailComposer, MailtoAddressCarriesEncodedSubjectAndBody) {
    ui::MailComposer mail;
    mail.toRecipients = {"help@example.org"};
    // With neither subject nor body there is no question mark.
    EXPECT_EQ(mail.mailtoURL(), "mailto:help@example.org");
    mail.subject = "Report Bug";
    mail.messageBody = "a&b=c\n\u201C";
    // An unencoded & or = in the body would be read as the start of another field. The space
    // becomes %20 and not a plus sign, the line break %0A, and the curly quote its three UTF-8
    // bytes.
    EXPECT_EQ(mail.mailtoURL(), "mailto:help@example.org?subject=Report%20Bug&body=a%26b%3Dc%0A%E2%80%9C");
}

class SupportScreens : public ::testing::Test {
protected:
    SupportScreens() {
        registerLibraryScreens();
        registerSupportScreens();
        // The screens open one another through the shared routes, so these have to be in place
        // before a row is pressed.
        Routes::setShared(std::make_shared<app::ScreenRoutes>());
        auto& application = ui::Application::shared();
        // Returning true reports the address as opened. Both recorders write to this fixture, so
        // they serve as long as it lives.
        application.setUrlOpener([this](const std::string& url) {
            opened_.push_back(url);
            return true;
        });
        application.setSettingsOpener([this] { ++settingsOpened_; });
    }
    // Back to the language of the locale variables, and to a program without routes.
    ~SupportScreens() override {
        useLanguage(std::nullopt);
        Routes::setShared(nullptr);
    }

    // Home at the root of a stack, with the settings pushed over it.
    std::shared_ptr<ProfileVC> openSettings() {
        // Goes through home's own settings button, so that path is tested too. The result is null
        // if the button brought up something else.
        stack_ = std::make_shared<ui::NavigationController>(std::make_shared<HomeVC>());
        ui::Application::shared().keyWindow().setRootViewController(stack_);
        std::dynamic_pointer_cast<HomeVC>(stack_->topViewController())->btnSettingsWithSender();
        return std::dynamic_pointer_cast<ProfileVC>(stack_->topViewController());
    }

    // Builds a new stack on each call; a second call therefore shows what a freshly made screen
    // reads from the stored settings.
    std::shared_ptr<GeneralVC> openGeneral() {
        openSettings()->btnProfileOptionsClickedWithSender(1);
        return std::dynamic_pointer_cast<GeneralVC>(stack_->topViewController());
    }

    // Some screens are presented inside a navigation controller of their own; this looks through
    // it to the screen on its top. The result is null when nothing is presented or the screen is
    // of another type.
    template <class Screen>
    static std::shared_ptr<Screen> presentedBy(ui::ViewController& screen) {
        auto shown = screen.presentedViewController();
        if (auto* navigation = dynamic_cast<ui::NavigationController*>(shown.get())) {
            shown = navigation->topViewController();
        }
        return std::dynamic_pointer_cast<Screen>(shown);
    }

    testing::ScreenEnvironment screens_;
    std::shared_ptr<ui::NavigationController> stack_;
    std::vector<std::string> opened_;
    int settingsOpened_ = 0;
};

// Opened over a screen that must not be left (the capture screen), the settings close back to it
// through their own back arrow, and Escape does the same.
TEST_F(SupportScreens, SettingsOverAScreenCloseBackToIt) {
    for (const bool byEscape : {false, true}) {
        auto camera = std::make_shared<ParentViewController>("CaptureVC");
        stack_ = std::make_shared<ui::NavigationController>(camera);
        ui::Application::shared().keyWindow().setRootViewController(stack_);
        Routes::shared().openSettings(*camera, Routes::Placement::overScreen);
        // A plain pointer, good until the settings close; it is not used after the click below.
        auto* top = ui::Application::shared().keyWindow().topMostViewController();
        ASSERT_NE(dynamic_cast<ProfileVC*>(top), nullptr);
        if (byEscape) {
            EXPECT_TRUE(ui::Application::shared().keyWindow().goBack());
        } else {
            // Runs the action by its registered name, the way an interface file does.
            top->perform("btnBack");
        }
        EXPECT_EQ(ui::Application::shared().keyWindow().topMostViewController(), camera.get()) << "escape: " << byEscape;
    }
}

// Each presented screen is closed again before the next tag, so a later check cannot be met by an
// earlier screen.
TEST_F(SupportScreens, SettingsTagsLeadWhereTheySay) {
    auto settings = openSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->lblSettings.text.get(), localized("KSettingsHeader"));
    EXPECT_EQ(settings->firstView.borderColor.get(), Color::named("AppBorder"));

    settings->btnProfileOptionsClickedWithSender(2);
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0], AppLinks::shared().appStoreURL);

    settings->btnProfileOptionsClickedWithSender(3);
    auto howTo = presentedBy<HowToPlayVC>(*stack_);
    ASSERT_NE(howTo, nullptr);
    EXPECT_FALSE(howTo->isFromOnboarding);
    EXPECT_TRUE(howTo->btnGotIt.handleButtonTouchEventWithSender());
    EXPECT_EQ(stack_->presentedViewController(), nullptr);

    settings->btnProfileOptionsClickedWithSender(11);
    auto disclaimer = testing::ScreenEnvironment::shownAlert();
    ASSERT_NE(disclaimer, nullptr);
    EXPECT_EQ(disclaimer->lblTitle.text.get(), localized("KDisclaimer"));
    EXPECT_TRUE(disclaimer->tapAction(localized("KOkay")));

    settings->btnProfileOptionsClickedWithSender(111);
    auto language = presentedBy<LanguageVC>(*stack_);
    ASSERT_NE(language, nullptr);
    language->btnCloseWithSender();
    EXPECT_EQ(stack_->presentedViewController(), nullptr);

    // A tag without a meaning does nothing: no screen appears, and the one address opened is still
    // that of tag 2.
    settings->btnProfileOptionsClickedWithSender(42);
    EXPECT_EQ(stack_->presentedViewController(), nullptr);
    EXPECT_EQ(opened_.size(), 1u);

    // General is pushed onto the stack and not presented over it, so it is looked for at the top.
    settings->btnProfileOptionsClickedWithSender(1);
    auto general = std::dynamic_pointer_cast<GeneralVC>(stack_->topViewController());
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->lblPermissions.text.get(), localized("KPermissions"));
    // The tag is read from the button, so the test follows a change of its number.
    general->btnGeneralOptionsClickedWithSender(general->btnSystemSettings.tag.get());
    EXPECT_EQ(settingsOpened_, 0) << "the settings page opens on the next turn";
    screens_.drain();
    EXPECT_EQ(settingsOpened_, 1);
}

TEST_F(SupportScreens, SharingTheAppOffersTheStoreTextAndLogsACompletedShare) {
    auto settings = openSettings();
    settings->btnProfileOptionsClickedWithSender(7);
    auto sheet = presentedBy<ui::TextShareController>(*stack_);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->sharedText(), "Check out this app Zanvio. Download here:\n" + AppLinks::shared().appStoreURL);
    std::string copied;
    ui::Application::shared().setClipboardWriter([&copied](const std::string& text) { copied = text; });
    LogCapture log;
    // Copying counts as a completed share: it fills the clipboard, writes the log line and closes
    // the sheet.
    sheet->copyText();
    EXPECT_EQ(copied, sheet->sharedText());
    EXPECT_TRUE(log.contains("Complited"));
    EXPECT_EQ(stack_->presentedViewController(), nullptr);
}

// The tag is that of the row in General; withSubject tells whether its mail comes with both a
// subject and a body already filled in.
struct MailCase {
    const char* name;
    int tag;
    bool withSubject;
};

class SupportMail : public SupportScreens, public ::testing::WithParamInterface<MailCase> {};

// Presses the same row under two conditions. Without a mail program an alert shows the address and
// offers to copy it; with one, a mailto address is opened and no alert is needed.
TEST_P(SupportMail, OpensTheMailProgramOrShowsTheAddressToCopy) {
    auto general = openGeneral();
    ASSERT_NE(general, nullptr);
    const std::string address = AppLinks::shared().supportEmail;
    std::string copied;
    ui::Application::shared().setClipboardWriter([&copied](const std::string& text) { copied = text; });
    // No mail program on a fresh desktop: closing copies nothing, the copy button the address.
    for (const std::string button : {"COkay", "KCopyAddress"}) {
        SCOPED_TRACE(button);
        general->btnGeneralOptionsClickedWithSender(GetParam().tag);
        screens_.drain();
        auto alert = testing::ScreenEnvironment::shownAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->lblTitle.text.get(), localized("KNoMailTitle"));
        EXPECT_EQ(alert->lblMessage.text.get(), localized("KNoMailMessage") + "\n" + address);
        EXPECT_EQ(alert->btnFirst.title.get(), localized("COkay"));
        EXPECT_EQ(alert->btnSecond.title.get(), localized("KCopyAddress"));
        EXPECT_TRUE(alert->tapAction(localized(button)));
        EXPECT_EQ(testing::ScreenEnvironment::shownAlert(), nullptr);
        // Relies on the order of the two buttons: the closing round comes first, while nothing has
        // been copied yet. The other way round the address would still be there from the round
        // before.
        EXPECT_EQ(copied, button == "KCopyAddress" ? address : "");
    }
    EXPECT_TRUE(opened_.empty());

    // From here on the application is told that a mail program exists.
    ui::Application::shared().setMailHandlerCheck([] { return true; });
    general->btnGeneralOptionsClickedWithSender(GetParam().tag);
    screens_.drain();
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_TRUE(opened_[0].starts_with("mailto:" + AppLinks::shared().supportEmail));
    // Compares two truths, so it covers both rows: the bug report must have a subject, the contact
    // mail must not.
    EXPECT_EQ(opened_[0].find("subject=Report%20Bug") != std::string::npos, GetParam().withSubject);
    EXPECT_EQ(opened_[0].find("body=") != std::string::npos, GetParam().withSubject);
}

INSTANTIATE_TEST_SUITE_P(Tags, SupportMail,
                         ::testing::Values(MailCase{"BugReport", 3, true}, MailCase{"Contact", 4, false}),
                         [](const auto& named) { return std::string(named.param.name); });

TEST_F(SupportScreens, LanguageRowPicksALanguageThatEveryShownScreenTakesAtOnce) {
    ui::Application::shared().delegate = std::make_shared<AppDelegate>();
    // A new language routes to the root screen again; without this flag that would be the
    // introduction and not home.
    UserDefaults::standard().set(kIsAllSetup, true);
    const auto strings = OperatingSystem::resourcesDirectory() / "strings";
    // Read straight from the strings folder, so that the German text can be compared with
    // something other than localized().
    const auto german = StringTable::load(strings, "de");
    // Worked out from the environment the test runs in, so the test does not depend on the
    // language of the machine.
    const std::string systemLanguage = Localizer::chooseLanguage(LocaleVariables::fromEnvironment(), strings);
    auto settings = openSettings();

    // An empty stored value means that the system's language is followed. The ticks are those
    // shown before the pick, in the order system, English, German.
    struct Step {
        int tag;
        std::optional<std::string> stored;
        bool ticked[3];
    };
    // From the system's language to German and back; the sheet ticks what is in force.
    for (const auto& [tag, stored, ticked] : {Step{3, "de", {true, false, false}}, Step{1, std::nullopt, {false, false, true}}}) {
        SCOPED_TRACE(tag);
        settings->btnProfileOptionsClickedWithSender(111);
        // Asks the settings' own stack and not stack_, because after the first pick the window has
        // a new root.
        auto choice = presentedBy<LanguageVC>(*settings->navigationController());
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(choice->lblTitle.text.get(), localized("KLanguageTitle"));
        const ui::Button* buttons[] = {&choice->btnSystemLanguage, &choice->btnEnglish, &choice->btnGerman};
        for (size_t index = 0; index < 3; ++index) {
            // The first round starts from the system's language and the second from German, so the
            // tick moves from the first button to the third.
            EXPECT_EQ(buttons[index]->selected.get(), ticked[index]) << index;
        }
        choice->btnLanguageWithSender(tag);
        screens_.drain();
        EXPECT_EQ(UserDefaults::standard().stringForKey(kAppLanguage), stored);
        EXPECT_EQ(currentLanguage(), stored.value_or(systemLanguage));

        // The home screen with the settings over it, made anew in the language picked.
        auto* root = dynamic_cast<ui::NavigationController*>(ui::Application::shared().keyWindow().rootViewController().get());
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(root->viewControllers().size(), 2u);
        auto home = std::dynamic_pointer_cast<HomeVC>(root->viewControllers()[0]);
        auto reopened = std::dynamic_pointer_cast<ProfileVC>(root->viewControllers()[1]);
        ASSERT_NE(home, nullptr);
        ASSERT_NE(reopened, nullptr);
        // The test still holds the old screen, so its address cannot be used again and a different
        // pointer does mean a new object.
        EXPECT_NE(reopened, settings);
        EXPECT_EQ(reopened->lblSettings.text.get(), localized("KSettingsHeader"));
        EXPECT_EQ(home->lblMyLibrary.text.get(), localized("KMyLibrary"));
        // Comparing with localized() alone would also pass if both had stayed in the old language.
        if (stored == "de") {
            EXPECT_EQ(reopened->lblSettings.text.get(), german.text("KSettingsHeader"));
        }
        // The next round has to press a row on the new screen, since the old one is no longer in
        // the window.
        settings = reopened;
    }

    // The current choice again, or closing the sheet, leaves everything as it is.
    for (const auto& pick : {std::function<void(LanguageVC&)>([](LanguageVC& sheet) { sheet.btnLanguageWithSender(1); }),
                            std::function<void(LanguageVC&)>([](LanguageVC& sheet) { sheet.btnCloseWithSender(); })}) {
        settings->btnProfileOptionsClickedWithSender(111);
        auto choice = presentedBy<LanguageVC>(*settings->navigationController());
        ASSERT_NE(choice, nullptr);
        pick(*choice);
        screens_.drain();
        EXPECT_EQ(settings->navigationController()->presentedViewController(), nullptr);
        // The same object is still on top, so nothing was made anew. The system's language is in
        // force after the loop above, which makes tag 1 the current choice.
        EXPECT_EQ(ui::Application::shared().keyWindow().topMostViewController(), settings.get());
    }
}

TEST_F(SupportScreens, LanguagePickedEarlierIsUsedFromTheLaunch) {
    // Pairs of the stored value and the language taken from it. "fr" and the empty text give none,
    // and the system's language stays.
    for (const auto& [stored, used] : std::vector<std::pair<std::string, std::optional<std::string>>>{
             {"de", "de"}, {"en", "en"}, {"fr", std::nullopt}, {"", std::nullopt}}) {
        SCOPED_TRACE(stored);
        UserDefaults::standard().set(kAppLanguage, stored);
        EXPECT_EQ(storedLanguage(), used);
        // Undoes the round before, so that the language read next is the system's and not the one
        // applied last.
        useLanguage(std::nullopt);
        const std::string system = currentLanguage();
        applyStoredLanguage();
        EXPECT_EQ(currentLanguage(), used.value_or(system));
    }
}

// The key, the switch and the handler of one setting, as pointers to members of GeneralVC. The
// three must belong together, since the test presses one and reads the others.
struct SwitchCase {
    const char* name;
    const char* key;
    ui::RegisteredOutlet<ui::Switch> GeneralVC::*control;
    void (GeneralVC::*toggle)();
};

class SettingSwitches : public SupportScreens, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SettingSwitches, StartOffAndEachToggleStoresTheOpposite) {
    auto general = openGeneral();
    // Member access and calls bind tighter than the .* operator, so GetParam().control is read
    // first. Calling through a member pointer needs a further pair of parentheses around the whole
    // expression, as in the loop below.
    const ui::Switch& control = (*general).*GetParam().control;
    EXPECT_FALSE(control.isOn.get());
    // An odd number of toggles, so the value left behind is true. A screen opened later could
    // otherwise pass by showing its default, which is off.
    for (const bool expected : {true, false, true}) {
        ((*general).*GetParam().toggle)();
        EXPECT_EQ(control.isOn.get(), expected);
        EXPECT_EQ(UserDefaults::standard().boolForKey(GetParam().key), expected);
    }
    // A screen opened later shows what was stored.
    EXPECT_TRUE(((*openGeneral()).*GetParam().control).isOn.get());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SettingSwitches,
    ::testing::Values(SwitchCase{"Sound", kIsSoundEnable, &GeneralVC::mySwitch, &GeneralVC::btnSwitchValueChangeWithSender},
                      SwitchCase{"FollowFace", kIsFaceTrackingEnable, &GeneralVC::faceTrackingSwitch,
                                 &GeneralVC::btnFaceTrackingValueChangeWithSender}),
    [](const auto& named) { return std::string(named.param.name); });

// The devices come from the machine, so the test follows the list it is given and fixes just its
// first two entries: the default one and then none.
TEST_F(SupportScreens, MicrophoneRowGoesRoundTheMicrophonesThereAreAndKeepsTheChoice) {
    const auto microphones = availableMicrophones();
    ASSERT_GE(microphones.size(), 2u);  // the default one and none, at least
    auto general = openGeneral();
    EXPECT_EQ(general->lblMicrophoneName.text.get(), localized("KDefaultMicrophone"));
    // Begins at entry 0 and runs one click past the last entry to see the choice wrap round: with
    // three microphones the clicks give entries 1, 2 and 0.
    for (size_t step = 1; step <= microphones.size(); ++step) {
        general->btnGeneralOptionsClickedWithSender(general->btnMicrophone.tag.get());
        const auto& expected = microphones[step % microphones.size()];
        // The choice has to reach both the value in use and the stored one.
        EXPECT_EQ(defaultMicrophoneName(), expected.id);
        EXPECT_EQ(UserDefaults::standard().stringForKey(kMicrophoneName), expected.id);
    }
    // The loop ended on entry 0, so one more click picks entry 1, which is no microphone. A new
    // screen must show that choice.
    general->btnGeneralOptionsClickedWithSender(general->btnMicrophone.tag.get());
    EXPECT_EQ(openGeneral()->lblMicrophoneName.text.get(), localized("KNoMicrophoneChoice"));
    // The name in use belongs to the whole program, so it is put back for the tests that follow.
    setDefaultMicrophoneName("default");
}

TEST_F(SupportScreens, ShowsTheVersionAndTheRedHeart) {
    auto general = openGeneral();
    EXPECT_EQ(general->lblFollowFace.text.get(), localized("KFollowFace"));
    EXPECT_EQ(general->lblAppVersionValue.text.get(), localized("KVersion") + " 1.0.0");
    // The span closes right after the symbol, so the red does not run on into the rest of the
    // text.
    EXPECT_NE(general->lblMadeWithLove.richText.get().find("color:rgba(255,59,48,255);\">\U001002B5</span>"),
              std::string::npos);
}

// The heading is written out in the page's language, so it shows that both the right page and the
// right translation were loaded.
struct LegalCase {
    const char* name;
    int tag;
    CMSType type;
    const char* language;
    const char* titleKey;
    const char* heading;
};

class LegalPages : public SupportScreens, public ::testing::WithParamInterface<LegalCase> {};

TEST_P(LegalPages, TagOpensItsPageInTheLanguageWithItsTitleAndTheIndicatorStops) {
    // Chosen before the screens are made, since they take their texts and the page's language from
    // it.
    useLanguage(GetParam().language);
    auto general = openGeneral();
    general->btnGeneralOptionsClickedWithSender(GetParam().tag);
    auto page = presentedBy<CMSVC>(*stack_);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->cmsType, GetParam().type);
    EXPECT_EQ(page->title.get(), localized(GetParam().titleKey));
    // Loading ends on a later turn: the indicator runs until the drain and must have stopped after
    // it.
    EXPECT_TRUE(page->activityLoader.animating.get());
    screens_.drain();
    EXPECT_FALSE(page->activityLoader.animating.get());
    EXPECT_NE(page->webViewCMSContent.html.get().find(GetParam().heading), std::string::npos);
    page->leftBarButtonClickedWithSender(page->leftBarButtonItem);
    EXPECT_EQ(stack_->presentedViewController(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Tags, LegalPages,
    ::testing::Values(LegalCase{"Privacy", 5, CMSType::privacyPolicy, "en", "KPrivacyPolicy", "<h2>Privacy Policy</h2>"},
                      LegalCase{"Terms", 6, CMSType::termsOfUse, "en", "KTermsOfUse", "<h2>Terms of Use</h2>"},
                      LegalCase{"PrivacyGerman", 5, CMSType::privacyPolicy, "de", "KPrivacyPolicy",
                                "<h2>Datenschutzerklärung</h2>"},
                      LegalCase{"TermsGerman", 6, CMSType::termsOfUse, "de", "KTermsOfUse", "<h2>Nutzungsbedingungen</h2>"}),
    [](const auto& named) { return std::string(named.param.name); });

TEST_F(SupportScreens, LegalPageInALanguageWithoutItsOwnPageIsTheEnglishOne) {
    struct Recorder : ui::WebViewNavigationDelegate {
        int finished = 0;
        void didFinishNavigation(ui::WebView&) override { ++finished; }
        void didFailNavigation(ui::WebView&, const std::string&) override {}
    };
    // None of these is the exact name of a language with a page: "DE" differs from "de" by its
    // case, and the one written like a path must not lead to the terms page. All four end at the
    // English privacy page.
    for (const char* language : {"fr", "", "../pages/terms-of-use", "DE"}) {
        SCOPED_TRACE(language);
        ui::WebView web;
        Recorder recorder;
        web.navigationDelegate = &recorder;
        web.load({"https://zanvio.app/privacy-policy", 60.0, language});
        screens_.drain();
        // Falling back to English counts as one finished load, not as a failure followed by a
        // second try.
        EXPECT_EQ(recorder.finished, 1);
        EXPECT_TRUE(web.html.get().starts_with("<h2>Privacy Policy</h2>"));
    }
}

TEST_F(SupportScreens, LegalPageThatIsNotBundledStaysEmptyAndStopsTheIndicator) {
    ui::WebView web;
    struct Recorder : ui::WebViewNavigationDelegate {
        // Stays empty unless a failure is reported, so the check at the end shows that the
        // delegate was told and given a reason.
        std::string failure;
        void didFinishNavigation(ui::WebView&) override {}
        void didFailNavigation(ui::WebView&, const std::string& error) override { failure = error; }
    } recorder;
    web.navigationDelegate = &recorder;
    // A path that climbs out of its folder names no bundled page. Nothing of the file it points to
    // may appear in the view.
    web.load({"https://example.org/../../etc/passwd"});
    screens_.drain();
    EXPECT_TRUE(web.html.get().empty());
    EXPECT_FALSE(recorder.failure.empty());
}

TEST_F(SupportScreens, CrashTestAsksFirstAndYesWritesATestReport) {
    auto general = openGeneral();
    general->doCrashWithSender();
    // The question comes up on a later turn, so the alert can be found after the drain.
    screens_.drain();
    auto alert = testing::ScreenEnvironment::shownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->lblMessage.text.get(), std::string("Make Crash On ") + CrashReporter::kServiceName);
    const auto reports = *CrashReporter::reportsDirectory();
    alert->tapAction(localized("KNo"));
    // No must leave no trace. The folder has to exist by now, because is_empty throws for a
    // missing one.
    EXPECT_TRUE(std::filesystem::is_empty(reports));

    general->doCrashWithSender();
    screens_.drain();
    testing::ScreenEnvironment::shownAlert()->tapAction(localized("KYes"));
    // Ends the test when there is no report, since the next line reads the first entry of the
    // folder.
    ASSERT_FALSE(std::filesystem::is_empty(reports));
    const auto report = std::filesystem::directory_iterator(reports)->path();
    EXPECT_TRUE(report.filename().string().starts_with("test-"));
}

struct HowToCase {
    double height;
    bool closeButton;
    // The five steps fit the smallest phones only under a plain title.
    bool largeTitle;
};

class HowToPlayBar : public SupportScreens, public ::testing::WithParamInterface<HowToCase> {};

TEST_P(HowToPlayBar, CloseButtonOnlyOn667And736PointPhonesAndAPlainTitleOnTheSmallest) {
    // Set before the screen is made, which chooses its layout by the phone's height.
    DeviceProfile::override(DeviceProfile{375.0, GetParam().height, 2.0, false});
    auto howTo = std::make_shared<HowToPlayVC>();
    auto stack = std::make_shared<ui::NavigationController>(howTo);
    ui::Application::shared().keyWindow().setRootViewController(stack);
    EXPECT_EQ(stack->navigationBar.title.get(), localized("KHowToUse"));
    EXPECT_EQ(!howTo->leftBarButtonItem.hidden.get(), GetParam().closeButton);
    EXPECT_EQ(stack->navigationBar.prefersLargeTitles.get(), GetParam().largeTitle);
    // The steps begin lower under a large title, at 124 instead of 72, to leave room for it.
    EXPECT_EQ(howTo->cnTopOfSteps.constant.get(), GetParam().largeTitle ? 124.0 : 72.0);
    EXPECT_EQ(howTo->lblStepFiveDesc.text.get(), localized("KStepFiveDesc"));
}

// Test names are built from the height without its fraction, such as Height568, so the heights
// must differ in their whole part.
INSTANTIATE_TEST_SUITE_P(Heights, HowToPlayBar,
                         ::testing::Values(HowToCase{568.0, false, false}, HowToCase{667.0, true, true},
                                           HowToCase{736.0, true, true}, HowToCase{844.0, false, true}),
                         [](const auto& named) { return "Height" + std::to_string(static_cast<int>(named.param.height)); });

TEST_F(SupportScreens, QuickActionOpensTheFeedbackScreenWhichMailsUsAndCloses) {
    auto settings = openSettings();
    auto delegate = std::make_shared<AppDelegate>();
    bool completed = false;
    // The completion is called before this returns: the check below comes without a drain.
    delegate->performActionForShortcutItem({"delete_app", "", "", ""}, [&completed](bool done) { completed = done; });
    EXPECT_TRUE(completed);
    auto feedback = presentedBy<HoldUpVC>(*stack_);
    ASSERT_NE(feedback, nullptr);
    EXPECT_EQ(feedback->modalPresentationStyle, ui::ModalPresentationStyle::pageSheet);
    EXPECT_EQ(feedback->lblHoldUp.text.get(), localized("KHoldUp"));
    EXPECT_EQ(feedback->lblWeListen.text.get(), localized("KWeListenEntireString"));
    // An opacity of 153 out of 255 is 60%, so part of the text is dimmed.
    EXPECT_NE(feedback->lblWeListen.richText.get().find("rgba(0,0,0,153)"), std::string::npos);

    ui::Application::shared().setMailHandlerCheck([] { return true; });
    feedback->btnEmailWithSender();
    ASSERT_EQ(opened_.size(), 1u);
    // The whole address is compared: this mail has neither subject nor body. It is opened at once,
    // while the mail rows of General wait for the next turn.
    EXPECT_EQ(opened_[0], "mailto:" + AppLinks::shared().supportEmail);
    feedback->btnCloseWithSender();
    EXPECT_EQ(stack_->presentedViewController(), nullptr);
}

TEST_F(SupportScreens, PromotionPageOpensTheStorePageAndTellsItsDelegate) {
    auto home = std::make_shared<HomeVC>();
    stack_ = std::make_shared<ui::NavigationController>(home);
    ui::Application::shared().keyWindow().setRootViewController(stack_);
    home->btnPrankletWithSender();
    auto page = presentedBy<CheckOutAppVC>(*stack_);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->btnDownloadNow.title.get(), localized("KDownloadNow"));
    // Counts the notices the page sends to its delegate.
    struct Listener : CheckOutAppVCDelegate {
        int told = 0;
        void checkOutAppDidOpenStorePage() override { ++told; }
    };
    auto listener = std::make_shared<Listener>();
    page->delegate = listener;
    page->btnIconWithSender();
    page->btnDownArrowWithSender();
    // Both controls open the same store page, which makes two equal entries, yet the delegate is
    // told once for the two clicks.
    EXPECT_EQ(opened_, std::vector<std::string>(2, AppLinks::shared().prankletStoreURL));
    EXPECT_EQ(listener->told, 1);
    page->btnCloseWithSender();
    EXPECT_EQ(stack_->presentedViewController(), nullptr);
}

}  // namespace
}  // namespace zanvio
