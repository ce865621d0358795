/*
 * Tests two queues for main-thread work: one whose clock moves only when advance is called, and
 * one that runs in real time. With the virtual clock, order, due times, weak holds and timers are
 * checked exactly and without waiting. The event loop is tested for work posted by other threads
 * and for delayed work that stops it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/main_queue.h"

namespace zanvio {
namespace {

TEST(MainQueueVirtualClock, RunsTasksInOrderOfDueTimeThenOfPosting) {
    VirtualClockQueue queue;
    std::string order;
    // Posted first but due last, so running in mere posting order would fail.
    queue.asyncAfter(2.0, [&] { order += "c"; });
    queue.async([&] { order += "a"; });
    queue.asyncAfter(0.5, [&] { order += "b"; });
    queue.asyncAfter(2.0, [&] { order += "d"; });
    queue.advance(1.0);
    EXPECT_EQ(order, "ab");
    // The clock ends at the full second, not at 0.5 when the last task ran.
    EXPECT_DOUBLE_EQ(queue.now(), 1.0);
    // Reaches exactly 2.0: a task due at the very end of the step still runs, and the two due
    // together keep their posting order.
    queue.advance(1.0);
    EXPECT_EQ(order, "abcd");
}

TEST(MainQueueVirtualClock, TasksPostedByTasksRunAtTheirOwnTime) {
    VirtualClockQueue queue;
    std::vector<double> times;
    queue.asyncAfter(1.0, [&] {
        times.push_back(queue.now());
        queue.asyncAfter(5.0, [&] { times.push_back(queue.now()); });
    });
    // One step covers both tasks. While a task runs the clock shows its due time, so the inner one
    // is due at 1 + 5 = 6, not at 15.
    queue.advance(10.0);
    EXPECT_EQ(times, (std::vector<double>{1.0, 6.0}));
}

TEST(MainQueueVirtualClock, WeakHoldsSkipObjectsThatAreGone) {
    VirtualClockQueue queue;
    auto screen = std::make_shared<int>(0);
    queue.asyncAfter(1.0, std::weak_ptr<int>(screen), [](int& value) { value = 1; });
    queue.advance(1.0);
    EXPECT_EQ(*screen, 1);

    int calls = 0;
    queue.asyncAfter(1.0, std::weak_ptr<int>(screen), [&](int&) { ++calls; });
    // Drops the last owner while the task is still waiting; its time comes, but the call is
    // skipped.
    screen.reset();
    queue.advance(1.0);
    EXPECT_EQ(calls, 0);
}

TEST(MainQueueVirtualClock, RepeatingTimerFiresUntilInvalidated) {
    VirtualClockQueue queue;
    int ticks = 0;
    auto timer = queue.scheduleRepeating(1.0, [&] { ++ticks; });
    // Fires at 1, 2 and 3 seconds; half a period is left over.
    queue.advance(3.5);
    EXPECT_EQ(ticks, 3);
    timer->invalidate();
    queue.advance(3.0);
    EXPECT_EQ(ticks, 3);

    auto dropped = queue.scheduleRepeating(1.0, [&] { ++ticks; });
    dropped.reset();
    queue.advance(3.0);
    EXPECT_EQ(ticks, 3) << "a timer whose handle is gone stops";
}

TEST(MainQueueEventLoop, RunsWorkPostedFromOtherThreads) {
    EventLoopQueue queue;
    std::atomic<int> done{0};
    std::vector<std::thread> posters;
    for (int i = 0; i < 4; ++i) {
        posters.emplace_back([&] {
            for (int j = 0; j < 50; ++j) {
                queue.async([&] { ++done; });
            }
        });
    }
    // Four threads post 50 tasks each, hence 200. The ten seconds only keep a lost task from
    // hanging the test.
    EXPECT_TRUE(queue.runUntil([&] { return done == 200; }, 10.0));
    for (auto& poster : posters) {
        poster.join();
    }
}

TEST(MainQueueEventLoop, WaitsForDelayedWorkAndStops) {
    EventLoopQueue queue;
    bool fired = false;
    const double start = queue.now();
    queue.asyncAfter(0.05, [&] {
        fired = true;
        queue.stop();
    });
    queue.run();
    EXPECT_TRUE(fired);
    // Only the lower bound is checked, as a busy machine may run the task later.
    EXPECT_GE(queue.now() - start, 0.05);
}

}  // namespace
}  // namespace zanvio
