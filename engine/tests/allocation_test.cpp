// A warmed-up call of a script procedure allocates nothing: calls, recursion,
// var parameters, loops, case, Variant arithmetic, array elements, library
// functions and protected blocks all run on storage the first call set up.
// This binary counts every operator new to show it.
#include "engine/proc_variable.h"
#include "engine/script.h"
#include "test_support/allocation_count.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace veltran {
namespace {

struct TCallCase {
    const char* name;
    const char* script; // declares function Work(n: Integer): Integer; s is a string
    int argument;
    std::int32_t result; // Work(argument), so that a call that did not run fails
};

const TCallCase call_cases[] = {
    {"recursion",
     "function Work(n: Integer): Integer;\n"
     "begin\n"
     "  if n < 2 then Result := n else Result := Work(n - 1) + Work(n - 2);\n"
     "end;\n",
     15, 610},
    {"recursion_with_var_parameter",
     "procedure Count(n: Integer; var total: Integer);\n"
     "var doubled: Integer;\n"
     "begin\n"
     "  doubled := n * 2;\n"
     "  if n > 0 then begin total := total + doubled; Count(n - 1, total); end;\n"
     "end;\n"
     "function Work(n: Integer): Integer;\n"
     "begin\n"
     "  Result := 0;\n"
     "  Count(n, Result);\n"
     "end;\n",
     10, 110},
    {"var_parameters",
     "procedure Step(var a, b: Integer; d: Integer);\n"
     "begin\n"
     "  a := (a + d) mod 1000;\n"
     "  b := b + a;\n"
     "end;\n"
     "function Work(n: Integer): Integer;\n"
     "var i, low, high: Integer;\n"
     "begin\n"
     "  low := 0; high := 0;\n"
     "  for i := 1 to n do Step(low, high, i);\n"
     "  Result := low + high;\n"
     "end;\n",
     10, 275},
    {"case_and_loops",
     "function Work(n: Integer): Integer;\n"
     "var i, k: Integer;\n"
     "begin\n"
     "  k := 0; i := 0;\n"
     "  while i < n do begin\n"
     "    i := i + 1;\n"
     "    case i mod 4 of\n"
     "      0: k := k + 10;\n"
     "      1, 2: k := k + 1;\n"
     "    else\n"
     "      k := k - 1;\n"
     "    end;\n"
     "  end;\n"
     "  repeat k := k + 100; until k > 100;\n"
     "  Result := k;\n"
     "end;\n",
     8, 122},
    {"variant_arithmetic",
     "function Work(n: Integer): Integer;\n"
     "var i: Integer; v: Variant;\n"
     "begin\n"
     "  v := 0;\n"
     "  for i := 1 to n do v := v * 2 + i - 0.25;\n"
     "  Result := Round(v);\n"
     "end;\n",
     4, 22},
    {"array_elements",
     "var a: array[10] of Integer;\n"
     "function Work(n: Integer): Integer;\n"
     "var i: Integer;\n"
     "begin\n"
     "  for i := 0 to n - 1 do a[i] := i * 3;\n"
     "  Result := 0;\n"
     "  for i := 0 to n - 1 do Result := Result + a[i];\n"
     "end;\n",
     10, 135},
    {"library_functions",
     "function Work(n: Integer): Integer;\n"
     "begin\n"
     "  Result := Round(Abs(-n)) + Length(s) + Max(n, 2);\n"
     "end;\n",
     3, 9},
    {"protected_blocks",
     "function Work(n: Integer): Integer;\n"
     "begin\n"
     "  Result := 0;\n"
     "  try\n"
     "    try Result := n + 1; except Result := -1; end;\n"
     "  finally\n"
     "    Result := Result * 2;\n"
     "  end;\n"
     "end;\n",
     4, 10},
};

class WarmedUpCall : public testing::TestWithParam<TCallCase> {
protected:
    // The module compiled and its main block run, as a host starts it; a
    // run-line hook as hosts install it when `hooked`.
    TfsProcVariable* start(bool hooked) {
        script.Parent = fsGlobalUnit();
        if (hooked)
            script.OnRunLine = [this](TfsScript&, const std::string&, const std::string&) {
                ++statements;
            };
        script.SetLines("var s: String;\n" + std::string(GetParam().script) +
                        "begin\n  s := 'abc';\nend.");
        if (!script.Compile()) return nullptr;
        script.Execute();
        return script.FindProc("Work");
    }

    // The allocations of three calls after two that warm up, each call
    // checked for its result.
    std::int64_t allocations_of_calls(TfsProcVariable& work) {
        const Variant argument(GetParam().argument);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(script.CallFunction2(&work, {&argument, 1}).to_int(), GetParam().result);
        std::int32_t results[3];
        const std::int64_t before = bench::allocations_so_far();
        for (std::int32_t& result : results)
            result = script.CallFunction2(&work, {&argument, 1}).to_int();
        const std::int64_t allocations = bench::allocations_so_far() - before;
        for (std::int32_t result : results)
            EXPECT_EQ(result, GetParam().result);
        return allocations;
    }

    TfsScript script;
    std::int64_t statements = 0;
};

TEST_P(WarmedUpCall, AllocatesNothing) {
    TfsProcVariable* work = start(false);
    ASSERT_TRUE(work) << script.ErrorMsg() << " at " << script.ErrorPos();
    EXPECT_EQ(allocations_of_calls(*work), 0);
}

TEST_P(WarmedUpCall, AllocatesNothingUnderARunLineHook) {
    TfsProcVariable* work = start(true);
    ASSERT_TRUE(work) << script.ErrorMsg() << " at " << script.ErrorPos();
    EXPECT_EQ(allocations_of_calls(*work), 0);
    EXPECT_GT(statements, 0);
}

// The counter itself: a call that builds a new string must be seen.
TEST(AllocationCount, SeesACallThatBuildsAString) {
    TfsScript script;
    script.Parent = fsGlobalUnit();
    script.SetLines("var s: String;\n"
                    "function Work(n: Integer): Integer;\n"
                    "begin\n"
                    "  s := IntToStr(n) + 'x';\n"
                    "  Result := Length(s);\n"
                    "end;\n"
                    "begin\n"
                    "end.");
    ASSERT_TRUE(script.Compile()) << script.ErrorMsg();
    script.Execute();
    TfsProcVariable* work = script.FindProc("Work");
    ASSERT_TRUE(work);
    const Variant argument(12345);
    const std::int64_t before = bench::allocations_so_far();
    const Variant result = script.CallFunction2(work, {&argument, 1});
    EXPECT_GT(bench::allocations_so_far() - before, 0);
    EXPECT_EQ(result.to_int(), 6);
}

INSTANTIATE_TEST_SUITE_P(Scripts, WarmedUpCall, testing::ValuesIn(call_cases),
                         [](const testing::TestParamInfo<TCallCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace veltran
