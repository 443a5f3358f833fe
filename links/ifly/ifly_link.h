#pragma once
// TIFLY, the iFly link of connection slot 10: it reads the aircraft's state
// from the simulator's shared-data block, polls the registered variables and
// reports each change to the running modules as OnIFLYChange, and posts
// commands to the simulator.

#include "engine/variant.h"
#include "links/ifly/ifly_def.h"
#include "links/ifly/ifly_sdk.h"
#include "links/simlink/link_status.h"
#include "links/simlink/threaded_timer.h"
#include "shell/connection_table.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <string>

namespace veltran {

class TShell;

// The link's status codes beyond 0 (up), 1 (state lost) and -1 (closed).
enum TIflyStatus : int {
    ifly_no_aircraft = 10, // the command channel is there, the aircraft is not
    ifly_no_channel = 11,  // the aircraft is there, the command channel is not
    ifly_neither = 12,
    ifly_post_failed = 13,
};

// What the link tells the scripts; the module manager delivers each call to
// every running module in slot order.
class TIflyEvents {
public:
    virtual ~TIflyEvents() = default;
    virtual void ifly_changed(std::int32_t variable, const Variant& value) = 0;
    virtual void ifly_connected() = 0;
    virtual void ifly_disconnected() = 0;
};

class TIFLY {
public:
    // Debug lines go to the shell's debug page.
    TIFLY(TIflyEvents& events, TShell& shell);
    ~TIFLY();
    TIFLY(const TIFLY&) = delete;
    TIFLY& operator=(const TIFLY&) = delete;

    TOnStatus OnStatus;
    bool conectado_ifly() const { return conectado_; }
    bool write_ifly() const { return channel_.is_open(); }

    void set_interval(int milliseconds) { timer1_.set_interval(milliseconds); }
    // Opens the link and reports its status. Once it is up, the variables
    // named by the modules' output and display requests are registered.
    void conectarifly(std::span<const std::string> bound_variables = {});
    void ifly_disconnect();

    // Ids outside 0..921 are ignored.
    void reg_offset(std::int32_t id);
    // Empty while the link is down or for an id outside 0..921.
    Variant giveme_value(std::int32_t id) const;
    // Codes outside 0..1284 are ignored.
    void send_command(std::int32_t comando, std::int32_t value);
    // One poll cycle.
    void read_values();

private:
    void report(int code) { report_status(OnStatus, ifly_slot, code); }

    TIflyEvents& events_;
    TShell& shell_;
    TIflyBlock block_;
    TIflyCommandChannel channel_;
    bool conectado_ = false;
    std::bitset<ifly_variable_count> registered_;
    // The value last delivered per variable, every type held as a double
    // (characters and booleans by their byte), so that the start value
    // -99999 compares unequal to every first char or boolean value.
    std::array<double, ifly_variable_count> last_{};
    TThreadedTimer timer1_;
};

} // namespace veltran
