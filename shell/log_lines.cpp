/*
 * Builds the log line texts by plain concatenation. Titles, messages and values are wrapped in
 * double quotes, and quotes inside them are not escaped. The code error lines nest: the run error
 * line is the compile error line plus an Event part, and both start with the shared "Error in
 * CODE" prefix.
 */
#include "shell/log_lines.h"

#include "engine/text/text.h"
#include "shell/connection_table.h"

namespace veltran {
namespace {

// {before}"{value}"
std::string quoted(std::string line, std::string_view value) {
    // The prefix comes in by value and is extended: quoted("CODE=", "Main") gives CODE="Main".
    line += '"';
    line += value;
    line += '"';
    return line;
}

std::string code_error_prefix(std::string_view title) {
    return quoted("Error in CODE ", title) + ", Error type=";
}

} // namespace

std::string module_status_line(std::string_view title, std::string_view status) {
    std::string line = quoted("CODE=", title);
    line += ", ";
    line += status;
    return line;
}

std::string compile_error_line(std::string_view title, std::string_view message,
                               std::string_view position) {
    // For title Main, message M and position 3 this gives: Error in CODE "Main", Error type="M",
    // Position="3".
    return quoted(quoted(code_error_prefix(title), message) + ", Position=", position);
}

std::string run_error_line(std::string_view title, std::string_view message,
                           std::string_view position, std::string_view event) {
    return quoted(compile_error_line(title, message, position) + ", Event=", event);
}

std::string script_overrun_message(std::int32_t limit_ms) {
    return "Script ran longer than " + std::to_string(limit_ms) + " ms, stopped";
}

std::string ini_error_line(std::string_view title, std::string_view error,
                           std::string_view filename) {
    // Here the error follows a space and is not quoted, and neither is the filename.
    std::string line = code_error_prefix(title);
    line += ' ';
    line += error;
    line += ", Filename=";
    line += filename;
    return line;
}

std::string no_free_slot_line(std::string_view title, int slots) {
    return code_error_prefix(title) + " no free module slot (at most " + std::to_string(slots) +
           " modules)";
}

std::string repaired_file_line(std::string_view file_name) {
    return quoted("Project file ", file_name) + " repaired on load: bare &, < or > escaped";
}

std::string debug_text_line(std::string_view title, std::string_view text) {
    std::string line = quoted("Code=", title);
    line += ", Text=\"";
    line += text;
    line.resize(trim_view(line).size()); // the line starts with "Code=", so only its end is trimmed
    line += '"';
    return line;
}

std::string board_error_line(std::string_view title, std::string_view message,
                             std::string_view board) {
    // For title Main, message Board not found and board B1 this gives: Code="Main", Board not
    // found="B1".
    std::string line = quoted("Code=", title);
    line += ", ";
    line += message;
    line += '=';
    return quoted(std::move(line), board);
}

std::string unknown_board_line(std::string_view serial) {
    return quoted("Board not found ", serial);
}

// ---- CONNECTIONS (channel 3)

std::string connection_status_line(int slot, std::string_view status_text) {
    std::string line;
    // Every slot other than the three fixed ones is written as an IOCP client ID, even one outside
    // 1..9.
    if (slot == fsuipc_slot)
        line = "FSUIPC Client Connection MSG=";
    else if (slot == ifly_slot)
        line = "IFLY Client Connection MSG=";
    else if (slot == iocp_server_slot)
        line = "IOCP SERVER Connection MSG=";
    else
        line = "IOCP Client Connection ID=" + std::to_string(slot) + " MSG=";
    line += status_text;
    return line;
}

} // namespace veltran
