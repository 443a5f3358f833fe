#pragma once
// The FSUIPC simulator peer: it holds the 64 KB offset space, answers the
// exchanges of its clients one at a time, prints "open", "close" and
// "write 0xOFFSET SIZE VALUE" as they happen, and takes the lines
// "set 0xOFFSET SIZE VALUE" and "watch 0xOFFSET SIZE" (which prints
// "0xOFFSET=VALUE" whenever the value changes).

#include "tools/peer_loop.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace veltran {

class TFsuipcPeer {
public:
    TFsuipcPeer();
    ~TFsuipcPeer();
    TFsuipcPeer(const TFsuipcPeer&) = delete;
    TFsuipcPeer& operator=(const TFsuipcPeer&) = delete;

    // Takes the peer's name; false with the reason when another peer holds it.
    bool start(std::string& error);
    TPeerLoop& loop() { return loop_; }

private:
    struct TClient {
        int fd;
        unsigned char* area; // null until the client said hello
    };
    struct TWatch {
        std::uint32_t offset, size;
        std::int64_t last;
    };

    TPeerLoop::TAction parse(std::string_view line);
    void accept_client();
    void serve(int fd);
    void welcome(TClient& client);
    void process(TClient& client, std::uint32_t used);
    bool valid_requests(const unsigned char* area, std::uint32_t used) const;
    void drop(int fd);
    std::int64_t value(std::uint32_t offset, std::uint32_t size) const;
    void print_watches();

    TPeerLoop loop_;
    int listener_ = -1;
    std::array<unsigned char, 0x10000> space_{};
    std::vector<TClient> clients_;
    std::vector<TWatch> watches_;
};

} // namespace veltran
