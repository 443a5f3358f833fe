/*
 * Runs a peer's single-threaded loop over watched descriptors and a time-ordered list of actions
 * built from script and standard-input lines. Each line goes through take_line, which trims it,
 * strips an optional "at MS" prefix and hands the rest to the parser; the resulting action then
 * runs at once or is inserted into timed_. run alternates between firing due actions and polling
 * the watched descriptors, with a timeout that reaches up to the next due action or the end time.
 * SIGINT and SIGTERM only set a flag, which the loop condition checks.
 */
#include "tools/peer_loop.h"

#include "links/simlink/local_socket.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace veltran {

namespace {

// Written only by the signal handler and read by the loop condition in run; volatile sig_atomic_t
// is the type a handler may write.
volatile std::sig_atomic_t stop_requested = 0;

extern "C" void stop_peer_loop(int) {
    stop_requested = 1;
}

// Without SA_RESTART, so that a signal ends the wait in poll at once.
void catch_stop_signals() {
    struct sigaction action {};
    action.sa_handler = stop_peer_loop;
    sigemptyset(&action.sa_mask);
    // Both signals share one handler, and the previous actions are not kept, so they stay replaced
    // after run returns.
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// Strips spaces, tabs and carriage returns from both ends, which makes CRLF scripts work; for
// example " at 5 x\r" becomes "at 5 x", and an all-blank line becomes empty.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

} // namespace

// The reason is taken from errno as it stands after listen_local; EADDRINUSE is read as another
// peer already holding the name.
int listen_as_peer(std::string_view base_name, int type, std::string_view who, std::string& error) {
    const int fd = listen_local(peer_name(base_name), type);
    if (fd < 0)
        error = errno == EADDRINUSE ? std::string(who) + " is already running"
                                    : std::string("cannot listen: ") + std::strerror(errno);
    return fd;
}

// Standard input is watched from construction, so typed lines act even without a script.
TPeerLoop::TPeerLoop(TParser parser) : parser_(std::move(parser)) {
    watch(STDIN_FILENO, [this] { read_standard_input(); });
}

bool TPeerLoop::load_script(const std::string& path, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = path + ": cannot be read";
        return false;
    }
    std::string line;
    // Lines are numbered from 1 for the error text, and each is taken with from_script true, so
    // nothing runs while the file loads.
    for (int number = 1; std::getline(file, line); ++number)
        if (!take_line(line, true)) {
            error = path + ":" + std::to_string(number) + ": bad line \"" + line + "\"";
            return false;
        }
    return true;
}

bool TPeerLoop::take_line(std::string_view line, bool from_script) {
    line = trimmed(line);
    if (line.empty() || line.front() == '#') return true;
    // A script line without "at" is queued at 0 and runs at the first pass of run; a
    // standard-input line without "at" gets -1, which means it runs now.
    long at_ms = from_script ? 0 : -1;
    if (line.starts_with("at ")) {
        line = trimmed(line.substr(3));
        const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), at_ms);
        // The number must parse, be non-negative and be followed by a space, so "at 5" alone and
        // "at 5x" fail. For "at 250 set a 1", at_ms is 250 and the rest is "set a 1".
        if (ec != std::errc() || at_ms < 0 || end == line.data() + line.size() || *end != ' ')
            return false;
        line = trimmed(line.substr(static_cast<std::size_t>(end - line.data())));
    }
    // The parser sees only the part after "at MS"; an empty action is rejected before anything is
    // scheduled.
    TAction action = parser_(line);
    if (!action) return false;
    if (at_ms < 0) {
        action();
        return true;
    }
    // upper_bound places the new action after every action with the same time, so two "at 100"
    // lines run in the order they were taken.
    const auto later = std::upper_bound(timed_.begin(), timed_.end(), at_ms,
                                        [](long t, const TTimed& e) { return t < e.at_ms; });
    timed_.insert(later, {at_ms, std::move(action)});
    return true;
}

void TPeerLoop::watch(int fd, std::function<void()> on_readable) {
    watched_.push_back({fd, std::move(on_readable)});
}

void TPeerLoop::unwatch(int fd) {
    std::erase_if(watched_, [fd](const TWatched& w) { return w.fd == fd; });
}

void TPeerLoop::read_standard_input() {
    char buffer[4096];
    // A line split across reads waits in input_ until its newline arrives; a read error is treated
    // like the end of input.
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) {
        unwatch(STDIN_FILENO); // the end of the input does not end the peer
        return;
    }
    input_.append(buffer, static_cast<std::size_t>(n));
    std::size_t end;
    while ((end = input_.find('\n')) != std::string::npos) {
        // The line is copied out before it is erased from the buffer. A bad line from standard
        // input is only reported and does not stop the loop.
        const std::string line = input_.substr(0, end);
        input_.erase(0, end + 1);
        if (!take_line(line, false)) std::fprintf(stderr, "bad line \"%s\"\n", line.c_str());
    }
}

long TPeerLoop::elapsed_ms() const {
    // Counts from the loop's construction, not from run, so script times and the end time share
    // that origin.
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - start_)
                                 .count());
}

void TPeerLoop::run_due_actions() {
    while (!timed_.empty() && timed_.front().at_ms <= elapsed_ms()) {
        // The action is moved out and removed before it is called, so timed_ is already consistent
        // while it runs; the clock is read again on each pass.
        const TAction action = std::move(timed_.front().action);
        timed_.erase(timed_.begin());
        action();
    }
}

// Returns the delay until the earlier of the end time and the first timed action, never below 0,
// or -1 (wait without limit) when neither exists. For example, with the end at 1000, the first
// action at 300 and 120 elapsed, the wait is 180.
int TPeerLoop::next_wait_ms(long end_ms) const {
    long until = end_ms;
    if (!timed_.empty() && (until < 0 || timed_.front().at_ms < until))
        until = timed_.front().at_ms;
    if (until < 0) return -1;
    return static_cast<int>(std::max(0L, until - elapsed_ms()));
}

void TPeerLoop::run(int milliseconds) {
    catch_stop_signals();
    const long end_ms = milliseconds < 0 ? -1 : milliseconds;
    std::vector<pollfd> fds;
    while (!stop_requested && (end_ms < 0 || elapsed_ms() < end_ms)) {
        run_due_actions();
        fds.clear();
        for (const TWatched& w : watched_)
            fds.push_back({w.fd, POLLIN, 0});
        // A timeout, or an error such as EINTR from a stop signal, goes straight back to the loop
        // condition, which rechecks stop_requested and the time.
        if (::poll(fds.data(), fds.size(), next_wait_ms(end_ms)) <= 0) continue;
        // A handler may add or remove watched sockets: look each one up again.
        for (const pollfd& p : fds) {
            if (!p.revents) continue;
            const auto w = std::find_if(watched_.begin(), watched_.end(),
                                        [&](const TWatched& x) { return x.fd == p.fd; });
            if (w != watched_.end()) {
                // The callback is copied first because a handler may unwatch its own descriptor,
                // which would destroy the stored std::function while it runs.
                const auto on_readable = w->on_readable;
                on_readable();
            }
        }
    }
}

} // namespace veltran
