#pragma once
// A simulator peer run by a test as the user runs it ("veltran peer ...",
// or another command group such as "veltran iocp serve ..."), under a peer
// tag of its own so that tests running side by side never meet
// each other's peers. Its standard input takes lines; its output is
// collected line by line.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace veltran::test {

// Gives this test process its own peer names (the tag is inherited by the
// peers it starts).
inline void use_own_peer_tag() {
    static const bool set = [] {
        std::string tag(1, 't'); // appended to: GCC 12 misreports "t" + text (-Wrestrict)
        tag += std::to_string(::getpid());
        return ::setenv("VELTRAN_PEER_TAG", tag.c_str(), 1) == 0;
    }();
    (void)set;
}

class TPeerProcess {
public:
    explicit TPeerProcess(std::vector<std::string> args, std::string group = "peer") {
        use_own_peer_tag();
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) std::abort();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], STDIN_FILENO);
            ::dup2(out[1], STDOUT_FILENO);
            std::vector<char*> argv{const_cast<char*>(VELTRAN_CLI), group.data()};
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(VELTRAN_CLI, argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        input_ = in[1];
        // A thread reads the output as it comes, so the peer never waits on it.
        reader_ = std::thread([this, fd = out[0]] { read_output(fd); });
    }
    ~TPeerProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            wait_exit();
        }
        ::close(input_);
        reader_.join();
    }

    void send(const std::string& line) {
        const std::string text = line + "\n";
        if (::write(input_, text.data(), text.size()) < 0) std::abort();
    }

    // Waits until a line printed so far `matches` (or the deadline passes).
    bool wait_for(const std::function<bool(const std::string&)>& matches, int ms = 5000) {
        std::unique_lock lock(mutex_);
        std::size_t seen = 0;
        return arrived_.wait_for(lock, std::chrono::milliseconds(ms), [&] {
            for (; seen < lines_.size(); ++seen)
                if (matches(lines_[seen])) return true;
            return false;
        });
    }
    bool wait_for_line(const std::string& line, int ms = 5000) {
        return wait_for([&](const std::string& l) { return l == line; }, ms);
    }
    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }

    std::size_t count_lines_starting(std::string_view prefix) const {
        std::lock_guard lock(mutex_);
        return static_cast<std::size_t>(
            std::count_if(lines_.begin(), lines_.end(),
                          [&](const std::string& l) { return l.starts_with(prefix); }));
    }

    void kill(int signal) { ::kill(pid_, signal); }
    // The exit status, or -1 when it was ended by a signal.
    int wait_exit() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    void read_output(int fd) {
        char buffer[4096];
        std::string partial;
        ssize_t n;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
            partial.append(buffer, static_cast<std::size_t>(n));
            std::lock_guard lock(mutex_);
            for (std::size_t end; (end = partial.find('\n')) != std::string::npos;) {
                lines_.push_back(partial.substr(0, end));
                partial.erase(0, end + 1);
            }
            arrived_.notify_all();
        }
        ::close(fd);
    }

    pid_t pid_ = -1;
    int input_ = -1;
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::string> lines_;
    std::thread reader_;
};

// Retries `ready` until it holds or five seconds have passed.
inline bool eventually(const std::function<bool()>& ready) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!ready()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace veltran::test
