/*
 * Builds a complete module host for tests. A simulation script is parsed into simulated boards,
 * and THostModel is created over them with a hand-moved clock, a link port that records every call
 * as text, and a log view that keeps what it is shown. Each line the simulated boards trace is
 * collected in `trace`. Tests add module scripts by title and text, wait until the board is
 * configured, switch simulated inputs and search the shell's log.
 */
#pragma once
// What the module host tests share: the managers of a program on simulated
// boards, a clock the test moves, a link port that records what reaches it,
// and the event loop.

#include "boards/sim_controller.h"
#include "fake_day_clock.h"
#include "fake_log_view.h"
#include "host/host_model.h"
#include "test_support/qt_event_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace veltran::test {

// Two iFly command names and two variable names are enough to bind to.
class TFakeLinks : public TLinkPort {
public:
    // Each call made on the port, as one line of text in call order, so tests can compare the
    // whole sequence.
    std::vector<std::string> calls;
    // What the reads give back.
    std::int32_t iocp_value = 0;
    // Returned, wrapped in a Variant, by every read_ifly call whatever variable is asked for.
    std::int32_t ifly_value = 0;
    // Returned by every read_fsuipc call whatever offset or size is asked for.
    std::int64_t fsuipc_value = 0;

    // The four lifecycle calls are recorded by name only; ProjectRun expects create, connect,
    // synchronise and stop in that order.
    void create_links() override { calls.push_back("create"); }
    void connect_links() override { calls.push_back("connect"); }
    void stop_links() override { calls.push_back("stop"); }
    void synchronise() override { calls.push_back("synchronise"); }
    // The written value follows '=' after the client and offset, so writes and reads of the same
    // offset stay apart in `calls`.
    void write_iocp_client(std::int32_t client, std::int32_t offset, std::int32_t value) override {
        calls.push_back("iocp " + std::to_string(client) + " " + std::to_string(offset) + "=" +
                        std::to_string(value));
    }
    void write_iocp_server(std::int32_t offset, std::int32_t value) override {
        calls.push_back("server " + std::to_string(offset) + "=" + std::to_string(value));
    }
    void register_iocp_offset(std::int32_t client, std::int32_t offset) override {
        calls.push_back("register " + std::to_string(client) + " " + std::to_string(offset));
    }
    // Records the read and then returns the fixed iocp_value.
    std::int32_t read_iocp_client(std::int32_t client, std::int32_t offset) override {
        calls.push_back("read iocp " + std::to_string(client) + " " + std::to_string(offset));
        return iocp_value;
    }
    void write_iocp_key(std::int32_t client, std::int32_t key, std::int32_t value) override {
        calls.push_back("key " + std::to_string(client) + " " + std::to_string(key) + "=" +
                        std::to_string(value));
    }
    void send_ifly_command(std::int32_t command, std::int32_t value) override {
        calls.push_back("ifly " + std::to_string(command) + " " + std::to_string(value));
    }
    void register_ifly_variable(std::int32_t variable) override {
        calls.push_back("register ifly " + std::to_string(variable));
    }
    Variant read_ifly(std::int32_t variable) override {
        calls.push_back("read ifly " + std::to_string(variable));
        return Variant(ifly_value);
    }
    void register_fsuipc_offset(std::int64_t offset, std::int64_t size) override {
        calls.push_back("register fsuipc " + std::to_string(offset) + " " + std::to_string(size));
    }
    void write_fsuipc(std::int64_t offset, int size, std::int64_t value) override {
        calls.push_back("fsuipc " + std::to_string(offset) + " " + std::to_string(size) + "=" +
                        std::to_string(value));
    }
    std::int64_t read_fsuipc(std::int64_t offset, int size) override {
        calls.push_back("read fsuipc " + std::to_string(offset) + " " + std::to_string(size));
        return fsuipc_value;
    }
    // Always reports "OK" after recording the window and the keys.
    std::string send_keys(std::string_view window, std::string_view keys) override {
        calls.push_back("keys " + std::string(window) + " " + std::string(keys));
        return "OK";
    }
    // Both name lists are static, so the spans stay valid for as long as the program runs.
    std::span<const std::string_view> ifly_command_names() const override { return commands; }
    std::span<const std::string_view> ifly_variable_names() const override { return variables; }

    // Three entries with only two distinct names, since "KEY_COM1" is listed twice.
    static constexpr std::array<std::string_view, 3> commands = {"KEY_COM1", "KEY_NAV1",
                                                                 "KEY_COM1"};
    static constexpr std::array<std::string_view, 2> variables = {"GEAR_LIGHT_VAR", "COURSE_VAR"};
};

// The serial number of the board in the default simulation script.
inline const std::string main_board = "TALUX0AAAAA";

// The managers on simulated boards: by default one main board with the
// display expansion 15.
class THostTest : public ::testing::Test {
protected:
    // The default simulation: one main board with expansion 15 and no timed events.
    static constexpr std::string_view one_main_board = "board TALUX0AAAAA main exp 15\n";

    // The Qt application must exist before the model and the simulated boards use the event loop.
    // The parse error is checked with EXPECT, so a bad script still builds a model. `sim` keeps a
    // raw pointer to the controller taken before ownership moves to the model, and stays valid as
    // long as `model` lives.
    explicit THostTest(std::string_view sim_text = one_main_board) {
        ensure_qt_application();
        TSimParseResult parsed = parse_sim_script(sim_text, "test.sim");
        EXPECT_EQ(parsed.error, "");
        auto controller = std::make_unique<TSimController>(
            std::move(parsed.setup), [this](std::string_view line) { trace.emplace_back(line); });
        sim = controller.get();
        model = std::make_unique<THostModel>(std::move(controller), TProgramKind::editor, &clock,
                                             &links);
        // Debug lines reach the view only while the debug page is visible.
        model->shell.set_view(&view);
        model->shell.debug_page_visible = true;
    }

    TCOMPILADORES& modules() { return model->modules; }
    TShell& shell() { return model->shell; }
    // Dereferences without a check, so `slot` must name a module that exists.
    TCOMPILADORFS& host(int slot) { return *modules().host(slot); }
    const TCard& card(int slot) { return *modules().slot(slot).card; }
    const std::vector<std::string>& log() { return shell().log_list(); }

    // A new module with this text; returns its slot.
    int add_module(const std::string& title, const std::string& text) {
        // add_newcode gives the slot, and the script text is set on that module's host afterwards.
        const int slot = modules().add_newcode(title);
        host(slot).Code_ = text;
        return slot;
    }
    // Waits until the board is listed and configured, so that it reports.
    void wait_for_board() {
        // A board counts as configured once its version string is filled in; it sends input
        // reports only after that.
        ASSERT_TRUE(wait_until([&] {
            return model->boards.board_count() == 1 && !model->boards.board(0).version.empty();
        }));
    }
    // Sets input `n` at `address`, 64 by default, on the first simulated board.
    void switch_input(int n, bool level, int address = 64) {
        sim->board(0).set_input(address, n, level);
    }
    bool logged(const std::string& line) {
        return std::find(log().begin(), log().end(), line) != log().end();
    }
    // The log lines that start with `prefix`, in order.
    std::vector<std::string> lines_starting(const std::string& prefix) {
        // Tests clear the log first and then use this to see only the lines written since.
        std::vector<std::string> lines;
        for (const std::string& line : log())
            if (line.starts_with(prefix)) lines.push_back(line);
        return lines;
    }

    // Declared before `model`, so the clock, the links and the view are destroyed after the model
    // that points to them.
    TFakeDayClock clock;
    TFakeLinks links;
    TFakeLogView view;
    // Filled by the controller's trace callback, which captures `this`.
    std::vector<std::string> trace;
    TSimController* sim = nullptr;
    std::unique_ptr<THostModel> model;
};

} // namespace veltran::test
