/*
 * Holds the one Routes object through which screens reach other folders, starting with one that
 * only logs.
 */
#include "shell/routes.h"

#include <string>
#include <utility>

#include "base/log.h"

namespace zanvio {

namespace {

// What a program without screens of other folders answers.
class NoRoutes final : public Routes {
public:
    void openMakingFlow(ui::ViewController&) override { say("the making flow"); }
    void restartMakingFlow(ui::ViewController&) override { say("the making flow"); }
    void openSettings(ui::ViewController&, Placement) override { say("the settings"); }
    void openPromotion(ui::ViewController&) override { say("the promotion page"); }

private:
    static void say(const std::string& place) { logLine("Routes: nothing leads to " + place + " here"); }
};

// Returns the slot itself, not a copy, so setShared can replace what it holds; the slot is built
// on first use.
std::shared_ptr<Routes>& installed() {
    static std::shared_ptr<Routes> routes = std::make_shared<NoRoutes>();
    return routes;
}

}  // namespace

Routes& Routes::shared() {
    return *installed();
}

void Routes::setShared(std::shared_ptr<Routes> routes) {
    // Null brings the logging routes back, so shared() always has an object to return. Callers
    // should ask shared() anew each time, since a replacement may destroy the old routes.
    installed() = routes ? std::move(routes) : std::make_shared<NoRoutes>();
}

}  // namespace zanvio
