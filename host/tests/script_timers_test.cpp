/*
 * Tests TScriptTimers against a fake module-event sink, which records each tick as the name of the
 * procedure it would call. Each test gets a fresh fixture, so the events list and every slot start
 * empty. run_until spins a Qt event loop, checks a predicate every millisecond and gives up at a
 * deadline, so tests wait for real ticks instead of sleeping. The tests pin down the slot range
 * 0..9, which repeat creates are ignored, how intervals are clamped, that a zero interval never
 * fires, and that free_all may run from inside a tick.
 */
#include "host/script_timers.h"

#include "fake_module_events.h"
#include "test_support/qt_event_loop.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

namespace veltran {
namespace {

class ScriptTimers : public ::testing::Test {
protected:
    // The QEventLoop and QTimer objects the tests build need a Qt application object, which is
    // made once for the whole suite.
    static void SetUpTestSuite() { test::ensure_qt_application(); }

    // Runs the event loop until `done` holds or the deadline passes; the
    // deadline only keeps a broken timer from hanging the test.
    template <typename Done> bool run_until(Done done, int deadline_ms = 5000) {
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        QTimer poll;
        // The poll timer runs every millisecond, so a condition that turns true is seen within
        // about 1 ms of the tick that caused it.
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done()) loop.quit();
        });
        deadline.start(deadline_ms);
        poll.start(1);
        // The condition is checked before exec, so one that already holds needs no loop at all.
        if (!done()) loop.exec();
        // The condition is evaluated again here, so a quit caused by the deadline returns false
        // and the calling ASSERT fails instead of the test hanging.
        return done();
    }

    test::TFakeModuleEvents events;
    // This member is declared after events and is bound to it, so declaration order guarantees
    // events is built first.
    TScriptTimers timers{events};
};

TEST_F(ScriptTimers, ACreatedTimerFiresItsProcedure) {
    timers.create_timer(3, 20);
    EXPECT_EQ(timers.get_timer(3), true);
    // With a 20 ms interval, two ticks arrive after about 40 ms, and both must name slot 3.
    ASSERT_TRUE(run_until([&] { return events.timer_events.size() >= 2; }));
    EXPECT_EQ(events.timer_events[0], "OnTimer3");
    EXPECT_EQ(events.timer_events[1], "OnTimer3");
}

TEST_F(ScriptTimers, OnlyTheTenSlotsHoldTimers) {
    // The values -1 and 10 sit just outside 0..9. The value 1<<40 truncated to 32 bits is 0, a
    // valid slot, so it also checks that large ids are not narrowed. The set_timer call must
    // simply do nothing.
    for (std::int64_t id : {-1LL, 10LL, 11LL, 1LL << 40}) {
        timers.create_timer(id, 100);
        EXPECT_EQ(timers.timer(id), nullptr) << id;
        EXPECT_EQ(timers.get_timer(id), std::nullopt) << id;
        timers.set_timer(id, true);
    }
    timers.create_timer(0, 100);
    timers.create_timer(9, 100);
    EXPECT_NE(timers.timer(0), nullptr);
    EXPECT_NE(timers.timer(9), nullptr);
}

TEST_F(ScriptTimers, CreatingTwiceKeepsTheFirstTimerAndItsInterval) {
    timers.create_timer(3, 100);
    const TTIMERS* first = timers.timer(3);
    timers.create_timer(3, 500);
    EXPECT_EQ(timers.timer(3), first);
    EXPECT_EQ(first->interval(), 100);
    EXPECT_EQ(first->id(), 3);
}

TEST_F(ScriptTimers, SetTimerSwitchesAndGetTimerTells) {
    EXPECT_EQ(timers.get_timer(4), std::nullopt);
    timers.set_timer(4, true); // no timer there: nothing happens
    EXPECT_EQ(timers.timer(4), nullptr);

    timers.create_timer(4, 10);
    timers.set_timer(4, false);
    EXPECT_EQ(timers.get_timer(4), false);
    // Slot 5 ticks while slot 4 is switched off, so three 10 ms ticks with no OnTimer4 show that
    // the switched-off timer stays silent.
    timers.create_timer(5, 10);
    ASSERT_TRUE(run_until([&] { return events.timer_events.size() >= 3; }));
    for (const std::string& fired : events.timer_events)
        EXPECT_EQ(fired, "OnTimer5");

    timers.set_timer(4, true);
    EXPECT_EQ(timers.get_timer(4), true);
    // After being switched back on, slot 4 must fire at least once, alongside slot 5's ongoing
    // ticks.
    ASSERT_TRUE(run_until([&] {
        return std::find(events.timer_events.begin(), events.timer_events.end(), "OnTimer4") !=
               events.timer_events.end();
    }));
}

// The interval passed to create_timer, and the interval the timer is expected to keep after
// clamping.
struct TIntervalCase {
    std::int64_t asked;
    int kept;
};

class TimerIntervals : public ScriptTimers, public ::testing::WithParamInterface<TIntervalCase> {};

TEST_P(TimerIntervals, KeepWithinWhatAGuiTimerDoes) {
    timers.create_timer(1, GetParam().asked);
    EXPECT_EQ(timers.timer(1)->interval(), GetParam().kept);
    EXPECT_EQ(timers.get_timer(1), true);
}

// An interval of 1 is raised to 10. Zero and negative intervals give 0, and get_timer still
// reports such a timer as enabled. 4294967295 does not fit in int and is capped at INT_MAX.
INSTANTIATE_TEST_SUITE_P(Timers, TimerIntervals,
                         ::testing::Values(TIntervalCase{100, 100}, TIntervalCase{1, 10},
                                           TIntervalCase{0, 0}, TIntervalCase{-5, 0},
                                           TIntervalCase{4294967295LL, INT_MAX}));

// Slot 6 firing three times gives slot 2 time to fire if a zero interval ever did.
TEST_F(ScriptTimers, AnIntervalOfZeroNeverFires) {
    timers.create_timer(2, 0);
    timers.create_timer(6, 10);
    ASSERT_TRUE(run_until([&] { return events.timer_events.size() >= 3; }));
    for (const std::string& fired : events.timer_events)
        EXPECT_EQ(fired, "OnTimer6");
}

TEST_F(ScriptTimers, FreeAllEmptiesEverySlot) {
    timers.create_timer(0, 10);
    timers.create_timer(7, 10);
    timers.free_all();
    for (std::int64_t id = 0; id < timer_slot_count; ++id)
        EXPECT_EQ(timers.get_timer(id), std::nullopt);
    timers.create_timer(8, 10); // still usable afterwards
    ASSERT_TRUE(run_until([&] { return !events.timer_events.empty(); }));
    for (const std::string& fired : events.timer_events)
        EXPECT_EQ(fired, "OnTimer8");
}

// The fake calls on_timer from inside the tick, so free_all runs while that very tick is being
// delivered. The slot must read as empty afterwards.
TEST_F(ScriptTimers, AStopFromInsideATickFreesTheTimerSafely) {
    events.on_timer = [&](std::string_view) { timers.free_all(); };
    timers.create_timer(3, 10);
    ASSERT_TRUE(run_until([&] { return !events.timer_events.empty(); }));
    EXPECT_EQ(timers.get_timer(3), std::nullopt);
    events.on_timer = nullptr;
    timers.create_timer(3, 10); // the freed timer is deleted by now: its tick has returned
    ASSERT_TRUE(run_until([&] { return events.timer_events.size() >= 2; }));
}

// Slot n gives the procedure OnTimer<n>. Id 10 is past the last slot and gets no name.
TEST(TimerProcedures, AreNamedAfterTheSlot) {
    EXPECT_EQ(timer_procedure(0), "OnTimer0");
    EXPECT_EQ(timer_procedure(9), "OnTimer9");
    EXPECT_EQ(timer_procedure(10), "");
}

} // namespace
} // namespace veltran
