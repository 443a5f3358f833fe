/*
 * Tests the log channel prefixes, how TShell passes log and debug lines to a view and a message
 * pump, the toolbar's enablement table, command-line parsing, which script time limit wins, and
 * the file version texts. RecordingView and CountingPump are fakes installed through set_view and
 * set_pump. They record every callback, so each test can check what reached the view and how often
 * pending messages were processed.
 */
#include "shell/command_line.h"
#include "shell/file_version.h"
#include "shell/log_channel.h"
#include "shell/shell_state.h"

#include <gtest/gtest.h>

namespace veltran {
namespace {

// Keeps each appended line's html and top_line in two parallel vectors, counts clears, and keeps
// the debug text.
struct RecordingView : TLogView {
    std::vector<std::string> html;
    std::vector<std::size_t> top_lines;
    std::vector<std::string> debug;
    int cleared = 0;
    void log_appended(const TLogLine& line) override {
        html.emplace_back(line.html);
        top_lines.push_back(line.top_line);
    }
    void log_cleared() override { ++cleared; }
    void debug_appended(std::string_view text) override { debug.emplace_back(text); }
};

// Counts the process_pending calls that TShell makes.
struct CountingPump : TMessagePump {
    int calls = 0;
    void process_pending() override { ++calls; }
};

TEST(LogChannel, PrefixCarriesLabelAndColour) {
    struct Case {
        std::uint8_t channel;
        const char* prefix;
    };
    // Channels 1 to 3 get blue labels and channels 4 and 5 get red ones; any other number, such as
    // 0 or 9, falls back to a red OTHER.
    const Case cases[] = {
        {1, R"(<FONT face="Tahoma" size="8" color="#2E2EFE">COMPILER</FONT>:)"},
        {2, R"(<FONT face="Tahoma" size="8" color="#2E2EFE">DEBUG</FONT>:)"},
        {3, R"(<FONT face="Tahoma" size="8" color="#2E2EFE">CONNECTIONS</FONT>:)"},
        {4, R"(<FONT face="Tahoma" size="8" color="#FF0000">ERROR CODE</FONT>:)"},
        {5, R"(<FONT face="Tahoma" size="8" color="#FF0000">ERROR BOARDS</FONT>:)"},
        {0, R"(<FONT face="Tahoma" size="8" color="#FF0000">OTHER</FONT>:)"},
        {9, R"(<FONT face="Tahoma" size="8" color="#FF0000">OTHER</FONT>:)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(channel_prefix(c.channel), c.prefix) << int(c.channel);
}

TEST(ShellLog, EditorLinesCarryPrefixAndListKeepsPlainText) {
    TShell shell;
    RecordingView view;
    CountingPump pump;
    shell.set_view(&view);
    shell.set_pump(&pump);
    // The view gets the channel prefix plus the text, log_list keeps only the plain text, and the
    // pump runs once for the line.
    shell.add_log(4, "boom");
    ASSERT_EQ(view.html.size(), 1u);
    EXPECT_EQ(view.html[0], channel_prefix(4) + "boom");
    EXPECT_EQ(shell.log_list(), std::vector<std::string>{"boom"});
    EXPECT_EQ(pump.calls, 1);
}

TEST(ShellLog, FromLineSixTheNewestLineIsAtTheTop) {
    TShell shell;
    RecordingView view;
    shell.set_view(&view);
    for (int i = 0; i < 8; ++i)
        shell.add_log(1, "line");
    // top_line stays 0 for the first six lines; from the seventh line (index 6) it equals the
    // line's own index, so the newest line is at the top.
    EXPECT_EQ(view.top_lines, (std::vector<std::size_t>{0, 0, 0, 0, 0, 0, 6, 7}));
    shell.clear_lines();
    shell.add_log(1, "again");
    // After clear_lines, counting starts again and the next line's top_line is 0.
    EXPECT_EQ(view.top_lines.back(), 0u);
}

TEST(ShellLog, PlayerKeepsBareTextOnly) {
    // A player shell sends empty html to the view and keeps the text in log_list; add_debug shows
    // nothing even with the debug page visible.
    TShell shell(TProgramKind::player);
    RecordingView view;
    shell.set_view(&view);
    shell.debug_page_visible = true;
    shell.add_log(2, "x");
    shell.add_debug("y");
    EXPECT_EQ(view.html, std::vector<std::string>{""});
    EXPECT_EQ(shell.log_list(), std::vector<std::string>{"x"});
    EXPECT_TRUE(view.debug.empty());
}

TEST(ShellLog, DebugLinesOnlyWhileTheDebugPageIsVisible) {
    TShell shell;
    RecordingView view;
    CountingPump pump;
    shell.set_view(&view);
    shell.set_pump(&pump);
    // A hidden debug line is dropped, but the pump still runs, so the two add_debug calls give two
    // pump calls.
    shell.add_debug("hidden");
    shell.debug_page_visible = true;
    shell.add_debug("shown");
    EXPECT_EQ(view.debug, std::vector<std::string>{"shown"});
    EXPECT_EQ(pump.calls, 2);
}

TEST(ShellLog, ClearThenCopyGivesEmptyText) {
    TShell shell;
    shell.add_log(1, "a");
    shell.add_log(2, "b");
    // copy_lines ends every line with "\n", including the last one.
    EXPECT_EQ(shell.copy_lines(), "a\nb\n");
    shell.clear_lines();
    EXPECT_EQ(shell.copy_lines(), "");
}

TEST(ShellLog, KeepsOnlyItsNewestLines) {
    TShell shell;
    // Adding three times the limit plus 7 lines makes the log trim itself; the size checks allow
    // trimming in batches down to 90% of max_log_lines.
    const std::size_t added = 3 * max_log_lines + 7;
    for (std::size_t n = 1; n <= added; ++n)
        shell.add_log(2, std::to_string(n));
    const std::vector<std::string>& lines = shell.log_list();
    ASSERT_LE(lines.size(), max_log_lines);
    ASSERT_GE(lines.size(), max_log_lines * 9 / 10);
    // the newest lines, in order, without a gap
    EXPECT_EQ(lines.front(), std::to_string(added - lines.size() + 1));
    EXPECT_EQ(lines.back(), std::to_string(added));
    // copy_lines starts at the same oldest line as log_list, so both trim together.
    EXPECT_TRUE(shell.copy_lines().starts_with(lines.front() + "\n"));
}

TEST(Toolbar, StatesEnableTheirCommands) {
    using enum TCommand;
    using S = TToolbarState;
    struct Row {
        TCommand command;
        bool no_project, project_open, running;
    };
    // Each row says whether its command is enabled with no project, with a project open and while
    // running; the static_assert requires a row for every command.
    const Row table[] = {
        {load_project, true, false, false},    {close_project, false, true, false},
        {save_project, false, true, false},    {save_project_as, false, true, false},
        {update_hardware, true, true, false},  {run_project, false, true, false},
        {stop_project, false, false, true},    {compile_project, false, true, false},
        {create_exe_file, false, true, false}, {new_project, true, false, false},
    };
    static_assert(std::size(table) == command_count);
    for (const Row& r : table) {
        EXPECT_EQ(command_enabled(S::no_project, r.command), r.no_project) << int(r.command);
        EXPECT_EQ(command_enabled(S::project_open, r.command), r.project_open) << int(r.command);
        EXPECT_EQ(command_enabled(S::running, r.command), r.running) << int(r.command);
    }
}

TEST(Toolbar, InitGlobalsSetsNoProjectAndPlayerIgnoresStates) {
    TShell editor;
    // menus_running followed by init_globals returns the editor to no_project and clears running.
    editor.menus_running();
    editor.running = true;
    editor.init_globals();
    EXPECT_EQ(editor.toolbar_state(), TToolbarState::no_project);
    EXPECT_FALSE(editor.running);

    TShell player(TProgramKind::player);
    // A player stays at no_project even after menus_running.
    player.menus_running();
    EXPECT_EQ(player.toolbar_state(), TToolbarState::no_project);
}

TEST(CommandLine, Modes) {
    struct Case {
        std::vector<std::string> args;
        bool debug;
        std::string project;
        bool run;
    };
    // Words are matched after trimming and without regard to case; "running" is not "run", and
    // "run" with no project path leaves run false.
    const Case cases[] = {
        {{}, false, "", false},
        {{"debug "}, true, "", false},
        {{" DeBuG"}, true, "", false},
        {{"a.pscp"}, false, "a.pscp", false},
        {{"a.pscp", "run"}, false, "a.pscp", true},
        {{"a.pscp", " RUN "}, false, "a.pscp", true},
        {{"a.pscp", "running"}, false, "a.pscp", false},
        {{"debug", "run"}, true, "", false},
    };
    for (const Case& c : cases) {
        const TStartMode mode = parse_command_line(c.args);
        EXPECT_EQ(mode.debug_page, c.debug);
        EXPECT_EQ(mode.project_path, c.project);
        EXPECT_EQ(mode.run, c.run);
    }
}

TEST(CommandLine, ScriptLimitOption) {
    struct Case {
        std::vector<std::string> args;
        std::optional<std::int32_t> limit;
        bool usage_error;
        std::string project;
        bool run;
    };
    // The limit's value may come before or after the project path. A missing, negative or
    // non-digit value is a usage error, and so is an unknown option; after "--scriptlimit" the
    // next argument ("500") is taken as the project path. run is false whenever there is a usage
    // error.
    const Case cases[] = {
        {{"a.pscp", "run"}, std::nullopt, false, "a.pscp", true},
        {{"--script-limit", "500", "a.pscp", "run"}, 500, false, "a.pscp", true},
        {{"a.pscp", "--script-limit", "0", "run"}, 0, false, "a.pscp", true},
        {{"a.pscp", "--script-limit"}, std::nullopt, true, "a.pscp", false},
        {{"--script-limit", "-1"}, std::nullopt, true, "", false},
        {{"--script-limit", "2s"}, std::nullopt, true, "", false},
        {{"--scriptlimit", "500", "a.pscp"}, std::nullopt, true, "500", false},
        {{"a.pscp", "--run"}, std::nullopt, true, "a.pscp", false},
    };
    for (const Case& c : cases) {
        const TStartMode mode = parse_command_line(c.args);
        EXPECT_EQ(mode.script_limit_ms, c.limit) << c.args.size();
        EXPECT_EQ(!mode.usage_error.empty(), c.usage_error) << c.args.size();
        EXPECT_EQ(mode.project_path, c.project);
        EXPECT_EQ(mode.run, c.run);
    }
}

TEST(CommandLine, TheCommandLineLimitOverridesTheProjects) {
    TShell shell;
    // The default is 2000. A project value replaces the default, and a command-line value replaces
    // the project value, even when it is 0.
    EXPECT_EQ(shell.script_limit_ms(), 2000);
    shell.project_script_limit_ms = 300;
    EXPECT_EQ(shell.script_limit_ms(), 300);
    shell.command_line_script_limit_ms = 0;
    EXPECT_EQ(shell.script_limit_ms(), 0);
}

TEST(FileVersion, VersionAndBuildTexts) {
    // version_text joins the first two fields with a point; build_text puts the last two side by
    // side, so 3 and 12 give "312".
    const TFileVersion v{3, 0, 3, 12};
    EXPECT_EQ(version_text(v), "3.0");
    EXPECT_EQ(build_text(v), "312");
}

} // namespace
} // namespace veltran
