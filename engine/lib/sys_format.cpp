/*
 * Implements Format by walking the format once. run copies literal text and turns "%%" into '%'.
 * For each directive, parse reads the index, '-', width, precision and letter; converted then
 * renders the next value, and run pads it with blanks. Values are taken from the span in order
 * through next_arg, and an index directive resets that position; '*' counts also take values.
 * kind_of sorts each Variant into the argument kinds that decide which letters accept it.
 */
#include "engine/lib/sys_format.h"

#include "engine/lib/sys_convert.h"
#include "engine/text/float_text.h"

#include <charconv>

namespace veltran {
namespace {

// Widths and precisions beyond this are taken as a malformed directive
// rather than as a request for a huge string.
constexpr int max_width = 100000;
// 8-bit and OleStr text arguments are cut to this many characters.
constexpr std::size_t short_string_length = 255;

enum class TArgKind { integer, int64, floating, text, boolean, variant };

TArgKind kind_of(const Variant& v) {
    switch (v.vtype()) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord: return TArgKind::integer;
    case varInt64:
    case varUInt64: return TArgKind::int64;
    case varSingle:
    case varDouble:
    case varCurrency:
    case varDate: return TArgKind::floating;
    case varString:
    case varOleStr:
    case varUString: return TArgKind::text;
    case varBoolean: return TArgKind::boolean;
    // Types not listed, such as empty and null, count as integers, and the integer branches then
    // read them as 0 because they are not integers.
    default: return v.is_array() ? TArgKind::variant : TArgKind::integer;
    }
}

template <class T> std::u16string digits_of(T value, int base) {
    char buf[24];
    const auto end = std::to_chars(buf, buf + sizeof buf, value, base).ptr;
    std::u16string out;
    for (const char* p = buf; p != end; ++p)
        out += static_cast<char16_t>(*p >= 'a' ? *p - 32 : *p);
    return out;
}

class TFormatter {
public:
    TFormatter(std::u16string_view format, std::span<const Variant> args, const TFormatSettings& fs)
        : format_(format), args_(args), fs_(fs) {}

    std::u16string run();

private:
    // width and precision are -1 when the directive gives none.
    struct TDirective {
        bool left = false;
        int width = -1;
        int precision = -1;
        char16_t letter = 0;
    };

    [[noreturn]] void invalid() const {
        raise_convert_error("Format " + quoted(format_) + " invalid or incompatible with argument");
    }
    const Variant& next_arg() {
        // An index past the last value also fails here.
        if (next_ >= args_.size()) raise_convert_error("No argument for format " + quoted(format_));
        return args_[next_++];
    }
    // A number or '*'; -1 when there is neither.
    int count(std::size_t& i);
    TDirective parse(std::size_t& i);
    std::u16string integer_text(const Variant& arg, char16_t letter, int precision) const;
    double float_arg(const Variant& arg) const;
    std::u16string text_arg(const Variant& arg, int precision) const;
    std::u16string converted(const Variant& arg, const TDirective& d) const;

    std::u16string_view format_;
    std::span<const Variant> args_;
    const TFormatSettings& fs_;
    std::size_t next_ = 0;
};

int TFormatter::count(std::size_t& i) {
    if (i < format_.size() && format_[i] == u'*') {
        ++i;
        const Variant& arg = next_arg();
        // A '*' takes an integer-kind value; one that is not an integer reads as 0, and a negative
        // width pads nothing.
        if (kind_of(arg) != TArgKind::integer) invalid();
        const std::int64_t n = arg.is_integer() ? arg.int64_value() : 0;
        if (n > max_width) invalid();
        return static_cast<int>(n);
    }
    int n = -1;
    while (i < format_.size() && format_[i] >= u'0' && format_[i] <= u'9') {
        // n starts at -1 so that having no digits can be told apart from a '0'.
        n = (n < 0 ? 0 : n * 10) + (format_[i++] - u'0');
        if (n > max_width) invalid();
    }
    return n;
}

TFormatter::TDirective TFormatter::parse(std::size_t& i) {
    TDirective d;
    int n = count(i);
    if (i < format_.size() && format_[i] == u':') {
        ++i;
        // A number before ':' is the index of the next value; '*:' takes the index from a value,
        // and a missing or negative index means the first value.
        next_ = n < 0 ? 0 : static_cast<std::size_t>(n);
        n = -1;
    }
    // '-' is looked for only when no number came first, so "%-8s" is left-aligned while "%8-s"
    // fails with '-' as its letter.
    if (n < 0) {
        if (i < format_.size() && format_[i] == u'-') {
            d.left = true;
            ++i;
        }
        n = count(i);
    }
    d.width = n;
    if (i < format_.size() && format_[i] == u'.') {
        ++i;
        d.precision = std::max(count(i), 0);
    }
    // A '%' at the end of the format has no letter and is invalid.
    if (i >= format_.size()) invalid();
    d.letter = format_[i++];
    if (d.letter >= u'A' && d.letter <= u'Z') d.letter = static_cast<char16_t>(d.letter + 32);
    if (std::u16string_view(u"duxpefgnms").find(d.letter) == std::u16string_view::npos) invalid();
    return d;
}

std::u16string TFormatter::integer_text(const Variant& arg, char16_t letter, int precision) const {
    std::int64_t value;
    bool is64 = false;
    switch (kind_of(arg)) {
    case TArgKind::integer:
        // Integer-kind values are truncated to 32 bits.
        value = arg.is_integer() ? static_cast<std::int32_t>(arg.int64_value()) : 0;
        break;
    case TArgKind::int64:
        value = arg.int64_value();
        is64 = true;
        break;
    case TArgKind::variant:
        value = arg.to_int64();
        is64 = true;
        break;
    default: invalid();
    }
    std::u16string digits;
    bool negative = false;
    if (letter == u'd') {
        negative = value < 0;
        // The magnitude is taken in unsigned arithmetic so that INT64_MIN negates without
        // overflow.
        digits = digits_of(negative ? 0 - static_cast<std::uint64_t>(value)
                                    : static_cast<std::uint64_t>(value),
                           10);
    } else {
        const std::uint64_t bits =
            is64 ? static_cast<std::uint64_t>(value) : static_cast<std::uint32_t>(value);
        digits = digits_of(bits, letter == u'u' ? 10 : 16);
        if (letter == u'p') precision = is64 ? 16 : 8;
    }
    // Precision pads with zeros after the sign: '%.4d' of -5 gives -0005.
    if (precision > static_cast<int>(digits.size()))
        digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), u'0');
    return negative ? u"-" + digits : digits;
}

double TFormatter::float_arg(const Variant& arg) const {
    const TArgKind kind = kind_of(arg);
    // The float letters do not accept integer values.
    if (kind != TArgKind::floating && kind != TArgKind::variant) invalid();
    return arg.to_double();
}

std::u16string TFormatter::text_arg(const Variant& arg, int precision) const {
    std::u16string text;
    switch (kind_of(arg)) {
    case TArgKind::text:
        text = arg.to_u16string();
        if (arg.vtype() != varUString && text.size() > short_string_length)
            text.resize(short_string_length);
        break;
    case TArgKind::variant: text = arg.to_u16string(); break;
    default: invalid();
    }
    // Precision then cuts to at most that many characters, after the 255-character cut.
    if (precision >= 0 && static_cast<std::size_t>(precision) < text.size())
        text.resize(static_cast<std::size_t>(precision));
    return text;
}

std::u16string TFormatter::converted(const Variant& arg, const TDirective& d) const {
    const int p = d.precision;
    switch (d.letter) {
    case u'd':
    case u'u':
    case u'x':
    case u'p': return integer_text(arg, d.letter, p);
    case u'e':
        // e and g fall back to 15 digits when the precision is missing or above 18; f and n use 2
        // decimals and m the settings' currency decimals when it is missing, all capped at 18.
        return float_exponent_text(float_arg(arg), p < 0 || p > 18 ? 15 : p, fs_.decimal_separator);
    case u'g':
        return float_general_text(float_arg(arg), p < 1 || p > 18 ? 15 : p, fs_.decimal_separator);
    case u'f': return float_fixed_text(float_arg(arg), p < 0 ? 2 : std::min(p, 18), false, fs_);
    case u'n': return float_fixed_text(float_arg(arg), p < 0 ? 2 : std::min(p, 18), true, fs_);
    case u'm':
        return float_money_text(float_arg(arg), p < 0 ? fs_.currency_decimals : std::min(p, 18),
                                fs_);
    case u's': return text_arg(arg, p);
    default: invalid();
    }
}

std::u16string TFormatter::run() {
    std::u16string out;
    out.reserve(format_.size() + 16);
    std::size_t i = 0;
    while (i < format_.size()) {
        const std::size_t percent = format_.find(u'%', i);
        if (percent == std::u16string_view::npos) {
            out.append(format_.substr(i));
            break;
        }
        out.append(format_.substr(i, percent - i));
        i = percent + 1;
        if (i < format_.size() && format_[i] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        const TDirective d = parse(i);
        // parse runs before next_arg, so values taken by '*' and the index come before the value
        // that is converted.
        const std::u16string text = converted(next_arg(), d);
        const std::size_t pad = d.width > static_cast<int>(text.size())
                                    ? static_cast<std::size_t>(d.width) - text.size()
                                    : 0;
        if (!d.left) out.append(pad, u' ');
        out += text;
        if (d.left) out.append(pad, u' ');
    }
    return out;
}

} // namespace

std::u16string format_text(std::u16string_view format, std::span<const Variant> args,
                           const TFormatSettings& fs) {
    return TFormatter(format, args, fs).run();
}

} // namespace veltran
