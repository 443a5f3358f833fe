/*
 * The FSUIPC and iFly link classes here can only fail to open. TFSUIPC's open always yields code
 * 2: it tells the module manager, if there is one, and posts status failed. Its close reports a
 * disconnect with the unknown-error text and posts status stopped. TIFLY's open only posts status
 * 12. fsuipc_error_text turns a result code into the message text used by both TFSUIPC paths.
 */
#include "links/absent_links.h"

#include "host/module_manager.h"
#include "shell/connection_table.h"

#include <array>
#include <string>

namespace veltran {
namespace {

// Indexed by result code 0..16. The last entry doubles as the fallback for codes outside the
// table.
constexpr std::array<std::string_view, 17> fsuipc_texts = {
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

} // namespace

std::string_view fsuipc_error_text(std::int32_t code) {
    // Negative codes and codes of 17 or more, for example -3 or 40, map to entry 16.
    if (code < 0 || code >= static_cast<std::int32_t>(fsuipc_texts.size()))
        return fsuipc_texts[fsuipc_unknown_error];
    return fsuipc_texts[static_cast<std::size_t>(code)];
}

std::int32_t TFSUIPC::conectardllfsuipc() {
    // The code is a constant 2, so callers always take the failed path.
    const std::int32_t result = fsuipc_cannot_link;
    // modules_ may be null; in that case only OnStatus hears of the failure.
    if (modules_) modules_->fsuipc_error("Error FSUIPC " + std::string(fsuipc_error_text(result)));
    if (OnStatus) OnStatus(fsuipc_slot, link_status::failed);
    return result;
}

void TFSUIPC::desconectardllfsuipc() {
    // A link that was never open closes with the unknown-error result.
    if (modules_)
        modules_->fsuipc_disconnected("DisConnected from FSUIPC " +
                                      std::string(fsuipc_error_text(fsuipc_unknown_error)));
    if (OnStatus) OnStatus(fsuipc_slot, link_status::stopped);
}

void TIFLY::conectarifly() {
    if (OnStatus) OnStatus(ifly_slot, ifly_status::nothing_reachable);
}

} // namespace veltran
