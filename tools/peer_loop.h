#pragma once
// The event loop of a simulator peer: its sockets, the timed lines of its
// script and of standard input ("at MS ..." acts MS milliseconds after the
// peer started, any other line at once), until SIGINT or SIGTERM or the time
// given is up.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace veltran {

// The listening socket a peer is found by (its name under the peer tag), or
// -1 with the reason in `error`: "`who` is already running" when another
// peer holds the name.
int listen_as_peer(std::string_view base_name, int type, std::string_view who, std::string& error);

class TPeerLoop {
public:
    using TAction = std::function<void()>;
    // The action of a line without its "at MS" part; empty for a bad line.
    using TParser = std::function<TAction(std::string_view line)>;

    explicit TPeerLoop(TParser parser);

    // Schedules every line of the file; false with "FILE:LINE: ..." in
    // `error` at the first bad line.
    bool load_script(const std::string& path, std::string& error);
    void watch(int fd, std::function<void()> on_readable);
    void unwatch(int fd);
    // `milliseconds` < 0 runs until a signal.
    void run(int milliseconds);

private:
    struct TTimed {
        long at_ms;
        TAction action;
    };
    struct TWatched {
        int fd;
        std::function<void()> on_readable;
    };

    // Schedules or runs a line; false when it is bad.
    bool take_line(std::string_view line, bool from_script);
    void read_standard_input();
    long elapsed_ms() const;
    void run_due_actions();
    int next_wait_ms(long end_ms) const;

    TParser parser_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::vector<TTimed> timed_; // by time, in the order given
    std::vector<TWatched> watched_;
    std::string input_;
};

} // namespace veltran
