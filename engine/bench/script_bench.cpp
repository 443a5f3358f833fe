// Runs standard workloads in the script dialect and the same workloads in
// Lua 5.4, and prints both times and their ratio, and what a run-line hook
// like the host's watchdog costs per statement. Run from a release build:
//   build-release/engine/bench/script_bench [rounds]
// Each figure is the best of the rounds in CPU time of the running thread
// (the machine may be busy with other work); compiling is not timed.
#include "engine/script.h"

#include <lua.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <time.h>

namespace {

// One workload in both languages. Main compares the two results as text, so both must come to the
// same integer.
struct TWorkload {
    const char* name;
    const char* pascal; // leaves its result in the global `result`
    const char* lua;    // returns its result
};

// The mod 1000003 steps keep result below 1000003 however long a loop runs. The Copy pair match
// because Copy counts from 1 and takes 4 characters, while sub includes both of its ends: i = 1
// gives characters 2 to 5 in both.
const TWorkload workloads[] = {
    {"integer loop",
     "var i, result: Integer;\n"
     "begin\n"
     "  result := 0;\n"
     "  for i := 1 to 10000000 do result := (result + i * 3) mod 1000003;\n"
     "end.",
     "local result = 0\n"
     "for i = 1, 10000000 do result = (result + i * 3) % 1000003 end\n"
     "return result"},
    {"fib(27)",
     "var result: Integer;\n"
     "function Fib(n: Integer): Integer;\n"
     "begin\n"
     "  if n < 2 then Result := n else Result := Fib(n - 1) + Fib(n - 2);\n"
     "end;\n"
     "begin\n"
     "  result := Fib(27);\n"
     "end.",
     "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end\n"
     "return fib(27)"},
    {"string building",
     "var i, j, result: Integer; line: String;\n"
     "begin\n"
     "  result := 0;\n"
     "  for i := 1 to 20000 do begin\n"
     "    line := '';\n"
     "    for j := 1 to 100 do line := line + 'x';\n"
     "    if line[100] = 'x' then result := result + 1;\n"
     "  end;\n"
     "end.",
     "local result = 0\n"
     "for i = 1, 20000 do\n"
     "  local line = ''\n"
     "  for j = 1, 100 do line = line .. 'x' end\n"
     "  if line:sub(100, 100) == 'x' then result = result + 1 end\n"
     "end\n"
     "return result"},
    {"procedure call",
     "var i, result: Integer;\n"
     "procedure Add(a: Integer);\n"
     "begin\n"
     "  result := (result + a) mod 1000003;\n"
     "end;\n"
     "begin\n"
     "  result := 0;\n"
     "  for i := 1 to 3000000 do Add(i);\n"
     "end.",
     "local result = 0\n"
     "local function add(a) result = (result + a) % 1000003 end\n"
     "for i = 1, 3000000 do add(i) end\n"
     "return result"},
    {"array fill and sum",
     "var a: array[100000] of Integer; i, round, result: Integer;\n"
     "begin\n"
     "  result := 0;\n"
     "  for round := 1 to 20 do begin\n"
     "    for i := 0 to 99999 do a[i] := i * 2;\n"
     "    for i := 0 to 99999 do result := (result + a[i]) mod 1000003;\n"
     "  end;\n"
     "end.",
     "local a = {}\n"
     "local result = 0\n"
     "for round = 1, 20 do\n"
     "  for i = 0, 99999 do a[i] = i * 2 end\n"
     "  for i = 0, 99999 do result = (result + a[i]) % 1000003 end\n"
     "end\n"
     "return result"},
    // Library calls in the loop: IntToStr, Copy and Format with their string results.
    {"IntToStr loop",
     "var i, result: Integer; s: String;\n"
     "begin\n"
     "  result := 0;\n"
     "  for i := 1 to 1000000 do begin\n"
     "    s := IntToStr(i);\n"
     "    result := result + Length(s);\n"
     "  end;\n"
     "end.",
     "local result = 0\n"
     "for i = 1, 1000000 do\n"
     "  local s = tostring(i)\n"
     "  result = result + #s\n"
     "end\n"
     "return result"},
    {"Copy loop",
     "var i, result: Integer; s, t: String;\n"
     "begin\n"
     "  s := 'The quick brown fox jumps over the lazy dog';\n"
     "  result := 0;\n"
     "  for i := 1 to 1000000 do begin\n"
     "    t := Copy(s, i mod 40 + 1, 4);\n"
     "    if t[1] = 'o' then result := result + 1;\n"
     "  end;\n"
     "end.",
     "local s = 'The quick brown fox jumps over the lazy dog'\n"
     "local result = 0\n"
     "for i = 1, 1000000 do\n"
     "  local t = s:sub(i % 40 + 1, i % 40 + 4)\n"
     "  if t:sub(1, 1) == 'o' then result = result + 1 end\n"
     "end\n"
     "return result"},
    {"Format loop",
     "var i, result: Integer; s: String;\n"
     "begin\n"
     "  result := 0;\n"
     "  for i := 1 to 300000 do begin\n"
     "    s := Format('%d: %s = %.2f', [i, 'alt', i / 8]);\n"
     "    result := result + Length(s);\n"
     "  end;\n"
     "end.",
     "local result = 0\n"
     "for i = 1, 300000 do\n"
     "  local s = string.format('%d: %s = %.2f', i, 'alt', i / 8)\n"
     "  result = result + #s\n"
     "end\n"
     "return result"},
};

// CPU time of the calling thread only, so other threads and processes on the machine add nothing.
double thread_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Keeps the lowest time of the rounds; starting at 1e30 lets the first round always replace it.
double best_seconds(int rounds, const std::function<void()>& run) {
    double best = 1e30;
    for (int r = 0; r < rounds; ++r) {
        const double start = thread_seconds();
        run();
        best = std::min(best, thread_seconds() - start);
    }
    return best;
}

// The calls of a run-line hook.
struct THookCount {
    std::int64_t calls = 0;
};

// A run-line hook as a host's runaway watchdog installs it: called on every
// 256th statement or loop pass, it reads the clock.
constexpr std::int32_t hook_interval = 256;

// The deadline lies an hour ahead, so within a run the comparison always holds and every call is
// counted; reading the clock is the cost being measured. count is captured by reference and must
// outlive the script.
void install_watchdog_like_hook(veltran::TfsScript& script, THookCount& count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::hours(1);
    script.RunLineInterval = hook_interval;
    script.OnRunLine = [&count, deadline](veltran::TfsScript&, const std::string&,
                                          const std::string&) {
        if (std::chrono::steady_clock::now() < deadline) ++count.calls;
    };
}

// The script's time and its result; with `hook`, under the watchdog's hook.
double time_script(const TWorkload& w, int rounds, std::string& result,
                   THookCount* hook = nullptr) {
    veltran::TfsScript script;
    script.Parent = veltran::fsGlobalUnit();
    // The hook is installed before SetLines and Compile, so the compiled program runs under it.
    if (hook) install_watchdog_like_hook(script, *hook);
    script.SetLines(w.pascal);
    if (!script.Compile()) {
        std::fprintf(stderr, "%s: %s at %s\n", w.name, script.ErrorMsg().c_str(),
                     script.ErrorPos().c_str());
        std::exit(1);
    }
    // Compiled once: each round executes the same program again, so only execution is timed.
    const double seconds = best_seconds(rounds, [&] { script.Execute(); });
    // Read after the last round, as UTF-8 text, to compare with Lua's result.
    result = script.GetVariable("result").to_utf8();
    return seconds;
}

double time_lua(const TWorkload& w, int rounds, std::string& result) {
    lua_State* lua = luaL_newstate();
    luaL_openlibs(lua);
    // The chunk is compiled once and stays on the top of the stack.
    if (luaL_loadstring(lua, w.lua) != LUA_OK) {
        std::fprintf(stderr, "%s: %s\n", w.name, lua_tostring(lua, -1));
        std::exit(1);
    }
    const double seconds = best_seconds(rounds, [&] {
        // lua_pcall consumes the function it calls, so a copy is pushed each round and the loaded
        // chunk stays for the next round.
        lua_pushvalue(lua, -1);
        if (lua_pcall(lua, 0, 1, 0) != LUA_OK) {
            std::fprintf(stderr, "%s: %s\n", w.name, lua_tostring(lua, -1));
            std::exit(1);
        }
        // The returned integer is kept as text and then popped, so the stack again holds only the
        // chunk.
        result = std::to_string(lua_tointeger(lua, -1));
        lua_pop(lua, 1);
    });
    lua_close(lua);
    return seconds;
}

} // namespace

int main(int argc, char** argv) {
    // At least one round: a zero or non-numeric argument makes atoi return 0, which is raised to
    // 1. Without an argument there are 3 rounds.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    std::printf("%-20s %12s %12s %8s %12s %12s  %s\n", "workload", "script ms", "Lua 5.4 ms",
                "ratio", "hooked ms", "hook ns/st", "results");
    for (const TWorkload& w : workloads) {
        std::string ours, theirs, hooked_result;
        const double script = time_script(w, rounds, ours);
        const double lua = time_lua(w, rounds, theirs);
        THookCount hook;
        // A second timing, with the hook counting its calls over all rounds.
        const double hooked = time_script(w, rounds, hooked_result, &hook);
        // Hook calls times 256, divided by the rounds, estimates the statements per run: 3 rounds
        // with 117,000 calls give 117,000 × 256 / 3 = 9,984,000.
        const double statements_per_run = static_cast<double>(hook.calls) * hook_interval / rounds;
        // The hook's cost per statement is the extra time spread over the estimated statements:
        // 0.50 s hooked against 0.45 s plain over 10 million statements is 5 ns. The results
        // column prints (same) when both languages agree, or else Lua's result beside the
        // script's.
        std::printf("%-20s %12.1f %12.1f %8.2f %12.1f %12.2f  %s %s\n", w.name, script * 1e3,
                    lua * 1e3, script / lua, hooked * 1e3,
                    (hooked - script) * 1e9 / statements_per_run, ours.c_str(),
                    ours == theirs ? "(same)" : ("(Lua: " + theirs + ")").c_str());
    }
    std::printf("ratio = script time / Lua time; below 1 the script engine is faster.\n"
                "hooked = under a run-line hook like the host's watchdog; hook ns/st = its\n"
                "cost per statement or loop pass (the difference of the two times).\n");
    return 0;
}
