#pragma once

#include <memory>
#include <vector>

#include "ui/view_controller.h"

namespace zanvio::ui {

// A view that shows other screens inside its own: the child screens of the screen that owns it.
// Each child keeps its own interface file; its view's translation places it in the container.
class ContainerView : public View {
public:
    ContainerView();

    // Loads the child and shows it in this view; a child already here is not added twice.
    void addChild(std::shared_ptr<ViewController> child);
    void removeChild(const ViewController& child);
    bool contains(const ViewController& child) const;
    const std::vector<std::shared_ptr<ViewController>>& children() const { return children_; }

    // Raised each time a child comes or goes.
    Property<int> childrenChanged{0};

private:
    std::vector<std::shared_ptr<ViewController>> children_;
};

}  // namespace zanvio::ui
