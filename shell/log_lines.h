#pragma once
// The texts of the log lines, one formatter each, so that every layer that
// writes a line writes it the same way. Titles, board names and texts are
// UTF-8.

#include <cstdint>
#include <string>
#include <string_view>

namespace veltran {

// CODE="{title}", {status}   (COMPILER: Running, Stop, Compile OK. ...)
std::string module_status_line(std::string_view title, std::string_view status);

// Error in CODE "{title}", Error type="{message}", Position="{position}"
std::string compile_error_line(std::string_view title, std::string_view message,
                               std::string_view position);

// The compile error line followed by , Event="{event}"
std::string run_error_line(std::string_view title, std::string_view message,
                           std::string_view position, std::string_view event);

// The message of the run error line of a script call stopped after
// running {limit_ms} ms: Script ran longer than {limit_ms} ms, stopped
std::string script_overrun_message(std::int32_t limit_ms);

// Error in CODE "{title}", Error type= {error}, Filename={filename}
std::string ini_error_line(std::string_view title, std::string_view error,
                           std::string_view filename);

// Error in CODE "{title}", Error type= no free module slot (at most {slots} modules)
std::string no_free_slot_line(std::string_view title, int slots);

// Project file "{file}" repaired on load: bare &, < or > escaped
std::string repaired_file_line(std::string_view file_name);

// Code="{title}", Text="{text}" with the blanks at the end of the text dropped.
std::string debug_text_line(std::string_view title, std::string_view text);

// Code="{title}", {message}="{board}"   (Board not found, Board or OUTPUT not found ...)
std::string board_error_line(std::string_view title, std::string_view message,
                             std::string_view board);

// Board not found "{serial}"   (a board that no module named)
std::string unknown_board_line(std::string_view serial);

// ---- CONNECTIONS (channel 3)

// The line a connection slot writes with its status text, by slot kind:
// "FSUIPC Client Connection MSG=...", "IOCP Client Connection ID=2 MSG=...",
// "IFLY Client Connection MSG=...", "IOCP SERVER Connection MSG=...".
std::string connection_status_line(int slot, std::string_view status_text);

} // namespace veltran
