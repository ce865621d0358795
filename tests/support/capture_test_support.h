#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "base/main_queue.h"

namespace zanvio::testing {

// Installs a virtual-clock main queue for the test's lifetime.
class VirtualMainQueue {
public:
    VirtualMainQueue() : queue_(std::make_shared<VirtualClockQueue>()) { MainQueue::setShared(queue_); }
    ~VirtualMainQueue() { MainQueue::setShared(nullptr); }
    VirtualClockQueue& operator*() { return *queue_; }
    VirtualClockQueue* operator->() { return queue_.get(); }

    // Moves the virtual clock in small steps while real time passes, so work that the camera,
    // writer and export threads post gets run, until done() or the real timeout.
    bool pumpUntil(const std::function<bool()>& done, double realSeconds, double virtualStep = 0.1) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            queue_->advance(virtualStep);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

private:
    std::shared_ptr<VirtualClockQueue> queue_;
};

}  // namespace zanvio::testing
