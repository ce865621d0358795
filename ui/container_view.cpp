/*
 * Holds child screens in the order added and raises a counter when that list really changes.
 * Children are matched by object identity.
 */
#include "ui/container_view.h"

#include <algorithm>

namespace zanvio::ui {

ContainerView::ContainerView() : View("ContainerView") {
    expose("childrenChanged", childrenChanged);
}

void ContainerView::addChild(std::shared_ptr<ViewController> child) {
    if (!child || contains(*child)) {
        return;
    }
    // Loaded before the counter goes up, so whoever reacts to the change finds the child's view
    // ready.
    child->loadViewIfNeeded();
    children_.push_back(std::move(child));
    childrenChanged.set(childrenChanged + 1);
}

void ContainerView::removeChild(const ViewController& child) {
    if (std::erase_if(children_, [&child](const auto& candidate) { return candidate.get() == &child; }) > 0) {
        childrenChanged.set(childrenChanged + 1);
    }
}

bool ContainerView::contains(const ViewController& child) const {
    return std::any_of(children_.begin(), children_.end(), [&child](const auto& candidate) { return candidate.get() == &child; });
}

}  // namespace zanvio::ui
