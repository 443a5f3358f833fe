#pragma once
// The iFly simulator peer: it serves the shared-data block, takes commands on
// its command channel and prints "command CODE NAME VALUE" for each; it takes
// the lines "state 0|1", "set NAME VALUE" (a variable by name, typed by its
// field) and "window 0|1" (whether the command channel is there).

#include "tools/peer_loop.h"

#include <cstdint>
#include <string>
#include <vector>

namespace veltran {

class TIflyPeer {
public:
    TIflyPeer();
    ~TIflyPeer();
    TIflyPeer(const TIflyPeer&) = delete;
    TIflyPeer& operator=(const TIflyPeer&) = delete;

    // Takes the peer's name and creates the block (aircraft present, channel
    // open); false with the reason when another peer runs or the block
    // cannot be made.
    bool start(std::string& error);
    TPeerLoop& loop() { return loop_; }

private:
    TPeerLoop::TAction parse(std::string_view line);
    TPeerLoop::TAction set_action(std::string_view name, std::string_view text);
    void open_window();
    void close_window();
    void accept_client();
    void serve(int fd);
    void drop(int fd);

    TPeerLoop loop_;
    int presence_ = -1;
    int mapping_ = -1;
    unsigned char* block_ = nullptr;
    int listener_ = -1;
    std::vector<int> clients_;
};

} // namespace veltran
