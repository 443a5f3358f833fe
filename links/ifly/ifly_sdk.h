#pragma once
// The link's side of the iFly simulator: the shared-data block mapped
// read-only, and the command channel.

#include <cstdint>
#include <string>

namespace veltran {

// The shared-memory object's name for shm_open.
std::string ifly_mapping_name();

class TIflyBlock {
public:
    TIflyBlock() = default;
    ~TIflyBlock() { unmap(); }
    TIflyBlock(const TIflyBlock&) = delete;
    TIflyBlock& operator=(const TIflyBlock&) = delete;

    // False when there is no block, or only one a simulator left behind.
    bool map();
    void unmap();
    const unsigned char* bytes() const { return view_; }
    // The aircraft state; 0 without a block.
    std::int32_t state() const;

private:
    const unsigned char* view_ = nullptr;
};

class TIflyCommandChannel {
public:
    TIflyCommandChannel() = default;
    ~TIflyCommandChannel() { close(); }
    TIflyCommandChannel(const TIflyCommandChannel&) = delete;
    TIflyCommandChannel& operator=(const TIflyCommandChannel&) = delete;

    // Connects unless connected; true when the channel is there.
    bool open();
    void close();
    bool is_open() const { return fd_ >= 0; }
    // Posts without waiting; false when the simulator did not take it.
    bool post(std::int32_t command, std::int32_t value);
    // The simulator's process id and the message number it gave.
    std::int64_t window() const { return window_; }
    std::uint32_t message_number() const { return message_number_; }

private:
    int fd_ = -1;
    std::int64_t window_ = 0;
    std::uint32_t message_number_ = 0;
};

} // namespace veltran
