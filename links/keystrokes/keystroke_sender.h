#pragma once
// The keystroke sender behind sendkey: brings a window to the front by its
// title or class and types a key string into it. The desktop (window lookup,
// focus, the keyboard layout and synthetic key events) sits behind
// TKeyboardDesktop, so everything above it runs without a display.

#include "links/keystrokes/key_string.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace veltran {

// A physical key of the current layout and the modifiers it needs to type
// a given character.
struct TLayoutKey {
    std::uint32_t code = 0;
    bool shift = false, control = false, alt = false;
};

using TWindowId = std::uint64_t; // 0: no window

class TKeyboardDesktop {
public:
    virtual ~TKeyboardDesktop() = default;
    // A top-level window by its exact title or class name.
    virtual TWindowId window_titled(std::string_view title) = 0;
    virtual TWindowId window_of_class(std::string_view class_name) = 0;
    // One request to raise the window and give it the keyboard focus.
    virtual void bring_to_front(TWindowId window) = 0;
    // The key typing a character, or nothing when the layout has none.
    virtual std::optional<TLayoutKey> key_typing(char32_t character) = 0;
    // The key of a virtual-key code, or nothing when the layout has none.
    virtual std::optional<std::uint32_t> key_of(int virtual_key) = 0;
    // One synthetic key event; with `wait` the desktop has handled it on return.
    virtual void key_event(std::uint32_t key, bool down, bool wait) = 0;
    virtual void toggle_numlock() = 0;
    // Every event so far has reached the desktop.
    virtual void flush() = 0;
};

// Opens the desktop on first use; nothing when there is no display.
using TDesktopOpener = std::function<std::unique_ptr<TKeyboardDesktop>()>;
// Shows one of the "SendKeys" messages; sending continues afterwards.
using TSendKeysMessage = std::function<void(std::string_view text)>;

// sendkey's answer when the keys cannot be sent.
std::string cant_send_keys_text();

class TKeystrokeSender {
public:
    static constexpr int title_requests = 2;
    static constexpr int class_requests = 3;

    TKeystrokeSender(TDesktopOpener opener, TSendKeysMessage message);
    ~TKeystrokeSender();

    // "OK", or the error text of the window not found or the keys not sent.
    std::string sendkey(std::string_view window, std::string_view keys);
    // False when no window has that title or class (or there is no display).
    bool app_activate(std::string_view name);
    // False for an empty string, a brace without its closing brace, or no display.
    bool send_keys(std::string_view keys, bool wait);

private:
    TKeyboardDesktop* desktop();
    void run(const TKeyStep& step, bool wait);
    void tap(const TLayoutKey& key, int count, bool wait);
    void modifier(TModifier m, bool down, bool wait);

    TDesktopOpener opener_;
    TSendKeysMessage message_;
    std::unique_ptr<TKeyboardDesktop> desktop_;
};

} // namespace veltran
