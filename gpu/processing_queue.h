#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace zanvio {

class GpuError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class GpuContext;

// The serial queue that owns the GPU context: every GL call of the pipeline runs here.
class ProcessingQueue {
public:
    // The process-wide queue; its thread and context start on first use.
    static ProcessingQueue& shared();

    ProcessingQueue();
    ~ProcessingQueue();
    ProcessingQueue(const ProcessingQueue&) = delete;
    ProcessingQueue& operator=(const ProcessingQueue&) = delete;

    // Runs task on the queue and waits; runs at once when already on it. Rethrows what task throws.
    void runSync(const std::function<void()>& task);
    // Queues task; runs at once when already on the queue.
    void runAsync(std::function<void()> task);
    bool isCurrent() const;

    // Renderer description of the context (for reports).
    std::string renderer();

private:
    void loop();

    std::mutex mutex_;
    std::condition_variable condition_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
    std::unique_ptr<GpuContext> context_;
    std::string startError_;
    std::thread thread_;
};

}  // namespace zanvio
