#pragma once

// Helpers every screen shares.

#include <functional>
#include <optional>
#include <string>

#include "base/color.h"
#include "ui/view_controller.h"

namespace zanvio {

struct Font {
    std::string name;
    double pointSize = 17.0;
    bool operator==(const Font&) const = default;
};

// The font sized for the screen: 3 points smaller on 568-point screens, 2 larger on 736 and 896.
Font scaledFont(const Font& font, double forScreenHeight);
Font scaledFont(const Font& font);

// Six hexadecimal digits, an optional leading "#", any case, blanks around; grey otherwise.
Color colorFromHex(const std::string& text);

// A one-button alert shown by the screen on the next turn of the main queue.
void showAlert(ui::ViewController& presenter, const std::optional<std::string>& title,
               const std::optional<std::string>& message, const std::string& buttonTitle,
               std::function<void()> handler = {});
void showTwoButtonAlert(ui::ViewController& presenter, const std::optional<std::string>& title,
                        const std::optional<std::string>& message, const std::string& firstTitle,
                        std::function<void()> firstHandler, const std::string& secondTitle,
                        std::function<void()> secondHandler);

// One light tap of the haptic engine.
void playLightHaptic();
// Asks for the rating prompt in the active window.
void requestStoreReview();

}  // namespace zanvio
