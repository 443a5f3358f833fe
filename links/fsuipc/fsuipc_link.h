#pragma once
// TFSUIPC, the FSUIPC link of connection slot 0: scripts register the offsets
// they watch; a threaded timer polls them all in one exchange and each change
// reaches the running modules as OnFSUIPCChange. Writes go out at once, each
// in an exchange of its own. The table of registered offsets is one for the
// whole process, as the client interface is.

#include "engine/variant.h"
#include "links/fsuipc/fsuipc_client.h"
#include "links/simlink/link_status.h"
#include "links/simlink/threaded_timer.h"
#include "shell/connection_table.h"

#include <cstdint>
#include <string_view>

namespace veltran {

class TShell;

// What the link tells the scripts; the module manager delivers each call to
// every running module in slot order.
class TFsuipcEvents {
public:
    virtual ~TFsuipcEvents() = default;
    virtual void fsuipc_error(std::string_view message) = 0;
    virtual void fsuipc_connected(std::string_view message) = 0;
    virtual void fsuipc_disconnected(std::string_view message) = 0;
    virtual void fsuipc_changed(std::int32_t offset, const Variant& value) = 0;
};

class TFSUIPC {
public:
    // Debug lines go to the shell's debug page.
    TFSUIPC(TFsuipcEvents& events, TShell& shell);
    ~TFSUIPC();
    TFSUIPC(const TFSUIPC&) = delete;
    TFSUIPC& operator=(const TFSUIPC&) = delete;

    TOnStatus OnStatus;
    bool conectado_fsuipc() const { return conectado_; }

    void set_interval(int milliseconds) { timer1_.set_interval(milliseconds); }
    // Opens the link, tells the scripts and the manager; the result code.
    int conectardllfsuipc();
    void desconectardllfsuipc();

    // Offsets outside 0..0xFFFF are refused.
    void iniciar_offsetfsuipc(std::int64_t offset, std::int64_t nbytes);
    // The low `nbyte` (1..8) bytes of the value, while the link is open.
    void escribe_fsuipcdll(std::int64_t offset, int nbyte, std::int64_t value);
    // The value the last poll fetched for a registered offset, read as a
    // signed integer of `size` bytes (1, 2, 4 or 8); 0 while the link is
    // closed, for an unregistered offset or another size.
    std::int64_t leer_fsuipcdll(std::int64_t offset, int size) const;
    // One poll cycle.
    void procesa_fsuipc();

    // How many offsets the process-wide table holds.
    static constexpr std::int32_t table_size = 50000;

private:
    int open_step();
    // One poll cycle; false with the code when its exchange ended the link.
    bool poll(int& result);
    // Process; false with the code when the exchange ended the link.
    bool exchange(int& result);
    void lose_link(int code);
    void report(int code) { report_status(OnStatus, fsuipc_slot, code); }

    TFsuipcEvents& events_;
    TShell& shell_;
    TFsuipcClient client_;
    bool conectado_ = false;
    TThreadedTimer timer1_;
};

} // namespace veltran
