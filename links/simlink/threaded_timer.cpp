#include "links/simlink/threaded_timer.h"

#include <chrono>

namespace veltran {

TThreadedTimer::TThreadedTimer(std::function<void()> tick)
    : tick_(std::move(tick)), worker_([this] { wait_and_post(); }) {}

TThreadedTimer::~TThreadedTimer() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    changed_.notify_all();
    worker_.join();
    // A tick posted but not yet run is dropped with the receiver.
}

void TThreadedTimer::set_interval(int milliseconds) {
    {
        std::lock_guard lock(mutex_);
        interval_ = milliseconds < 0 ? 0 : milliseconds;
        ++generation_;
    }
    changed_.notify_all();
}

void TThreadedTimer::set_enabled(bool enabled) {
    {
        std::lock_guard lock(mutex_);
        enabled_ = enabled;
        ++generation_;
    }
    changed_.notify_all();
}

int TThreadedTimer::interval() const {
    std::lock_guard lock(mutex_);
    return interval_;
}

bool TThreadedTimer::enabled() const {
    std::lock_guard lock(mutex_);
    return enabled_;
}

void TThreadedTimer::wait_and_post() {
    std::unique_lock lock(mutex_);
    while (!quit_) {
        changed_.wait(lock, [this] { return quit_ || (enabled_ && !tick_pending_); });
        if (quit_) break;
        const std::uint64_t generation = generation_;
        const bool restarted = changed_.wait_for(lock, std::chrono::milliseconds(interval_), [&] {
            return quit_ || generation_ != generation;
        });
        if (restarted) continue;
        tick_pending_ = true;
        QMetaObject::invokeMethod(
            &receiver_, [this] { run_tick(); }, Qt::QueuedConnection);
    }
}

void TThreadedTimer::run_tick() {
    bool enabled;
    {
        std::lock_guard lock(mutex_);
        enabled = enabled_;
    }
    if (enabled) tick_();
    {
        std::lock_guard lock(mutex_);
        tick_pending_ = false;
    }
    changed_.notify_all();
}

} // namespace veltran
