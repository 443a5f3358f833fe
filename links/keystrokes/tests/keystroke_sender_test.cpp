#include "links/keystrokes/keystroke_sender.h"

#include "host/link_port.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace veltran {
namespace {

// A desktop with one window, a layout typing a..z and A..Z (capitals with
// Shift) and keys for every virtual-key code; it writes down what it is asked.
class TFakeDesktop final : public TKeyboardDesktop {
public:
    explicit TFakeDesktop(std::vector<std::string>& log) : log_(log) {}

    TWindowId window_titled(std::string_view title) override { return title == "Notepad" ? 7 : 0; }
    TWindowId window_of_class(std::string_view name) override {
        return name == "EditClass" ? 7 : 0;
    }
    void bring_to_front(TWindowId w) override { log_.push_back("front " + std::to_string(w)); }
    std::optional<TLayoutKey> key_typing(char32_t c) override {
        if (c >= U'a' && c <= U'z') return TLayoutKey{static_cast<std::uint32_t>(c)};
        if (c >= U'A' && c <= U'Z')
            return TLayoutKey{static_cast<std::uint32_t>(c - U'A' + U'a'), true};
        return std::nullopt;
    }
    std::optional<std::uint32_t> key_of(int vk) override { return 1000 + vk; }
    void key_event(std::uint32_t key, bool down, bool) override {
        const std::string name =
            key >= 1000 ? "#" + std::to_string(key - 1000) : std::string(1, static_cast<char>(key));
        log_.push_back((down ? "v" : "^") + name);
    }
    void toggle_numlock() override { log_.push_back("numlock"); }
    void flush() override {}

private:
    std::vector<std::string>& log_;
};

class KeystrokeSender : public testing::Test {
protected:
    std::string events() const {
        std::string out;
        for (const std::string& e : log_)
            out += (out.empty() ? "" : " ") + e;
        return out;
    }

    std::vector<std::string> log_;
    std::vector<std::string> messages_;
    TKeystrokeSender sender_{[this] { return std::make_unique<TFakeDesktop>(log_); },
                             [this](std::string_view m) { messages_.emplace_back(m); }};
};

TEST_F(KeystrokeSender, BringsTheWindowToTheFrontTwiceByTitleAndThreeTimesByClass) {
    EXPECT_EQ(sender_.sendkey("Notepad", "x"), "OK");
    EXPECT_EQ(events(), "front 7 front 7 vx ^x");
    log_.clear();
    EXPECT_EQ(sender_.sendkey("EditClass", "x"), "OK");
    EXPECT_EQ(events(), "front 7 front 7 front 7 vx ^x");
}

TEST_F(KeystrokeSender, AnswersTheErrorTextsAndSendsNothingForAMissingWindow) {
    EXPECT_EQ(sender_.sendkey("Nowhere", "x"),
              "Error: Nowhere Application windows not found\u00A1");
    EXPECT_EQ(events(), "");
    EXPECT_EQ(sender_.sendkey("Notepad", ""), "Error: cant send keys to windows selected\u00A1");
    EXPECT_EQ(sender_.sendkey("Notepad", "a{F13"),
              "Error: cant send keys to windows selected\u00A1");
    EXPECT_EQ(messages_, std::vector<std::string>{"No Close"});
}

TEST_F(KeystrokeSender, WithoutADisplayCannotSendKeys) {
    TKeystrokeSender headless([] { return nullptr; }, {});
    EXPECT_EQ(headless.sendkey("Notepad", "x"), "Error: cant send keys to windows selected\u00A1");
    EXPECT_FALSE(headless.app_activate("Notepad"));
    EXPECT_FALSE(headless.send_keys("x", true));
}

struct TTypingCase {
    std::string_view keys;
    std::string_view events;
};

class KeystrokeTyping : public KeystrokeSender, public testing::WithParamInterface<TTypingCase> {};

TEST_P(KeystrokeTyping, PressesTheModifiersAroundTheKeys) {
    EXPECT_TRUE(sender_.send_keys(GetParam().keys, false));
    EXPECT_EQ(events(), GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, KeystrokeTyping,
    testing::Values(
        // Shift, Ctrl, Alt are virtual keys 16, 17, 18.
        TTypingCase{"^c", "v#17 vc ^c ^#17"}, TTypingCase{"+(ab)c", "v#16 va ^a vb ^b ^#16 vc ^c"},
        // A capital needs Shift on this layout: pressed and released around it.
        TTypingCase{"B", "v#16 vb ^b ^#16"},
        TTypingCase{"{ENTER 3}", "v#13 ^#13 v#13 ^#13 v#13 ^#13"},
        TTypingCase{"{NUMLOCK}", "numlock"}));

TEST_F(KeystrokeSender, ReportsKeysItCannotTypeAndGoesOn) {
    EXPECT_TRUE(sender_.send_keys("\xC3\x9F{FOO}x", false));
    EXPECT_EQ(messages_, (std::vector<std::string>{"Invalid KeyName", "Invalid Key Name"}));
    EXPECT_EQ(events(), "vx ^x");
}

} // namespace
} // namespace veltran
