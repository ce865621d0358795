#pragma once

#include <memory>
#include <vector>

#include "gpu/frame_graph.h"

namespace zanvio {

// Member filters wired among themselves and connected like one filter: input goes to the initial
// filters, output comes from the terminal filter.
class FilterGroup : public ImageFilter {
public:
    void addFilter(std::shared_ptr<ImageFilter> filter);
    void setInitialFilters(std::vector<std::shared_ptr<ImageFilter>> filters);
    void setTerminalFilter(std::shared_ptr<ImageFilter> filter);

    const std::vector<std::shared_ptr<ImageFilter>>& filters() const { return members_; }
    const std::vector<std::shared_ptr<ImageFilter>>& initialFilters() const { return initialFilters_; }
    const std::shared_ptr<ImageFilter>& terminalFilter() const { return terminalFilter_; }

    // FrameSource: connections belong to the terminal filter.
    void addTarget(const std::shared_ptr<FrameTarget>& target) override;
    void addTarget(const std::shared_ptr<FrameTarget>& target, int index) override;
    void removeTarget(const std::shared_ptr<FrameTarget>& target) override;
    void removeAllTargets() override;

    // Every member renders at the size.
    void forceProcessingAtSize(ImageSize size) override;

    // FrameTarget: everything goes to each initial filter.
    void setInputSize(ImageSize size, int index) override;
    void setInputFramebuffer(FramebufferPtr framebuffer, int index) override;
    void setInputRotation(int code, int index) override;
    void newFrameReady(MediaTime time, int index) override;
    int nextAvailableInputIndex() const override;
    void reserveInputIndex(int index) override;
    void releaseInputIndex(int index) override;

private:
    std::vector<std::shared_ptr<ImageFilter>> members_;
    std::vector<std::shared_ptr<ImageFilter>> initialFilters_;
    std::shared_ptr<ImageFilter> terminalFilter_;
};

}  // namespace zanvio
