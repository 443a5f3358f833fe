// The library as scripts see it: every function called from a script through
// the shared root scope, the registration and the edge cases of its use.
#include "engine/lib/message_output.h"
#include "engine/lib/sys_functions.h"
#include "engine/script.h"
#include "library_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltran {
namespace {

// Records every text that ShowMessage sends, in order, so a test can compare the whole output of a
// program at once.
class TCapturedMessages : public TfsMessageOutput {
public:
    // Stores a std::string built from the view, since a string_view carries no promise that its
    // characters outlive the call.
    void show_message(std::string_view text) override { lines.emplace_back(text); }
    // Cleared at the start of each run, so it holds only the messages of the program last run.
    std::vector<std::string> lines;
};

// Fixture that routes the global message output to its own capture for the length of each test;
// the tests below execute script code through run and show.
class Library : public testing::Test {
protected:
    // Installed before any program runs, so the texts of ShowMessage land in messages_.
    void SetUp() override { set_message_output(&messages_); }
    // Reset to nullptr because messages_ is destroyed with the fixture and must not stay reachable
    // through the global output.
    void TearDown() override { set_message_output(nullptr); }

    // What the program shows, one line per ShowMessage; a compile error or a
    // run-time error that escapes ends the text.
    std::string run(const std::string& program) {
        // Needed because one test may call run several times, as
        // ExceptionVariablesKeepTheLastCaughtError does; otherwise old lines would lead the next
        // result.
        messages_.lines.clear();
        TfsScript script;
        // Parenting to the shared root scope is what makes library names resolve; since every run
        // uses that same root, state kept there, such as ExceptionMessage, carries over from one
        // program to the next.
        script.Parent = fsGlobalUnit();
        script.SetLines(utf8_to_cp1252(program)); // script text is 8-bit, as loaded from files
        std::string shown;
        // A failed compile returns at once, before anything runs, so its text never mixes with
        // messages, e.g. compile error: Left side cannot be assigned to, for an assignment to
        // varInteger.
        if (!script.Compile()) return "compile error: " + script.ErrorMsg();
        std::string failure;
        // Only TfsException is turned into text; any other exception leaves run and fails the test
        // through gtest.
        try {
            script.Execute();
        } catch (const TfsException& e) {
            // Kept aside until the messages are joined, so an uncaught error comes after whatever
            // the program showed before it, e.g. before, a line break, then error Exception: gear
            // unsafe.
            failure = "error " + e.class_name() + ": " + e.message();
        }
        // Lines are joined with a newline and no trailing one. The separator is skipped only while
        // shown is still empty, so each empty message after the first line adds a line break: 12,
        // 2.5, True, '' and '' give 12\n2.5\nTrue\n\n. Leading empty messages leave no trace.
        for (const std::string& line : messages_.lines)
            shown += (shown.empty() ? "" : "\n") + line;
        // The error line follows the same separator rule, so an error with no earlier messages is
        // the whole result.
        if (!failure.empty()) shown += (shown.empty() ? "" : "\n") + failure;
        return shown;
    }

    // What ShowMessage(expression) shows.
    std::string show(const std::string& expression) {
        // Builds a one-statement program around the expression, e.g. show("Sqrt(16)") runs begin
        // ShowMessage(Sqrt(16)) end. and returns 4; results that are not strings rely on
        // ShowMessage accepting any value.
        return run("begin ShowMessage(" + expression + ") end.");
    }

    // Its address is handed to set_message_output in SetUp, so it must live as long as the
    // fixture, which it does as a member.
    TCapturedMessages messages_;
};

// One call and the exact text run gives for it; a shown text starting with error means the call
// must raise that class with that message.
struct ShowCase {
    const char* expression;
    const char* shown;
};

// Each ShowCase becomes its own test with a fresh Library fixture, so the message output is set up
// anew for every expression.
class LibraryCall : public Library, public testing::WithParamInterface<ShowCase> {};

TEST_P(LibraryCall, ShowsItsResult) {
    // The expression is streamed on failure because the generated names of these suites are only
    // indices.
    EXPECT_EQ(show(GetParam().expression), GetParam().shown) << GetParam().expression;
}

// One or more calls of every function of the library, normal values first.
INSTANTIATE_TEST_SUITE_P(
    Conversions, LibraryCall,
    testing::Values(
        ShowCase{"IntToStr(-42)", "-42"},
        ShowCase{"IntToStr(StrToInt64('9000000000'))", "9000000000"},
        ShowCase{"FloatToStr(0.1 + 0.2)", "0.3"},
        ShowCase{"FloatToStr(1 / 3)", "0.333333333333333"},
        ShowCase{"DateToStr(EncodeDate(2024, 2, 29) + 0.5)", "29/02/2024"},
        ShowCase{"TimeToStr(EncodeTime(13, 5, 7, 0))", "13:05:07"},
        ShowCase{"DateTimeToStr(EncodeDate(2024, 2, 29) + 0.75)", "29/02/2024 18:00:00"},
        ShowCase{"DateTimeToStr(EncodeDate(2024, 2, 29))", "29/02/2024"},
        ShowCase{"BoolToStr(True) + BoolToStr(False)", "-10"},
        ShowCase{"VarToStr(Null) + '|' + VarToStr(2.5)", "|2.5"},
        ShowCase{"StrToInt('$FF') + StrToInt(' -1 ')", "254"},
        ShowCase{"StrToInt('abc')", "error EConvertError: 'abc' is not a valid integer value"},
        ShowCase{"StrToInt('3000000000')",
                 "error EConvertError: '3000000000' is not a valid integer value"},
        ShowCase{"StrToInt64('-9223372036854775808')", "-9223372036854775808"},
        ShowCase{"StrToFloat('2.5') * 2", "5"},
        ShowCase{"StrToFloat('2,5')",
                 "error EConvertError: '2,5' is not a valid floating point value"},
        ShowCase{"StrToDate('29/02/2024')", "29/02/2024"},
        ShowCase{"StrToDate('30/02/2024')",
                 "error EConvertError: '30/02/2024' is not a valid date"},
        ShowCase{"StrToTime('13:05')", "30/12/1899 13:05:00"},
        ShowCase{"StrToDateTime('29/02/2024 06:00')", "29/02/2024 06:00:00"},
        ShowCase{"BoolToStr(StrToBool('False')) + BoolToStr(StrToBool('True'))", "0-1"},
        ShowCase{"BoolToStr(StrToBool('0')) + BoolToStr(StrToBool('2'))", "0-1"},
        ShowCase{"StrToBool('maybe')",
                 "error EVariantTypeCastError: Could not convert variant of type (UnicodeString) "
                 "into type (Boolean)"},
        ShowCase{"StrToIntDef('$1F', 0) + StrToIntDef(' 12', 0)", "43"},
        ShowCase{"IntToStr(StrToIntDef('x', -1)) + ' ' + IntToStr(StrToIntDef('', 5))", "-1 5"},
        ShowCase{"StrToIntDef('2147483648', 7)", "7"},
        ShowCase{"StrToIntDef('-2147483648', 7)", "-2147483648"},
        ShowCase{"IntToHex(255, 4) + ' ' + IntToHex(0, 0) + ' ' + IntToHex(171, 1)", "00FF 0 AB"},
        ShowCase{"IntToHex(-1, 2) + ' ' + IntToHex(-2147483648, 1)", "FFFFFFFF 80000000"},
        ShowCase{
            "IntToHex(StrToInt64('4294967296'), 1) + ' ' + IntToHex(StrToInt64('-4294967297'), 1)",
            "100000000 FFFFFFFEFFFFFFFF"},
        ShowCase{"IntToHex(1, 40)", "00000000000000000000000000000001"}));

// Format takes its arguments from an open array or, as FormatTakesVariantArrays shows, from a
// variant array. %x gives uppercase hex (255 to FF), %5s pads 'ab' on the left to width 5, and %e
// shows 15 significant digits with a signed three-digit exponent. A Null argument counts as 0 for
// %d, while a Boolean is rejected for %s, and too few arguments raise a different message than a
// wrong type does. In FormatFloat the part after ';' formats negatives without their sign, so -2
// gives (2.00).
INSTANTIATE_TEST_SUITE_P(
    Formatting, LibraryCall,
    testing::Values(
        ShowCase{"Format('%d-%s', [5, 'x'])", "5-x"},
        ShowCase{"Format('%.2f|%5s|%x|%e', [3.14159, 'ab', 255, 1.5])",
                 "3.14|   ab|FF|1.50000000000000E+000"},
        ShowCase{"Format('%d', ['x'])",
                 "error EConvertError: Format '%d' invalid or incompatible with argument"},
        ShowCase{"Format('%s %s', ['x'])", "error EConvertError: No argument for format '%s %s'"},
        ShowCase{"Format('[%s]', [True])",
                 "error EConvertError: Format '[%s]' invalid or incompatible with argument"},
        ShowCase{"Format('%d|%d', [Null, 7])", "0|7"},
        ShowCase{"FormatFloat('#,##0.00', 1234567.891)", "1,234,567.89"},
        ShowCase{"FormatFloat('0.00;(0.00);zero', -2)", "(2.00)"},
        ShowCase{"FormatDateTime('dddd d mmmm yyyy, hh:nn', EncodeDate(2024, 2, 29) + 0.5)",
                 "Thursday 29 February 2024, 12:00"},
        ShowCase{"FormatMaskText('(000) 000-0000;0;_', '5551234567')", "(555) 123-4567"}));

// Date values count days from 30/12/1899, so EncodeDate(1899, 12, 31) is 1, and the fraction is
// the time of day, 18:00 being 0.75; VarType of a date is 7. DayOfWeek counts from Sunday as 1:
// 25/02/2024 gives 1 and 02/03/2024 gives 7, as the Formatting suite shows 29/02/2024 to be a
// Thursday. An impossible date or time raises EConvertError, while month 13 in DaysInMonth raises
// ERangeError.
INSTANTIATE_TEST_SUITE_P(
    Dates, LibraryCall,
    testing::Values(
        ShowCase{"FloatToStr(EncodeDate(1899, 12, 31))", "1"},
        ShowCase{"EncodeDate(2023, 2, 29)", "error EConvertError: Invalid argument to date encode"},
        ShowCase{"FloatToStr(EncodeTime(18, 0, 0, 0))", "0.75"},
        ShowCase{"EncodeTime(25, 0, 0, 0)", "error EConvertError: Invalid argument to time encode"},
        ShowCase{"VarType(EncodeDate(2024, 1, 1))", "7"},
        ShowCase{"BoolToStr(Date = Trunc(Now)) + BoolToStr(Date <= Now)", "-1-1"},
        ShowCase{"BoolToStr((Time >= 0) and (Time < 1))", "-1"},
        ShowCase{"DayOfWeek(EncodeDate(2024, 2, 25))", "1"},
        ShowCase{"DayOfWeek(EncodeDate(2024, 3, 2))", "7"},
        ShowCase{"BoolToStr(IsLeapYear(2024)) + BoolToStr(IsLeapYear(1900))", "-10"},
        ShowCase{"IntToStr(DaysInMonth(2024, 2)) + ' ' + IntToStr(DaysInMonth(2023, 2))", "29 28"},
        ShowCase{"DaysInMonth(2024, 13)", "error ERangeError: Range check error"}));

// String positions start at 1, copies past the end are empty, and Pos gives the first match or 0.
// StringOfChar repeats only the first character of a longer text, gives '' for counts of 0 or
// below and raises on an empty text. StringReplace replaces only the first match without
// rfReplaceAll and matches case without rfIgnoreCase. It takes the flags as a sum or a set, never
// rescans inserted text ('aa' for each 'a' in 'aa' gives 'aaaa') and leaves the text alone for an
// empty pattern. It raises EOutOfMemory for a result of 9000 × 9000 = 81,000,000 characters.
INSTANTIATE_TEST_SUITE_P(
    Strings, LibraryCall,
    testing::Values(
        ShowCase{"Length('cockpit')", "7"},
        ShowCase{"Length(VarArrayCreate([1, 4], varVariant))", "4"},
        ShowCase{"Copy('abcdef', 3, 2)", "cd"}, ShowCase{"'[' + Copy('abc', 5, 1) + ']'", "[]"},
        ShowCase{"Pos('x', 'abc')", "0"}, ShowCase{"Pos('c', 'abcabc')", "3"},
        ShowCase{"Uppercase('Caf\xC3\xA9')", "CAF\xC3\x89"},
        ShowCase{"Lowercase('CAF\xC3\x89')", "caf\xC3\xA9"},
        ShowCase{"'[' + Trim('  gear down ') + ']'", "[gear down]"},
        ShowCase{"NameCase('jOHN smith')", "John Smith"},
        ShowCase{"IntToStr(CompareText('abc', 'ABC')) + BoolToStr(CompareText('a', 'B') < 0)",
                 "0-1"},
        ShowCase{"Chr(65) + Chr(8364)", "A\xE2\x82\xAC"}, ShowCase{"Ord('a')", "97"},
        ShowCase{"Uppercase(Chr($0434) + 'a')", "\xD0\x94\x41"},
        ShowCase{"Ord('')", "error ERangeError: Range check error"},
        ShowCase{"Chr(-1)", "error ERangeError: Range check error"},
        ShowCase{"Chr(130) + Chr(128) + Chr(160)", "\xE2\x80\x9A\xE2\x82\xAC\xC2\xA0"},
        ShowCase{"IntToStr(Ord('\xE2\x82\xAC')) + ' ' + IntToStr(Ord(Chr(159))) + ' ' + "
                 "IntToStr(Ord(Chr($20AC)))",
                 "128 159 128"},
        ShowCase{"'[' + TrimLeft(#9'  gear  ') + ']' + '[' + TrimRight('  gear '#13#10) + ']'",
                 "[gear  ][  gear]"},
        ShowCase{"'[' + TrimLeft('   ') + TrimRight('') + ']'", "[]"},
        ShowCase{"StringOfChar('-', 3) + StringOfChar('ab', 2)", "---aa"},
        ShowCase{"'[' + StringOfChar('x', 0) + StringOfChar('x', -5) + ']'", "[]"},
        ShowCase{"StringOfChar('', 2)", "error ERangeError: Range check error"},
        ShowCase{"StringOfChar('x', 1000000000)", "error EOutOfMemory: Out of memory"},
        ShowCase{"StringReplace('a-b-c', '-', '+', 0) + ' ' + "
                 "StringReplace('a-b-c', '-', '+', rfReplaceAll)",
                 "a+b-c a+b+c"},
        ShowCase{"StringReplace('Gear GEAR gear', 'gear', 'x', rfIgnoreCase) + ' ' + "
                 "StringReplace('Gear GEAR gear', 'gear', 'x', rfReplaceAll or rfIgnoreCase)",
                 "x GEAR gear x x x"},
        ShowCase{"StringReplace('Gear gear', 'GEAR', '', [rfReplaceAll, rfIgnoreCase])", " "},
        ShowCase{"StringReplace('Gear', 'gear', 'x', rfReplaceAll)", "Gear"},
        ShowCase{"StringReplace('aa', 'a', 'aa', rfReplaceAll) + ' ' + StringReplace('ab', '', "
                 "'x', rfReplaceAll)",
                 "aaaa ab"},
        ShowCase{"StringReplace(StringOfChar('a', 9000), 'a', StringOfChar('b', 9000), "
                 "rfReplaceAll)",
                 "error EOutOfMemory: Out of memory"},
        ShowCase{"IntToStr(rfReplaceAll) + IntToStr(rfIgnoreCase)", "12"}));

// Round halves to even: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2. Trunc, Floor and Ceil move toward
// zero, down and up. Int and Abs give a float (VarType 5) even for an integer argument, while Sqr
// of an integer stays an integer (3), and Min or Max stay integers only when both arguments are.
// Results beyond 64-bit integers, such as Round(1e30), raise EInvalidOp, and Floor(1e10) already
// needs varInt64 (20). Power(0, 0) is 1, Power(0, -1) divides by zero, and a negative base with a
// fractional exponent is invalid.
INSTANTIATE_TEST_SUITE_P(
    Mathematics, LibraryCall,
    testing::Values(
        ShowCase{"IntToStr(Round(2.5)) + ' ' + IntToStr(Round(3.5)) + ' ' + IntToStr(Round(-2.5))",
                 "2 4 -2"},
        ShowCase{"Trunc(-2.7)", "-2"}, ShowCase{"Trunc(1e10)", "10000000000"},
        ShowCase{"Round(1e30)", "error EInvalidOp: Invalid floating point operation"},
        ShowCase{"FloatToStr(Int(2.7)) + ' ' + IntToStr(VarType(Int(2.7)))", "2 5"},
        ShowCase{"FloatToStr(Frac(-2.75))", "-0.75"}, ShowCase{"Sqrt(16)", "4"},
        ShowCase{"Sqrt(-1)", "error EInvalidOp: Invalid floating point operation"},
        ShowCase{"FloatToStr(Abs(-3)) + ' ' + IntToStr(VarType(Abs(-3)))", "3 5"},
        ShowCase{"FloatToStr(Sin(Pi / 2)) + ' ' + FloatToStr(Cos(0))", "1 1"},
        ShowCase{"FloatToStr(ArcTan(1) * 4)", "3.14159265358979"},
        ShowCase{"FloatToStr(Tan(Pi / 4))", "1"},
        ShowCase{"FloatToStr(Exp(1))", "2.71828182845905"},
        ShowCase{"Exp(1000)", "error EOverflow: Floating point overflow"},
        ShowCase{"FloatToStr(Ln(Exp(2)))", "2"},
        ShowCase{"Ln(0)", "error EZeroDivide: Floating point division by zero"},
        ShowCase{"FloatToStr(Pi)", "3.14159265358979"},
        ShowCase{"IntToStr(Min(3, 5)) + ' ' + IntToStr(Max(3, 5)) + ' ' + IntToStr(Min(-4, -4))",
                 "3 5 -4"},
        ShowCase{"FloatToStr(Min(-2.5, 1)) + ' ' + FloatToStr(Max(0.25, 0.5))", "-2.5 0.5"},
        ShowCase{"IntToStr(VarType(Min(2, 3))) + ' ' + IntToStr(VarType(Max(2, 3.0)))", "3 5"},
        ShowCase{"Max(StrToInt64('9000000000'), 1)", "9000000000"}, ShowCase{"Min('10', 9)", "9"},
        ShowCase{"Min('x', 9)",
                 "error EVariantTypeCastError: Could not convert variant of type (UnicodeString) "
                 "into type (Double)"},
        ShowCase{"BoolToStr(Odd(3)) + BoolToStr(Odd(-3)) + BoolToStr(Odd(0)) + "
                 "BoolToStr(Odd(StrToInt64('9000000001')))",
                 "-1-10-1"},
        ShowCase{"IntToStr(Sqr(-7)) + ' ' + IntToStr(VarType(Sqr(7))) + ' ' + FloatToStr(Sqr(1.5))",
                 "49 3 2.25"},
        ShowCase{"Sqr(65536)", "4294967296"},
        ShowCase{"Sqr(1e200)", "error EOverflow: Floating point overflow"},
        ShowCase{"FloatToStr(Power(2, 10)) + ' ' + FloatToStr(Power(2, -1)) + ' ' + "
                 "FloatToStr(Power(-2, 3)) + ' ' + FloatToStr(Power(9, 0.5))",
                 "1024 0.5 -8 3"},
        ShowCase{"FloatToStr(Power(0, 0)) + ' ' + FloatToStr(Power(0, 2)) + ' ' + "
                 "FloatToStr(Power(-5, 0))",
                 "1 0 1"},
        ShowCase{"Power(0, -1)", "error EZeroDivide: Floating point division by zero"},
        ShowCase{"Power(-8, 1 / 3)", "error EInvalidOp: Invalid floating point operation"},
        ShowCase{"Power(10, 400)", "error EOverflow: Floating point overflow"},
        ShowCase{
            "IntToStr(Floor(-2.5)) + ' ' + IntToStr(Ceil(-2.5)) + ' ' + IntToStr(Floor(2.7)) + "
            "' ' + IntToStr(Ceil(2.1)) + ' ' + IntToStr(Ceil(5))",
            "-3 -2 2 3 5"},
        ShowCase{"IntToStr(Floor(1e10)) + ' ' + IntToStr(VarType(Ceil(-1e10)))", "10000000000 20"},
        ShowCase{"Floor(1e30)", "error EInvalidOp: Invalid floating point operation"}));

// Random lies in [0, 1). ValidInt, ValidFloat and ValidDate answer with a Boolean instead of
// raising: 1.5 is no integer and 29/02/2023 is no date, as 2023 is no leap year. CreateOleObject
// raises EOleSysError here. VarArrayCreate takes bounds as pairs, so [0] alone is an invalid
// argument. VarType of an integer array, 8195, is varArray (8192) plus the 3 that VarType(1)
// gives.
INSTANTIATE_TEST_SUITE_P(
    Other, LibraryCall,
    testing::Values(
        ShowCase{"BoolToStr((Random >= 0) and (Random < 1))", "-1"},
        ShowCase{"BoolToStr(ValidInt('12')) + BoolToStr(ValidInt('1.5'))", "-10"},
        ShowCase{"BoolToStr(ValidFloat('1.5')) + BoolToStr(ValidFloat('x'))", "-10"},
        ShowCase{"BoolToStr(ValidDate('29/02/2024')) + BoolToStr(ValidDate('29/02/2023'))", "-10"},
        ShowCase{"ExtractFilePath('C:\\cockpit\\panel.ini')", "C:\\cockpit\\"},
        ShowCase{"CreateOleObject('Excel.Application')",
                 "error EOleSysError: CreateOleObject('Excel.Application'): COM automation is "
                 "not available on this platform"},
        ShowCase{"VarType(VarArrayCreate([0, 9], varInteger))", "8195"},
        ShowCase{"VarArrayCreate([0], varInteger)",
                 "error EVariantInvalidArgError: Invalid argument"},
        ShowCase{
            "IntToStr(VarType('x')) + ' ' + IntToStr(VarType(Null)) + ' ' + IntToStr(VarType(1))",
            "258 1 3"},
        ShowCase{"IntToStr(varString) + ' ' + IntToStr(varArray) + ' ' + IntToStr(varByRef)",
                 "256 8192 16384"}));

// Name doubles as the test name through the generator at the end of the Programs suite, so it must
// hold only letters, digits and underscores, as gtest requires.
struct ProgramCase {
    const char* name;
    const char* program;
    const char* shown;
};

class LibraryProgram : public Library, public testing::WithParamInterface<ProgramCase> {};

// Compares the whole output of a full program, so several ShowMessage lines and a final error line
// are checked together.
TEST_P(LibraryProgram, ShowsWhatItComputes) {
    EXPECT_EQ(run(GetParam().program), GetParam().shown);
}

// These cases cover what one expression cannot: routines that write into variables passed to them,
// and control flow around errors. Delete, Insert, SetLength, Inc, Dec and DecodeDate change their
// variable arguments; Delete from position 0 leaves the text unchanged, and Insert past the end
// appends. A value stored in a varInteger array is converted, so '5' becomes the integer 5 and
// unset elements read 0. The GetTickCount case waits on 50 ms of its own ticks and only bounds the
// wall clock loosely, between 25 and 5000 ms, or accepts it running backwards.
INSTANTIATE_TEST_SUITE_P(
    Programs, LibraryProgram,
    testing::Values(
        ProgramCase{"IncAndDec",
                    "var i: Integer; begin i := 1; Inc(i); ShowMessage(IntToStr(i)); Inc(i, 5); "
                    "ShowMessage(IntToStr(i)); Dec(i); Dec(i, 10); ShowMessage(IntToStr(i)) end.",
                    "2\n7\n-4"},
        ProgramCase{"IncOfAVariantAddsTheVariantWay",
                    "var v: Variant; begin v := 2.5; Inc(v); ShowMessage(v) end.", "3.5"},
        ProgramCase{"DeleteWritesBack",
                    "var s: String; begin s := 'abcdef'; Delete(s, 2, 100); ShowMessage(s); "
                    "s := 'abcdef'; DeleteStr(s, 2, 2); ShowMessage(s); Delete(s, 0, 1); "
                    "ShowMessage(s) end.",
                    "a\nadef\nadef"},
        ProgramCase{"InsertWritesBackIntoTheSecondArgument",
                    "var s: String; begin s := 'bc'; Insert('X', s, 1); ShowMessage(s); "
                    "Insert('Y', s, 99); ShowMessage(s) end.",
                    "Xbc\nXbcY"},
        ProgramCase{"SetLengthOnStringsAndArrays",
                    "var s: String; v: Variant; begin s := 'abcdef'; SetLength(s, 3); "
                    "ShowMessage(s); v := VarArrayCreate([0, 1], varVariant); SetLength(v, 5); "
                    "ShowMessage(IntToStr(Length(v))) end.",
                    "abc\n5"},
        ProgramCase{"DecodeDateAndTimeFillTheirVariables",
                    "var y, m, d, h, n, s, ms: Word; begin "
                    "DecodeDate(EncodeDate(2024, 2, 29), y, m, d); "
                    "DecodeTime(EncodeTime(13, 5, 7, 9), h, n, s, ms); "
                    "ShowMessage(Format('%d-%d-%d %d:%d:%d.%d', [y, m, d, h, n, s, ms])) end.",
                    "2024-2-29 13:5:7.9"},
        ProgramCase{"ValidDateTakesADateValueAsItsText",
                    "var v: Variant; begin v := EncodeDate(2024, 1, 1); "
                    "ShowMessage(BoolToStr(ValidDate(v))) end.",
                    "-1"},
        ProgramCase{"LengthOfAnArrayVariable",
                    "var a: array[0..9] of Integer; begin ShowMessage(IntToStr(Length(a))) end.",
                    "10"},
        ProgramCase{"RaiseExceptionIsCaughtWithItsMessage",
                    "begin try RaiseException('boom') except "
                    "ShowMessage(ExceptionClassName + ': ' + ExceptionMessage) end end.",
                    "Exception: boom"},
        ProgramCase{"RaiseExceptionUncaughtReachesTheHost",
                    "begin ShowMessage('before'); RaiseException('gear unsafe'); "
                    "ShowMessage('after') end.",
                    "before\nerror Exception: gear unsafe"},
        ProgramCase{"LibraryErrorsAreCaughtByClass",
                    "begin try StrToInt('x1') except ShowMessage(ExceptionClassName) end end.",
                    "EConvertError"},
        ProgramCase{"VariantArraysHoldTheirElementType",
                    "var v: Variant; begin v := VarArrayCreate([0, 2], varInteger); "
                    "v[1] := '5'; ShowMessage(IntToStr(VarType(v[1])) + ' ' + VarToStr(v[1] + 1) + "
                    "' ' + VarToStr(v[0])) end.",
                    "3 6 0"},
        ProgramCase{"FormatTakesVariantArrays",
                    "var v: Variant; begin v := VarArrayCreate([0, 1], varVariant); v[0] := 'n'; "
                    "v[1] := 2; ShowMessage(Format('%s=%d', v)) end.",
                    "n=2"},
        ProgramCase{
            "ShowMessageShowsAnyValue",
            "begin ShowMessage(12); ShowMessage(2.5); ShowMessage(True); ShowMessage(Null); "
            "ShowMessage('') end.",
            "12\n2.5\nTrue\n\n"},
        ProgramCase{"GetTickCountCountsMillisecondsAndNeverGoesBack",
                    // Timed by the ticks themselves: the wall clock of a
                    // virtual machine may be set back meanwhile, which the
                    // last check lets pass.
                    "var t0, t, last: Int64; d0: TDateTime; wall: Double; back: Boolean; begin "
                    "t0 := GetTickCount; last := t0; d0 := Now; repeat t := GetTickCount; "
                    "if t < last then back := True; last := t until t - t0 >= 50; "
                    "wall := (Now - d0) * 86400000; ShowMessage(BoolToStr(back)); "
                    "ShowMessage(BoolToStr((wall < 0) or ((wall >= 25) and (wall < 5000)))) end.",
                    "0\n-1"},
        ProgramCase{"RandomizeStillGivesTheUnitInterval",
                    "var i: Integer; ok: Boolean; x: Extended; begin Randomize; ok := True; "
                    "for i := 1 to 1000 do begin x := Random; if (x < 0) or (x >= 1) then "
                    "ok := False end; ShowMessage(BoolToStr(ok)) end.",
                    "-1"}),
    [](const testing::TestParamInfo<ProgramCase>& info) { return std::string(info.param.name); });

// Looks up a sample of names from all six categories in the shared root and checks how each was
// registered, then checks the full signature of Pos.
TEST_F(Library, EveryFunctionIsRegisteredWithItsCategoryAndName) {
    const struct {
        const char* name;
        const char* category;
    } expected[] = {
        {"IntToStr", "ctConv"},      {"StrToBool", "ctConv"},
        {"Format", "ctFormat"},      {"FormatMaskText", "ctFormat"},
        {"EncodeDate", "ctDate"},    {"DaysInMonth", "ctDate"},
        {"Length", "ctString"},      {"SetLength", "ctString"},
        {"Round", "ctMath"},         {"Pi", "ctMath"},
        {"Inc", "ctOther"},          {"VarType", "ctOther"},
        {"Min", "ctMath"},           {"Ceil", "ctMath"},
        {"IntToHex", "ctConv"},      {"StrToIntDef", "ctConv"},
        {"TrimLeft", "ctString"},    {"StringReplace", "ctString"},
        {"GetTickCount", "ctOther"},
    };
    TfsScript* root = fsGlobalUnit();
    for (const auto& e : expected) {
        // dynamic_cast gives nullptr both when the name is missing and when it names something
        // other than a method, so ASSERT_NE ends the test in either case before any member is read
        // through a null pointer.
        auto* method = dynamic_cast<TfsMethodHelper*>(root->FindLocal(e.name));
        ASSERT_NE(method, nullptr) << e.name;
        EXPECT_EQ(method->Category, e.category) << e.name;
        EXPECT_EQ(method->Description, e.name);
        EXPECT_EQ(method->AddedBy, fs_library_marker) << e.name;
    }
    auto* pos = dynamic_cast<TfsMethodHelper*>(root->FindLocal("Pos"));
    ASSERT_NE(pos, nullptr);
    // Syntax is the declaration text exactly as registered; Count() and Typ must agree with it:
    // two parameters and an Integer result as fvtInt.
    EXPECT_EQ(pos->Syntax, "function Pos(substr, s: String): Integer");
    EXPECT_EQ(pos->Count(), 2);
    EXPECT_EQ(pos->Typ, fvtInt);
}

TEST_F(Library, TypeCodesAndReplaceFlagsAreReadOnlyIntegerConstants) {
    TfsScript* root = fsGlobalUnit();
    const struct {
        const char* name;
        std::int32_t value;
    } codes[] = {{"varEmpty", 0},       {"varOleStr", 8},   {"varInt64", 20},
                 {"varStrArg", 72},     {"varString", 256}, {"varAny", 257},
                 {"varTypeMask", 4095}, {"varArray", 8192}, {"varByRef", 16384},
                 {"rfReplaceAll", 1},   {"rfIgnoreCase", 2}};
    // Each constant must be read-only and integer-typed, so scripts can combine them in
    // arithmetic, e.g. rfReplaceAll or rfIgnoreCase, but cannot assign to them.
    for (const auto& c : codes) {
        TfsCustomVariable* item = root->FindLocal(c.name);
        ASSERT_NE(item, nullptr) << c.name;
        EXPECT_TRUE(item->IsReadOnly) << c.name;
        EXPECT_EQ(item->Typ, fvtInt) << c.name;
        EXPECT_EQ(item->GetValue().to_int(), c.value) << c.name;
    }
    EXPECT_EQ(root->FindLocal("varUString"), nullptr); // 258 has no constant
    // Read-only is enforced at compile time: the assignment fails before the program runs, so run
    // returns only the compile error.
    EXPECT_EQ(run("begin varInteger := 4 end."), "compile error: Left side cannot be assigned to");
}

// A scope filled by AddRTTI on its own, without the root as parent, must hold types, constants,
// helpers, exception variables and functions; the counts then show that the shared root still
// holds each of these names once after another scope was filled.
TEST_F(Library, AScopeOfItsOwnGetsTheWholeLibraryOnce) {
    TfsScript scope;
    scope.AddRTTI();
    for (const char* name : {"Integer", "TDateTime", "True", "nil", "Null", "__StringHelper",
                             "__ArrayHelper", "ExceptionMessage", "Copy", "varByRef"})
        EXPECT_NE(scope.FindLocal(name), nullptr) << name;
    // Counts items with the given name, skipping items that are not TfsCustomVariable, for which
    // the dynamic_cast gives nullptr.
    const auto count_named = [](const TfsScript& s, const char* name) {
        int n = 0;
        for (int i = 0; i < s.Count(); ++i)
            if (auto* item = dynamic_cast<TfsCustomVariable*>(&s.Items(i));
                item && item->Name() == name)
                ++n;
        return n;
    };
    EXPECT_EQ(count_named(scope, "__ArrayHelper"), 1);
    EXPECT_EQ(count_named(*fsGlobalUnit(), "__ArrayHelper"), 1);
    EXPECT_EQ(count_named(*fsGlobalUnit(), "Integer"), 1);
}

// ExceptionMessage lives in the shared root, so a second, separate script still reads the text of
// the error that the first one caught.
TEST_F(Library, ExceptionVariablesKeepTheLastCaughtError) {
    // A caught error shows nothing, so the result is empty.
    EXPECT_EQ(run("begin try RaiseException('first') except end end."), "");
    EXPECT_EQ(run("begin ShowMessage(ExceptionMessage) end."), "first");
}

TEST_F(Library, TextsFollowTheRegionalSettings) {
    // German settings put a comma in decimals, both in FloatToStr output and in StrToFloat input,
    // and dots in dates, e.g. 2.5 shows as 2,5 and 29/02/2024 as 29.02.2024.
    set_format_settings(test::german_settings());
    const std::string shown =
        show("FloatToStr(2.5) + ' ' + DateToStr(EncodeDate(2024, 2, 29)) + ' ' + "
             "FloatToStr(StrToFloat('1,25')) + ' ' + Format('%m', [-3.0])");
    // The settings are global, so the defaults are restored right after show and before the
    // comparison; later tests then see the default settings even if this check fails.
    set_format_settings(TFormatSettings{});
    EXPECT_EQ(shown, "2,5 29.02.2024 1,25 -3,00 \xE2\x82\xAC");
}

} // namespace
} // namespace veltran
