// The FSUIPC peer of a running project dies in the middle of an exchange,
// while a script writes on every timer tick: the link reports the loss to
// the log and the scripts, the project keeps running, and once the peer is
// back the link connects again and the writes reach it.
//
// VELTRAN_FSUIPC_RESTARTS sets the number of kills (each waits for the
// 3-second retry).
#include "running_project.h"
#include "test_support/peer_process.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace veltran::testing {
namespace {

const char* const writer_module = R"(PROGRAM SIM;
var
  ticks: integer;

procedure OnTimer0;
begin
  ticks := ticks + 1;
  WriteFSUIPC(3016, 2, ticks);
end;

procedure OnFSUIPCError(msg: string);
begin
  debug('error ' + msg);
end;

Begin
  ticks := 0;
  CreateTimer(0, 5);
End.
)";

class FsuipcPeerKill : public RunningProject {
protected:
    void SetUp() override {
        RunningProject::SetUp();
        test::use_own_peer_tag();
    }
    std::size_t log_count_starting(const std::string& prefix) const {
        return static_cast<std::size_t>(
            std::count_if(log().begin(), log().end(),
                          [&](const std::string& l) { return l.starts_with(prefix); }));
    }
};

TEST_F(FsuipcPeerKill, TheLinkReportsTheLossAndConnectsAgainWhenThePeerIsBack) {
    const int kills = test::trials_from("VELTRAN_FSUIPC_RESTARTS", 2);
    auto peer = std::make_unique<test::TPeerProcess>(std::vector<std::string>{"fsuipc"});
    run(project_text("<FSUIPC id=\"0\" Title=\"F\" Interval=\"10\" Auto_Connection=\"1\"/>",
                     {{"SIM", writer_module}}));
    const std::string connected = "FSUIPC Client Connection MSG=Connected";
    const std::string lost = "FSUIPC Client Connection MSG=Error: Impossible connect with host";
    for (int round = 1; round <= kills + 1; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(wait_for_log(connected, static_cast<std::size_t>(round))) << log_text();
        ASSERT_TRUE(
            pump_until([&] { return peer->count_lines_starting("write 0x0BC8 2 ") > 0; }, wait_ms));
        if (round > kills) break;
        // Stopped, the peer leaves the next exchange waiting for its answer;
        // it dies while the link waits.
        peer->kill(SIGSTOP);
        std::thread killer([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            peer->kill(SIGKILL);
        });
        const bool reported = wait_for_log(lost, static_cast<std::size_t>(round));
        killer.join();
        peer->wait_exit();
        ASSERT_TRUE(reported) << log_text();
        EXPECT_GE(log_count_starting("Code=\"SIM\", Text=\"error "),
                  static_cast<std::size_t>(round));
        EXPECT_TRUE(session->running());
        peer = std::make_unique<test::TPeerProcess>(std::vector<std::string>{"fsuipc"});
    }
}

} // namespace
} // namespace veltran::testing
