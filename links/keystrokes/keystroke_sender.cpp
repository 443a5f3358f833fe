#include "links/keystrokes/keystroke_sender.h"

#include "host/link_port.h"

#include <array>

namespace veltran {
namespace {

constexpr std::array<int, 3> modifier_keys{virtual_key::shift, virtual_key::control,
                                           virtual_key::alt};

} // namespace

std::string cant_send_keys_text() {
    return "Error: cant send keys to windows selected\u00A1";
}

TKeystrokeSender::TKeystrokeSender(TDesktopOpener opener, TSendKeysMessage message)
    : opener_(std::move(opener)), message_(std::move(message)) {}

TKeystrokeSender::~TKeystrokeSender() = default;

TKeyboardDesktop* TKeystrokeSender::desktop() {
    if (!desktop_ && opener_) desktop_ = opener_();
    return desktop_.get();
}

std::string TKeystrokeSender::sendkey(std::string_view window, std::string_view keys) {
    // Without a display no window can be found nor typed into: the keys
    // are what cannot be sent.
    if (!desktop()) return cant_send_keys_text();
    if (!app_activate(window)) return window_not_found_text(window);
    return send_keys(keys, false) ? "OK" : cant_send_keys_text();
}

bool TKeystrokeSender::app_activate(std::string_view name) {
    TKeyboardDesktop* d = desktop();
    if (!d) return false;
    TWindowId window = d->window_titled(name);
    int requests = title_requests;
    if (window == 0) {
        window = d->window_of_class(name);
        requests = class_requests;
    }
    if (window == 0) return false;
    for (int i = 0; i < requests; ++i)
        d->bring_to_front(window);
    return true;
}

bool TKeystrokeSender::send_keys(std::string_view keys, bool wait) {
    TKeyboardDesktop* d = desktop();
    if (!d) return false;
    const TKeyScript script = read_key_string(keys);
    for (const TKeyStep& step : script.steps)
        run(step, wait);
    d->flush();
    return script.ok;
}

void TKeystrokeSender::run(const TKeyStep& step, bool wait) {
    switch (step.kind) {
    case TKeyStepKind::press_modifier: modifier(step.modifier, true, wait); break;
    case TKeyStepKind::release_modifier: modifier(step.modifier, false, wait); break;
    case TKeyStepKind::type_character:
        if (const auto key = desktop_->key_typing(step.character))
            tap(*key, step.count, wait);
        else if (message_)
            message_(sendkeys_message::invalid_character);
        break;
    case TKeyStepKind::press_key:
        if (const auto code = desktop_->key_of(step.key))
            tap({*code}, step.count, wait);
        else if (message_)
            message_(sendkeys_message::invalid_character);
        break;
    case TKeyStepKind::toggle_numlock:
        for (int i = 0; i < step.count; ++i)
            desktop_->toggle_numlock();
        break;
    case TKeyStepKind::message:
        if (message_) message_(step.message);
        break;
    }
}

void TKeystrokeSender::modifier(TModifier m, bool down, bool wait) {
    if (const auto code = desktop_->key_of(modifier_keys[static_cast<std::size_t>(m)]))
        desktop_->key_event(*code, down, wait);
}

// The modifiers the key needs go down around it, Shift, Ctrl, Alt, and
// come up in the same order.
void TKeystrokeSender::tap(const TLayoutKey& key, int count, bool wait) {
    const std::array<bool, 3> needed{key.shift, key.control, key.alt};
    for (std::size_t m = 0; m < needed.size(); ++m)
        if (needed[m]) modifier(static_cast<TModifier>(m), true, wait);
    for (int i = 0; i < count; ++i) {
        desktop_->key_event(key.code, true, wait);
        desktop_->key_event(key.code, false, wait);
    }
    for (std::size_t m = 0; m < needed.size(); ++m)
        if (needed[m]) modifier(static_cast<TModifier>(m), false, wait);
}

} // namespace veltran
