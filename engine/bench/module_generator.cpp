/*
 * Builds PascalScript module texts of a chosen size for the benchmarks. module() writes a program
 * header with one constant and a counter, then any declarations, then lines / 40 copies of
 * procedure(n), then a main block that resets the counter. GenerateModule's main block calls
 * Handler0 and declares none of the routines the handlers call, so that text is for parsing only.
 * GenerateRunnableModule puts empty script versions of four of those routines first and calls
 * nothing. GenerateProjectModule renames those four routines in the runnable text, declarations
 * and calls alike, by putting Gen in front.
 */
#include "engine/bench/module_generator.h"

#include <string_view>

namespace veltran {
namespace {

// One procedure of 40 lines; n makes its names unique.
std::string procedure(int n) {
    // Putting n in the names gives Handler0, Handler1 and so on, so the procedures of one module
    // never clash.
    const std::string id = std::to_string(n);
    return "{ Handler " + id +
           ": reacts to board inputs and updates the displays }\r\n"
           "procedure Handler" +
           id +
           "(sn: string; input, value: Integer; var total: Integer);\r\n"
           "var i, j: Integer;\r\n"
           "    name: String = 'Handler " +
           id +
           "';\r\n"
           "    limits: array[1..3, 0..1] of Double;\r\n"
           "begin\r\n"
           "  // the switch first\r\n"
           "  if (value = 1) and not (input > 10) then\r\n"
           "    WriteOut(sn, input, 1)\r\n"
           "  else if value <> 0 then\r\n"
           "    WriteOut(sn, input, 0);\r\n"
           "  total := total + value * 2 - (input div 3) mod 7;\r\n"
           "  for i := 0 to 15 do\r\n"
           "  begin\r\n"
           "    j := i shl 1 + $FF and i;\r\n"
           "    if j >= 100 then break;\r\n"
           "    total := total + j\r\n"
           "  end;\r\n"
           "  case input of\r\n"
           "    1, 2: WriteDisplay(sn, 1, 'ONE' + #32 + IntToStr(total));\r\n"
           "    3..5: WriteDisplay(sn, 2, 'It''s ' + name);\r\n"
           "    6: begin total := 0; exit end\r\n"
           "  else\r\n"
           "    total := -total\r\n"
           "  end;\r\n"
           "  while total > 1000 do total := total - 1000;\r\n"
           "  repeat\r\n"
           "    i := i - 1;\r\n"
           "    limits[1, 0] := limits[1, 1] + i * 3.5e0\r\n"
           "  until (i <= 0) or (total < -50);\r\n"
           "  try\r\n"
           "    WriteIocp(1, 100 + input, total)\r\n"
           "  except\r\n"
           "    ShowMessage('IOCP write failed: ' + IntToStr(input))\r\n"
           "  end;\r\n"
           "  (* keep the last value *)\r\n"
           "  with Boards[sn] do Value := total;\r\n"
           "  SetTimer(2, 500, True)\r\n"
           "end;\r\n"
           "\r\n";
}

// Empty script bodies for the four routines that procedure() calls, and the Boards variable that
// its with statement reads.
const char* const host_routines =
    "var Boards: Variant;\r\n"
    "procedure WriteOut(sn: string; input, state: Integer);\r\nbegin\r\nend;\r\n"
    "procedure WriteDisplay(sn: string; display: Integer; text: string);\r\nbegin\r\nend;\r\n"
    "procedure WriteIocp(link, offset, value: Integer);\r\nbegin\r\nend;\r\n"
    "procedure SetTimer(timer, interval: Integer; enabled: Boolean);\r\nbegin\r\nend;\r\n"
    "\r\n";

// The module's text between its header and its main block, and that block.
std::string module(int lines, const std::string& declarations, const std::string& main_block) {
    std::string text = "program Generated;\r\n"
                       "const MaxTotal = 5000;\r\n"
                       "var counter: Integer = 0;\r\n\r\n" +
                       declarations;
    constexpr int lines_per_procedure = 40;
    // Integer division: 10000 lines give 250 procedures, and any count below 40 gives none,
    // leaving only the header and the main block.
    const int procedures = lines / lines_per_procedure;
    for (int n = 0; n < procedures; ++n)
        text += procedure(n);
    return text + "begin\r\n  counter := 0;\r\n" + main_block + "end.\r\n";
}

} // namespace

std::string GenerateModule(int lines) {
    return module(lines, "", "  Handler0('TALUX100001', 1, 1, counter)\r\n");
}

// Its main block calls no handler: a handler needs the host's boards.
std::string GenerateRunnableModule(int lines) {
    return module(lines, host_routines, "");
}

std::string GenerateProjectModule(int lines) {
    std::string text = GenerateRunnableModule(lines);
    const std::string_view prefix = "Gen";
    // Each find also matches the declarations from host_routines, so definitions and calls are
    // renamed together. The next search starts past the inserted prefix and the call: WriteOut(
    // found at 100 becomes GenWriteOut( at 100, and the search resumes at 100 + 3 + 9 = 112.
    for (const std::string_view call : {"WriteOut(", "WriteDisplay(", "WriteIocp(", "SetTimer("})
        for (std::size_t at = text.find(call); at != std::string::npos;
             at = text.find(call, at + prefix.size() + call.size()))
            text.insert(at, prefix);
    return text;
}

} // namespace veltran
