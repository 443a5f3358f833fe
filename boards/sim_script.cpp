/*
 * Parses a simulated-boards script into a TSimSetup. Lines starting with board declare boards, and
 * lines starting with at schedule stimuli or plug events. Each line is split into words with #
 * comments dropped and handed to TParser. TParser checks it against earlier board lines and
 * sim_reach, so a board must be declared above any action naming it. The first error ends parsing
 * with a file:line message and an empty setup; otherwise actions are stable-sorted by time.
 */
#include "boards/sim_script.h"

#include "boards/board_names.h"
#include "engine/text/text.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace veltran {
namespace {

// One day in milliseconds, 86,400,000, which fits in an int.
constexpr int max_time_ms = 24 * 60 * 60 * 1000;
// Encoder steps may be negative, so the range is symmetric.
constexpr int max_steps = 10000;

// The only error parse_sim_script turns into a file:line message; board-name errors are converted
// to it in target.
class TLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Cuts the line at the first '#' and splits on any byte up to space, so tabs and a trailing CR
// separate words too. Example: "at 100 input X 1 1 # note" gives six words. The words are views
// into the script text.
std::vector<std::string_view> words_of(std::string_view line) {
    line = line.substr(0, line.find('#'));
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && static_cast<unsigned char>(line[i]) <= ' ')
            ++i;
        const std::size_t start = i;
        while (i < line.size() && static_cast<unsigned char>(line[i]) > ' ')
            ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word must be a decimal int within [low, high], so "12x", an empty word, a leading '+'
// or a value beyond int all fail.
int number(std::string_view word, int low, int high, std::string_view what) {
    int value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || value < low || value > high)
        throw TLineError(std::string(what) + " must be a number from " + std::to_string(low) +
                         " to " + std::to_string(high) + ", not \"" + std::string(word) + "\"");
    return value;
}

class TParser {
public:
    TSimSetup setup;

    // The caller skips empty lines, so words[0] always exists.
    void line(const std::vector<std::string_view>& words) {
        if (words[0] == "board")
            board(words);
        else if (words[0] == "at")
            action(words);
        else
            throw TLineError("unknown instruction \"" + std::string(words[0]) + "\" (board or at)");
    }

private:
    // The serial must have exactly serial_length characters and must not match an earlier serial,
    // ignoring case. exp is allowed only after a main kind and needs at least one address; a
    // repeated address just sets the same bit again.
    void board(const std::vector<std::string_view>& w) {
        if (w.size() < 3) throw TLineError("expected board SERIAL KIND [exp ADDR...]");
        TSimBoardConfig config;
        config.serial = std::string(w[1]);
        if (config.serial.size() != serial_length)
            throw TLineError("serial \"" + config.serial + "\" must have 11 characters");
        if (find_board(config.serial))
            throw TLineError("board " + config.serial + " is declared twice");
        const auto kind = sim_kind_named(w[2]);
        if (!kind)
            throw TLineError("unknown board kind \"" + std::string(w[2]) +
                             "\" (main, joystick, servo, dcmotor or bootloader)");
        config.kind = *kind;
        if (w.size() > 3) {
            if (w[3] != "exp") throw TLineError("expected exp ADDR... after the kind");
            if (config.kind != TSimKind::main) throw TLineError("only a main board has expansions");
            if (w.size() == 4) throw TLineError("exp needs at least one address");
            for (std::size_t i = 4; i < w.size(); ++i)
                config.expansions.set(static_cast<std::size_t>(
                    number(w[i], 0, expansion_count - 1, "an expansion address")));
        }
        // Actions refer to boards by index, not by pointer, because this push may reallocate the
        // vector.
        setup.boards.push_back(std::move(config));
    }

    void action(const std::vector<std::string_view>& w) {
        // After the time, each action checks its exact word count with expect. Its ranges come
        // from sim_reach for the named board and address, so a line is rejected when that board
        // lacks the input or axis.
        if (w.size() < 4) throw TLineError("expected at MS WHAT ...");
        TSimAction a;
        a.at_ms = number(w[1], 0, max_time_ms, "the time");
        const std::string_view what = w[2];
        if (what == "input") {
            expect(w, 6, "at MS input NAME N 0|1");
            target(a, w[3]);
            a.kind = TSimActionKind::input;
            a.first = input_number(a, w[3], w[4]);
            a.second = number(w[5], 0, 1, "the level");
        } else if (what == "adc") {
            expect(w, 6, "at MS adc NAME K VALUE");
            target(a, w[3]);
            a.kind = TSimActionKind::adc;
            const TSimReach reach = reach_of(a);
            // Checked first so a board without axes gets a clear message instead of an empty
            // number range.
            if (reach.axes == 0) throw TLineError(std::string(w[3]) + " has no analogue axes");
            a.first = number(w[4], 1, reach.axes, "the axis");
            a.second = number(w[5], 0, reach.max_axis_value, "the value");
        } else if (what == "encoder") {
            expect(w, 7, "at MS encoder NAME N1 N2 STEPS");
            target(a, w[3]);
            a.kind = TSimActionKind::encoder;
            a.first = input_number(a, w[3], w[4]);
            a.second = input_number(a, w[3], w[5]);
            if (a.first == a.second) throw TLineError("an encoder needs two different inputs");
            a.steps = number(w[6], -max_steps, max_steps, "the steps");
        } else if (what == "unplug" || what == "plug") {
            expect(w, 4, what == "plug" ? "at MS plug SERIAL" : "at MS unplug SERIAL");
            a.kind = what == "plug" ? TSimActionKind::plug : TSimActionKind::unplug;
            target(a, w[3]);
            // Plug and unplug must name a board itself, not one of its expansions.
            if (a.address != own_slot) throw TLineError("plug and unplug take a board serial");
        } else {
            throw TLineError("unknown action \"" + std::string(what) +
                             "\" (input, adc, encoder, unplug or plug)");
        }
        setup.actions.push_back(a);
    }

    static void expect(const std::vector<std::string_view>& w, std::size_t count,
                       const char* form) {
        if (w.size() != count) throw TLineError(std::string("expected ") + form);
    }

    const TSimBoardConfig* find_board(std::string_view serial) const {
        for (const TSimBoardConfig& b : setup.boards)
            if (same_text_ignoring_case(b.serial, serial)) return &b;
        return nullptr;
    }

    void target(TSimAction& a, std::string_view name) {
        // board_key picks the board part of the name, and get_id_exp the address within it.
        const TSimBoardConfig* board = find_board(board_key(name));
        if (!board)
            throw TLineError("unknown board \"" + std::string(board_key(name)) +
                             "\" (declare it on a board line first)");
        // The index is taken from the pointer's offset in setup.boards.
        a.board = static_cast<std::size_t>(board - setup.boards.data());
        try {
            a.address = get_id_exp(name);
        } catch (const TBoardNameError& e) {
            throw TLineError(std::string(name) + ": " + e.what());
        }
    }

    TSimReach reach_of(const TSimAction& a) const {
        return sim_reach(setup.boards[a.board], a.address);
    }

    int input_number(const TSimAction& a, std::string_view name, std::string_view word) const {
        const TSimReach reach = reach_of(a);
        if (reach.inputs == 0) throw TLineError(std::string(name) + " has no inputs");
        return number(word, 1, reach.inputs, "the input");
    }
};

} // namespace

// Blank and comment-only lines are skipped but still counted, so error line numbers are 1-based
// lines of the file.
TSimParseResult parse_sim_script(std::string_view text, std::string_view file_name) {
    TParser parser;
    const std::vector<std::string_view> lines = split_lines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string_view> words = words_of(lines[i]);
        if (words.empty()) continue;
        try {
            parser.line(words);
        } catch (const TLineError& e) {
            return {{}, std::string(file_name) + ":" + std::to_string(i + 1) + ": " + e.what()};
        }
    }
    // stable_sort keeps actions with the same time in file order.
    std::stable_sort(parser.setup.actions.begin(), parser.setup.actions.end(),
                     [](const TSimAction& a, const TSimAction& b) { return a.at_ms < b.at_ms; });
    return {std::move(parser.setup), {}};
}

TSimParseResult read_sim_script(const std::string& path) {
    // Binary mode passes the bytes through unchanged; split_lines then handles the line ends.
    std::ifstream file(path, std::ios::binary);
    if (!file) return {{}, path + ": cannot read the simulated boards file"};
    std::ostringstream text;
    text << file.rdbuf();
    return parse_sim_script(text.str(), path);
}

} // namespace veltran
