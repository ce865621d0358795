/*
 * Runs the settings menu: a tapped button's tag picks between pushing a screen, presenting one,
 * opening the store page or sharing the app. A new language is stored first, and then a queued
 * call rebuilds the window's screens and puts a fresh settings screen on top. That call is static
 * and its handler captures nothing, so neither depends on this screen, which may go away with the
 * old root.
 */
#include "support/profile_vc.h"

#include "base/log.h"
#include "base/main_queue.h"
#include "shell/app_delegate.h"
#include "shell/app_links.h"
#include "shell/extension_bundle.h"
#include "shell/language_choice.h"
#include "shell/localization.h"
#include "support/how_to_play_vc.h"
#include "support/language_vc.h"
#include "ui/alert_controller.h"
#include "ui/application.h"
#include "ui/navigation_controller.h"
#include "ui/storyboard.h"
#include "ui/text_share_controller.h"

namespace zanvio {

ProfileVC::ProfileVC() : ParentViewController("ProfileVC") {
    const std::pair<const char*, ui::Button*> options[] = {{"btnGeneral", &btnGeneral},   {"btnRateApp", &btnRateApp},
                                                           {"btnHowToUse", &btnHowToUse}, {"btnShare", &btnShare},
                                                           {"btnDisclaimer", &btnDisclaimer}, {"btnLanguage", &btnLanguage}};
    // Paired with the options by position: btnShare is fourth and gets 7, btnLanguage is sixth and
    // gets 111. The switch in btnProfileOptionsClickedWithSender uses the same numbers, so a
    // change here needs one there, and a new button needs an entry in both arrays.
    const int tags[] = {1, 2, 3, 7, 11, 111};
    for (size_t i = 0; i < std::size(options); ++i) {
        options[i].second->tag.set(tags[i]);
        registerOutlet(options[i].first, *options[i].second);
    }
    registerAction("btnProfileOptionsClickedWithSender",
                   [this](const ui::ActionEvent& event) { btnProfileOptionsClickedWithSender(event.senderTag()); });
    registerAction("btnBack", [this](const auto&) { btnBack(); });
}

void ProfileVC::viewDidLoad() {
    ParentViewController::viewDidLoad();
    lblSettings.text.set(localized("KSettingsHeader"));
    lblGeneral.text.set(localized("KGeneral"));
    lblShare.text.set(localized("KShareApp"));
    lblLanguageChange.text.set(localized("KLanguage"));
    lblRateApp.text.set(localized("KRateApp5Star"));
    btnDisclaimer.setTitleForAllStates(localized("KDisclaimer"));
    btnHowToUse.setTitleForAllStates(localized("KHowToUse"));
    for (auto* box : {&firstView, &secondView}) {
        box->borderWidth.set(1.0);
        box->borderColor.set(Color::named("AppBorder"));
    }
}

void ProfileVC::viewWillAppear(bool animated) {
    ParentViewController::viewWillAppear(animated);
    // The bar belongs to the navigation stack and not to this screen, so it is hidden at each
    // appearance, in case another screen on the stack has shown it. Outside a stack there is
    // nothing to hide.
    if (auto* navigation = navigationController()) {
        navigation->navigationBar.hidden.set(true);
    }
}

void ProfileVC::btnProfileOptionsClickedWithSender(int tag) {
    auto& application = ui::Application::shared();
    switch (tag) {
        case 1: {
            // The stack is found through the window's topmost screen, not through this one.
            // Without such a screen or a stack around it the tap does nothing.
            auto* top = application.keyWindow().topMostViewController();
            auto* navigation = top ? top->navigationController() : nullptr;
            if (navigation) {
                navigation->pushViewController(ui::instantiateFromNib("GeneralVC"), true);
            }
            break;
        }
        case 2: application.openURL(AppLinks::shared().appStoreURL); break;
        case 3: {
            auto howTo = ui::instantiateFromNib<HowToPlayVC>("HowToPlayVC");
            if (howTo) {
                howTo->isFromOnboarding = false;
                // Wrapped in a navigation controller of its own, as the guide is presented rather
                // than pushed and sets up a title bar when it appears.
                present(std::make_shared<ui::NavigationController>(howTo), true);
            }
            break;
        }
        case 7: shareApp(); break;
        case 11: {
            auto alert = std::make_shared<ui::AlertController>(localized("KDisclaimer"), localized("KDescDescription"));
            alert->addAction({localized("KOkay"), ui::AlertActionStyle::normal, {}});
            present(std::move(alert), true);
            break;
        }
        case 111: chooseLanguage(); break;
        default: break;
    }
}

void ProfileVC::shareApp() {
    // The link is joined on directly, so any space before it has to come from the localized text.
    auto sheet = std::make_shared<ui::TextShareController>(
        localized("KShareAppText") + AppLinks::shared().appStoreURL,
        ui::TextShareTexts{localized("KShareApp"), localized("KCopyText"), localized("KSendByMail"), localized("KClose")});
    sheet->completionWithItemsHandler = [](bool completed) {
        if (completed) {
            logDebug("Complited");
        }
    };
    present(std::move(sheet), true);
}

void ProfileVC::chooseLanguage() {
    auto choice = ui::instantiateFromNib<LanguageVC>("LanguageVC");
    if (!choice) {
        return;
    }
    // Called only for a choice that differs from the stored one, so picking the current language
    // rebuilds nothing. An empty value stands for the system's language.
    choice->didChooseLanguage = [](const std::optional<std::string>& language) {
        storeLanguageChoice(language);
        // Texts are set as screens load, so the screens shown are made anew; after the sheet's
        // button has finished, as the old screens go with the old root.
        MainQueue::shared().async(reopenInNewLanguage);
    };
    present(std::move(choice), true);
}

void ProfileVC::reopenInNewLanguage() {
    const auto delegate = appDelegate();
    if (!delegate) {
        return;
    }
    delegate->routeToRootScreen();
    // Read after routing, so this is the new root. Settings go on top only if that root is a
    // navigation stack; otherwise the new root is left as it is.
    auto root = ui::Application::shared().keyWindow().rootViewController();
    if (auto* stack = dynamic_cast<ui::NavigationController*>(root.get())) {
        if (auto settings = ui::instantiateFromNib("ProfileVC")) {
            // Pushed without animation, so the user lands on the settings directly instead of
            // watching them slide in over the home screen.
            stack->pushViewController(std::move(settings), false);
        }
    }
}

void ProfileVC::btnBack() {
    goBack(true);
}

}  // namespace zanvio
