#pragma once
// The managers a project runs on, put together in one place for every
// program that runs one: the companion's "project run", and the standalone
// player with and without its window: the host model with its links.

#include "links/linked_model.h"

#include <memory>
#include <string>
#include <string_view>

namespace veltran {

class TRunSession {
public:
    explicit TRunSession(std::unique_ptr<THidController> controller);

    // Loads the project a standalone player carries and gives its title;
    // `executable` stands for the project file its modules' ini files are
    // found beside. Raises TPayloadError when the text holds no project.
    std::string load_embedded(std::string_view text, const std::string& executable);
    // Until the boards are listed (at most a second), so that a run starts
    // with them.
    void wait_for_boards();
    // Runs the project; false when a module did not start.
    bool run();
    void stop();
    bool running() const { return model.runner.running(); }

    TLinkedModel linked;
    THostModel& model; // the linked model's host
};

} // namespace veltran
