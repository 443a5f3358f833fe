// The keystroke sender against a real X server: an Xvfb of the test's own on
// a display number the server picks, and a window of a few Xlib lines that
// writes down every key press it receives.
#include "links/keystrokes/x11_desktop.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

extern char** environ;

namespace veltran {
namespace {

constexpr int xvfb_start_timeout_ms = 20000;

// An Xvfb started with -displayfd: it writes the display number it chose
// once it accepts connections.
class TXvfb {
public:
    TXvfb() {
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb",    "-displayfd", fd.c_str(),   "-nolisten", "tcp",
                              "-screen", "0",          "640x480x24", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int failed =
            posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (failed) pid_ = 0;
        if (pid_) display_ = read_display(fds[0]);
        close(fds[0]);
    }
    ~TXvfb() {
        if (!pid_) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    TXvfb(const TXvfb&) = delete;
    TXvfb& operator=(const TXvfb&) = delete;

    bool started() const { return pid_ != 0; }
    const std::optional<std::string>& display() const { return display_; }

private:
    static std::optional<std::string> read_display(int fd) {
        std::string number;
        pollfd p{fd, POLLIN, 0};
        while (poll(&p, 1, xvfb_start_timeout_ms) == 1) {
            char c = 0;
            if (read(fd, &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        if (number.empty()) return std::nullopt;
        return ":" + number;
    }

    pid_t pid_ = 0;
    std::optional<std::string> display_;
};

// A mapped top-level window with a title and a class, writing down each key
// press as Xlib reads it: "C-" for Ctrl and "M-" for Alt, then the keysym's
// name with Shift applied ("A", "Return").
class TRecorderWindow {
public:
    explicit TRecorderWindow(Display* d) : display_(d) {
        window_ = XCreateSimpleWindow(d, DefaultRootWindow(d), 10, 10, 200, 100, 0, 0, 0);
        XStoreName(d, window_, "Key Recorder");
        XClassHint hint{const_cast<char*>("recorder"), const_cast<char*>("RecorderClass")};
        XSetClassHint(d, window_, &hint);
        XSelectInput(d, window_, KeyPressMask | StructureNotifyMask);
        XMapWindow(d, window_);
        XEvent e;
        do
            XWindowEvent(d, window_, StructureNotifyMask, &e);
        while (e.type != MapNotify);
    }
    ~TRecorderWindow() { XDestroyWindow(display_, window_); }

    // The key presses received so far.
    std::string keys() {
        XSync(display_, False);
        std::string out;
        XEvent e;
        while (XCheckWindowEvent(display_, window_, KeyPressMask, &e)) {
            char text[8];
            KeySym sym = NoSymbol;
            XLookupString(&e.xkey, text, sizeof text, &sym, nullptr);
            if (IsModifierKey(sym)) continue;
            if (!out.empty()) out += ' ';
            if (e.xkey.state & ControlMask) out += "C-";
            if (e.xkey.state & Mod1Mask) out += "M-";
            out += XKeysymToString(sym) ? XKeysymToString(sym) : "?";
        }
        return out;
    }

    // Focus goes elsewhere, so that only the sender can bring it back.
    void lose_focus() {
        XSetInputFocus(display_, PointerRoot, RevertToNone, CurrentTime);
        XSync(display_, False);
    }

private:
    Display* display_;
    Window window_;
};

class X11Keystrokes : public testing::Test {
protected:
    void SetUp() override {
        if (!xvfb_.started()) GTEST_SKIP() << "Xvfb is not installed: keys into X windows untested";
        ASSERT_TRUE(xvfb_.display()) << "Xvfb started but gave no display number";
        setenv("DISPLAY", xvfb_.display()->c_str(), 1);
        display_ = XOpenDisplay(xvfb_.display()->c_str());
        ASSERT_NE(display_, nullptr);
        recorder_.emplace(display_);
        recorder_->lose_focus();
    }
    void TearDown() override {
        recorder_.reset();
        if (display_) XCloseDisplay(display_);
        unsetenv("DISPLAY");
    }

    // The server goes last: every connection to it is closed first.
    TXvfb xvfb_;
    std::vector<std::string> messages_;
    TKeystrokeSender sender_{open_x11_desktop,
                             [this](std::string_view m) { messages_.emplace_back(m); }};
    Display* display_ = nullptr;
    std::optional<TRecorderWindow> recorder_;
};

struct TX11Case {
    std::string_view keys;
    std::string_view received;
};

class X11KeyExamples : public X11Keystrokes, public testing::WithParamInterface<TX11Case> {};

TEST_P(X11KeyExamples, TheWindowReceivesTheKeys) {
    EXPECT_EQ(sender_.sendkey("Key Recorder", GetParam().keys), "OK");
    EXPECT_EQ(recorder_->keys(), GetParam().received);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, X11KeyExamples,
    testing::Values(TX11Case{"+(ab)c", "A B c"}, TX11Case{"^c", "C-c"},
                    TX11Case{"%{F4}x", "M-F4 x"}, TX11Case{"{ENTER 3}", "Return Return Return"},
                    TX11Case{"{enter}~", "Return Return"},
                    TX11Case{"{BKSP}{BS}{BACKSPACE}", "BackSpace BackSpace BackSpace"},
                    TX11Case{"Hi!{TAB}{{}{}}", "H i exclam Tab braceleft braceright"},
                    TX11Case{"{LEFT}{PGDN}{DEL}", "Left Next Delete"}, TX11Case{"{FOO}z", "z"}));

TEST_F(X11Keystrokes, FindsTheWindowByClassWhenNoTitleMatches) {
    EXPECT_EQ(sender_.sendkey("RecorderClass", "q"), "OK");
    EXPECT_EQ(recorder_->keys(), "q");
}

TEST_F(X11Keystrokes, AnswersTheErrorTexts) {
    EXPECT_EQ(sender_.sendkey("No Such Window", "q"),
              "Error: No Such Window Application windows not found\u00A1");
    EXPECT_EQ(sender_.sendkey("", "q"), "Error:  Application windows not found\u00A1");
    EXPECT_EQ(sender_.sendkey("Key Recorder", ""),
              "Error: cant send keys to windows selected\u00A1");
    EXPECT_EQ(sender_.sendkey("Key Recorder", "r{F13"),
              "Error: cant send keys to windows selected\u00A1");
    EXPECT_EQ(recorder_->keys(), "r");
    EXPECT_EQ(messages_, std::vector<std::string>{"No Close"});
}

TEST(X11KeystrokesHeadless, WithoutADisplayCannotSendKeys) {
    const char* saved = std::getenv("DISPLAY");
    const std::optional<std::string> display =
        saved ? std::optional<std::string>(saved) : std::nullopt;
    unsetenv("DISPLAY");
    TKeystrokeSender sender(open_x11_desktop, {});
    EXPECT_EQ(sender.sendkey("Key Recorder", "x"),
              "Error: cant send keys to windows selected\u00A1");
    if (display) setenv("DISPLAY", display->c_str(), 1);
}

} // namespace
} // namespace veltran
