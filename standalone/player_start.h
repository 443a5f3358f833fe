#pragma once
// What the standalone player does before its window or its headless run: it
// finds the project in its own file and puts together the managers that run
// it.

#include "standalone/run_session.h"

#include <memory>
#include <string>
#include <vector>

class QCoreApplication;

namespace veltran {

struct TPlayerStart {
    std::string executable;
    std::string project_text;             // UTF-8
    std::unique_ptr<TRunSession> session; // empty when the player cannot run
    std::string message;                  // why it cannot
    bool usage_error = false;             // the message says what is wrong with the arguments
};

// True when `--headless` was given (it is taken out of `args`) or there is
// no display to show a window on.
bool take_headless(std::vector<std::string>& args);

// Takes the board options out of `args`; the application object must exist.
// The arguments are checked before the project is looked for.
TPlayerStart start_player(std::vector<std::string>& args);

// Runs the project without a window until SIGINT or SIGTERM; a player that
// cannot run says why on standard error and gives 1 (2, with the usage, for
// a usage error).
int play_headless(QCoreApplication& app, TPlayerStart& start);

} // namespace veltran
