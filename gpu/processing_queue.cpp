/*
 * Runs tasks one after another on a single thread that creates, uses and destroys the GPU context.
 * runAsync() appends to a locked deque and wakes loop(); runSync() builds on it, waits for
 * completion and carries exceptions back to the caller. Both run the task directly when already on
 * the queue, since waiting there for itself would never end.
 */
#include "gpu/processing_queue.h"

#include <exception>

#include "gpu/gpu_context.h"

namespace zanvio {
namespace {
thread_local const ProcessingQueue* currentQueue = nullptr;
}

ProcessingQueue& ProcessingQueue::shared() {
    // Never destroyed: frames and filters released during exit still find their queue.
    static auto* queue = new ProcessingQueue();
    return *queue;
}

// thread_ is declared last, so the mutex, condition and deque exist before loop() uses them.
ProcessingQueue::ProcessingQueue() : thread_([this] { loop(); }) {}

ProcessingQueue::~ProcessingQueue() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the change cannot slip in between the loop's test and its sleep.
        stopping_ = true;
    }
    condition_.notify_all();
    thread_.join();
}

void ProcessingQueue::loop() {
    currentQueue = this;
    try {
        context_ = std::make_unique<GpuContext>();
    } catch (const GpuError& error) {
        std::lock_guard lock(mutex_);
        // The loop carries on without a context, so that runSync() can report this text.
        startError_ = error.what();
    }
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            condition_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            // Waking with no task means stopping; tasks still queued are run first.
            if (tasks_.empty()) {
                break;
            }
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        // Runs unlocked, so other threads can queue meanwhile. Tasks given to runAsync() must not
        // throw, as nothing catches here.
        task();
    }
    // The context is current on this thread, so it has to be released here.
    context_.reset();
}

bool ProcessingQueue::isCurrent() const {
    return currentQueue == this;
}

void ProcessingQueue::runAsync(std::function<void()> task) {
    if (isCurrent()) {
        task();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    condition_.notify_all();
}

void ProcessingQueue::runSync(const std::function<void()>& task) {
    auto checkedTask = [this, &task] {
        // Tested on the queue's thread, which also sets context_, so no lock is needed.
        if (!context_) {
            throw GpuError(startError_.empty() ? "no GPU context" : startError_);
        }
        task();
    };
    if (isCurrent()) {
        checkedTask();
        return;
    }
    std::mutex doneMutex;
    std::condition_variable doneCondition;
    bool done = false;
    std::exception_ptr failure;
    runAsync([&] {
        try {
            checkedTask();
        } catch (...) {
            failure = std::current_exception();
        }
        // Notifying under the lock matters: the condition lives on the waiter's stack and could be
        // gone once the waiter sees done.
        std::lock_guard lock(doneMutex);
        done = true;
        doneCondition.notify_all();
    });
    std::unique_lock lock(doneMutex);
    doneCondition.wait(lock, [&] { return done; });
    lock.unlock();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

std::string ProcessingQueue::renderer() {
    std::string name;
    runSync([&] { name = context_->renderer(); });
    return name;
}

}  // namespace zanvio
