#pragma once

#include <filesystem>
#include <memory>

namespace zanvio {

namespace ui {
class ViewController;
}

// The ways from a screen to screens of other folders. A screen names the place; the program,
// which knows every screen, decides what stands there.
class Routes {
public:
    virtual ~Routes() = default;

    // The distortion picker, the first screen of the making flow, on the screen's stack.
    virtual void openMakingFlow(ui::ViewController& from) = 0;
    // Back along the screen's stack to the making flow's first screen.
    virtual void restartMakingFlow(ui::ViewController& from) = 0;
    enum class Placement {
        // Pushed on the screen's stack: the screen is left for them.
        onStack,
        // Over the screen, in a sheet that closes back to it: the screen stays as it is.
        overScreen,
    };
    virtual void openSettings(ui::ViewController& from, Placement placement) = 0;
    // The page promoting the maker's photo-booth product, over the screen.
    virtual void openPromotion(ui::ViewController& from) = 0;

    // The routes the program installed; without any, each request is one log line.
    static Routes& shared();
    static void setShared(std::shared_ptr<Routes> routes);
};

}  // namespace zanvio
