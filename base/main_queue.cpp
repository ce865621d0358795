/*
 * Keeps tasks in a heap ordered by due time and then by posting number, and runs them one at a
 * time outside the lock. Posting pushes an entry and calls wake; the event loop sleeps until the
 * next due time, while the virtual clock jumps to it. Repeating timers are ordinary delayed tasks
 * that post their successor after a run. The mutex guards the heap and the stop flag, and now() is
 * called with it held, so now() must not take it.
 */
#include "base/main_queue.h"

namespace zanvio {
namespace {

std::mutex& sharedMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<MainQueue>& sharedQueue() {
    static std::shared_ptr<MainQueue> queue;
    return queue;
}

}  // namespace

RepeatingTimer::RepeatingTimer(MainQueue& queue, double interval, std::function<void()> task)
    : queue_(queue), interval_(interval), task_(std::move(task)), valid_(std::make_shared<bool>(true)) {}

void RepeatingTimer::invalidate() {
    *valid_ = false;
}

bool RepeatingTimer::isValid() const {
    return *valid_;
}

void RepeatingTimer::scheduleNext() {
    // The queued task refers to the timer weakly, so a pending shot does not keep it alive once
    // the last handle goes. During the call the locked pointer holds it, so the task may drop that
    // handle.
    std::weak_ptr<RepeatingTimer> weak = weak_from_this();
    queue_.asyncAfter(interval_, [weak, valid = valid_] {
        auto timer = weak.lock();
        if (!timer || !*valid) {
            return;
        }
        timer->task_();
        // The task may have invalidated its own timer. The next interval counts from here: with
        // interval 1 and a task taking 0.2, shots start about 1.2 apart.
        if (*valid) {
            timer->scheduleNext();
        }
    });
}

void MainQueue::asyncAfter(double seconds, Task task) {
    {
        std::lock_guard lock(mutex_);
        entries_.push(Entry{now() + (seconds > 0.0 ? seconds : 0.0), nextSequence_++, std::move(task)});
    }
    wake();
}

std::shared_ptr<RepeatingTimer> MainQueue::scheduleRepeating(double interval, Task task) {
    std::shared_ptr<RepeatingTimer> timer(new RepeatingTimer(*this, interval, std::move(task)));
    timer->scheduleNext();
    return timer;
}

bool MainQueue::takeDue(double time, Entry& entry) {
    std::lock_guard lock(mutex_);
    if (entries_.empty() || entries_.top().due > time) {
        return false;
    }
    // top() gives only const access. Moving out takes the task but leaves due and sequence
    // unchanged, so the heap order that pop relies on still holds.
    entry = std::move(const_cast<Entry&>(entries_.top()));
    entries_.pop();
    return true;
}

bool MainQueue::earliestDue(double& due) const {
    std::lock_guard lock(mutex_);
    if (entries_.empty()) {
        return false;
    }
    due = entries_.top().due;
    return true;
}

MainQueue& MainQueue::shared() {
    std::lock_guard lock(sharedMutex());
    auto& queue = sharedQueue();
    if (!queue) {
        queue = std::make_shared<EventLoopQueue>();
    }
    return *queue;
}

void MainQueue::setShared(std::shared_ptr<MainQueue> queue) {
    std::lock_guard lock(sharedMutex());
    sharedQueue() = std::move(queue);
}

EventLoopQueue::EventLoopQueue() : start_(std::chrono::steady_clock::now()) {}

double EventLoopQueue::now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void EventLoopQueue::wake() {
    condition_.notify_all();
}

bool EventLoopQueue::runOne(double deadline) {
    Entry entry;
    if (takeDue(now(), entry)) {
        entry.task();
        return true;
    }
    std::unique_lock lock(mutex_);
    if (stopped_) {
        return false;
    }
    // The heap is looked at again under the lock, so a task posted since takeDue shortens the
    // wait. With deadline 5, next due 2.5 and now 2, the wait is 0.5.
    double wakeAt = deadline;
    if (!entries_.empty() && entries_.top().due < wakeAt) {
        wakeAt = entries_.top().due;
    }
    const auto wait = std::chrono::duration<double>(wakeAt - now());
    if (wait.count() > 0) {
        condition_.wait_for(lock, wait);
    }
    return false;
}

void EventLoopQueue::run() {
    {
        std::lock_guard lock(mutex_);
        // Clears an earlier stop, so only one made from here on ends the loop.
        stopped_ = false;
    }
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopped_) {
                return;
            }
        }
        runOne(now() + 1.0);
    }
}

bool EventLoopQueue::runUntil(const std::function<bool()>& done, double timeoutSeconds) {
    const double deadline = now() + timeoutSeconds;
    {
        std::lock_guard lock(mutex_);
        stopped_ = false;
    }
    while (!done() && now() < deadline) {
        {
            std::lock_guard lock(mutex_);
            if (stopped_) {
                break;
            }
        }
        runOne(deadline);
    }
    return done();
}

void EventLoopQueue::stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    wake();
}

double VirtualClockQueue::now() const {
    return now_.load();
}

// From 0, advance(10) runs a task due at 3 with the clock at 3. If that posts another 4 seconds
// on, it runs at 7 in the same call; one posted 8 on, due at 11, stays queued. The clock ends at
// 10.
void VirtualClockQueue::advance(double seconds) {
    const double target = now_.load() + seconds;
    double due = 0.0;
    while (earliestDue(due) && due <= target) {
        if (due > now_.load()) {
            now_.store(due);
        }
        Entry entry;
        if (takeDue(now_.load(), entry)) {
            entry.task();
        }
    }
    now_.store(target);
}

size_t VirtualClockQueue::pendingCount() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

}  // namespace zanvio
