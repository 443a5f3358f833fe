/*
 * Registers the script's built-in system functions and integer constants. A table pairs each
 * function's declaration text with one of TfsSysFunctions' category strings and a handler. The
 * constructor adds the core names if they are absent, registers each row through AddMethod with a
 * lambda that passes this module and the call to the handler, and then adds the constants.
 * Handlers read arguments by position from the TfsMethodHelper and delegate to the conversion,
 * formatting, date, string and math helpers, using the shared format settings where text is
 * involved. Procedures with var parameters write their results back with SetVParam and return a
 * null Variant.
 */
#include "engine/lib/sys_functions.h"

#include "engine/lib/core_names.h"
#include "engine/lib/message_output.h"
#include "engine/lib/sys_convert.h"
#include "engine/lib/sys_datetime.h"
#include "engine/lib/sys_format.h"
#include "engine/lib/sys_format_datetime.h"
#include "engine/lib/sys_format_float.h"
#include "engine/lib/sys_mask_text.h"
#include "engine/lib/sys_strings.h"
#include "engine/lib/sys_variants.h"
#include "engine/lib/wide_text.h"
#include "engine/script.h"
#include "engine/script_exception.h"
#include "engine/text/float_text.h"
#include "engine/variant_ops.h"

#include <cmath>

namespace veltran {
namespace {

// The handler of one function: its arguments are the call item's parameters.
using THandler = Variant (*)(TfsSysFunctions& lib, TfsMethodHelper& call);

// ---- arguments and results ---------------------------------------------------

const Variant& arg(const TfsMethodHelper& call, int index) {
    // Parameters are read by their position in the declaration's parameter list, counting from 0.
    return call.GetVParam(index);
}
// Wraps the parameter as wide text, the form the string and parsing helpers here take.
TWideText text_arg(const TfsMethodHelper& call, int index) {
    return TWideText(arg(call, index));
}
std::int64_t int_arg(const TfsMethodHelper& call, int index) {
    return arg(call, index).to_int64();
}
int word_arg(const TfsMethodHelper& call, int index) {
    return arg(call, index).to_int();
}
double float_arg(const TfsMethodHelper& call, int index) {
    return arg(call, index).to_double();
}
Variant text(std::u16string_view s) {
    return Variant(s);
}
// Every date result goes through Variant::of_date, and on_valid_date tells such values apart by
// their varDate type.
Variant date_time(double value) {
    return Variant::of_date(value);
}
// Procedures return this; their results travel back through SetVParam instead.
Variant none() {
    return Variant::null();
}
// The one place from which handlers take the settings they use to format, parse and compare text.
const TFormatSettings& settings() {
    return format_settings();
}

// ---- conversions -------------------------------------------------------------

Variant on_int_to_str(TfsSysFunctions&, TfsMethodHelper& c) {
    return int_to_str(int_arg(c, 0));
}
Variant on_float_to_str(TfsSysFunctions&, TfsMethodHelper& c) {
    return text(float_to_str(float_arg(c, 0), settings()));
}
Variant on_date_to_str(TfsSysFunctions&, TfsMethodHelper& c) {
    return text(date_to_str(float_arg(c, 0), settings()));
}
Variant on_time_to_str(TfsSysFunctions&, TfsMethodHelper& c) {
    return text(time_to_str(float_arg(c, 0), settings()));
}
Variant on_date_time_to_str(TfsSysFunctions&, TfsMethodHelper& c) {
    return text(date_time_to_str(float_arg(c, 0), settings()));
}
Variant on_bool_to_str(TfsSysFunctions&, TfsMethodHelper& c) {
    return text(bool_to_str(arg(c, 0).to_bool()));
}
Variant on_var_to_str(TfsSysFunctions&, TfsMethodHelper& c) {
    return var_to_str(arg(c, 0));
}
Variant on_str_to_int(TfsSysFunctions&, TfsMethodHelper& c) {
    return Variant(str_to_int(text_arg(c, 0)));
}
Variant on_str_to_int64(TfsSysFunctions&, TfsMethodHelper& c) {
    return Variant(str_to_int64(text_arg(c, 0)));
}
Variant on_str_to_float(TfsSysFunctions&, TfsMethodHelper& c) {
    return Variant(str_to_float(text_arg(c, 0), settings()));
}
Variant on_str_to_date(TfsSysFunctions&, TfsMethodHelper& c) {
    return date_time(str_to_date(text_arg(c, 0), settings()));
}
Variant on_str_to_time(TfsSysFunctions&, TfsMethodHelper& c) {
    return date_time(str_to_time(text_arg(c, 0), settings()));
}
Variant on_str_to_date_time(TfsSysFunctions&, TfsMethodHelper& c) {
    return date_time(str_to_date_time(text_arg(c, 0), settings()));
}
Variant on_str_to_bool(TfsSysFunctions&, TfsMethodHelper& c) {
    // The argument is converted with the Variant's own to_bool, not with a text parser, so the
    // result follows to_bool's rules for whatever the argument holds.
    return Variant(arg(c, 0).to_bool());
}
Variant on_str_to_int_def(TfsSysFunctions&, TfsMethodHelper& c) {
    std::int32_t value;
    // When the text does not parse as an integer, the Default argument is returned, converted to
    // an int; StrToIntDef('12x', 7) goes down this second branch.
    return try_str_to_int(text_arg(c, 0), value) ? Variant(value) : Variant(arg(c, 1).to_int());
}
Variant on_int_to_hex(TfsSysFunctions&, TfsMethodHelper& c) {
    // Both the value and the digit count are read as 64-bit integers.
    return text(int_to_hex(int_arg(c, 0), int_arg(c, 1)));
}

// ---- formatting --------------------------------------------------------------

Variant on_format(TfsSysFunctions&, TfsMethodHelper& c) {
    // Args may be a script array, whose items become the list, or any single value, which becomes
    // a one-item list.
    const Variant& args = arg(c, 1);
    // The span points into the parameter Variant, so it is valid only while the call lasts, which
    // covers format_text.
    const std::span<const Variant> list =
        args.is_array() ? args.array_items() : std::span<const Variant>(&args, 1);
    return text(format_text(text_arg(c, 0), list, settings()));
}
Variant on_format_float(TfsSysFunctions&, TfsMethodHelper& c) {
    // The picture comes first and the value second, matching the declaration.
    return text(format_float(text_arg(c, 0), float_arg(c, 1), settings()));
}
Variant on_format_date_time(TfsSysFunctions&, TfsMethodHelper& c) {
    // The TDateTime argument is read as a plain double.
    return text(format_date_time(text_arg(c, 0), float_arg(c, 1), settings()));
}
Variant on_format_mask_text(TfsSysFunctions&, TfsMethodHelper& c) {
    return text(format_mask_text(text_arg(c, 0), text_arg(c, 1), settings()));
}

// ---- dates -------------------------------------------------------------------

Variant on_encode_date(TfsSysFunctions&, TfsMethodHelper& c) {
    // Year, month and day are read as ints and are not checked here; any range rule belongs to
    // encode_date.
    return date_time(encode_date(word_arg(c, 0), word_arg(c, 1), word_arg(c, 2)));
}
Variant on_decode_date(TfsSysFunctions&, TfsMethodHelper& c) {
    const TDateParts d = decode_date(float_arg(c, 0));
    // The var parameters Year, Month and Day are indexes 1 to 3 and are written in declaration
    // order.
    c.SetVParam(1, Variant(d.year));
    c.SetVParam(2, Variant(d.month));
    c.SetVParam(3, Variant(d.day));
    return none();
}
Variant on_encode_time(TfsSysFunctions&, TfsMethodHelper& c) {
    return date_time(encode_time(word_arg(c, 0), word_arg(c, 1), word_arg(c, 2), word_arg(c, 3)));
}
Variant on_decode_time(TfsSysFunctions&, TfsMethodHelper& c) {
    const TTimeParts t = decode_time(float_arg(c, 0));
    // Hour, Min, Sec and MSec are the var parameters at indexes 1 to 4.
    c.SetVParam(1, Variant(t.hour));
    c.SetVParam(2, Variant(t.minute));
    c.SetVParam(3, Variant(t.second));
    c.SetVParam(4, Variant(t.msec));
    return none();
}
Variant on_date(TfsSysFunctions&, TfsMethodHelper&) {
    // Date, Time and Now take no arguments, so the call helper is not read.
    return date_time(current_date());
}
Variant on_time(TfsSysFunctions&, TfsMethodHelper&) {
    return date_time(current_time());
}
Variant on_now(TfsSysFunctions&, TfsMethodHelper&) {
    return date_time(current_date_time());
}
Variant on_day_of_week(TfsSysFunctions&, TfsMethodHelper& c) {
    return Variant(day_of_week(float_arg(c, 0)));
}
Variant on_is_leap_year(TfsSysFunctions&, TfsMethodHelper& c) {
    return Variant(is_leap_year(word_arg(c, 0)));
}
Variant on_days_in_month(TfsSysFunctions&, TfsMethodHelper& c) {
    return Variant(days_in_month(word_arg(c, 0), word_arg(c, 1)));
}

// ---- strings -----------------------------------------------------------------

Variant on_length(TfsSysFunctions&, TfsMethodHelper& c) {
    // The Variant is passed whole, matching the declaration's Variant parameter, rather than being
    // turned into text first.
    return Variant(length_of(arg(c, 0)));
}
Variant on_copy(TfsSysFunctions&, TfsMethodHelper& c) {
    // from and count are passed as they are, so handling them is left to copy_text.
    return text(copy_text(text_arg(c, 0), int_arg(c, 1), int_arg(c, 2)));
}
Variant on_pos(TfsSysFunctions&, TfsMethodHelper& c) {
    // The pattern comes first and the text searched comes second, as in the declaration.
    return Variant(pos_text(text_arg(c, 0), text_arg(c, 1)));
}
Variant on_delete(TfsSysFunctions&, TfsMethodHelper& c) {
    // Delete's first parameter is var, so the shortened text replaces it; DeleteStr shares this
    // handler.
    c.SetVParam(0, text(delete_text(text_arg(c, 0), int_arg(c, 1), int_arg(c, 2))));
    return none();
}
Variant on_insert(TfsSysFunctions&, TfsMethodHelper& c) {
    // Insert's var parameter is the second one, s2; the first is the text put into it at pos.
    c.SetVParam(1, text(insert_text(text_arg(c, 0), text_arg(c, 1), int_arg(c, 2))));
    return none();
}
Variant on_uppercase(TfsSysFunctions&, TfsMethodHelper& c) {
    // Upper and lower case follow the settings' text locale.
    return text(upper_text(text_arg(c, 0), settings().text_locale));
}
Variant on_lowercase(TfsSysFunctions&, TfsMethodHelper& c) {
    return text(lower_text(text_arg(c, 0), settings().text_locale));
}
// Trim, TrimLeft and TrimRight: a part of the argument's text.
template <std::u16string_view (*F)(std::u16string_view)>
Variant trim_function(TfsSysFunctions&, TfsMethodHelper& c) {
    // The view that F returns points into the temporary argument text, which lives until the
    // Variant has been built at the end of this full expression.
    return text(F(text_arg(c, 0)));
}
Variant on_string_of_char(TfsSysFunctions&, TfsMethodHelper& c) {
    // Ch arrives as text, not as a single character code.
    return text(string_of_char(text_arg(c, 0), int_arg(c, 1)));
}
// The flags as integer constants combined with `or`, or as a set of them.
std::int32_t replace_flags(const Variant& flags) {
    // A single value is taken as the combined flags already.
    if (!flags.is_array()) return flags.to_int();
    std::int32_t combined = 0;
    for (const Variant& flag : flags.array_items())
        if (!flag.is_null()) combined |= flag.to_int();
    return combined;
}
Variant on_string_replace(TfsSysFunctions&, TfsMethodHelper& c) {
    // The case-insensitive match uses the settings' text locale.
    return text(replace_text(text_arg(c, 0), text_arg(c, 1), text_arg(c, 2),
                             replace_flags(arg(c, 3)), settings().text_locale));
}
Variant on_name_case(TfsSysFunctions&, TfsMethodHelper& c) {
    return text(name_case(text_arg(c, 0), settings().text_locale));
}
Variant on_compare_text(TfsSysFunctions&, TfsMethodHelper& c) {
    return Variant(compare_text(text_arg(c, 0), text_arg(c, 1), settings().text_locale));
}
Variant on_chr(TfsSysFunctions&, TfsMethodHelper& c) {
    return text(chr_text(int_arg(c, 0)));
}
Variant on_ord(TfsSysFunctions&, TfsMethodHelper& c) {
    return Variant(ord_text(text_arg(c, 0)));
}
Variant on_set_length(TfsSysFunctions&, TfsMethodHelper& c) {
    // SetLength writes the resized value back into var S, which stays a Variant.
    c.SetVParam(0, with_length(arg(c, 0), int_arg(c, 1)));
    return none();
}

// ---- mathematics -------------------------------------------------------------

template <double (*F)(double)> Variant float_function(TfsSysFunctions&, TfsMethodHelper& c) {
    // One handler per double-to-double function, chosen by the template argument.
    return Variant(F(float_arg(c, 0)));
}
// A function of its own, so that its address can serve as a template argument in place of the
// overloaded standard one.
double absolute(double x) {
    return std::fabs(x);
}
Variant on_round(TfsSysFunctions&, TfsMethodHelper& c) {
    // Round, Trunc, Floor and Ceil return whatever Variant their helpers build.
    return round_value(float_arg(c, 0));
}
Variant on_trunc(TfsSysFunctions&, TfsMethodHelper& c) {
    return trunc_value(float_arg(c, 0));
}
Variant on_pi(TfsSysFunctions&, TfsMethodHelper&) {
    return Variant(pi_value);
}
Variant on_floor(TfsSysFunctions&, TfsMethodHelper& c) {
    return floor_value(float_arg(c, 0));
}
Variant on_ceil(TfsSysFunctions&, TfsMethodHelper& c) {
    return ceil_value(float_arg(c, 0));
}
Variant on_power(TfsSysFunctions&, TfsMethodHelper& c) {
    return Variant(checked_power(float_arg(c, 0), float_arg(c, 1)));
}
Variant on_min(TfsSysFunctions&, TfsMethodHelper& c) {
    // Min and Max pass the Variants whole, so the comparison rules belong to min_value and
    // max_value.
    return min_value(arg(c, 0), arg(c, 1));
}
Variant on_max(TfsSysFunctions&, TfsMethodHelper& c) {
    return max_value(arg(c, 0), arg(c, 1));
}
Variant on_sqr(TfsSysFunctions&, TfsMethodHelper& c) {
    return square_value(arg(c, 0));
}
Variant on_odd(TfsSysFunctions&, TfsMethodHelper& c) {
    // Only the low bit is tested; in two's complement a negative odd number has it set too, so
    // Odd(-3) is true.
    return Variant((int_arg(c, 0) & 1) != 0);
}

// ---- other -------------------------------------------------------------------

Variant on_inc(TfsSysFunctions&, TfsMethodHelper& c) {
    // Inc adds its second argument, whose declared default is 1, with Variant addition and stores
    // the sum back into var i; Dec subtracts in the same way.
    c.SetVParam(0, var_add(arg(c, 0), arg(c, 1)));
    return none();
}
Variant on_dec(TfsSysFunctions&, TfsMethodHelper& c) {
    c.SetVParam(0, var_sub(arg(c, 0), arg(c, 1)));
    return none();
}
Variant on_raise_exception(TfsSysFunctions&, TfsMethodHelper& c) {
    // The message is passed to raise_error as UTF-8.
    raise_error(arg(c, 0).to_utf8());
}
Variant on_show_message(TfsSysFunctions&, TfsMethodHelper& c) {
    // The message goes through VarToStr first, so a Variant of any type can be shown.
    message_output().show_message(var_to_str(arg(c, 0)).to_utf8());
    return none();
}
Variant on_randomize(TfsSysFunctions& lib, TfsMethodHelper&) {
    // Randomize and Random both go through lib.random(), the generator of the module that
    // registered them, so seeding affects the later Random calls.
    lib.random().randomize();
    return none();
}
Variant on_random(TfsSysFunctions& lib, TfsMethodHelper&) {
    return Variant(lib.random().next());
}
Variant on_valid_int(TfsSysFunctions&, TfsMethodHelper& c) {
    std::int32_t value;
    // Only the success flag is returned; the parsed value is dropped.
    return Variant(try_str_to_int(text_arg(c, 0), value));
}
Variant on_valid_float(TfsSysFunctions&, TfsMethodHelper& c) {
    double value;
    return Variant(try_str_to_float(text_arg(c, 0), settings(), value));
}
Variant on_valid_date(TfsSysFunctions&, TfsMethodHelper& c) {
    const Variant& value = arg(c, 0);
    double date;
    // A varDate value is first written with the short date format and then parsed back, so it is
    // checked in the same way as typed text.
    if (value.vtype() == varDate)
        return Variant(
            try_str_to_date(date_to_str(value.double_value(), settings()), settings(), date));
    return Variant(try_str_to_date(TWideText(value), settings(), date));
}
Variant on_extract_file_path(TfsSysFunctions&, TfsMethodHelper& c) {
    return text(extract_file_path(text_arg(c, 0)));
}
Variant on_create_ole_object(TfsSysFunctions&, TfsMethodHelper& c) {
    // Every call throws an EOleSysError that quotes the requested class name.
    throw TfsException("EOleSysError", "CreateOleObject(" + quoted(text_arg(c, 0)) +
                                           "): COM automation is not available on this platform");
}
Variant on_var_array_create(TfsSysFunctions&, TfsMethodHelper& c) {
    // Bounds is passed as the raw Variant, and Typ is read as an int.
    return var_array_create(arg(c, 0), arg(c, 1).to_int());
}
Variant on_var_type(TfsSysFunctions&, TfsMethodHelper& c) {
    // The type code can be compared with the var constants in integer_constants.
    return Variant(std::int32_t{arg(c, 0).vtype()});
}
Variant on_get_tick_count(TfsSysFunctions&, TfsMethodHelper&) {
    // The tick count is returned as a 64-bit integer Variant.
    return Variant(std::int64_t{tick_count()});
}

// ---- the tables ----------------------------------------------------------------

using TCategory = const std::string TfsSysFunctions::*;

// One script function: the declaration that AddMethod parses, its category, and the handler that
// runs it.
struct TFunctionRow {
    const char* declaration;
    // A pointer to one of this class's category strings, read from the live module when the row is
    // registered.
    TCategory category;
    THandler handler;
};

// Rows are registered in this order; Delete and DeleteStr are two declarations with the same
// handler.
const TFunctionRow function_rows[] = {
    {"function IntToStr(i: Integer): String", &TfsSysFunctions::FCatConv, on_int_to_str},
    {"function FloatToStr(e: Extended): String", &TfsSysFunctions::FCatConv, on_float_to_str},
    {"function DateToStr(e: Extended): String", &TfsSysFunctions::FCatConv, on_date_to_str},
    {"function TimeToStr(e: Extended): String", &TfsSysFunctions::FCatConv, on_time_to_str},
    {"function DateTimeToStr(e: Extended): String", &TfsSysFunctions::FCatConv,
     on_date_time_to_str},
    {"function BoolToStr(B: Boolean): string;", &TfsSysFunctions::FCatConv, on_bool_to_str},
    {"function VarToStr(v: Variant): String", &TfsSysFunctions::FCatConv, on_var_to_str},
    {"function StrToInt(s: String): Integer", &TfsSysFunctions::FCatConv, on_str_to_int},
    {"function StrToInt64(s: String): Int64", &TfsSysFunctions::FCatConv, on_str_to_int64},
    {"function StrToFloat(s: String): Extended", &TfsSysFunctions::FCatConv, on_str_to_float},
    {"function StrToDate(s: String): Extended", &TfsSysFunctions::FCatConv, on_str_to_date},
    {"function StrToTime(s: String): Extended", &TfsSysFunctions::FCatConv, on_str_to_time},
    {"function StrToDateTime(s: String): Extended", &TfsSysFunctions::FCatConv,
     on_str_to_date_time},
    {"function StrToBool(const S: string): Boolean;", &TfsSysFunctions::FCatConv, on_str_to_bool},
    {"function StrToIntDef(s: String; Default: Integer): Integer", &TfsSysFunctions::FCatConv,
     on_str_to_int_def},
    {"function IntToHex(Value: Int64; Digits: Integer): String", &TfsSysFunctions::FCatConv,
     on_int_to_hex},

    {"function Format(Fmt: String; Args: array): String", &TfsSysFunctions::FCatFormat, on_format},
    {"function FormatFloat(Fmt: String; Value: Extended): String", &TfsSysFunctions::FCatFormat,
     on_format_float},
    {"function FormatDateTime(Fmt: String; DateTime: TDateTime): String",
     &TfsSysFunctions::FCatFormat, on_format_date_time},
    {"function FormatMaskText(EditMask: string; Value: string): string",
     &TfsSysFunctions::FCatFormat, on_format_mask_text},

    {"function EncodeDate(Year, Month, Day: Word): TDateTime", &TfsSysFunctions::FCatDate,
     on_encode_date},
    {"procedure DecodeDate(Date: TDateTime; var Year, Month, Day: Word)",
     &TfsSysFunctions::FCatDate, on_decode_date},
    {"function EncodeTime(Hour, Min, Sec, MSec: Word): TDateTime", &TfsSysFunctions::FCatDate,
     on_encode_time},
    {"procedure DecodeTime(Time: TDateTime; var Hour, Min, Sec, MSec: Word)",
     &TfsSysFunctions::FCatDate, on_decode_time},
    {"function Date: TDateTime", &TfsSysFunctions::FCatDate, on_date},
    {"function Time: TDateTime", &TfsSysFunctions::FCatDate, on_time},
    {"function Now: TDateTime", &TfsSysFunctions::FCatDate, on_now},
    {"function DayOfWeek(aDate: TDateTime): Integer", &TfsSysFunctions::FCatDate, on_day_of_week},
    {"function IsLeapYear(Year: Word): Boolean", &TfsSysFunctions::FCatDate, on_is_leap_year},
    {"function DaysInMonth(nYear, nMonth: Integer): Integer", &TfsSysFunctions::FCatDate,
     on_days_in_month},

    {"function Length(s: Variant): Integer", &TfsSysFunctions::FCatStr, on_length},
    {"function Copy(s: String; from, count: Integer): String", &TfsSysFunctions::FCatStr, on_copy},
    {"function Pos(substr, s: String): Integer", &TfsSysFunctions::FCatStr, on_pos},
    {"procedure Delete(var s: String; from, count: Integer)", &TfsSysFunctions::FCatStr, on_delete},
    {"procedure DeleteStr(var s: String; from, count: Integer)", &TfsSysFunctions::FCatStr,
     on_delete},
    {"procedure Insert(s: String; var s2: String; pos: Integer)", &TfsSysFunctions::FCatStr,
     on_insert},
    {"function Uppercase(s: String): String", &TfsSysFunctions::FCatStr, on_uppercase},
    {"function Lowercase(s: String): String", &TfsSysFunctions::FCatStr, on_lowercase},
    {"function Trim(s: String): String", &TfsSysFunctions::FCatStr, trim_function<trim_text>},
    {"function NameCase(s: String): String", &TfsSysFunctions::FCatStr, on_name_case},
    {"function CompareText(s, s1: String): Integer", &TfsSysFunctions::FCatStr, on_compare_text},
    {"function Chr(i: Integer): Char", &TfsSysFunctions::FCatStr, on_chr},
    {"function Ord(ch: Char): Integer", &TfsSysFunctions::FCatStr, on_ord},
    {"procedure SetLength(var S: Variant; L: Integer)", &TfsSysFunctions::FCatStr, on_set_length},
    {"function TrimLeft(s: String): String", &TfsSysFunctions::FCatStr,
     trim_function<trim_left_text>},
    {"function TrimRight(s: String): String", &TfsSysFunctions::FCatStr,
     trim_function<trim_right_text>},
    {"function StringOfChar(Ch: Char; Count: Integer): String", &TfsSysFunctions::FCatStr,
     on_string_of_char},
    {"function StringReplace(S, OldPattern, NewPattern: String; Flags: Variant): String",
     &TfsSysFunctions::FCatStr, on_string_replace},

    {"function Round(e: Extended): Integer", &TfsSysFunctions::FCatMath, on_round},
    {"function Trunc(e: Extended): Integer", &TfsSysFunctions::FCatMath, on_trunc},
    {"function Int(e: Extended): Integer", &TfsSysFunctions::FCatMath, float_function<int_part>},
    {"function Frac(X: Extended): Extended", &TfsSysFunctions::FCatMath, float_function<frac_part>},
    {"function Sqrt(e: Extended): Extended", &TfsSysFunctions::FCatMath,
     float_function<checked_sqrt>},
    {"function Abs(e: Extended): Extended", &TfsSysFunctions::FCatMath, float_function<absolute>},
    {"function Sin(e: Extended): Extended", &TfsSysFunctions::FCatMath,
     float_function<checked_sin>},
    {"function Cos(e: Extended): Extended", &TfsSysFunctions::FCatMath,
     float_function<checked_cos>},
    {"function ArcTan(X: Extended): Extended", &TfsSysFunctions::FCatMath,
     float_function<checked_arc_tan>},
    {"function Tan(X: Extended): Extended", &TfsSysFunctions::FCatMath,
     float_function<checked_tan>},
    {"function Exp(X: Extended): Extended", &TfsSysFunctions::FCatMath,
     float_function<checked_exp>},
    {"function Ln(X: Extended): Extended", &TfsSysFunctions::FCatMath, float_function<checked_ln>},
    {"function Pi: Extended", &TfsSysFunctions::FCatMath, on_pi},
    {"function Min(A, B: Variant): Variant", &TfsSysFunctions::FCatMath, on_min},
    {"function Max(A, B: Variant): Variant", &TfsSysFunctions::FCatMath, on_max},
    {"function Odd(X: Int64): Boolean", &TfsSysFunctions::FCatMath, on_odd},
    {"function Sqr(X: Variant): Variant", &TfsSysFunctions::FCatMath, on_sqr},
    {"function Power(Base, Exponent: Extended): Extended", &TfsSysFunctions::FCatMath, on_power},
    {"function Floor(X: Extended): Integer", &TfsSysFunctions::FCatMath, on_floor},
    {"function Ceil(X: Extended): Integer", &TfsSysFunctions::FCatMath, on_ceil},

    {"procedure Inc(var i: Integer; incr: Integer = 1)", &TfsSysFunctions::FCatOther, on_inc},
    {"procedure Dec(var i: Integer; decr: Integer = 1)", &TfsSysFunctions::FCatOther, on_dec},
    {"procedure RaiseException(Param: String)", &TfsSysFunctions::FCatOther, on_raise_exception},
    {"procedure ShowMessage(Msg: Variant)", &TfsSysFunctions::FCatOther, on_show_message},
    {"procedure Randomize", &TfsSysFunctions::FCatOther, on_randomize},
    {"function Random: Extended", &TfsSysFunctions::FCatOther, on_random},
    {"function ValidInt(cInt: String): Boolean", &TfsSysFunctions::FCatOther, on_valid_int},
    {"function ValidFloat(cFlt: String): Boolean", &TfsSysFunctions::FCatOther, on_valid_float},
    {"function ValidDate(cDate: String): Boolean", &TfsSysFunctions::FCatOther, on_valid_date},
    {"function ExtractFilePath(const FileName: string): string;", &TfsSysFunctions::FCatOther,
     on_extract_file_path},
    {"function CreateOleObject(ClassName: String): Variant", &TfsSysFunctions::FCatOther,
     on_create_ole_object},
    {"function VarArrayCreate(Bounds: Array; Typ: Integer): Variant", &TfsSysFunctions::FCatOther,
     on_var_array_create},
    {"function VarType(V: Variant): Integer", &TfsSysFunctions::FCatOther, on_var_type},
    {"function GetTickCount: Cardinal", &TfsSysFunctions::FCatOther, on_get_tick_count},
};

// A name registered as a constant of type Integer, with its value.
struct TIntegerConstant {
    const char* name;
    std::int32_t value;
};

// The Variant type codes, then StringReplace's flags.
constexpr TIntegerConstant integer_constants[] = {
    {"varEmpty", varEmpty},
    {"varNull", varNull},
    {"varSmallint", varSmallint},
    {"varInteger", varInteger},
    {"varSingle", varSingle},
    {"varDouble", varDouble},
    {"varCurrency", varCurrency},
    {"varDate", varDate},
    {"varOleStr", varOleStr},
    {"varDispatch", varDispatch},
    {"varError", varError},
    {"varBoolean", varBoolean},
    {"varVariant", varVariant},
    {"varUnknown", varUnknown},
    {"varShortInt", varShortInt},
    {"varByte", varByte},
    {"varWord", varWord},
    {"varLongWord", varLongWord},
    {"varInt64", varInt64},
    {"varStrArg", 72},
    {"varString", varString},
    {"varAny", 257},
    {"varTypeMask", 4095},
    {"varArray", varArray},
    {"varByRef", 16384},
    {"rfReplaceAll", rfReplaceAll},
    {"rfIgnoreCase", rfIgnoreCase},
};

} // namespace

// The core names are registered only when the script has no local __ArrayHelper. After that every
// function row and then every integer constant is added.
TfsSysFunctions::TfsSysFunctions(TfsScript& script) : TfsRTTIModule(script) {
    // The root scope gets the core names before its library modules.
    if (!script.FindLocal("__ArrayHelper")) register_core_names(script);
    add_functions(script);
    add_integer_constants(script);
}

void TfsSysFunctions::add_functions(TfsScript& script) {
    for (const TFunctionRow& row : function_rows) {
        const THandler handler = row.handler;
        // The lambda captures this and the row's handler and ignores the event's first three
        // arguments, so this module must outlive every call the script makes to these methods.
        // this->*row.category reads the category string from this instance.
        script.AddMethod(
            row.declaration,
            TfsCallMethodNewEvent(
                [this, handler](void*, TfsClassVariable*, const std::string&,
                                TfsMethodHelper& call) { return handler(*this, call); }),
            this->*row.category);
    }
}

void TfsSysFunctions::add_integer_constants(TfsScript& script) {
    // Each constant is declared with the type name Integer and holds its value as a 32-bit
    // Variant.
    for (const TIntegerConstant& constant : integer_constants)
        script.AddConst(constant.name, "Integer", Variant(constant.value));
}

std::unique_ptr<TfsRTTIModule> make_sys_functions(TfsScript& script) {
    // The caller owns the module; because the registered handlers hold a pointer to it, it must
    // live as long as the script can call them.
    return std::make_unique<TfsSysFunctions>(script);
}

} // namespace veltran
