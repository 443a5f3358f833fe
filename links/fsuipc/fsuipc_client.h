#pragma once
// The FSUIPC client interface: opens the link to the simulator (here its peer
// program), queues reads and writes, and carries out all queued requests in
// one exchange. Every call gives a result code of the table below.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace veltran {

enum TFsuipcResult : int {
    fsuipc_ok = 0,
    fsuipc_open = 1,
    fsuipc_nofs = 2,
    fsuipc_regmsg = 3,
    fsuipc_atom = 4,
    fsuipc_map = 5,
    fsuipc_view = 6,
    fsuipc_version = 7,
    fsuipc_wrongfs = 8,
    fsuipc_notopen = 9,
    fsuipc_nodata = 10,
    fsuipc_timeout = 11,
    fsuipc_sendmsg = 12,
    fsuipc_data = 13,
    fsuipc_running = 14,
    fsuipc_size = 15,
    fsuipc_unknown = 16, // the link's own: opened twice, or closed while not open
};

inline constexpr std::array<std::string_view, 17> fsuipc_error_texts = {
    "OK",
    "Attempt to Open when already Open",
    "Cannot link to FSUIPC or WideClient",
    "Failed to Register common message with Windows",
    "Failed to create Atom for mapping filename",
    "Failed to create a file mapping object",
    "Failed to open a view to the file map",
    "Incorrect version of FSUIPC, or not FSUIPC",
    "Sim is not version requested",
    "Call cannot execute, link not Open",
    "Call cannot execute: no requests accumulated",
    "IPC timed out all retries",
    "IPC sendmessage failed all retries",
    "IPC request contains bad data",
    "Maybe running on WideClient, but FS not running on Server, or wrong FSUIPC",
    "Read or Write request cannot be added, memory for Process is full",
    "UnKnow Error",
};

// The text of a result code; "UnKnow Error" for one outside the table.
std::string_view fsuipc_error_text(int code);

class TFsuipcClient {
public:
    TFsuipcClient() = default;
    ~TFsuipcClient() { Close(); }
    TFsuipcClient(const TFsuipcClient&) = delete;
    TFsuipcClient& operator=(const TFsuipcClient&) = delete;

    // `simulator` 0 accepts any.
    bool Open(std::uint32_t simulator, int& result);
    // Queues a read; `destination` must stay valid until the next Process.
    bool Read(std::uint32_t offset, std::uint32_t size, void* destination, int& result);
    // Queues a write; the bytes are copied at once.
    bool Write(std::uint32_t offset, std::uint32_t size, const void* source, int& result);
    // Carries out every queued request in one exchange; the queue is empty
    // afterwards whatever the outcome. A peer that has gone ends the link.
    bool Process(int& result);
    void Close();
    bool is_open() const { return socket_ >= 0; }

    // How long Process waits for the peer's answer: attempts of so many
    // milliseconds each.
    static constexpr int answer_attempts = 10;
    static constexpr int attempt_ms = 2000;

private:
    struct TPendingRead {
        void* destination;
        std::uint32_t position; // of the bytes in the area
        std::uint32_t size;
    };

    unsigned char* queue(std::uint32_t kind, std::uint32_t offset, std::uint32_t size, int& result);
    bool fail_link(int code, int& result);

    int socket_ = -1;
    unsigned char* area_ = nullptr;
    std::size_t used_ = 0;
    std::vector<TPendingRead> reads_;
};

} // namespace veltran
