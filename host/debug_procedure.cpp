/*
 * Converts a script's debug text from the engine's 8-bit code page to UTF-8, formats it as a
 * titled debug line and adds it to the shell's log.
 */
#include "host/debug_procedure.h"

#include "engine/text/codepage.h"
#include "shell/log_channel.h"
#include "shell/log_lines.h"

namespace veltran {

std::string debug_line(std::string_view title, std::string_view text) {
    return debug_text_line(title, cp1252_to_utf8(text));
}

void script_debug(TShell& shell, std::string_view title, std::string_view text) {
    shell.add_log(log_debug, debug_line(title, text));
}

} // namespace veltran
