/*
 * Keeps the list of connected targets and pushes frames through it. Changes to the list run
 * synchronously on the processing queue, and each connection's input index is reserved on
 * connecting and released on removal. sendFrame walks the list without switching queues, so it
 * must already be running there.
 */
#include "gpu/frame_graph.h"

#include <algorithm>

#include "gpu/processing_queue.h"

namespace zanvio {

void FrameSource::addTarget(const std::shared_ptr<FrameTarget>& target) {
    addTarget(target, target->nextAvailableInputIndex());
}

void FrameSource::addTarget(const std::shared_ptr<FrameTarget>& target, int index) {
    ProcessingQueue::shared().runSync([&] {
        target->reserveInputIndex(index);
        connections_.push_back({target, index});
    });
}

void FrameSource::removeTarget(const std::shared_ptr<FrameTarget>& target) {
    ProcessingQueue::shared().runSync([&] {
        // A target connected at several inputs loses all of them, each index being released before
        // its entry goes.
        std::erase_if(connections_, [&](const Connection& connection) {
            if (connection.target != target) {
                return false;
            }
            target->releaseInputIndex(connection.index);
            return true;
        });
    });
}

void FrameSource::removeAllTargets() {
    ProcessingQueue::shared().runSync([&] {
        for (const auto& connection : connections_) {
            connection.target->releaseInputIndex(connection.index);
        }
        connections_.clear();
    });
}

std::vector<FrameSource::Connection> FrameSource::connections() const {
    std::vector<Connection> copy;
    ProcessingQueue::shared().runSync([&] { copy = connections_; });
    return copy;
}

void FrameSource::sendFrame(const FramebufferPtr& framebuffer, MediaTime time) {
    for (const auto& [target, index] : connections_) {
        // Rotation goes before size because a target may use it to interpret the size, as
        // CropFilter does. A negative code means none was announced.
        if (announcedRotation_ >= 0) {
            target->setInputRotation(announcedRotation_, index);
        }
        target->setInputSize(framebuffer->size(), index);
        target->setInputFramebuffer(framebuffer, index);
    }
    // A separate loop, so a target fed at two inputs holds both pictures before its first call.
    for (const auto& [target, index] : connections_) {
        target->newFrameReady(time, index);
    }
}

}  // namespace zanvio
