#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ui/outlets.h"

namespace zanvio::ui {

// What the drawing side hands an action: the outlet that sent it and, for actions that take
// one (a chosen folder, say), a text argument.
struct ActionEvent {
    Outlet* sender = nullptr;
    std::string argument;

    // The sender's tag, 0 when the sender is no view.
    int senderTag() const;
};

// Something drawn from an interface file named after its class: a screen or a cell. It names
// its outlets and actions so one generic bridge can bind any interface file to it.
class OutletOwner {
public:
    explicit OutletOwner(std::string className) : className_(std::move(className)) {}
    virtual ~OutletOwner() = default;
    OutletOwner(const OutletOwner&) = delete;
    OutletOwner& operator=(const OutletOwner&) = delete;

    // Also the name of the interface file.
    const std::string& className() const { return className_; }

    Outlet* outlet(const std::string& name) const;
    const std::vector<std::pair<std::string, Outlet*>>& outlets() const { return outlets_; }

    // Runs the named action; false when there is none by that name.
    bool perform(const std::string& action, const ActionEvent& event = {});
    bool hasAction(const std::string& action) const;

protected:
    void registerOutlet(std::string name, Outlet& outlet) { outlets_.emplace_back(std::move(name), &outlet); }
    template <class Kind>
    friend class RegisteredOutlet;
    void registerAction(std::string name, std::function<void(const ActionEvent&)> action) {
        actions_.emplace_back(std::move(name), std::move(action));
    }

private:
    std::string className_;
    std::vector<std::pair<std::string, Outlet*>> outlets_;
    std::vector<std::pair<std::string, std::function<void(const ActionEvent&)>>> actions_;
};

// An outlet member that registers itself with its owner under its own name as it is made, so a
// screen names each outlet once, where it declares it: ZANVIO_OUTLET(ui::Button, btnBack);
template <class Kind>
class RegisteredOutlet : public Kind {
public:
    template <class... Arguments>
    RegisteredOutlet(OutletOwner& owner, std::string name, Arguments&&... arguments)
        : Kind(std::forward<Arguments>(arguments)...) {
        owner.registerOutlet(std::move(name), *this);
    }
};

}  // namespace zanvio::ui

#define ZANVIO_OUTLET(Kind, name, ...) ::zanvio::ui::RegisteredOutlet<Kind> name{*this, #name __VA_OPT__(, ) __VA_ARGS__}
