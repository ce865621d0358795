/*
 * Holds small helpers that screens share: font sizing, hex colours, alerts, a haptic tap and the
 * rating prompt. Alerts and the rating prompt are handed to the main queue, so control returns to
 * the caller before anything shows. An alert is built in full first and then waits there, tied to
 * its presenter only weakly.
 */
#include "shell/extension_bundle.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "base/main_queue.h"
#include "services/haptics.h"
#include "shell/device.h"
#include "ui/alert_controller.h"
#include "ui/application.h"

namespace zanvio {

Font scaledFont(const Font& font, double forScreenHeight) {
    Font scaled = font;
    // Only these exact heights change the size: an 18-point font becomes 15 at 568, 20 at 736 or
    // 896, and stays 18 at 844.
    if (forScreenHeight == 568.0) {
        scaled.pointSize -= 3.0;
    } else if (forScreenHeight == 736.0 || forScreenHeight == 896.0) {
        scaled.pointSize += 2.0;
    }
    return scaled;
}

Font scaledFont(const Font& font) {
    return scaledFont(font, screenHeight());
}

Color colorFromHex(const std::string& text) {
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    auto first = std::find_if_not(text.begin(), text.end(), blank);
    // The backward search stops at first, so text made only of blanks gives an empty range and the
    // two ends cannot cross.
    auto last = std::find_if_not(text.rbegin(), std::make_reverse_iterator(first), blank).base();
    std::string digits(first, last);
    if (!digits.empty() && digits.front() == '#') {
        digits.erase(0, 1);
    }
    const bool hex = std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
    // The length test also catches empty text, for which all_of is true. Together the two tests
    // keep stoul from throwing.
    if (digits.size() != 6 || !hex) {
        return Color::systemGray();
    }
    // "#FF8000" gives red 255/255 = 1.0, green 128/255, about 0.502, and blue 0.
    const unsigned long value = std::stoul(digits, nullptr, 16);
    return {static_cast<double>((value >> 16) & 0xFF) / 255.0, static_cast<double>((value >> 8) & 0xFF) / 255.0,
            static_cast<double>(value & 0xFF) / 255.0, 1.0};
}

namespace {

void presentLater(ui::ViewController& presenter, std::shared_ptr<ui::AlertController> alert) {
    // The presenter must already be owned by a shared_ptr. The weak reference keeps a waiting
    // alert from holding a closed screen alive.
    std::weak_ptr<ui::ViewController> weakPresenter = presenter.shared_from_this();
    MainQueue::shared().async(weakPresenter, [alert](ui::ViewController& screen) { screen.present(alert, true); });
}

}  // namespace

void showAlert(ui::ViewController& presenter, const std::optional<std::string>& title,
               const std::optional<std::string>& message, const std::string& buttonTitle,
               std::function<void()> handler) {
    auto alert = std::make_shared<ui::AlertController>(title.value_or(""), message.value_or(""));
    alert->addAction({buttonTitle, ui::AlertActionStyle::normal, std::move(handler)});
    presentLater(presenter, std::move(alert));
}

void showTwoButtonAlert(ui::ViewController& presenter, const std::optional<std::string>& title,
                        const std::optional<std::string>& message, const std::string& firstTitle,
                        std::function<void()> firstHandler, const std::string& secondTitle,
                        std::function<void()> secondHandler) {
    auto alert = std::make_shared<ui::AlertController>(title.value_or(""), message.value_or(""));
    alert->addAction({firstTitle, ui::AlertActionStyle::normal, std::move(firstHandler)});
    alert->addAction({secondTitle, ui::AlertActionStyle::normal, std::move(secondHandler)});
    presentLater(presenter, std::move(alert));
}

void playLightHaptic() {
    Haptics::playLightImpact();
}

void requestStoreReview() {
    auto& application = ui::Application::shared();
    if (application.state() != ui::ApplicationState::active) {
        return;
    }
    // The window is fetched when the queued block runs, so it is the key window of that moment.
    MainQueue::shared().async([] {
        auto& app = ui::Application::shared();
        app.requestReview(app.keyWindow());
    });
}

}  // namespace zanvio
