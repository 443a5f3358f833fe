#pragma once
// A project running as the programs run it (managers, links, simulated
// boards and the event loop), built from its connections and its modules'
// texts, for tests that break what it depends on while it runs.

#include "boards/sim_controller.h"
#include "standalone/run_session.h"
#include "test_support/qt_event_loop.h"
#include "test_support/trial_count.h"

#include <QDeadlineTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace veltran::testing {

// A module of the project: its title and Pascal text.
struct TModuleText {
    std::string title;
    std::string pascal;
};

inline std::string project_text(const std::string& connections,
                                const std::vector<TModuleText>& modules) {
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                       "<Project Title=\"Faults\" version=\"72\">\r\n"
                       "<Connections>" +
                       connections + "</Connections>\r\n<Modules>\r\n";
    for (const TModuleText& m : modules)
        text += "<Code Title=\"" + m.title + "\" request=\"0\" encrypted=\"0\"><PASCAL><![CDATA[" +
                m.pascal + "]]></PASCAL></Code>\r\n";
    return text + "</Modules>\r\n</Project>\r\n";
}

// What this process holds of the system: open file descriptors, how many of
// them are sockets, and threads.
struct TResources {
    int files = 0;
    int sockets = 0;
    int threads = 0;
    bool operator==(const TResources&) const = default;
};

inline TResources held_resources() {
    namespace fs = std::filesystem;
    TResources held;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        ++held.files;
        std::error_code ec;
        if (fs::read_symlink(entry.path(), ec).string().starts_with("socket:")) ++held.sockets;
    }
    for ([[maybe_unused]] const auto& task : fs::directory_iterator("/proc/self/task"))
        ++held.threads;
    return held;
}

inline void PrintTo(const TResources& r, std::ostream* os) {
    *os << r.files << " files, " << r.sockets << " sockets, " << r.threads << " threads";
}

// Runs the event loop until `done` holds or `ms` have passed.
inline bool pump_until(const std::function<bool()>& done, int ms) {
    const QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        test::turn_event_loop();
    return done();
}

class RunningProject : public ::testing::Test {
protected:
    // Generous: the machine may be loaded, and a link retries every 3 s.
    static constexpr int wait_ms = 30000;

    void SetUp() override { test::ensure_qt_application(); }
    void TearDown() override {
        if (session) session->stop();
        session.reset();
        test::settle();
    }

    // Loads the project and runs it on the boards of a simulation file.
    void run(const std::string& text, const std::string& boards = "") {
        TSimParseResult parsed = parse_sim_script(boards, "fault.sim");
        ASSERT_EQ(parsed.error, "");
        auto controller = std::make_unique<TSimController>(std::move(parsed.setup), nullptr);
        sim = controller.get();
        session = std::make_unique<TRunSession>(std::move(controller));
        session->model.project.cargar_proyecto_memoria(text, "faults.pscp");
        ASSERT_NE(session->model.project.project_node(), nullptr);
        session->wait_for_boards();
        ASSERT_TRUE(session->run()) << log_text();
    }

    const std::vector<std::string>& log() const { return session->model.shell.log_list(); }
    std::size_t log_count(const std::string& line) const {
        return static_cast<std::size_t>(std::count(log().begin(), log().end(), line));
    }
    bool wait_for_log(const std::string& line, std::size_t times = 1) {
        return pump_until([&] { return log_count(line) >= times; }, wait_ms);
    }
    std::string log_text() const {
        std::string text;
        for (const std::string& line : log())
            text += line + "\n";
        return text;
    }
    // A module's debug line on the log.
    static std::string debug_line(const std::string& module, const std::string& text) {
        return "Code=\"" + module + "\", Text=\"" + text + "\"";
    }

    std::unique_ptr<TRunSession> session;
    TSimController* sim = nullptr; // owned by the session
};

} // namespace veltran::testing
