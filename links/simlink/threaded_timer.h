#pragma once
// A polling timer whose pacing runs on a worker thread: the worker waits the
// interval, then hands the tick to the thread that created the timer (through
// its event loop) and waits until the tick has run before the next wait
// begins. Ticks therefore never overlap nor pile up, however long one takes,
// and an interval of 0 ticks again as soon as the event loop comes round.

#include <QObject>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace veltran {

class TThreadedTimer {
public:
    // Created disabled, with an interval of 100 ms.
    explicit TThreadedTimer(std::function<void()> tick);
    // A tick that has not started yet never runs. A tick must not destroy
    // its own timer.
    ~TThreadedTimer();
    TThreadedTimer(const TThreadedTimer&) = delete;
    TThreadedTimer& operator=(const TThreadedTimer&) = delete;

    // Both restart the wait in progress.
    void set_interval(int milliseconds);
    void set_enabled(bool enabled);
    int interval() const;
    bool enabled() const;

private:
    void wait_and_post();
    void run_tick();

    std::function<void()> tick_;
    QObject receiver_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int interval_ = 100;
    bool enabled_ = false;
    bool tick_pending_ = false;
    bool quit_ = false;
    std::uint64_t generation_ = 0;
    std::thread worker_;
};

} // namespace veltran
