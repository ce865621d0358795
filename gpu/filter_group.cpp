/*
 * Forwards calls made on the group to the filters inside it: frame input fans out to the initial
 * filters, target connections go to the terminal filter and a forced size goes to the members. The
 * three sets are independent, so an initial or terminal filter must also be added as a member for
 * a forced size to reach it. The initial and terminal filters have to be set before anything is
 * connected, as calls that find none are dropped.
 */
#include "gpu/filter_group.h"

namespace zanvio {

void FilterGroup::addFilter(std::shared_ptr<ImageFilter> filter) {
    members_.push_back(std::move(filter));
}

void FilterGroup::setInitialFilters(std::vector<std::shared_ptr<ImageFilter>> filters) {
    initialFilters_ = std::move(filters);
}

void FilterGroup::setTerminalFilter(std::shared_ptr<ImageFilter> filter) {
    // Targets already connected stay with the previous terminal filter; they are not moved to the
    // new one.
    terminalFilter_ = std::move(filter);
}

void FilterGroup::addTarget(const std::shared_ptr<FrameTarget>& target) {
    if (terminalFilter_) {
        terminalFilter_->addTarget(target);
    }
}

void FilterGroup::addTarget(const std::shared_ptr<FrameTarget>& target, int index) {
    if (terminalFilter_) {
        terminalFilter_->addTarget(target, index);
    }
}

void FilterGroup::removeTarget(const std::shared_ptr<FrameTarget>& target) {
    if (terminalFilter_) {
        terminalFilter_->removeTarget(target);
    }
}

void FilterGroup::removeAllTargets() {
    if (terminalFilter_) {
        terminalFilter_->removeAllTargets();
    }
}

void FilterGroup::forceProcessingAtSize(ImageSize size) {
    for (const auto& filter : members_) {
        filter->forceProcessingAtSize(size);
    }
}

void FilterGroup::setInputSize(ImageSize size, int index) {
    for (const auto& filter : initialFilters_) {
        filter->setInputSize(size, index);
    }
}

void FilterGroup::setInputFramebuffer(FramebufferPtr framebuffer, int index) {
    for (const auto& filter : initialFilters_) {
        // Passed on without a move, because the next initial filter needs the same framebuffer.
        filter->setInputFramebuffer(framebuffer, index);
    }
}

void FilterGroup::setInputRotation(int code, int index) {
    for (const auto& filter : initialFilters_) {
        filter->setInputRotation(code, index);
    }
}

void FilterGroup::newFrameReady(MediaTime time, int index) {
    for (const auto& filter : initialFilters_) {
        filter->newFrameReady(time, index);
    }
}

int FilterGroup::nextAvailableInputIndex() const {
    // The first initial filter answers for the group, so its free inputs must match those of the
    // others. Reserving and releasing on all of them keeps them in step.
    return initialFilters_.empty() ? 0 : initialFilters_.front()->nextAvailableInputIndex();
}

void FilterGroup::reserveInputIndex(int index) {
    for (const auto& filter : initialFilters_) {
        filter->reserveInputIndex(index);
    }
}

void FilterGroup::releaseInputIndex(int index) {
    for (const auto& filter : initialFilters_) {
        filter->releaseInputIndex(index);
    }
}

}  // namespace zanvio
