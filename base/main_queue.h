#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace zanvio {

class MainQueue;

// A repeating timer on a main queue; stops at invalidate() or when the last handle goes.
class RepeatingTimer : public std::enable_shared_from_this<RepeatingTimer> {
public:
    void invalidate();
    bool isValid() const;

private:
    friend class MainQueue;
    RepeatingTimer(MainQueue& queue, double interval, std::function<void()> task);
    void scheduleNext();

    MainQueue& queue_;
    double interval_;
    std::function<void()> task_;
    std::shared_ptr<bool> valid_;
};

// The serial queue all screen and making-flow work runs on. Work posted from any thread runs
// later, in order of due time, then of posting.
class MainQueue {
public:
    using Task = std::function<void()>;

    virtual ~MainQueue() = default;

    void async(Task task) { asyncAfter(0.0, std::move(task)); }
    void asyncAfter(double seconds, Task task);

    // Runs task with the object only while something else still holds it.
    template <class T, class F>
    void asyncAfter(double seconds, const std::weak_ptr<T>& weak, F task) {
        asyncAfter(seconds, [weak, task = std::move(task)]() mutable {
            if (auto strong = weak.lock()) {
                task(*strong);
            }
        });
    }

    template <class T, class F>
    void async(const std::weak_ptr<T>& weak, F task) {
        asyncAfter(0.0, weak, std::move(task));
    }

    // Fires every interval seconds until invalidated; the handle must be kept.
    std::shared_ptr<RepeatingTimer> scheduleRepeating(double interval, Task task);

    // Seconds on this queue's clock.
    virtual double now() const = 0;

    // The process-wide main queue; a real event loop unless something else was installed.
    static MainQueue& shared();
    static void setShared(std::shared_ptr<MainQueue> queue);

protected:
    struct Entry {
        double due;
        uint64_t sequence;
        Task task;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
        }
    };

    // Removes and returns the earliest entry due at or before time, if any.
    bool takeDue(double time, Entry& entry);
    // Due time of the earliest entry; false when empty.
    bool earliestDue(double& due) const;
    virtual void wake() {}

    mutable std::mutex mutex_;
    std::priority_queue<Entry, std::vector<Entry>, Later> entries_;
    uint64_t nextSequence_ = 0;
};

// Production queue: a loop on the thread that calls run().
class EventLoopQueue final : public MainQueue {
public:
    EventLoopQueue();
    double now() const override;

    // Runs tasks until stop() is called.
    void run();
    // Runs tasks until done() is true (checked after each task) or timeout seconds pass.
    // Returns done().
    bool runUntil(const std::function<bool()>& done, double timeoutSeconds);
    void stop();

private:
    void wake() override;
    bool runOne(double deadline);

    std::condition_variable condition_;
    bool stopped_ = false;
    const std::chrono::steady_clock::time_point start_;
};

// Test queue: time moves only when told, so long waits cost nothing.
class VirtualClockQueue final : public MainQueue {
public:
    double now() const override;

    // Runs everything due up to now + seconds, moving the clock to each task's due time.
    void advance(double seconds);
    // Runs the tasks due now (and any they post for now).
    void drain() { advance(0.0); }
    size_t pendingCount() const;

private:
    std::atomic<double> now_{0.0};
};

}  // namespace zanvio
