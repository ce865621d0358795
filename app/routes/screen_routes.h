#pragma once

#include "shell/routes.h"

namespace zanvio::app {

// The routes of the whole program, where every folder's screens are known.
class ScreenRoutes final : public Routes {
public:
    void openMakingFlow(ui::ViewController& from) override;
    void restartMakingFlow(ui::ViewController& from) override;
    void openSettings(ui::ViewController& from, Placement placement) override;
    void openPromotion(ui::ViewController& from) override;
};

}  // namespace zanvio::app
