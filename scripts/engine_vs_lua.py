#!/usr/bin/env python3
"""The script engine against Lua 5.4, as whole processes, as a user sees them.

Each workload of engine/bench/workloads is run as NAME.pas by
`veltran script run` and as NAME.lua by `lua5.4`, alternating, RUNS times
each; the table shows the median of the per-pair time ratios (ours / Lua;
below 1 we are faster). Times are the CPU time (user + system) of each
process, steadier than the wall clock on a shared machine. Both programs
print their result, and the two results must agree.

Then a generated module of about 50,000 lines (parse_bench --write) is
compiled by `veltran script run` (its main block does nearly nothing) and the
equivalent Lua file by `luac5.4 -p`, with the peak resident size of both.

With --before OLD_VELTRAN the same table also shows an older build of the
engine, run in the same alternation, so that before and after come from one
run on one machine.

    scripts/engine_vs_lua.py --build build-release [--runs 5] [--before FILE]
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
WORKLOADS = ROOT / "engine" / "bench" / "workloads"
COMPILE_LINES = 50000
LINES_PER_HANDLER = 40  # as the Pascal generator writes them


class Run:
    def __init__(self, seconds, peak_kb, output):
        self.seconds = seconds
        self.peak_kb = peak_kb
        self.output = output


def run(command):
    """Runs a process to its end: its CPU seconds, peak RSS and output."""
    with tempfile.TemporaryFile() as out:
        process = subprocess.Popen(command, stdout=out, stderr=subprocess.STDOUT)
        _, status, usage = os.wait4(process.pid, 0)
        process.returncode = os.waitstatus_to_exitcode(status)
        out.seek(0)
        output = out.read().decode(errors="replace").strip()
    if process.returncode != 0:
        sys.exit(f"{' '.join(map(str, command))} failed ({process.returncode}):\n{output}")
    return Run(usage.ru_utime + usage.ru_stime, usage.ru_maxrss, output)


def lua_handler(n):
    """The Lua twin of one generated Pascal handler."""
    return f"""-- Handler {n}: reacts to board inputs and updates the displays
function Handler{n}(sn, input, value, total)
  local i, j = 0, 0
  local name = 'Handler {n}'
  local limits = {{{{0, 0}}, {{0, 0}}, {{0, 0}}}}
  -- the switch first
  if (value == 1) and not (input > 10) then
    WriteOut(sn, input, 1)
  elseif value ~= 0 then
    WriteOut(sn, input, 0)
  end
  total = total + value * 2 - (input // 3) % 7
  for k = 0, 15 do
    i = k
    j = (i << 1) + (0xFF & i)
    if j >= 100 then break end
    total = total + j
  end
  if input == 1 or input == 2 then
    WriteDisplay(sn, 1, 'ONE' .. ' ' .. tostring(total))
  elseif input >= 3 and input <= 5 then
    WriteDisplay(sn, 2, 'It\\'s ' .. name)
  elseif input == 6 then
    total = 0
    return total
  else
    total = -total
  end
  while total > 1000 do total = total - 1000 end
  repeat
    i = i - 1
    limits[1][1] = limits[1][2] + i * 3.5e0
  until (i <= 0) or (total < -50)
  if not pcall(WriteIocp, 1, 100 + input, total) then
    ShowMessage('IOCP write failed: ' .. tostring(input))
  end
  --[[ keep the last value ]]
  Boards[sn].Value = total
  SetTimer(2, 500, true)
  return total
end

"""


def lua_module(lines):
    head = (
        "MaxTotal = 5000\ncounter = 0\nBoards = {}\n"
        "function WriteOut(sn, input, state) end\n"
        "function WriteDisplay(sn, display, text) end\n"
        "function WriteIocp(link, offset, value) end\n"
        "function SetTimer(timer, interval, enabled) end\n"
        "function ShowMessage(text) end\n\n"
    )
    body = "".join(lua_handler(n) for n in range(lines // LINES_PER_HANDLER))
    return head + body + "counter = 0\n"


def median_ratio(ours, theirs):
    return statistics.median(a.seconds / b.seconds for a, b in zip(ours, theirs))


def median_seconds(runs):
    return statistics.median(r.seconds for r in runs)


def measure(commands, runs):
    """Runs each command once per round, in turn: {name: [Run]}."""
    results = {name: [] for name in commands}
    for _ in range(runs):
        for name, command in commands.items():
            results[name].append(run(command))
    return results


def print_row(name, results, extra=""):
    lua = results["lua"]
    cells = [f"{name:<20}"]
    for engine in ("before", "ours"):
        if engine in results:
            cells.append(f"{median_seconds(results[engine]):9.3f} {median_ratio(results[engine], lua):7.2f}")
    cells.append(f"{median_seconds(lua):9.3f}")
    print("  ".join(cells) + extra, flush=True)


def print_header(engines, what):
    cells = [f"{what:<20}"]
    for engine in engines:
        cells.append(f"{engine + ' s':>9} {'ratio':>7}")
    cells.append(f"{'Lua s':>9}")
    print("  ".join(cells))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=str(ROOT / "build-release"), help="release build folder")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--before", help="an older veltran binary to run beside this build's")
    parser.add_argument("--only", nargs="*", help="workload names to run (default: all)")
    args = parser.parse_args()

    build = Path(args.build)
    engines = {"ours": build / "apps" / "cli" / "veltran"}
    if args.before:
        engines = {"before": Path(args.before).resolve(), **engines}
    parse_bench = build / "engine" / "bench" / "parse_bench"
    for binary in [*engines.values(), parse_bench]:
        if not binary.exists():
            sys.exit(f"{binary} is missing: build veltran and parse_bench in {build}")

    names = args.only or sorted(p.stem for p in WORKLOADS.glob("*.pas"))
    print(f"CPU seconds (user + system), median of {args.runs} runs; ratio: median of ours / Lua")
    print_header(engines, "workload")
    for name in names:
        commands = {e: [str(b), "script", "run", str(WORKLOADS / f"{name}.pas")] for e, b in engines.items()}
        commands["lua"] = ["lua5.4", str(WORKLOADS / f"{name}.lua")]
        results = measure(commands, args.runs)
        outputs = {r.output for runs in results.values() for r in runs}
        print_row(name, results, "" if len(outputs) == 1 else f"  RESULTS DIFFER: {sorted(outputs)}")

    with tempfile.TemporaryDirectory() as folder:
        pascal = Path(folder) / "generated.pas"
        lua = Path(folder) / "generated.lua"
        run([str(parse_bench), "--write", str(pascal), str(COMPILE_LINES)])
        lua.write_text(lua_module(COMPILE_LINES))
        commands = {e: [str(b), "script", "run", str(pascal)] for e, b in engines.items()}
        commands["lua"] = ["luac5.4", "-p", str(lua)]
        results = measure(commands, args.runs)
        lines = pascal.read_bytes().count(b"\n")
        peaks = "  peak MB: " + ", ".join(
            f"{e} {max(r.peak_kb for r in runs) / 1024:.1f}" for e, runs in results.items()
        )
        print_header(engines, "compile")
        print_row(f"{lines} lines", results, peaks)


if __name__ == "__main__":
    main()
