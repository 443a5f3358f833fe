#include "links/simlink/threaded_timer.h"

#include "test_support/qt_event_loop.h"

#include <QThread>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace veltran {
namespace {

class ThreadedTimer : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::ensure_qt_application(); }
};

TEST_F(ThreadedTimer, TicksRunOnTheCreatingThreadOnlyWhileEnabled) {
    int ticks = 0;
    bool on_creator = true;
    QThread* const creator = QThread::currentThread();
    TThreadedTimer timer([&] {
        ++ticks;
        on_creator = on_creator && QThread::currentThread() == creator;
    });
    timer.set_interval(5);
    test::run_events_for(50);
    EXPECT_EQ(ticks, 0);
    timer.set_enabled(true);
    ASSERT_TRUE(test::wait_until([&] { return ticks >= 3; }));
    EXPECT_TRUE(on_creator);
    timer.set_enabled(false);
    const int stopped_at = ticks;
    test::run_events_for(50);
    EXPECT_EQ(ticks, stopped_at);
}

// The next wait starts only after a tick has run: a slow tick never finds
// ticks queued behind it.
TEST_F(ThreadedTimer, ASlowTickIsNotFollowedByQueuedTicks) {
    using clock = std::chrono::steady_clock;
    std::vector<clock::time_point> starts, ends;
    TThreadedTimer timer([&] {
        starts.push_back(clock::now());
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        ends.push_back(clock::now());
    });
    timer.set_interval(10);
    timer.set_enabled(true);
    ASSERT_TRUE(test::wait_until([&] { return starts.size() >= 4; }));
    timer.set_enabled(false);
    for (std::size_t i = 1; i < starts.size(); ++i)
        EXPECT_GE(starts[i] - ends[i - 1], std::chrono::milliseconds(9)) << i;
}

TEST_F(ThreadedTimer, IntervalZeroTicksContinuouslyAndATickMayDisableIt) {
    int ticks = 0;
    TThreadedTimer* self = nullptr;
    TThreadedTimer timer([&] {
        if (++ticks == 20) self->set_enabled(false);
    });
    self = &timer;
    timer.set_interval(0);
    timer.set_enabled(true);
    ASSERT_TRUE(test::wait_until([&] { return ticks >= 20; }));
    test::run_events_for(30);
    EXPECT_EQ(ticks, 20);
}

TEST_F(ThreadedTimer, DestroyingWithATickPostedDropsIt) {
    int ticks = 0;
    {
        TThreadedTimer timer([&] { ++ticks; });
        timer.set_interval(0);
        timer.set_enabled(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // a tick is posted, not run
    }
    test::run_events_for(20);
    EXPECT_EQ(ticks, 0);
}

} // namespace
} // namespace veltran
