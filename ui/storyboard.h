#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/view_controller.h"

namespace zanvio::ui {

// Screens by name: a storyboard holds screens under identifiers, and every screen class can be
// made from the interface file named after it. Each screen registers its maker once.
class Storyboard {
public:
    using Maker = std::function<std::shared_ptr<ViewController>()>;

    // Registers a screen class; with a storyboard name it can also be found there.
    static void registerScreen(const std::string& className, Maker maker, const std::string& storyboard = {});

    explicit Storyboard(std::string name) : name_(std::move(name)) {}
    // The screen under the identifier, or nothing when this storyboard has none.
    std::shared_ptr<ViewController> instantiateViewController(const std::string& identifier) const;

private:
    std::string name_;
};

// The screen of a class, made with its interface file; nothing for an unknown class.
std::shared_ptr<ViewController> instantiateFromNib(const std::string& className);

template <class Screen>
std::shared_ptr<Screen> instantiateFromNib(const std::string& className) {
    return std::dynamic_pointer_cast<Screen>(instantiateFromNib(className));
}

}  // namespace zanvio::ui
