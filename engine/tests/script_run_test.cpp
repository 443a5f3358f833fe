// Compiling and running scripts: the edge cases of statements, expressions,
// designators, declarations and the host calls, each as a small program and
// what it logs.
#include "engine/compile/expression_builder.h"
#include "engine/front/language_registry.h"
#include "engine/front/pascal_grammar.h"
#include "engine/proc_variable.h"
#include "engine/run/run_state.h"
#include "engine/script.h"
#include "engine/script_exception.h"
#include "engine/text/text.h"
#include "engine/variant_ops.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace veltran {
namespace {

// A module script below a host scope that offers Log(v) and the constant
// HostLimit (7): each value logged is kept as its text, and its type code
// when asked.
class ScriptRun : public testing::Test {
protected:
    // Builds the three-level scope every test uses. The script resolves names through host, and
    // host resolves them through fsGlobalUnit(), which supplies the library routines and constants
    // the programs call, such as IntToStr, VarType, Chr and varString. Tests add more host methods
    // in their own bodies before they compile.
    ScriptRun() {
        host.Parent = fsGlobalUnit();
        // HostLimit is the constant the Defaults cases name in a parameter default. P(x: Integer =
        // HostLimit) called with no argument logs 7.
        host.AddConst("HostLimit", "Integer", Variant(7));
        // Log is the only output the expectations read. The callback gets the call's arguments in
        // p, so p[0] is the single Variant argument. It must return a Variant even though Log is a
        // procedure, so it returns an empty one.
        host.AddMethod("procedure Log(v: Variant)",
                       [this](void*, TfsClassVariable*, const std::string&, std::span<Variant> p) {
                           // A Null argument is stored as the word Null instead of being converted
                           // to text. That is what lets cases such as v := Null; v := v + w;
                           // Log(v) expect the token Null in the joined output.
                           lines.push_back(p[0].is_null() ? "Null" : p[0].to_utf8());
                           // types grows in step with lines, so types[k] is the Variant type code
                           // of the k-th logged value. Tests compare it with varInteger, varDouble
                           // or varInt64 to see how arithmetic widened a result. In the
                           // expectations 3 is logged for Integers, 5 for Doubles and 20 for sums
                           // past 32 bits.
                           types.push_back(p[0].vtype());
                           return Variant();
                       });
        // Names the script does not declare are looked up in host and then in the global unit. A
        // name the script declares itself hides the host's or library's one, as the shadowing
        // tests show.
        script.Parent = &host;
    }

    // The compile error as "message at position", or "" when it compiles.
    std::string compile(const std::string& text) {
        // SetLines replaces the whole source, so a second compile on the same fixture compiles
        // only the new text. The position comes back as line:column, e.g. 1:18 for an error in a
        // one-line program.
        script.SetLines(text);
        // Compile reports a failed program through its result, not by throwing. The exception is
        // an unknown SyntaxType, which throws (see AnUnknownLanguageRaisesOutOfCompile).
        if (script.Compile()) return "";
        // Message and position are joined with " at ". So an expected text like "Undeclared
        // identifier: 'Late' at 1:24" pins both what the parser rejected and where it stood.
        return script.ErrorMsg() + " at " + script.ErrorPos();
    }

    // What the program logs, joined by blanks; a compile error or the error
    // the run raised ends the text.
    std::string run(const std::string& text) {
        // A compile failure short-circuits: nothing executes and the result starts with "error: ".
        // An expectation can therefore never mistake a compile error for a run-time one.
        const std::string error = compile(text);
        if (!error.empty()) return "error: " + error;
        try {
            // Execute runs the global initializers and the main block. A script error escapes as
            // TfsException and becomes one last line after whatever the program logged before it,
            // e.g. "finally raised EDivByZero: Division by zero".
            script.Execute();
        } catch (const TfsException& e) {
            // Only TfsException is caught; any other exception propagates and fails the test. A
            // run ended by Terminate or by the step limit raises nothing here and adds no line.
            lines.push_back("raised " + e.class_name() + ": " + e.message());
        }
        // lines is never cleared by run, so running twice in one fixture would join both runs'
        // output. Tests that run again call lines.clear() first. An empty log joins to "", which
        // is what the cases expecting an empty result rely on.
        std::string joined;
        for (const std::string& line : lines)
            joined += (joined.empty() ? "" : " ") + line;
        // Items are separated by single blanks, so a logged value that itself contains blanks
        // cannot be told apart from two values. The expectations are written with that in mind,
        // e.g. "Could not convert variant ...".
        return joined;
    }

    // The scope between the script and the global unit. Tests add methods such as Poll, Stop, Eval
    // and Meddle to it, and a second script given this parent (the IL test) sees the same Log.
    TfsScript host;
    // The script under test. Every compile and run in one fixture reuses it, which is why the
    // tests that compile twice either Clear it or rely on SetLines replacing the source.
    TfsScript script;
    // Text of each logged value in call order. The Log callback and every expectation share it,
    // and it keeps growing across runs until a test clears it.
    std::vector<std::string> lines;
    // The vtype() of each logged value, index for index with lines.
    std::vector<std::uint16_t> types;
};

// One parameterized program. name becomes the gtest case name through case_name, program is the
// complete source, and expected is what run returns: the joined log, possibly ending in a "raised"
// line, or a single "error:" line.
struct ProgramCase {
    const char* name;
    const char* program;
    const char* expected;
};

// Each parameter gets a fresh fixture, so every program compiles into a new host and script with
// an empty log. In ElementArithmetic, for instance, a[1] := 2.6 stores 3 and a[2] := '4' stores 4
// into the Integer array. a[0] + a[1] then gives 5 + 3 = 8, a[3] + 1 on the never-set element
// gives 1, and v * 2 + a[0] gives 3 * 2 + 5 = 11.
class Programs : public ScriptRun, public testing::WithParamInterface<ProgramCase> {};

// Each program runs once and its whole log is compared. break_in_if_leaves_the_loop logs 3 because
// break at i = 3 leaves i there. continue_in_while_goes_on adds i = 1, 3 and 4 into 8, skipping 2.
// for_bounds_are_evaluated_once logs 2 because n := 5 in the body does not move the bound read as
// 2 before the first pass. integer_beside_double_widens gives 1 + 3 * 0.5 = 2.5 with code 5, and
// 1.5 - 0.5 = 1 still with code 5.
TEST_P(Programs, LogWhatTheyShould) {
    // locals_start_from_the_outer_values_and_come_back logs 6653. k grows 3, 5, 6, 6 down the
    // calls, F(0) returns 6, and the way back gives 6 * 10 + 6 = 66, then 665, then 6653; the
    // later F(1) starts from the restored 3 and gives 44. a_var_parameter_passed_on returns 13
    // from C(6) after 25 calls, each adding 1 to k. default_arguments gives D(1,7) + D(1,8) = 15 +
    // 16 = 31.
    EXPECT_EQ(run(GetParam().program), GetParam().expected);
}

// Returns the case's own name, so gtest reports e.g.
// Statements/Programs.LogWhatTheyShould/for_downto. gtest requires these names to be unique within
// an instantiation and made of letters, digits and underscores.
std::string case_name(const testing::TestParamInfo<ProgramCase>& info) {
    return info.param.name;
}

// ---- statements ------------------------------------------------------------------

INSTANTIATE_TEST_SUITE_P(
    Statements, Programs,
    testing::Values(
        ProgramCase{"break_in_if_leaves_the_loop",
                    "var i: Integer; begin for i := 1 to 5 do if i = 3 then break; Log(i) end.",
                    "3"},
        ProgramCase{
            "continue_in_while_goes_on",
            "var i, n: Integer; begin while i < 4 do begin i := i + 1; if i = 2 then continue; "
            "n := n + i end; Log(n) end.",
            "8"},
        ProgramCase{"variable_op_variable_reads_both_afresh_each_time",
                    "var a, b, v: Variant; i: Integer; begin a := 1; b := 0; for i := 1 to 4 do "
                    "begin b := b + a; a := a + a end; Log(b); v := 'ab'; v := v + v; Log(v); "
                    "i := 3; i := i * i; Log(i) end.",
                    "15 abab 9"},
        ProgramCase{"continue_in_repeat_still_tests",
                    "var i: Integer; begin repeat i := i + 1; continue; until i = 3; Log(i) end.",
                    "3"},
        ProgramCase{"exit_in_loop_leaves_the_procedure",
                    "procedure P; var i: Integer; begin for i := 1 to 3 do begin Log(i); exit end; "
                    "Log('after') end; begin P; Log('back') end.",
                    "1 back"},
        ProgramCase{"exit_in_try_finally_runs_finally",
                    "procedure P; begin try exit finally Log('finally') end; Log('never') end; "
                    "begin P; Log('back') end.",
                    "finally back"},
        ProgramCase{"exit_in_main_block_ends_it", "begin Log(1); exit; Log(2) end.", "1"},
        ProgramCase{"for_start_above_end_runs_no_pass",
                    "var i: Integer; begin i := 7; for i := 5 to 1 do Log('pass'); Log(i) end.",
                    "7"},
        ProgramCase{"for_leaves_the_last_value",
                    "var i: Integer; begin for i := 1 to 3 do ; Log(i) end.", "3"},
        ProgramCase{"for_body_cannot_shorten_the_loop",
                    "var i, n: Integer; begin for i := 1 to 3 do begin i := 10; n := n + 1 end; "
                    "Log(n); Log(i) end.",
                    "3 10"},
        ProgramCase{"for_downto", "var i: Integer; begin for i := 3 downto 1 do Log(i) end.",
                    "3 2 1"},
        ProgramCase{"for_up_to_the_highest_integer_ends",
                    "var i, n: Integer; begin for i := 2147483645 to 2147483647 do n := n + 1; "
                    "Log(n); Log(i) end.",
                    "3 2147483647"},
        ProgramCase{"for_down_to_the_lowest_integer_ends",
                    "var i, n: Integer; begin for i := -2147483646 downto -2147483647 - 1 do "
                    "n := n + 1; Log(n); Log(i) end.",
                    "3 -2147483648"},
        ProgramCase{"for_bounds_are_evaluated_once",
                    "var i, n: Integer; begin n := 2; for i := 1 to n do n := 5; Log(i) end.", "2"},
        ProgramCase{
            "case_ranges_and_lists",
            "var i: Integer; begin for i := 0 to 6 do case i of 1, 3..5: Log(i); 6: Log('six') "
            "end end.",
            "1 3 4 5 six"},
        ProgramCase{"case_first_selector_wins",
                    "begin case 4 of 3..5: Log('range'); 4: Log('single') end end.", "range"},
        ProgramCase{"case_selector_without_statement_goes_to_else",
                    "begin case 2 of 1: Log(1); 2: ; else Log('else') end end.", "else"},
        ProgramCase{"case_on_strings",
                    "begin case 'x' of 'a'..'f': Log('low'); 'x', 'y': Log('xy') end end.", "xy"},
        ProgramCase{"case_of_integer_entries_on_other_values_follows_the_variant_rules",
                    "var v: Variant; begin v := 4.0; case v of 1: Log('one'); 3..5: Log('range') "
                    "end; v := '2'; case v of 2: Log('two') else Log('not two') end end.",
                    "range two"},
        ProgramCase{"case_negative_labels_and_values_beside_them",
                    "var i: Integer; begin for i := -3 to 3 do case i of -2: Log('m2'); 0..1: "
                    "Log('z'); 2, -3: Log('e') else Log('x') end end.",
                    "e m2 x z z e x"},
        ProgramCase{"case_on_values_beyond_32_bits_is_not_cut_to_them",
                    "var i: Integer; begin i := 2147483647; case i * 2 + 2 of 0: Log('cut') "
                    "else Log('else') end; case i * 2 - 4294967292 of 2: Log('two') end end.",
                    "else two"},
        ProgramCase{"case_labels_far_apart",
                    "var i: Integer; begin for i := 99999 to 100001 do case i of 1: Log('one'); "
                    "100000: Log('far') else Log('else') end end.",
                    "else far else"},
        ProgramCase{"case_range_with_bounds_reversed_is_empty",
                    "begin case 3 of 5..1: Log('empty') else Log('else') end; Log(3 in [5..1]) "
                    "end.",
                    "else False"},
        ProgramCase{"if_on_text_converts",
                    "var v: Variant; begin v := 'True'; if v then Log('yes') end.", "yes"},
        ProgramCase{
            "if_on_other_text_raises",
            "var v: Variant; begin v := 'abc'; if v then Log('yes') end.",
            "raised EVariantTypeCastError: Could not convert variant of type (UnicodeString) into "
            "type (Boolean)"},
        ProgramCase{"except_reads_the_message",
                    "var z: Integer; begin try z := 1 div z except Log(ExceptionClassName); "
                    "Log(ExceptionMessage) end end.",
                    "EDivByZero Division by zero"},
        ProgramCase{
            "error_in_except_propagates",
            "var z: Integer; begin try z := 1 div z except z := 1 div z end; Log('never') end.",
            "raised EDivByZero: Division by zero"},
        ProgramCase{"finally_runs_on_error_then_it_propagates",
                    "var z: Integer; begin try z := 1 div z finally Log('finally') end end.",
                    "finally raised EDivByZero: Division by zero"},
        ProgramCase{
            "finally_runs_fully_after_break",
            "var i: Integer; begin for i := 1 to 3 do try break finally Log('a'); Log('b') end; "
            "Log(i) end.",
            "a b 1"},
        ProgramCase{"with_on_a_variant_binds_at_run_time",
                    "var v: Variant; begin with v do Log('body') end.", "body"},
        ProgramCase{"with_member_on_a_variant_fails_at_first_use",
                    "var v: Variant; begin v := 1; with v do Width := 2 end.",
                    "raised Exception: Undeclared identifier: 'Width'"},
        ProgramCase{"float_for_variable_holds_integers",
                    "var f: Double; begin for f := 1 to 2 do Log(f) end.", "1 2"}),
    case_name);

// Arithmetic over Variants holding Integers and Doubles, in the statement
// forms that compute it without Variants, against the Variant rules: the
// value and its type code, and the errors, which those forms leave to the
// Variant operation.
INSTANTIATE_TEST_SUITE_P(
    VariantNumbers, Programs,
    testing::Values(
        ProgramCase{"integer_beside_double_widens",
                    "var v, w: Variant; i: Integer; begin v := 1; w := 0.5; i := 3; "
                    "v := v + i * w; Log(v); Log(VarType(v)); v := 1.5; v := v - w; Log(v); "
                    "Log(VarType(v)) end.",
                    "2.5 5 1 5"},
        ProgramCase{"two_integers_stay_integer_until_they_do_not_fit",
                    "var v: Variant; i: Integer; begin v := 5; i := 1; v := v - i * 2; Log(v); "
                    "Log(VarType(v)); v := 2147483647; v := v + i; Log(v); Log(VarType(v)) end.",
                    "3 3 2147483648 20"},
        ProgramCase{"division_gives_a_double_even_of_integers",
                    "var v, x: Variant; i: Integer; begin v := 7; i := 2; v := v / i; Log(v); "
                    "Log(VarType(v)); x := i / 4; Log(x); Log(VarType(x)); x := i * 0.25 - 1; "
                    "Log(x) end.",
                    "3.5 5 0.5 5 -0.5"},
        ProgramCase{"a_double_variable_stores_a_double",
                    "var d: Double; i: Integer; begin d := 1; i := 2; d := d + i; Log(d); "
                    "Log(VarType(d)); d := d / 4; Log(d); for d := 1 to 1 do ; d := d - i; "
                    "Log(VarType(d)) end.",
                    "3 5 0.75 5"},
        ProgramCase{"other_operands_follow_the_variant_rules",
                    "var v, w: Variant; j: Int64; a: array[2] of Variant; begin v := '1.5'; "
                    "w := 2; v := v + w; Log(VarType(v)); v := Null; v := v + w; Log(v); "
                    "v := 1.5; j := 3; v := v * j; Log(v); a[0] := 0.25; v := 2; v := v * a[0]; "
                    "Log(v) end.",
                    "5 Null 4.5 0.5"},
        ProgramCase{"an_infinite_result_raises",
                    "var v: Variant; i: Integer; begin v := 1e308; i := 10; v := v * i end.",
                    "raised EOverflow: Floating point overflow"},
        ProgramCase{"zero_divided_by_zero_raises",
                    "var v: Variant; i: Integer; begin v := 0; v := v / i end.",
                    "raised EInvalidOp: Invalid floating point operation"}),
    case_name);

// A for loop over a Double variable stores its counter as an Integer Variant, so Log(f) inside the
// loop records varInteger. The plain assignment f := 1 afterwards converts to the declared type
// and records varDouble. Both log the text 1, so only types tells them apart.
TEST_F(ScriptRun, ForOverAFloatVariableStoresIntegers) {
    run("var f: Double; begin for f := 1 to 1 do Log(f); f := 1; Log(f) end.");
    EXPECT_EQ(types, (std::vector<std::uint16_t>{varInteger, varDouble}));
}

// ---- expressions and designators -------------------------------------------------------

INSTANTIATE_TEST_SUITE_P(
    Expressions, Programs,
    testing::Values(
        ProgramCase{"priorities", "begin Log(1 + 2 * 3); Log(10 - 4 - 3); Log(-2 * 3) end.",
                    "7 3 -6"},
        ProgramCase{"not_binds_tightest",
                    "var a: Boolean; begin a := False; Log(not a = True) end.", "True"},
        ProgramCase{"comparisons_chain", "begin Log(1 < 2 < 3) end.",
                    "error: Incompatible types at 1:18"},
        ProgramCase{"division_kinds", "begin Log(7 / 2); Log(7 div 2); Log(7 mod 2) end.",
                    "3.5 3 1"},
        ProgramCase{"typed_integer_division_at_the_edges",
                    "var i, j, k: Integer; begin i := -2147483648; j := -1; "
                    "Log(i div j = 2147483648); Log(i mod j = 0); j := -2; k := i div j; Log(k); "
                    "i := -7; j := 2; k := i mod j; Log(k); k := i div j; Log(k); "
                    "i := -2147483648; j := 3; k := i mod j; Log(k); j := 0; k := i mod j end.",
                    "True True 1073741824 -1 -3 -2 raised EDivByZero: Division by zero"},
        ProgramCase{"integer_operator_on_a_variable_and_a_constant_in_comparisons_and_stores",
                    "var i, k: Integer; begin i := 7; Log(i mod 3 = 1); Log(i * 2 > 13); "
                    "Log(i - 8 < 0); k := i div 2; Log(k); i := 2147483647; Log(i + 1 > 0); "
                    "if i mod 0 = 0 then Log('never') end.",
                    "True True True 3 True raised EDivByZero: Division by zero"},
        ProgramCase{"integer_results_keep_their_kind_where_an_intermediate_leaves_32_bits",
                    "var i, j: Integer; v: Variant; a: array[3] of Integer; begin "
                    "i := 2147483647; j := -2147483648; "
                    "v := i + 1 - 1; Log(VarType(v)); v := (i * 4) div 4; Log(VarType(v)); "
                    "v := i - 1 + 1; Log(VarType(v)); v := -j; Log(VarType(v)); Log(v); "
                    "v := -(j + 1); Log(VarType(v)); Log(v); "
                    "a[0] := i + 1 - 1; Log(VarType(a[0])); "
                    "a[1] := i * 2 - i; Log(VarType(a[1])); Log(a[1]); "
                    "a[2] := j mod (-1); Log(VarType(a[2])); Log(a[2]); "
                    "v := j div (-1); Log(VarType(v)); Log(v); "
                    "v := 7 mod i - 3; Log(VarType(v)); Log(v) end.",
                    "20 20 3 20 2147483648 3 2147483647 20 20 2147483647 3 0 20 2147483648 3 4"},
        ProgramCase{"variant_text_adds_numerically",
                    "var v: Variant; begin v := '5'; Log(v + 1); Log(1 + v) end.", "6 6"},
        ProgramCase{"integer_overflow_widens_then_fails_on_store",
                    "var i: Integer; v: Variant; begin i := 2147483647; v := i + 1; Log(v); i := i "
                    "+ 1 end.",
                    "2147483648 raised EVariantOverflowError: Variant overflow"},
        ProgramCase{"bitwise_on_integers_logic_on_booleans",
                    "begin Log(6 and 3); Log(True and False); Log(6 or 1) end.", "2 False 7"},
        ProgramCase{"sets",
                    "var x: Integer; begin for x := 0 to 6 do if x in [1, 3..5] then Log(x) end.",
                    "1 3 4 5"},
        ProgramCase{"character_set", "begin Log('c' in ['a'..'f']); Log('z' in ['a'..'f']) end.",
                    "True False"},
        ProgramCase{"in_a_variant_array",
                    "var v: Variant; begin v := [1, 5, Null, 9]; Log(7 in v); Log(2 in v) end.",
                    "True False"},
        ProgramCase{"address_is_the_name", "procedure MyProc; begin end; begin Log(@MyProc) end.",
                    "MyProc"},
        ProgramCase{"string_index_within_bounds",
                    "var s: String; begin s := 'abc'; Log(s[1] + s[3]); s[2] := 'Xyz'; Log(s) end.",
                    "ac aXc"},
        ProgramCase{"string_index_zero_is_outside",
                    "var s: String; begin s := 'abc'; Log(s[0]) end.",
                    "raised ERangeError: Range check error"},
        ProgramCase{"string_index_beyond_length_is_outside",
                    "var s: String; begin s := 'abc'; s[4] := 'x' end.",
                    "raised ERangeError: Range check error"},
        ProgramCase{
            "parameter_string_index",
            "procedure P(s: String); begin Log(s[2]); s[2] := 'Z'; Log(s) end; begin P('abc') end.",
            "b aZc"},
        ProgramCase{"by_reference_argument_that_is_an_expression",
                    "procedure P(var x: Integer); begin x := 5 end; var i: Integer; begin i := 1; "
                    "P(i + 1); Log(i); P(i); Log(i) end.",
                    "1 5"},
        ProgramCase{"integer_function_calls_in_integer_expressions",
                    "var x: Integer; v: Variant; function Bump: Integer; begin x := 100; "
                    "Result := 1 end; function Big: Integer; begin Result := 2147483647 end; "
                    "begin x := 1; x := x + Bump; Log(x); v := Big + Big; Log(v); Log(-Big); "
                    "x := Big + Big end.",
                    "2 4294967294 -2147483647 raised EVariantOverflowError: Variant overflow"},
        ProgramCase{"recursion_keeps_each_calls_locals",
                    "function F(n: Integer): Integer; var k: Integer; begin k := n; if n > 0 then "
                    "Result := F(n - 1) + k else Result := 0 end; begin Log(F(4)) end.",
                    "10"},
        ProgramCase{"variant_array_index_after_a_call",
                    "function Pair: Variant; begin Result := [10, 20] end; begin Log(Pair[1]) end.",
                    "20"},
        ProgramCase{"member_on_a_null_variant_compiles_late_bound",
                    "var v: Variant; begin Log('compiled'); v.Caption := 'x' end.",
                    "compiled raised Exception: Undeclared identifier: 'Caption'"},
        ProgramCase{
            "short_circuit_only_on_booleans",
            "var n: Integer; function T(v: Integer): Integer; begin n := n + 1; Result := v end; "
            "begin Log((T(0) and T(1)) = 0); Log(n) end.",
            "True 2"}),
    case_name);

// ---- recursive calls ------------------------------------------------------------------
// A call of a procedure that is already running saves the outer call's
// values and puts them back; arguments that run no code are evaluated before
// the save and the result and the parameters exchanged with the saved slots.

INSTANTIATE_TEST_SUITE_P(
    RecursiveCalls, Programs,
    testing::Values(
        ProgramCase{"parameters_come_back_after_the_inner_call",
                    "procedure G(n: Integer); begin if n > 0 then begin G(n - 1); Log(n) end end; "
                    "begin G(3) end.",
                    "1 2 3"},
        ProgramCase{"a_result_set_before_the_inner_call_survives_it",
                    "function F(n: Integer): String; begin Result := 'r' + IntToStr(n); if n > 0 "
                    "then Log(F(n - 1)); Result := Result + '!' end; begin Log(F(2)) end.",
                    "r0! r1! r2!"},
        ProgramCase{"locals_start_from_the_outer_values_and_come_back",
                    "function F(n: Integer): Integer; var k: Integer; begin k := k + n; if n > 0 "
                    "then Result := F(n - 1) * 10 + k else Result := k end; begin Log(F(3)); "
                    "Log(F(1)) end.",
                    "6653 44"},
        ProgramCase{"arguments_read_the_outer_parameters_before_any_is_set",
                    "function S(a, b: Integer): String; begin if a > 10 then Result := "
                    "IntToStr(a) + ',' + IntToStr(b) else Result := S(b + 3, a) end; "
                    "begin Log(S(1, 2)) end.",
                    "11,7"},
        ProgramCase{"string_parameters_and_results",
                    "function J(a, b: String): String; begin if Length(a) > 4 then Result := a + "
                    "'|' + b else Result := J(b + 'x', a + 'y') end; begin Log(J('a', 'b')) end.",
                    "ayxyx|bxyxy"},
        ProgramCase{"variant_parameters_and_results",
                    "function V(x: Variant; n: Integer): Variant; begin if n = 0 then Result := x "
                    "else Result := V(x + x, n - 1) + x end; begin Log(V('ab', 2)); "
                    "Log(V(1.5, 2)) end.",
                    "ababababababab 10.5"},
        ProgramCase{"a_var_parameter_passed_on",
                    "function C(n: Integer; var calls: Integer): Integer; begin calls := calls + "
                    "1; if n < 2 then Result := 1 else Result := C(n - 1, calls) + C(n - 2, calls) "
                    "end; var k: Integer; begin Log(C(6, k)); Log(k) end.",
                    "13 25"},
        ProgramCase{"a_result_never_set_is_the_empty_value",
                    "function NoSet(n: Integer): Integer; begin if n > 0 then Log(NoSet(n - 1) + "
                    "n) end; begin Log(NoSet(2)) end.",
                    "1 2 0"},
        ProgramCase{"default_arguments",
                    "function D(a: Integer; b: Integer = 7): Integer; begin if a = 0 then Result "
                    ":= b else Result := D(a - 1) + D(a - 1, b + 1) end; begin Log(D(2)) end.",
                    "31"},
        ProgramCase{"an_argument_that_is_a_variable_and_a_constant_of_any_value",
                    "function G(v: Variant; d: Integer): Variant; var k: Integer; begin k := d; "
                    "if d = 0 then Result := v else Result := G(v + 1, k - 1) end; "
                    "function H(n: Integer): Integer; begin if n >= 2147483647 then Result := n "
                    "else Result := H(n + 1) - 1 end; begin Log(G(2147483647, 1)); "
                    "Log(VarType(G(2147483646, 2))); Log(G(1.5, 2)); Log(G('1', 1)); "
                    "Log(G(-2147483647, 3)); Log(H(2147483645)); Log(G(Null, 1)) end.",
                    "2147483648 20 3.5 2 -2147483644 2147483645 Null"},
        ProgramCase{"an_argument_that_calls",
                    "function N(a, b: Integer): Integer; begin if a = 0 then Result := b else "
                    "Result := N(a - 1, N(a - 1, b + 1)) end; begin Log(N(3, 0)) end.",
                    "7"},
        ProgramCase{"exit_in_the_inner_call",
                    "function E(n: Integer): Integer; begin Result := n; if n > 2 then Exit; "
                    "Result := E(n + 1) * 2; Log(Result) end; begin Log(E(0)) end.",
                    "6 12 24 24"},
        ProgramCase{"an_error_in_an_argument_leaves_the_outer_values",
                    "function F(n: Integer): Integer; var z: Integer; begin try Result := "
                    "F(n div z) except Result := n end; Log(n) end; begin Log(F(3)) end.",
                    "3 3"},
        ProgramCase{"an_error_in_the_inner_call_puts_the_outer_values_back",
                    "function D(n: Integer): Integer; var s: String; begin s := 'l' + IntToStr(n); "
                    "if n = 0 then RaiseException('bottom'); try Result := D(n - 1) except "
                    "Log(s + ' ' + ExceptionMessage); Result := n end end; begin Log(D(2)) end.",
                    "l1 bottom 1"},
        ProgramCase{"too_deep_raises_and_the_next_call_runs",
                    "function Down(n: Integer; s: String): Integer; begin if n = 0 then Result := "
                    "0 else Result := Down(n - 1, s) + 1 end; begin try Log(Down(100000000, 'x')) "
                    "except Log(ExceptionMessage) end; Log(Down(3, 'y')) end.",
                    "Stack overflow 3"},
        ProgramCase{"too_deep_with_a_string_local_then_a_normal_call",
                    "function Down(n: Integer): String; var s: String; begin s := 'v' + "
                    "IntToStr(n); if n = 0 then Result := s else Result := Down(n - 1) end; "
                    "begin try Log(Down(100000000)) except Log(ExceptionMessage) end; "
                    "Log(Down(2)) end.",
                    "Stack overflow v0"},
        ProgramCase{"a_string_local_the_inner_call_changes",
                    "function W(n: Integer): String; var s: String; begin s := s + IntToStr(n); "
                    "if n > 0 then Result := W(n - 1) + ':' + s else Result := s end; "
                    "begin Log(W(3)); Log(W(1)) end.",
                    "3210:321:32:3 310:31"},
        ProgramCase{"array_and_variant_locals",
                    "function A(n: Integer; v: Variant): Variant; var loc: array[2] of Integer; "
                    "d: Variant; begin loc[0] := loc[0] + n; d := v; if n > 0 then Result := "
                    "A(n - 1, d + 1) + loc[0] else Result := v; Log(loc[0]) end; "
                    "begin Log(A(3, 10)) end.",
                    "6 6 5 3 27"},
        ProgramCase{"an_array_parameter_is_a_copy_per_call",
                    "function P(n: Integer; a: Variant): Integer; begin a[0] := a[0] + n; if n > "
                    "0 then Result := P(n - 1, a) + a[0] else Result := a[0] end; var arr: "
                    "array[1] of Integer; begin arr[0] := 1; Log(P(3, arr)); Log(arr[0]) end.",
                    "24 1"},
        ProgramCase{"an_inner_result_never_set_is_the_reset_value",
                    "function NoSet(n: Integer): Integer; begin if n > 0 then Log(NoSet(n - 1)) "
                    "end; begin NoSet(2) end.",
                    "0 0"},
        ProgramCase{"a_string_result_never_set_is_empty",
                    "function S(n: Integer): String; begin if n > 0 then Log(S(n - 1) + 'x') end; "
                    "begin Log(S(2) + '.') end.",
                    "x x ."},
        ProgramCase{"mutual_recursion_through_a_nested_function",
                    "function IsEven(n: Integer): Boolean; var tag: String; function IsOdd(m: "
                    "Integer): Boolean; begin if m = 0 then Result := False else Result := "
                    "IsEven(m - 1) end; begin tag := tag + 'e'; if n = 0 then Result := True "
                    "else Result := IsOdd(n - 1); if n = 7 then Log(tag) end; "
                    "begin Log(IsEven(10)); Log(IsEven(7)) end.",
                    "True ee False"},
        ProgramCase{"an_error_passes_several_frames_and_each_is_restored",
                    "function D(n: Integer; s: String): Integer; var loc: String; begin loc := s "
                    "+ IntToStr(n); if n = 0 then RaiseException('bottom'); try Result := "
                    "D(n - 1, loc) * 2 except Log(loc + ' ' + IntToStr(n)); Result := n end; if "
                    "n = 3 then RaiseException('top ' + loc) end; begin try Log(D(4, 's')) "
                    "except Log(ExceptionMessage) end end.",
                    "s4321 1 s4 4 4"},
        ProgramCase{"a_body_of_nested_blocks_with_exit",
                    "function E(n: Integer): Integer; begin begin begin Result := n; if n < 2 "
                    "then Exit; Result := E(n - 1) + E(n - 2); if n > 4 then Log(Result) end end "
                    "end; begin Log(E(6)) end.",
                    "5 8 8"},
        ProgramCase{"a_body_that_is_one_try_statement_catches_its_own_error",
                    "function F(n: Integer): Integer; begin try if n = 0 then "
                    "RaiseException('x'); Result := F(n - 1) + 1 except Result := 10 * n + 7 end "
                    "end; begin Log(F(2)) end.",
                    "9"}),
    case_name);

// ---- array elements in arithmetic stored into an Integer ------------------------------------

INSTANTIATE_TEST_SUITE_P(
    ElementArithmetic, Programs,
    testing::Values(
        ProgramCase{"elements_that_are_no_integer_follow_the_variant_rules",
                    "var a: array[4] of Integer; v: Variant; n: Integer; begin a[0] := 5; "
                    "v := 2.6; a[1] := v; v := '4'; a[2] := v; n := a[0] + a[1]; Log(n); "
                    "n := a[2] * 2; Log(n); n := a[3] + 1; Log(n); v := 3; n := v * 2 + a[0]; "
                    "Log(n) end.",
                    "8 8 1 11"},
        ProgramCase{"negative_division_and_remainder",
                    "var a: array[1] of Integer; n: Integer; begin a[0] := -7; n := a[0] div 2; "
                    "Log(n); n := a[0] mod 2; Log(n) end.",
                    "-3 -1"},
        ProgramCase{"an_index_that_calls_runs_once",
                    "var a: array[1] of Integer; n, c: Integer; function K: Integer; begin "
                    "c := c + 1; Result := 0 end; begin a[0] := 5; n := a[K] + 1; Log(n); "
                    "Log(c) end.",
                    "6 1"},
        ProgramCase{"two_dimensions",
                    "var b: array[2, 2] of Integer; n: Integer; begin b[1, 1] := 7; "
                    "n := b[1, 1] + 1; Log(n) end.",
                    "8"},
        ProgramCase{"beyond_integer_widens_or_overflows",
                    "var a: array[1] of Integer; n: Integer; v: Variant; begin "
                    "a[0] := 2147483647; v := a[0] + 1; Log(v); n := a[0] - 1 + 1; Log(n); "
                    "n := a[0] + 1 end.",
                    "2147483648 2147483647 raised EVariantOverflowError: Variant overflow"},
        ProgramCase{"remainder_by_a_zero_element",
                    "var a: array[2] of Integer; n: Integer; begin a[0] := 3; "
                    "n := a[0] mod a[1] end.",
                    "raised EDivByZero: Division by zero"},
        ProgramCase{"stores_keep_what_the_expression_gives_and_run_the_index_once",
                    "var a: array[4] of Integer; b: array[2, 2] of Integer; c: Integer; "
                    "function K: Integer; begin c := c + 1; Result := 1 end; begin "
                    "a[K] := 2147483647 + 1; Log(a[1]); Log(c); b[1, 0] := c * 3; Log(b[1, 0]); "
                    "a[2] := K + 1; Log(a[2]); Log(c) end.",
                    "2147483648 1 3 2 2"},
        ProgramCase{"variant_targets_take_integers_and_everything_else",
                    "var a: array[2] of Integer; v, w: Variant; procedure P(var x: Variant; "
                    "y: Variant); begin x := (x + y) mod 7 end; begin w := 'ab'; v := w + w; "
                    "Log(v); w := 2.5; v := w * 2; Log(v); w := 3; a[0] := 4; "
                    "v := w * a[0] - 1; Log(v); v := 5; P(v, 4); Log(v); v := w div 0 end.",
                    "abab 5 11 2 raised EDivByZero: Division by zero"},
        ProgramCase{"index_out_of_bounds",
                    "var a: array[2] of Integer; n: Integer; begin n := a[2] + 1 end.",
                    "raised EVariantBadIndexError: Variant or safe array index out of bounds"}),
    case_name);

// ---- operators over elements and variables of known forms, read in place ------------------
// Each case crosses what the in-place path handles (Integers, Doubles) into
// what it leaves to the Variant operation: results beyond 32 bits, zero
// divisors, bounds, strings, Null, Int64, Booleans and empty elements.

INSTANTIATE_TEST_SUITE_P(
    OperatorForms, Programs,
    testing::Values(
        // Conditions over Integer parameters, locals and constants compare
        // the int32 values; every other kind keeps the Variant comparison.
        ProgramCase{"integer_conditions_at_the_int32_limits",
                    "var s: String; procedure B(c: Boolean); begin if c then s := s + '1' else "
                    "s := s + '0' end; procedure P(n, m: Integer); var k: Integer; begin "
                    "k := n; if n < m then B(True) else B(False); if n > m then B(True) else "
                    "B(False); if n <= -2147483648 then B(True) else B(False); "
                    "if n >= -2147483647 then B(True) else B(False); if n = -2147483648 then "
                    "B(True) else B(False); if n <> -2147483648 then B(True) else B(False); "
                    "if m < 2147483647 then B(True) else B(False); if m > 2147483646 then "
                    "B(True) else B(False); if m >= 2147483647 then B(True) else B(False); "
                    "if k = n then B(True) else B(False); if m <> n then B(True) else B(False); "
                    "if k < 0 then B(True) else B(False) end; begin P(-2147483648, 2147483647); "
                    "Log(s) end.",
                    "101010011111"},
        ProgramCase{"conditions_beside_int64_strings_null_and_doubles",
                    "var s: String; procedure B(c: Boolean); begin if c then s := s + '1' else "
                    "s := s + '0' end; procedure P(n: Integer; v: Variant); var w, z: Variant; "
                    "begin v := v + 1; if v > 2147483647 then B(True) else B(False); if v > n "
                    "then B(True) else B(False); if v < 0 then B(True) else B(False); w := '10'; "
                    "if w > 9 then B(True) else B(False); if w = 10 then B(True) else B(False); "
                    "z := Null; if z = 1 then B(True) else B(False); if z <> 1 then B(True) "
                    "else B(False); v := 2.5; if v > 2 then B(True) else B(False); Log(s); "
                    "w := 'abc'; if w < 3 then Log('x') end; begin P(2147483647, 2147483647) "
                    "end.",
                    "11011011 raised EVariantTypeCastError: Could not convert variant of type "
                    "(UnicodeString) into type (Double)"},
        ProgramCase{
            "element_sum_mod",
            "var a: array[6] of Integer; d: array[4] of Double; va: array[7] of Variant; i, j, t: "
            "Integer; v, w: Variant; x: Double; "
            "begin for i := 0 to 5 do a[i] := i * 3 - 7; t := 0; for i := 0 to 5 do begin t "
            ":= (t + a[i]) mod 7; Log(t) end; for i := 0 to 5 do t := (t - a[i]) mod 5; "
            "Log(t) end.",
            "0 -4 -5 -3 2 3 0"},
        ProgramCase{
            "element_add_overflows_into_int64",
            "var a: array[6] of Integer; d: array[4] of Double; va: array[7] of Variant; i, j, t: "
            "Integer; v, w: Variant; x: Double; "
            "begin a[1] := 2147483647; v := a[1] + 1; Log(v); Log(VarType(v)); a[2] := "
            "-2147483647 - 1; v := a[2] - 1; Log(v); Log(VarType(v)); v := a[1] * a[1]; "
            "Log(v) end.",
            "2147483648 20 -2147483649 20 4611686014132420609"},
        ProgramCase{
            "element_overflow_into_an_integer_raises",
            "var a: array[6] of Integer; d: array[4] of Double; va: array[7] of Variant; i, j, t: "
            "Integer; v, w: Variant; x: Double; "
            "begin a[1] := 2147483647; try t := a[1] + 1; Log(t) except "
            "Log(ExceptionMessage) end; try t := (t + a[1]) mod 3 + a[1] * 2; Log(t) except "
            "Log(ExceptionMessage) end end.",
            "Variant overflow Variant overflow"},
        ProgramCase{
            "element_mod_and_div_by_zero_and_minus_one",
            "var a: array[6] of Integer; d: array[4] of Double; va: array[7] of Variant; i, j, t: "
            "Integer; v, w: Variant; x: Double; "
            "begin a[2] := -2147483647 - 1; a[3] := 5; j := 0; try t := (t + a[3]) mod 0; "
            "Log(t) except Log(ExceptionMessage) end; try t := a[3] mod j; Log(t) except "
            "Log(ExceptionMessage) end; try t := a[3] div j; Log(t) except "
            "Log(ExceptionMessage) end; j := -1; v := a[2] mod j; Log(v); try v := a[2] div "
            "j; Log(v); Log(VarType(v)) except Log(ExceptionMessage) end end.",
            "Division by zero Division by zero Division by zero 0 2147483648 20"},
        ProgramCase{
            "element_negative_mod",
            "var a: array[6] of Integer; d: array[4] of Double; va: array[7] of Variant; i, j, t: "
            "Integer; v, w: Variant; x: Double; "
            "begin a[3] := -7; j := 3; Log(a[3] mod j); j := -3; Log(a[3] mod j); t := -17; "
            "Log((t + a[3]) mod 5); Log((t - a[3]) mod 4); Log(a[3] div 2) end.",
            "-1 -1 -4 -2 -3"},
        ProgramCase{
            "element_index_out_of_range",
            "var a: array[6] of Integer; d: array[4] of Double; va: array[7] of Variant; i, j, t: "
            "Integer; v, w: Variant; x: Double; "
            "begin i := 6; try t := a[i] + 1; Log(t) except Log(ExceptionMessage) end; i := "
            "-1; try t := (t + a[i]) mod 3; Log(t) except Log(ExceptionMessage) end; try "
            "a[i] := i * 2 + t except Log(ExceptionMessage) end; try if a[i] > 0 then "
            "Log(1) except Log(ExceptionMessage) end; i := 5; a[i] := 9; Log(a[i] + 1) end.",
            "Variant or safe array index out of bounds Variant or safe array index out of "
            "bounds Variant or safe array index out of bounds Variant or safe array index "
            "out of bounds 10"},
        ProgramCase{
            "empty_elements",
            "var a: array[6] of Integer; d: array[4] of Double; va: array[7] of Variant; i, j, t: "
            "Integer; v, w: Variant; x: Double; "
            "begin v := a[4] + 1; Log(v); t := (t + a[4]) mod 3; Log(t); if a[4] = 0 then "
            "Log('zero') else Log('other') end.",
            "1 0 zero"},
        ProgramCase{
            "double_elements",
            "var a: array[6] of Integer; d: array[4] of Double; va: array[7] of Variant; i, j, t: "
            "Integer; v, w: Variant; x: Double; "
            "begin for i := 0 to 3 do d[i] := i / 4; x := 0; for i := 0 to 3 do x := x + "
            "d[i] * 2; Log(x); v := d[1] + 1; Log(v); Log(VarType(v)); if d[2] > 0.4 then "
            "Log('gt') else Log('le'); v := d[3] * 3; Log(v) end.",
            "3 1.25 5 gt 2.25"},
        ProgramCase{
            "variant_elements_of_every_kind",
            "var a: array[6] of Integer; d: array[4] of Double; va: array[7] of Variant; i, j, t: "
            "Integer; v, w: Variant; x: Double; "
            "begin va[0] := 'abc'; va[1] := Null; va[2] := 1.5; va[3] := 5000000000; va[4] "
            ":= True; va[5] := '12'; for i := 0 to 6 do begin try v := va[i] + 1; "
            "Log(VarType(v)); if VarType(v) <> 1 then Log(v) except Log(ExceptionMessage) "
            "end; try t := (va[i] + 1) mod 3; Log(t) except Log(ExceptionMessage) end; try "
            "if va[i] > 2 then Log('gt') else Log('le') except Log(ExceptionMessage) end "
            "end end.",
            "Could not convert variant of type (UnicodeString) into type (Double) Could not "
            "convert variant of type (UnicodeString) into type (Double) Could not convert "
            "variant of type (UnicodeString) into type (Double) 1 Could not convert variant "
            "of type (Null) into type (Integer) le 5 2.5 2 le 20 5000000001 0 gt 3 0 0 le 3 "
            "13 1 gt 3 1 1 le"},
        ProgramCase{
            "integer_forms_into_elements",
            "var a: array[6] of Integer; d: array[4] of Double; va: array[7] of Variant; i, j, t: "
            "Integer; v, w: Variant; x: Double; "
            "begin t := 5; for i := 0 to 5 do a[i] := i * 2 + t; Log(a[5]); i := "
            "2147483647; try a[0] := i * 2 + t; Log(a[0]); Log(VarType(a[0])) except "
            "Log(ExceptionMessage) end; try t := i * 2 + t; Log(t) except "
            "Log(ExceptionMessage) end; i := 7; t := i mod 3 + t; Log(t); t := i - 10 + t; "
            "Log(t) end.",
            "15 4294967299 20 Variant overflow 6 3"},
        ProgramCase{
            "variant_multiply_add",
            "var a: array[6] of Integer; d: array[4] of Double; va: array[7] of Variant; i, j, t: "
            "Integer; v, w: Variant; x: Double; "
            "begin v := 0; w := 0.5; for i := 1 to 10 do begin v := v + i * w; if v > 3 "
            "then v := v - 3 end; Log(v); v := 1; w := 65536; i := 65536; v := v + i * w; "
            "Log(v); Log(VarType(v)); v := 2147483647; w := 1; i := 1; v := v + i * w; "
            "Log(v); Log(VarType(v)); v := 1; w := '7'; v := v + i * w; Log(v); "
            "Log(VarType(v)); v := 5000000000; w := 3; v := v - i * w; Log(v); "
            "Log(VarType(v)); v := 10; w := 4; v := v * (i + w); Log(v); v := v / (i * 2); "
            "Log(v) end.",
            "6.5 4294967297 20 2147483648 20 8 3 4999999997 20 50 25"},
        ProgramCase{
            "variant_multiply_add_errors",
            "var a: array[6] of Integer; d: array[4] of Double; va: array[7] of Variant; i, j, t: "
            "Integer; v, w: Variant; x: Double; "
            "begin v := 'x'; w := 2; i := 3; try v := v + i * w; Log(v) except "
            "Log(ExceptionMessage) end; v := Null; v := v + i * w; Log(VarType(v)); v := 1; "
            "w := 1e308; i := 10; try v := v + i * w; Log(v) except Log(ExceptionMessage) "
            "end; w := 0; try v := v + i / w; Log(v) except Log(ExceptionMessage) end end.",
            "Could not convert variant of type (UnicodeString) into type (Double) 1 "
            "Floating point overflow Floating point division by zero"},
        ProgramCase{
            "if_comparisons_of_every_kind",
            "var a: array[6] of Integer; d: array[4] of Double; va: array[7] of Variant; i, j, t: "
            "Integer; v, w: Variant; x: Double; "
            "begin v := 1000000.0; if v > 1000000 then Log('gt') else Log('le'); if v >= "
            "1000000 then Log('ge') else Log('lt'); v := 5000000000; if v > 1000000 then "
            "Log('gt') else Log('le'); v := '2000000'; if v > 1000000 then Log('gt') else "
            "Log('le'); i := 5; j := 5; if i < j then Log('lt') else Log('ge'); if i <= j "
            "then Log('le') else Log('gt'); if i = j then Log('eq') else Log('ne'); if i <> "
            "j then Log('ne') else Log('eq'); v := 1.5; w := 2; if v < w then Log('lt') "
            "else Log('ge'); w := 1.5; if v = w then Log('eq') else Log('ne'); a[0] := -1; "
            "if a[0] < 0 then Log('neg') else Log('nonneg'); v := Null; if v > 1 then "
            "Log('gt') else Log('le'); v := 'abc'; try if v > 1000000 then Log('gt') else "
            "Log('le') except Log(ExceptionMessage) end end.",
            "le ge gt gt ge le eq eq lt eq neg le Could not convert variant of type "
            "(UnicodeString) into type (Double)"}),
    case_name);

// ---- declarations -------------------------------------------------------------------------

INSTANTIATE_TEST_SUITE_P(
    Declarations, Programs,
    testing::Values(
        ProgramCase{"procedure_calls_one_declared_later",
                    "procedure A; begin B end; procedure B; begin Log('B') end; begin A end.", "B"},
        ProgramCase{"global_declared_after_the_body_is_unknown",
                    "procedure A; begin Late := 1 end; var Late: Integer; begin end.",
                    "error: Undeclared identifier: 'Late' at 1:24"},
        ProgramCase{"local_hides_global",
                    "var x: Integer; procedure P; var x: String; begin x := 'local'; Log(x) end; "
                    "begin x := 1; P; Log(x) end.",
                    "local 1"},
        ProgramCase{"one_initializer_for_every_name",
                    "var a, b: Integer = 5; begin Log(a + b) end.", "10"},
        ProgramCase{"constant_expression", "const C = 2 * 3; begin Log(C) end.", "6"},
        ProgramCase{"constant_cannot_be_assigned", "const C = 2 * 3; begin C := 1 end.",
                    "error: Left side cannot be assigned to at 1:30"},
        ProgramCase{"default_makes_a_parameter_optional",
                    "procedure P(x: Integer = 1); begin Log(x) end; begin P; P(2) end.", "1 2"},
        ProgramCase{"default_must_fit", "procedure P(x: Integer = 'a'); begin end; begin end.",
                    "error: Incompatible types: 'Integer', 'String' at 1:29"},
        ProgramCase{"array_sizes_and_bounds",
                    "var a: array[3] of Integer; b: array[1..3, 0..1] of String; begin a[2] := 1; "
                    "b[3, 1] := 'x'; Log(a[2]); Log(b[3, 1]); a[3] := 1 end.",
                    "1 x raised EVariantBadIndexError: Variant or safe array index out of bounds"},
        ProgramCase{"declares_its_own_procedure_named_like_a_library_one",
                    "procedure Log(v: Variant); begin end; begin Log('hidden') end.", ""},
        ProgramCase{"undeclared_procedure_name_in_a_call", "begin Missing(1) end.",
                    "error: Undeclared identifier: 'Missing' at 1:14"},
        ProgramCase{"unknown_parameter_type", "procedure P(x: TThing); begin end; begin end.",
                    "error: Unknown type: 'TThing' at 1:22"},
        ProgramCase{"for_needs_a_numeric_variable",
                    "var s: String; begin for s := 1 to 2 do ; end.",
                    "error: For loop variable must be numeric variable at 1:27"},
        ProgramCase{"for_bounds_must_fit", "var i: Integer; begin for i := 'a' to 2 do ; end.",
                    "error: Incompatible types: 'Integer', 'String' at 1:35"},
        ProgramCase{"with_needs_a_class_or_variant", "var i: Integer; begin with i do Log(1) end.",
                    "error: Class type required at 1:29"},
        ProgramCase{"address_of_a_path", "var s: String; begin Log(@s.x) end.",
                    "error: Variable required at 1:26"}),
    case_name);

// ---- one character written through an element, a global or a parameter --------------------

INSTANTIATE_TEST_SUITE_P(
    CharacterWrites, Programs,
    testing::Values(
        ProgramCase{"of_an_array_element",
                    "var a: array[0..1] of String; begin a[0] := 'hello'; a[1] := 'x'; "
                    "a[0][3] := 'z'; Log(a[0]); Log(a[1]) end.",
                    "hezlo x"},
        ProgramCase{"of_a_variant_array_element",
                    "var v: Variant; begin v := VarArrayCreate([0, 1], varVariant); "
                    "v[1] := 'hello'; v[1][1] := 'J'; Log(v[1]) end.",
                    "Jello"},
        ProgramCase{"of_a_global_in_a_procedure",
                    "var g: String; procedure P; begin g[2] := 'u' end; begin g := 'bag'; P; "
                    "Log(g) end.",
                    "bug"},
        ProgramCase{"of_a_var_parameter",
                    "procedure P(var s: String); begin s[1] := 'c' end; var t: String; "
                    "begin t := 'bat'; P(t); Log(t) end.",
                    "cat"},
        ProgramCase{"of_an_element_whose_index_reads_the_same_array",
                    "var a: array[0..2] of String; begin a[0] := 'abc'; a[1] := '1'; "
                    "a[2] := 'xyz'; a[2][StrToInt(a[1]) + 1] := '-'; Log(a[2]); Log(a[1]) end.",
                    "x-z 1"},
        ProgramCase{"into_an_array_held_in_a_variant_array",
                    "var v: Variant; begin v := VarArrayCreate([0, 1], varVariant); "
                    "v[0] := VarArrayCreate([0, 1], varVariant); v[0][1] := 'in'; "
                    "v[0][1][2] := 'k'; Log(v[0][1]) end.",
                    "ik"},
        ProgramCase{"outside_the_element_is_a_range_error",
                    "var a: array[0..1] of String; begin a[0] := 'ab'; a[0][3] := 'z' end.",
                    "raised ERangeError: Range check error"}),
    case_name);

// ---- parameter defaults that name constants ---------------------------------------------

INSTANTIATE_TEST_SUITE_P(
    Defaults, Programs,
    testing::Values(
        ProgramCase{
            "name_a_constant_declared_before",
            "const D = 5; procedure P(x: Integer = D); begin Log(x) end; begin P; P(1) end.",
            "5 1"},
        ProgramCase{"name_a_constant_expression_of_constants",
                    "const A = 2; B = A * 10; function F(s: String = 'n'; n: Integer = B + 1): "
                    "String; begin Result := s + IntToStr(n) end; begin Log(F) end.",
                    "n21"},
        ProgramCase{"name_a_host_constant",
                    "procedure P(x: Integer = HostLimit); begin Log(x) end; begin P end.", "7"},
        ProgramCase{"name_a_library_constant",
                    "procedure P(t: Integer = varString); begin Log(t) end; begin P end.", "256"},
        ProgramCase{"of_a_local_procedure_name_its_constants",
                    "procedure Outer; const L = 3; procedure Inner(x: Integer = L); begin Log(x) "
                    "end; begin Inner end; begin Outer end.",
                    "3"},
        ProgramCase{"reach_a_call_written_before_the_procedure",
                    "const D = 4; procedure A; begin B end; procedure B(x: Integer = D); "
                    "begin Log(x) end; begin A end.",
                    "4"},
        ProgramCase{"leave_constants_computed_by_calls_alone",
                    "function F(n: Integer): Integer; begin Result := n * 2 end; const C = F(21); "
                    "procedure P(x: Integer = C); begin Log(x) end; begin P end.",
                    "42"},
        ProgramCase{"cannot_name_a_constant_declared_after",
                    "procedure P(x: Integer = D); begin end; const D = 5; begin end.",
                    "error: Undeclared identifier: 'D' at 1:27"},
        ProgramCase{"must_fit_when_named",
                    "const S = 'text'; procedure P(x: Integer = S); begin end; begin end.",
                    "error: Incompatible types: 'Integer', 'String' at 1:45"}),
    case_name);

// ---- character codes: #n, Chr, Ord, indexing and order agree over 0..255 ---------------------

INSTANTIATE_TEST_SUITE_P(
    CharacterCodes, Programs,
    testing::Values(
        ProgramCase{"literal_of_the_1252_range",
                    "var c: Char; begin c := #130; Log(Ord(c)); Log(c = Chr(130)) end.",
                    "130 True"},
        ProgramCase{"case_range_of_high_codes",
                    "var c: Char; begin c := #130; case c of #128..#255: Log('high'); "
                    "else Log('low') end end.",
                    "high"},
        ProgramCase{"typed_1252_text_is_the_same_character",
                    "var s: String; begin s := 'a\x82'; Log(Ord(s[2])); Log(s[2] = #130); "
                    "Log(s = 'a' + Chr(130)) end.",
                    "130 True True"},
        ProgramCase{"every_code_round_trips",
                    "var i, bad: Integer; begin for i := 0 to 255 do "
                    "if Ord(Chr(i)) <> i then bad := bad + 1; Log(bad) end.",
                    "0"},
        ProgramCase{"order_follows_the_codes",
                    "begin Log(#128 < #159); Log(#159 < #160); Log(#127 < #128); "
                    "Log(Chr(130) > 'z'); Log('a' + #150 < 'a' + #255) end.",
                    "True True True True True"},
        ProgramCase{"the_range_test_of_a_set",
                    "begin Log(#140 in [#128..#159]); Log(#160 in [#128..#159]) end.",
                    "True False"},
        ProgramCase{"beyond_255_stay_code_points",
                    "begin Log(Ord(Chr(256))); Log(Ord(Chr($0434))); Log(Chr(256) > #255) end.",
                    "256 1076 True"}),
    case_name);

// ---- ranges bounded by named constants --------------------------------------------------------

INSTANTIATE_TEST_SUITE_P(
    NamedRanges, Programs,
    testing::Values(
        ProgramCase{"in_a_set",
                    "const LO = 2; HI = 4; var x: Integer; begin for x := 1 to 5 do "
                    "if x in [LO..HI] then Log(x) end.",
                    "2 3 4"},
        ProgramCase{"mixed_with_literals_and_members",
                    "const LO = 'b'; var v: Variant; begin v := 'c'; Log(v in [LO..'d', 'x']); "
                    "Log('a' in [LO..'d']) end.",
                    "True False"},
        ProgramCase{"in_case_labels_and_array_bounds",
                    "const LO = 1; HI = 2; var a: array[LO..HI] of Integer; i: Integer; "
                    "begin for i := LO to HI do a[i] := i; for i := 0 to 3 do case i of "
                    "LO..HI: Log(a[i]); end end.",
                    "1 2"},
        ProgramCase{"after_an_index_or_a_call",
                    "var a: array[0..1] of Integer; function Three: Integer; begin Result := 3 "
                    "end; begin a[0] := 1; Log(2 in [a[0]..Three]) end.",
                    "True"},
        ProgramCase{"a_dot_then_no_name_is_still_an_error", "var x: Integer; begin x := x.; end.",
                    "error: Identifier expected at 1:30"}),
    case_name);

// A script may declare a routine named like a type (Integer) or like a library function, and its
// own declaration is found first.
TEST_F(ScriptRun, AScriptMayShadowALibraryProcedure) {
    // The root scope's name is hidden by the script's own declaration.
    EXPECT_EQ(run("procedure Integer; begin end; begin end."), "");
    // This runs again on the same fixture without clearing lines; the first program logged
    // nothing, so the result is only the second's. IntToStr(5) giving own and Min(2, 3) giving -1
    // show the script's bodies ran, not the library's.
    EXPECT_EQ(run("function IntToStr(i: Integer): String; begin Result := 'own' end; "
                  "function Min(a, b: Integer): Integer; begin Result := -1 end; "
                  "begin Log(IntToStr(5)); Log(Min(2, 3)) end."),
              "own -1");
}

TEST_F(ScriptRun, AHostNameInTheScriptScopeCannotBeRedeclared) {
    // The constant goes into the script itself rather than into host, so a var of the same name in
    // the program collides. Compile fails with the column just after the name, 11, as its
    // position.
    script.AddConst("hInput", "byte", Variant(1));
    EXPECT_EQ(compile("var hInput: Integer; begin end."),
              "Identifier redeclared: 'hInput' at 1:11");
}

TEST_F(ScriptRun, ATypeNamedByAConstantGivesItsKind) {
    // A constant used as a type name gives the variable the constant's declared type, Boolean. The
    // never-assigned b therefore logs False rather than an empty value.
    script.AddConst("Flag", "Boolean", Variant(true));
    EXPECT_EQ(run("var b: Flag; begin Log(b) end."), "False");
}

TEST_F(ScriptRun, GlobalInitializersRunWithExecute) {
    // Global initializers run as part of Execute, not Compile. After compiling, GetVariable reads
    // n as 0, and only Execute sets it to 5.
    ASSERT_EQ(compile("var n: Integer = 5; begin end."), "");
    EXPECT_EQ(script.GetVariable("n").to_int(), 0);
    script.Execute();
    EXPECT_EQ(script.GetVariable("n").to_int(), 5);
}

TEST_F(ScriptRun, TheProcedureHeadingsOfTheHostReturnTheirKind) {
    // The heading says procedure but ends in :boolean, and the event is empty because it is never
    // reached; compile fails first. The call's result type is empty, so assigning it to a Boolean
    // reports the empty type name ''.
    host.AddMethod("procedure GetTimer(i:cardinal):boolean", TfsCallMethodEvent{});
    EXPECT_EQ(compile("var b: Boolean; begin b := GetTimer(1) end."),
              "Incompatible types: 'Boolean', '' at 1:37");
}

// ---- calls from the host ----------------------------------------------------------------

TEST_F(ScriptRun, CallFunctionFindsOnlyTheScriptsOwnProcedures) {
    // CallFunction matches names regardless of case, so twice finds Twice, and 21 * 2 gives 42. It
    // returns a null Variant for a name that is not one of the script's procedures: the variable
    // Counter, the host method Log or an unknown name. No line appears, so calling Log this way
    // never reached the host callback.
    ASSERT_EQ(
        compile("var Counter: Integer; function Twice(n: Integer): Integer; begin Result := 2 * n "
                "end; begin end."),
        "");
    // The arguments travel as one Variant array, element k for parameter k.
    const Variant args = Variant::array_of(std::vector<Variant>{Variant(21)});
    EXPECT_EQ(script.CallFunction("twice", args).to_int(), 42);
    EXPECT_TRUE(script.CallFunction("Counter", args).is_null());
    EXPECT_TRUE(script.CallFunction("Log", args).is_null());
    EXPECT_TRUE(script.CallFunction("Missing", args).is_null());
    EXPECT_TRUE(lines.empty());
}

TEST_F(ScriptRun, CallFunctionStoresArgumentsUnconverted) {
    // b is declared byte, yet the string "1" passed from the host is stored as it is. Log records
    // varUString, and b = 1 is True only because comparing a string Variant with 1 converts it.
    ASSERT_EQ(compile("procedure Event(b: byte); begin Log(b); Log(b = 1) end; begin end."), "");
    script.CallFunction("Event", Variant::array_of(std::vector<Variant>{Variant::from_utf8("1")}));
    EXPECT_EQ(lines, (std::vector<std::string>{"1", "True"}));
    EXPECT_EQ(types[0], varUString);
}

// a = 2147483647 and b = 1 walk each sum across the Integer edge, and Show's Variant parameter
// takes each result as it comes. After holding text it holds 2147483648 as Int64, 2147483646 as
// Integer, and -2147483648, which still fits, as Integer. -2147483649 needs Int64, a + 0.5 is a
// Double, and b - a = -2147483646 is again an Integer.
TEST_F(ScriptRun, CallArgumentKeepsTheValueItsExpressionGives) {
    // The parameter held a string before; the sums leave Integer at its ends.
    ASSERT_EQ(compile("procedure Show(v: Variant); begin Log(v) end; "
                      "var a, b: Variant; "
                      "begin a := 2147483647; b := 1; Show('text'); Show(a + b); Show(a - b); "
                      "Show(-a - b); Show(-a - b - b); Show(a + 0.5); Show(b - a) end."),
              "");
    // Execute is called directly rather than through run, so an error would throw out of the test
    // instead of being logged.
    script.Execute();
    EXPECT_EQ(lines, (std::vector<std::string>{"text", "2147483648", "2147483646", "-2147483648",
                                               "-2147483649", "2147483647.5", "-2147483646"}));
    // The codes show the parameter's earlier string type does not stick. Each call stores the
    // exact kind its expression produced, and a result comes back down to varInteger as soon as it
    // fits.
    EXPECT_EQ(types, (std::vector<std::uint16_t>{varUString, varInt64, varInteger, varInteger,
                                                 varInt64, varDouble, varInteger}));
}

// Missing arguments leave the parameters with the values of the previous call. P(1, 2) sets a = 1
// and b = 2, and the later calls with an empty array and with a null Variant both log 1 * 10 + 2 =
// 12 again. Three arguments for two parameters raise TfsException.
TEST_F(ScriptRun, CallFunctionWithFewerOrMoreArguments) {
    ASSERT_EQ(compile("procedure P(a, b: Integer); begin Log(a * 10 + b) end; begin end."), "");
    script.CallFunction("P", Variant::array_of(std::vector<Variant>{Variant(1), Variant(2)}));
    script.CallFunction("P", Variant::array_of({}));
    script.CallFunction("P", Variant());
    EXPECT_EQ(lines, (std::vector<std::string>{"12", "12", "12"}));
    const Variant three =
        Variant::array_of(std::vector<Variant>{Variant(1), Variant(2), Variant(3)});
    EXPECT_THROW(script.CallFunction("P", three), TfsException);
}

TEST_F(ScriptRun, CallFunction1CopiesParametersBack) {
    // CallFunction1 writes the parameter values back into the array it is given. The var
    // parameter's 41 + 1 = 42 is visible in element 0 afterwards, which is why args is a non-const
    // Variant here.
    ASSERT_EQ(compile("procedure Bump(var n: Integer); begin n := n + 1 end; begin end."), "");
    Variant args = Variant::array_of(std::vector<Variant>{Variant(41)});
    script.CallFunction1("Bump", args);
    EXPECT_EQ(args.array_get1(0).to_int(), 42);
}

// Locals keep their values between calls of the same procedure unless they have an initializer.
// kept goes 0 to 1 and then 1 to 2, while fresh restarts at 1 in each call and becomes 2. The
// calls log 1 * 10 + 2 = 12 and then 2 * 10 + 2 = 22.
TEST_F(ScriptRun, LocalsKeepTheirValueInitializedOnesStartAgain) {
    ASSERT_EQ(compile("procedure P; var kept: Integer; fresh: Integer = 1; begin kept := kept + 1; "
                      "fresh := fresh + 1; Log(kept * 10 + fresh) end; begin end."),
              "");
    // FindProc returns the compiled procedure or nullptr, and the ASSERT stops the test before a
    // null is used. CallFunction2 takes the procedure itself and an empty span, since P has no
    // parameters.
    TfsProcVariable* p = script.FindProc("P");
    ASSERT_NE(p, nullptr);
    script.CallFunction2(p, std::span<const Variant>());
    script.CallFunction2(p, std::span<const Variant>());
    EXPECT_EQ(lines, (std::vector<std::string>{"12", "22"}));
}

TEST_F(ScriptRun, DefaultResultsByKind) {
    // A function that never assigns Result returns the empty value of its result type. Integer,
    // String and Boolean results come back as varInteger, varUString and varBoolean Variants, and
    // a Variant result stays varEmpty.
    run("function I: Integer; begin end; function S: String; begin end; function B: Boolean; "
        "begin end; function V: Variant; begin end; begin Log(I); Log(S); Log(B); Log(V) end.");
    EXPECT_EQ(types, (std::vector<std::uint16_t>{varInteger, varUString, varBoolean, varEmpty}));
}

TEST_F(ScriptRun, AnIntegerVariableRoundsWhatAVariantGivesIt) {
    // Storing a Variant holding 2.7 into an Integer variable rounds it to 3 rather than cutting it
    // to 2. The stored value is an Integer Variant.
    EXPECT_EQ(run("var i: Integer; v: Variant; begin v := 2.7; i := v; Log(i) end."), "3");
    EXPECT_EQ(types.back(), varInteger);
}

// Terminate called from inside a host callback stops the script that called it. Poll runs exactly
// 1000 times, Spin never returns into the main block, and Execute returns without raising, so no
// Log line appears.
TEST_F(ScriptRun, TerminateStopsARunawayLoopAndTheNextCallRunsNormally) {
    int calls = 0;
    host.AddMethod("procedure Poll",
                   [&](void*, TfsClassVariable*, const std::string&, std::span<Variant>) {
                       // The count reaches 1000 only once, on the 1000th call, and the loop
                       // calling Poll ends there.
                       if (++calls == 1000) script.Terminate();
                       return Variant();
                   });
    ASSERT_EQ(
        compile(
            "var n: Integer; procedure Spin; begin while True do Poll end; "
            "procedure Once; begin Log('once') end; begin Spin; Log('not after terminate') end."),
        "");
    script.Execute();
    EXPECT_EQ(calls, 1000);
    EXPECT_TRUE(lines.empty());
    // After a terminated run the script accepts a new call. CallFunction runs Once normally, so
    // Terminate affects only the run it ended.
    script.CallFunction("Once", Variant());
    EXPECT_EQ(lines, (std::vector<std::string>{"once"}));
}

// T(4) calls T(3) and T(2), and Stop at n = 2 terminates. No later statement of any frame runs, so
// no frame logs n, but each frame's assignment in progress completes. T(2) returns its reset
// result 0, T(3) gets 0 + 1 = 1 and T(4) gets 2, which the main block's Log records; its next Log
// never runs.
TEST_F(ScriptRun, TerminateInARecursiveCallEndsEveryFrameAndTheNextCallRuns) {
    host.AddMethod("procedure Stop",
                   [&](void*, TfsClassVariable*, const std::string&, std::span<Variant>) {
                       script.Terminate();
                       return Variant();
                   });
    ASSERT_EQ(compile("function T(n: Integer): Integer; begin if n = 2 then Stop; if n > 0 then "
                      "Result := T(n - 1) + 1 else Result := 0; Log(n) end; "
                      "begin Log(T(4)); Log('not after terminate') end."),
              "");
    script.Execute();
    // No frame logs after the stop; the main block's statement in progress
    // completes with what the calls returned (T(2) with its reset result).
    EXPECT_EQ(lines, (std::vector<std::string>{"2"}));
    // The log is cleared so the next expectation sees only the new call's lines.
    lines.clear();
    // The next call runs every frame normally. T(1) reaches T(0), which logs 0 and returns 0, then
    // T(1) logs 1 and returns 0 + 1 = 1.
    EXPECT_EQ(
        script.CallFunction("T", Variant::array_of(std::vector<Variant>{Variant(1)})).to_int(), 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"0", "1"}));
}

TEST_F(ScriptRun, StepLimitStopsEvenAnEmptyLoop) {
    // Even a loop with an empty body counts steps, so a limit of 500 ends it. The run raises
    // nothing and leaves an empty log, and only step_limit_reached reports why it stopped.
    script.StepLimit = 500;
    EXPECT_EQ(run("begin while True do ; end."), "");
    EXPECT_TRUE(script.step_limit_reached());
    // With the limit at 0 and the script cleared and recompiled, the next run finishes begin end.
    // and the flag reads false. The flag does not carry over from the stopped run.
    script.StepLimit = 0;
    script.Clear();
    EXPECT_EQ(compile("begin end."), "");
    script.Execute();
    EXPECT_FALSE(script.step_limit_reached());
}

// Where the step limit stops loops whose statements and conditions are
// operators of known forms: the statement that began last.
TEST_F(ScriptRun, StepLimitStopsAtTheStatementItReached) {
    const char* program = "var a: array[100] of Integer; i, round, t: Integer; v, w: Variant;\n"
                          "begin\n"
                          "  v := 0; w := 0.5;\n"
                          "  for round := 1 to 3 do\n"
                          "  begin\n"
                          "    for i := 0 to 99 do a[i] := i * 2 + round;\n"
                          "    for i := 0 to 99 do t := (t + a[i]) mod 1000003;\n"
                          "    for i := 1 to 100 do\n"
                          "    begin\n"
                          "      v := v + i * w;\n"
                          "      if v > 100 then v := v - 100;\n"
                          "    end;\n"
                          "  end;\n"
                          "end.";
    const struct {
        std::int64_t limit;
        const char* position;
    } cases[] = {{17, "6:25"},   {999, "7:25"},  {1000, "7:5"},  {1001, "7:25"},
                 {1234, "10:7"}, {1235, "11:7"}, {1236, "11:23"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        // Clear before each limit so the compile inside run starts from nothing. The program logs
        // nothing, so run returns the empty string every time and lines stays empty.
        script.Clear();
        script.StepLimit = c.limit;
        EXPECT_EQ(run(program), "");
        EXPECT_TRUE(script.step_limit_reached());
        // run_state().began is the statement begun last. The ASSERT keeps the test from reading
        // pos through a null.
        ASSERT_NE(script.run_state().began, nullptr);
        EXPECT_EQ(script.run_state().began->pos, c.position);
    }
}

TEST_F(ScriptRun, DeepRecursionRaisesInsteadOfOverflowing) {
    // Unbounded recursion ends in EStackOverflow raised out of Execute rather than in a native
    // crash.
    EXPECT_EQ(run("procedure R(n: Integer); begin R(n + 1) end; begin R(0) end."),
              "raised EStackOverflow: Stack overflow");
    // The engine is usable afterwards.
    script.Clear();
    // After Clear the script compiles and runs again. lines is cleared first, because run's
    // earlier "raised" line is still in it.
    lines.clear();
    EXPECT_EQ(compile("begin Log('again') end."), "");
    script.Execute();
    EXPECT_EQ(lines, (std::vector<std::string>{"again"}));
}

TEST_F(ScriptRun, TheRunLineHookSeesEveryStatement) {
    std::vector<std::string> positions;
    // OnRunLine is called once for each statement before it runs, with the unit and line:column.
    // unit + pos equals the bare position in the expectation, so the main module's unit text is
    // empty here.
    script.OnRunLine = [&](TfsScript&, const std::string& unit, const std::string& pos) {
        positions.push_back(unit + pos);
    };
    run("var i: Integer;\nbegin\n  i := 1;\n  if i = 1 then\n    Log(i);\nend.");
    // The var and begin lines produce no call; the assignment at 3:3, the if at 4:3 and the Log in
    // its then-branch at 5:5 produce one each.
    EXPECT_EQ(positions, (std::vector<std::string>{"3:3", "4:3", "5:5"}));
    EXPECT_TRUE(script.IsExecutableLine(4));
    EXPECT_FALSE(script.IsExecutableLine(2));
}

// With an interval the hook sees every Nth statement or loop pass, counted
// afresh in each run; an interval below 1 means every one.
TEST_F(ScriptRun, TheRunLineHookSeesEveryNthStatementOfARun) {
    // interval is what RunLineInterval is set to, and seen is the positions the hook should
    // receive in each of two runs.
    struct TIntervalCase {
        std::int32_t interval;
        std::vector<std::string> seen;
    };
    // Every event of the program in order. The for statement at 3:3 is reported before each of the
    // three passes and once more when the loop ends, each pass's Log(i) at 4:5 between, and Log(0)
    // at 5:3 last, eight events in all.
    const std::vector<std::string> every = {"3:3", "4:5", "3:3", "4:5", "3:3", "4:5", "3:3", "5:3"};
    // Interval 3 takes the 3rd and 6th events of every, which are 3:3 and 4:5. Interval 9 exceeds
    // the eight events, so the hook sees none. Intervals 1 and 0 both see all eight.
    const TIntervalCase cases[] = {{1, every}, {0, every}, {3, {"3:3", "4:5"}}, {9, {}}};
    ASSERT_EQ(compile("var i: Integer;\nbegin\n  for i := 1 to 3 do\n    Log(i);\n  Log(0);\nend."),
              "");
    for (const TIntervalCase& c : cases) {
        std::vector<std::string> positions;
        // The hook is replaced in each case so it captures this case's positions vector; the old
        // lambda's reference would dangle once its vector went out of scope.
        script.OnRunLine = [&](TfsScript&, const std::string&, const std::string& pos) {
            positions.push_back(pos);
        };
        script.RunLineInterval = c.interval;
        // Two runs per interval check that the count starts again in each Execute. A count carried
        // over would shift which events the second run reports.
        for (int run = 0; run < 2; ++run) {
            positions.clear();
            script.Execute();
            EXPECT_EQ(positions, c.seen) << "interval " << c.interval << ", run " << run;
        }
    }
}

TEST_F(ScriptRun, TheHookMayTerminate) {
    // The hook runs before the statement at its position, and terminating there keeps that
    // statement from running. Log(2) begins at 1:15, right after "begin Log(1); ", so only 1 is
    // logged, and run sees no exception.
    script.OnRunLine = [&](TfsScript&, const std::string&, const std::string& pos) {
        if (pos == "1:15") script.Terminate();
    };
    EXPECT_EQ(run("begin Log(1); Log(2); Log(3) end."), "1");
}

// Where a run-time error arose, found without any hook: the innermost
// statement the error passed, whatever ran after it on the way out. The
// expected text of each case is that position.
class ErrorPositions : public ScriptRun, public testing::WithParamInterface<ProgramCase> {};

TEST_P(ErrorPositions, AreTheStatementWhereTheErrorArose) {
    // The program must raise, so its run text contains "raised". RunErrorPos must then name the
    // innermost statement the error passed, whatever finally or except parts ran after it.
    EXPECT_NE(run(GetParam().program).find("raised"), std::string::npos);
    EXPECT_EQ(script.RunErrorPos(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    ScriptRun, ErrorPositions,
    testing::Values(ProgramCase{"in_the_main_block",
                                "var i: Integer;\nbegin\n  i := 0;\n  Log(1 div i);\nend.", "4:3"},
                    ProgramCase{"in_a_called_procedure",
                                "procedure P;\nbegin\n  Log(1);\n  RaiseException('x');\nend;\n"
                                "begin\n  P;\n  Log(2);\nend.",
                                "4:3"},
                    ProgramCase{"not_the_finally_part_it_ran_through",
                                "begin\n  try\n    RaiseException('x');\n  finally\n    Log(1);\n"
                                "  end;\nend.",
                                "3:5"},
                    ProgramCase{"after_an_error_the_except_part_handled",
                                "begin\n  try\n    RaiseException('x');\n  except\n    Log(1);\n"
                                "  end;\n  Log(2);\n  RaiseException('y');\nend.",
                                "8:3"},
                    ProgramCase{"an_element_out_of_bounds_in_integer_arithmetic",
                                "var a: array[2] of Integer; n: Integer;\nbegin\n  n := 1;\n"
                                "  n := a[4] + 1;\nend.",
                                "4:3"},
                    ProgramCase{"raised_again_in_the_except_part",
                                "begin\n  try\n    RaiseException('x');\n  except\n"
                                "    RaiseException('y');\n  end;\nend.",
                                "5:5"},
                    ProgramCase{"in_the_one_statement_of_a_recursive_call",
                                "function F(n: Integer): Integer;\nbegin\n  if 10 div n < 3 then\n"
                                "    Result := 1\n  else\n    Result := F(n - 1);\nend;\n"
                                "begin\n  Log(F(2));\nend.",
                                "3:3"}),
    case_name);

// The positions hold for the in-place operator forms too. With i = 7 the condition a[i] > 0 on a
// five-element array first runs on the pass j = 3 and raises at the inner if, 6:7. In
// in_a_variant_multiply_add, w becomes 'x' on pass 3, so pass 4 raises at the assignment 6:5.
INSTANTIATE_TEST_SUITE_P(
    OperatorForms, ErrorPositions,
    testing::Values(ProgramCase{"in_an_if_condition_on_an_element_out_of_bounds",
                                "var a: array[5] of Integer; i, j: Integer;\n"
                                "begin\n"
                                "  i := 7;\n"
                                "  for j := 0 to 3 do\n"
                                "    if j > 2 then\n"
                                "      if a[i] > 0 then\n"
                                "        Log(1);\n"
                                "end.",
                                "6:7"},
                    ProgramCase{"in_an_if_condition_on_a_string",
                                "var i, j: Integer; v: Variant;\n"
                                "begin\n"
                                "  v := 'abc';\n"
                                "  for i := 1 to 3 do\n"
                                "  begin\n"
                                "    j := i;\n"
                                "    if v > 1000000 then v := v - 1;\n"
                                "  end;\n"
                                "end.",
                                "7:5"},
                    ProgramCase{"in_a_variant_multiply_add",
                                "var i: Integer; v, w: Variant;\n"
                                "begin\n"
                                "  v := 0; w := 0.5;\n"
                                "  for i := 1 to 5 do\n"
                                "  begin\n"
                                "    v := v + i * w;\n"
                                "    if i = 3 then w := 'x';\n"
                                "  end;\n"
                                "end.",
                                "6:5"},
                    ProgramCase{"in_an_element_sum_mod_by_zero",
                                "var a: array[5] of Integer; i, t: Integer;\n"
                                "begin\n"
                                "  for i := 0 to 4 do a[i] := i;\n"
                                "  for i := 0 to 4 do\n"
                                "    t := (t + a[i]) mod a[0];\n"
                                "end.",
                                "5:5"},
                    ProgramCase{"in_an_element_sum_overflowing",
                                "var a: array[5] of Integer; i, t: Integer;\n"
                                "begin\n"
                                "  for i := 0 to 4 do a[i] := 2147483647 - i;\n"
                                "  for i := 0 to 4 do\n"
                                "    t := t + a[i];\n"
                                "end.",
                                "5:5"},
                    ProgramCase{"in_an_element_store_out_of_bounds",
                                "var a: array[5] of Integer; i: Integer;\n"
                                "begin\n"
                                "  for i := 0 to 5 do\n"
                                "    a[i] := i * 2 + 1;\n"
                                "end.",
                                "4:5"}),
    case_name);

TEST_F(ScriptRun, AnErrorBeforeAnyStatementHasNoPositionAndARunForgetsTheLastOne) {
    // The program itself raises in the main block at 6:3, and RunErrorPos reports that position.
    EXPECT_EQ(run("procedure P(a: Integer);\nbegin\n  Log(a);\nend;\n"
                  "begin\n  RaiseException('x');\nend."),
              "raised Exception: x");
    EXPECT_EQ(script.RunErrorPos(), "6:3");
    const Variant args[] = {Variant(1), Variant(2)};
    // CallFunction2 with two arguments for P's single parameter throws before P's body begins. No
    // statement is passed, so the position becomes empty instead of keeping the previous run's
    // 6:3.
    EXPECT_THROW(script.CallFunction2(script.FindProc("P"), std::span<const Variant>(args)),
                 std::exception);
    EXPECT_EQ(script.RunErrorPos(), "");
}

TEST_F(ScriptRun, EvaluateUsesWhatIsInScope) {
    // After the run has set x to 20, Evaluate computes text against the script's globals: 20 * 2 +
    // 2 = 42.
    ASSERT_EQ(compile("var x: Integer; begin x := 20 end."), "");
    script.Execute();
    EXPECT_EQ(script.Evaluate("x * 2 + 2").to_int(), 42);
    EXPECT_FALSE(script.EvaluteRiseError);
    // A failed evaluation does not throw. Evaluate returns the error message as its value, and
    // EvaluteRiseError is the only sign that the text is an error rather than a result.
    EXPECT_EQ(script.Evaluate("y + 1").to_utf8(), "Undeclared identifier: 'y'");
    EXPECT_TRUE(script.EvaluteRiseError);
}

TEST_F(ScriptRun, WithoutDeclarationsUnknownNamesAreVariants) {
    // The Pascal grammar with declarevars "0", under a name of its own.
    std::string grammar(PascalGrammarText());
    // 8 is the length of <parser>, so the tag stays in place and declarevars text="0" is inserted
    // right after it.
    grammar.replace(grammar.find("<parser>"), 8, "<parser><declarevars text=\"0\"/>");
    // 19 is the length of text="PascalScript", the grammar's own name attribute. It is renamed so
    // the edited grammar can be registered and selected as FreePascal.
    grammar.replace(grammar.find("text=\"PascalScript\""), 19, "text=\"FreePascal\"");
    TfsLanguageRegistry::Instance().Register("FreePascal", grammar);
    // SyntaxType picks the registered grammar by name for the next compile, so it is set before
    // run.
    script.SyntaxType = "FreePascal";
    // With declarations off, x is created on first use: x := 5 followed by x + 1 logs 6.
    EXPECT_EQ(run("begin x := 5; x := x + 1; Log(x) end."), "6");
    // FindLocal finds the implicit variable after the run, and its Typ is fvtVariant.
    TfsCustomVariable* x = script.FindLocal("x");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->Typ, fvtVariant);
}

TEST_F(ScriptRun, AnUnknownLanguageRaisesOutOfCompile) {
    // A SyntaxType that no grammar was registered under makes Compile throw rather than return
    // false with an ErrorMsg.
    script.SyntaxType = "Klingon";
    script.SetLines("begin end.");
    EXPECT_THROW(script.Compile(), std::exception);
}

TEST_F(ScriptRun, EvaluateInsideAProcedureSeesItsLocals) {
    // Evaluate called from a host method while the script runs resolves names in the running
    // frame. Inside P(4) the text n * 10 gives 40, and in the main block 1 + 1 gives 2.
    host.AddMethod("function Eval(s: String): Variant",
                   [this](void*, TfsClassVariable*, const std::string&, std::span<Variant> p) {
                       return script.Evaluate(p[0].to_utf8());
                   });
    EXPECT_EQ(run("procedure P(n: Integer); begin Log(Eval('n * 10')) end; begin P(4); Log(Eval('1 "
                  "+ 1')) end."),
              "40 2");
}

TEST_F(ScriptRun, TheILOfOneScriptCompilesInAnother) {
    // The text is set but never compiled here; GetILCode still produces the IL document for it.
    script.SetLines("var i: Integer; begin for i := 1 to 3 do Log(i * i) end.");
    std::stringstream il;
    ASSERT_TRUE(script.GetILCode(il));
    // A second script with the same host loads the IL and runs the loop, logging 1, 4 and 9
    // through the shared Log into the same lines.
    TfsScript other;
    other.Parent = &host;
    ASSERT_TRUE(other.SetILCode(il)) << other.ErrorMsg();
    other.Execute();
    EXPECT_EQ(lines, (std::vector<std::string>{"1", "4", "9"}));
    // An assignstmt element with neither designator nor expression is rejected. SetILCode returns
    // false, and ErrorMsg and ErrorPos report Expression expected at the element's own pos
    // attribute, 1:1.
    std::istringstream broken(
        "<?xml version=\"1.0\"?><program><assignstmt pos=\"1:1\"/></program>");
    TfsScript third;
    third.Parent = &host;
    EXPECT_FALSE(third.SetILCode(broken));
    EXPECT_EQ(third.ErrorMsg(), "Expression expected");
    EXPECT_EQ(third.ErrorPos(), "1:1");
}

// Statements other grammars produce, given as IL documents.
struct ILCase {
    // Used as the gtest case name by the instantiation's lambda.
    const char* name;
    const char* body; // elements of the main block
    // The main block's log, joined by blanks.
    const char* expected;
};

class OtherGrammars : public ScriptRun, public testing::WithParamInterface<ILCase> {};

TEST_P(OtherGrammars, RunTheirStatements) {
    // Each body is wrapped in a program that first declares i as an Integer var and ends with an
    // empty types element, so every case can read and write i.
    const std::string il = std::string("<?xml version=\"1.0\"?><program>"
                                       "<var pos=\"1:1\"><ident text=\"i\" pos=\"1:2\"/>"
                                       "<type text=\"Integer\" pos=\"1:3\"/></var>") +
                           GetParam().body + "<types/></program>";
    std::istringstream in(il);
    // On failure the ASSERT prints the IL error and its position, and the case stops before
    // Execute.
    ASSERT_TRUE(script.SetILCode(in)) << script.ErrorMsg() << " at " << script.ErrorPos();
    script.Execute();
    // Joined as run joins them. Execute is called directly, so a script error would escape instead
    // of becoming a "raised" line.
    std::string joined;
    for (const std::string& line : lines)
        joined += (joined.empty() ? "" : " ") + line;
    EXPECT_EQ(joined, GetParam().expected);
}

// Wraps a numeric literal in an expr element. v must be a string literal, because it is pasted
// between two adjacent literals.
#define FS_NUM(v) "<expr pos=\"2:1\"><number text=\"" v "\" pos=\"2:2\"/></expr>"
// A call statement Log(i): a designator naming Log whose argument is an expression designating i.
#define FS_LOG_I                                                                                   \
    "<callstmt pos=\"3:1\"><dsgn pos=\"3:1\"><node text=\"Log\" pos=\"3:2\"/>"                     \
    "<expr pos=\"3:3\"><dsgn pos=\"3:3\"><node text=\"i\" "                                        \
    "pos=\"3:4\"/></dsgn></expr></dsgn></callstmt>"

// vb_for_with_step runs i from 1 to 7 in steps of 3, giving 1 4 7. vb_for_down steps by unary
// minus 1, giving 3 2 1. c_for starts with i := 0, tests i < 3 (&#60; is the XML character
// reference for <) and steps with the + modificator, giving 0 1 2. The return case shows return 42
// setting Result and leaving F before Result := 0 can run.
INSTANTIATE_TEST_SUITE_P(
    Cases, OtherGrammars,
    testing::Values(
        ILCase{"vb_for_with_step",
               "<vbforstmt pos=\"2:1\"><ident text=\"i\" pos=\"2:1\"/>" FS_NUM("1") FS_NUM("7")
                   FS_NUM("3") FS_LOG_I "</vbforstmt>",
               "1 4 7"},
        ILCase{"vb_for_down",
               "<vbforstmt pos=\"2:1\"><ident text=\"i\" pos=\"2:1\"/>" FS_NUM("3")
                   FS_NUM("1") "<expr pos=\"2:1\"><op text=\"unminus\" pos=\"2:1\"/>"
                               "<number text=\"1\" pos=\"2:2\"/></expr>" FS_LOG_I "</vbforstmt>",
               "3 2 1"},
        ILCase{
            "c_for",
            "<cppforstmt pos=\"2:1\"><assignstmt pos=\"2:1\"><dsgn pos=\"2:1\"><node text=\"i\" "
            "pos=\"2:1\"/></dsgn>" FS_NUM(
                "0") "</assignstmt>"
                     "<expr pos=\"2:1\"><dsgn pos=\"2:1\"><node text=\"i\" pos=\"2:1\"/></dsgn>"
                     "<op text=\"&#60;\" pos=\"2:1\"/><number text=\"3\" pos=\"2:1\"/></expr>"
                     "<callstmt pos=\"2:1\"><dsgn pos=\"2:1\"><node text=\"i\" pos=\"2:1\"/></dsgn>"
                     "<modificator text=\"+\" pos=\"2:1\"/></callstmt>" FS_LOG_I "</cppforstmt>",
            "0 1 2"},
        ILCase{"return_assigns_result_and_exits",
               "<function pos=\"2:1\"><name text=\"F\" pos=\"2:1\"/><type text=\"Integer\" "
               "pos=\"2:1\"/>"
               "<return pos=\"2:1\">" FS_NUM(
                   "42") "</return>"
                         "<assignstmt pos=\"2:1\"><dsgn pos=\"2:1\"><node text=\"Result\" "
                         "pos=\"2:1\"/></dsgn>" FS_NUM(
                             "0") "</assignstmt></function>"
                                  "<callstmt pos=\"3:1\"><dsgn pos=\"3:1\"><node text=\"Log\" "
                                  "pos=\"3:2\"/>"
                                  "<expr pos=\"3:3\"><dsgn pos=\"3:3\"><node text=\"F\" "
                                  "pos=\"3:4\"/></dsgn></expr>"
                                  "</dsgn></callstmt>",
               "42"}),
    [](const auto& info) { return std::string(info.param.name); });

#undef FS_NUM
#undef FS_LOG_I

TEST_F(ScriptRun, ARunningScriptCannotBeClearedOrRecompiled) {
    // Clear and Compile both throw TfsException when called from inside a host callback of a
    // running script. The run itself is undisturbed and goes on to log still here.
    host.AddMethod("procedure Meddle",
                   [&](void*, TfsClassVariable*, const std::string&, std::span<Variant>) {
                       EXPECT_THROW(script.Clear(), TfsException);
                       EXPECT_THROW(script.Compile(), TfsException);
                       return Variant();
                   });
    EXPECT_EQ(run("begin Meddle; Log('still here') end."), "still here");
}

TEST_F(ScriptRun, RemovingHostItemsDropsTheCodeThatUsedThem) {
    // AddedBy tags items added while it is set, here Shared with 5. It is put back to 0 so items
    // added later are not tagged.
    script.AddedBy = 5;
    script.AddVariable("Shared", "Integer", Variant(1));
    script.AddedBy = 0;
    ASSERT_EQ(compile("procedure P; begin Log(Shared) end; begin P end."), "");
    // RemoveItems(5) deletes Shared and also the compiled code that referred to it. FindLocal no
    // longer finds it, and both Execute and a call of P log nothing.
    script.RemoveItems(5);
    EXPECT_EQ(script.FindLocal("Shared"), nullptr);
    script.Execute();
    script.CallFunction("P", Variant());
    EXPECT_TRUE(lines.empty());
}

TEST_F(ScriptRun, RegisteredFunctionsReceiveAndReturnByReference) {
    // The host's span refers to the call's argument slots, so writing p[0] changes the script's
    // var parameter i. var_add is the Variant addition. Bump(i) takes the default 1, so i goes 0
    // to 1, and Bump(i, 5) makes it 6.
    host.AddMethod("procedure Bump(var i: Integer; by: Integer = 1)",
                   [](void*, TfsClassVariable*, const std::string&, std::span<Variant> p) {
                       p[0] = var_add(p[0], p[1]);
                       return Variant();
                   });
    EXPECT_EQ(run("var i: Integer; begin Bump(i); Bump(i, 5); Log(i) end."), "6");
}

TEST_F(ScriptRun, MacroFunctionsReceiveTheSourceOfTheirArguments) {
    // A macrofunction receives the source text of its argument instead of its value. Quote returns
    // it unchanged, so a + 1 is logged even though a is 0.
    host.AddMethod(
        "macrofunction Quote(s: Variant): String",
        [](void*, TfsClassVariable*, const std::string&, std::span<Variant> p) { return p[0]; });
    EXPECT_EQ(run("var a: Integer; begin Log(Quote(a + 1)) end."), "a + 1");
}

// A module large enough that the IL of its first procedures is freed while
// the later ones are built (the elements live in chunks of some thousands):
// what the later ones read (defaults, macro arguments' source) and the
// positions of their errors stay right. Function i spans lines 4i+2..4i+5.
class LargeModule : public ScriptRun {
protected:
    // 600 functions of four lines follow one const line. main_line, 2 + 4 * 600 = 2402, is the
    // main block's begin.
    static constexpr int functions = 600;
    static constexpr int main_line = 2 + 4 * functions;

    LargeModule() {
        // The same Quote as in the macro test, so the large module can check that argument source
        // survives the freeing of earlier IL.
        host.AddMethod("macrofunction Quote(s: Variant): String",
                       [](void*, TfsClassVariable*, const std::string&, std::span<Variant> p) {
                           return p[0];
                       });
    }

    // The module with `last_body` as the last function's statement and
    // `main` as the main block's.
    static std::string module(const std::string& last_body, const std::string& main) {
        // Every function but the last returns a + b + i, with b defaulting to Base (5). The last,
        // F599, gets last_body instead; its body line is 4 * 599 + 4 = 2400, which is main_line -
        // 2. The main block's one statement sits at main_line + 1 = 2403.
        std::string text = "const Base = 5;\n";
        for (int i = 0; i < functions; ++i) {
            const std::string n = std::to_string(i);
            text += "function F" + n + "(a: Integer; b: Integer = Base): Integer;\nbegin\n  " +
                    (i + 1 == functions ? last_body : "Result := a + b + " + n + ";") + "\nend;\n";
        }
        return text + "begin\n  " + main + "\nend.";
    }
};

TEST_F(LargeModule, RunsAsASmallOneWould) {
    // F0(1) = 1 + 5 + 0 = 6, and F599(2) = 2 * 5 + F0(2) = 10 + 7 = 17. F598(1, 2) = 1 + 2 + 598 =
    // 601. Quote returns F1(2)  * 3 with both of its spaces, read from source that lies far past
    // the freed IL.
    EXPECT_EQ(run(module("Result := a * b + F0(a);",
                         "Log(F0(1)); Log(F599(2)); Log(F598(1, 2)); Log(Quote(F1(2)  * 3));")),
              "6 17 601 F1(2)  * 3");
}

struct LargeModuleError {
    const char* name;
    const char* last_body;
    const char* main;
    const char* message;
    bool in_main; // the error stands in the main block, else in the last function
    // Column of the expected error on its line, counting the two spaces of indentation.
    int column;
};

class LargeModuleErrors : public LargeModule,
                          public testing::WithParamInterface<LargeModuleError> {};

TEST_P(LargeModuleErrors, KeepTheirPositions) {
    const LargeModuleError& c = GetParam();
    // Main-block errors stand on the statement line after begin, and last-function errors on
    // F599's body line, two lines before the main begin.
    const int line = c.in_main ? main_line + 1 : main_line - 2;
    EXPECT_EQ(compile(module(c.last_body, c.main)), std::string(c.message) + " at " +
                                                        std::to_string(line) + ":" +
                                                        std::to_string(c.column));
}

INSTANTIATE_TEST_SUITE_P(
    ScriptRun, LargeModuleErrors,
    testing::Values(LargeModuleError{"operand_types", "Result := a + 'x' * b;", "F0(1);",
                                     "Incompatible types", false, 22},
                    LargeModuleError{"undeclared", "Result := Missing;", "F0(1);",
                                     "Undeclared identifier: 'Missing'", false, 20},
                    LargeModuleError{"argument_type", "Result := a;", "F0(1, 'x');",
                                     "Incompatible types: 'Integer', 'String'", true, 9}),
    [](const testing::TestParamInfo<LargeModuleError>& info) { return info.param.name; });

// Expression trees are built from nodes the compiler keeps for reuse. Each
// program runs twice in one script, so its second compile builds from the
// nodes its first gave back, while nested arguments and brackets keep others
// alive: a node handed out twice or given back while in use would merge two
// trees and change what is logged.
class ReusedBuildNodes : public ScriptRun, public testing::WithParamInterface<ProgramCase> {};

TEST_P(ReusedBuildNodes, BuildTheSameProgramAgain) {
    const ProgramCase& c = GetParam();
    EXPECT_EQ(run(c.program), c.expected);
    // cached() counts nodes held for reuse, and after the first compile it must be positive. The
    // second compile, after Clear and with lines emptied, then builds from returned nodes and must
    // log the same text.
    EXPECT_GT(TfsBuildNode::cached(), 0u);
    script.Clear();
    lines.clear();
    EXPECT_EQ(run(c.program), c.expected);
}

// priorities gives 1 + 6 - 4 = 3 and 3 * -5 = -15. nested_arguments gives F(F(1,2) + 1, F(3,
// F(4,5) - 40)) = F(13, 35) = 165, minus 2 * F(0, 1) = 2, for 163. conditions_and_sets passes both
// tests with i = 4 and logs -4 * 5 = -20.
INSTANTIATE_TEST_SUITE_P(
    ScriptRun, ReusedBuildNodes,
    testing::Values(
        ProgramCase{"priorities", "begin Log(1 + 2 * 3 - 8 div 2); Log((1 + 2) * (3 - 8)) end.",
                    "3 -15"},
        ProgramCase{"nested_arguments",
                    "function F(a, b: Integer): Integer; begin Result := a * 10 + b end;\n"
                    "begin Log(F(F(1, 2) + 1, F(3, F(4, 5) - 40)) - (2 * F(0, 1))) end.",
                    "163"},
        ProgramCase{"conditions_and_sets",
                    "var i: Integer; begin i := 4;\n"
                    "if (i > 3) and not (i in [5..9]) then Log(-i * (i + 1)) end.",
                    "-20"}),
    [](const testing::TestParamInfo<ProgramCase>& info) { return info.param.name; });

// An expression longer than the cache holds gives the rest back to the heap
// (ASan sees any node lost or freed twice) and still adds up.
TEST_F(ScriptRun, AnExpressionBeyondTheNodeCacheStillAddsUp) {
    // 6000 terms of + 1 after the leading 0 need more build nodes than the cache keeps. The sum
    // must still come to 6000, and afterwards the cache holds at most 4096 nodes.
    std::string sum = "0";
    for (int i = 0; i < 6000; ++i)
        sum += " + 1";
    EXPECT_EQ(run("begin Log(" + sum + ") end."), "6000");
    EXPECT_LE(TfsBuildNode::cached(), 4096u);
}

} // namespace
} // namespace veltran
