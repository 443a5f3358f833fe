#pragma once
// A simulator link under test: a shell whose debug page shows, the link's
// statuses recorded, polling every 10 ms, and a peer the test starts (under
// a peer tag of the test process's own).

#include "host/tests/fake_log_view.h"
#include "shell/shell_state.h"
#include "test_support/peer_process.h"
#include "test_support/qt_event_loop.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace veltran::test {

template <class TLink, class TEvents> class SimLinkTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensure_qt_application(); }

    void SetUp() override {
        use_own_peer_tag();
        shell.debug_page_visible = true;
        shell.set_view(&log);
        link.OnStatus = [this](int id, int code) { statuses.push_back({id, code}); };
        link.set_interval(10);
    }

    TShell shell{TProgramKind::editor};
    TFakeLogView log;
    TEvents events;
    std::vector<std::pair<int, int>> statuses;
    TLink link{events, shell};
    std::unique_ptr<TPeerProcess> peer;
};

} // namespace veltran::test
