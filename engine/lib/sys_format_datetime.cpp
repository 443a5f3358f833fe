/*
 * Renders a date-time number by a picture. write walks the picture, copying quoted and non-letter
 * text, mapping '/' and ':' to the settings' separators, and handing each run of one letter to
 * field or to am_pm_or_day_name. TDateTimeWriter decodes the date parts and the time parts at most
 * once each, on first use. Letters d, t and c can expand a format from the settings through
 * nested, which bounds the depth.
 */
#include "engine/lib/sys_format_datetime.h"

#include "engine/lib/sys_datetime.h"

#include <optional>

namespace veltran {
namespace {

char16_t upper_ascii_unit(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
}

// Only text is folded, so prefix must be given in upper case.
bool starts_with_ignoring_case(std::u16string_view text, std::u16string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (upper_ascii_unit(text[i]) != prefix[i]) return false;
    return true;
}

// Whether the rest of the picture asks for the 12-hour clock.
bool has_am_pm(std::u16string_view rest) {
    // Quoted text is skipped, and the whole rest is searched, so an hour field takes the 12-hour
    // clock when any marker follows it anywhere in the picture.
    char16_t quote = 0;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const char16_t c = rest[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (starts_with_ignoring_case(rest.substr(i), u"AM/PM") ||
                   starts_with_ignoring_case(rest.substr(i), u"A/P") ||
                   starts_with_ignoring_case(rest.substr(i), u"AMPM")) {
            return true;
        }
    }
    return false;
}

class TDateTimeWriter {
public:
    TDateTimeWriter(double date_time, const TFormatSettings& fs) : date_time_(date_time), fs_(fs) {}

    void write(std::u16string_view picture, int level);
    std::u16string take() { return std::move(out_); }

private:
    const TDateParts& date() {
        if (!date_) date_ = decode_date(date_time_);
        return *date_;
    }
    const TTimeParts& time() {
        if (!time_) time_ = decode_time(date_time_);
        return *time_;
    }
    int day_index() { return day_of_week(date_time_) - 1; }

    void number(int value, int min_digits) {
        const std::string digits = std::to_string(value);
        for (int n = static_cast<int>(digits.size()); n < min_digits; ++n)
            out_ += u'0';
        out_.append(digits.begin(), digits.end());
    }
    // A picture inside the picture (a date or time format of the settings);
    // one level deep, so that a format naming itself cannot loop.
    void nested(std::u16string_view picture, int level) {
        // Called with level 0 from the top, this writes at level 1 and once more at level 2, where
        // further nesting writes nothing.
        if (level < 2) write(picture, level + 1);
    }
    // Handles the 'a' forms at the start of `rest`; returns the length used.
    std::size_t am_pm_or_day_name(std::u16string_view rest);
    void field(char16_t token, int count, std::u16string_view rest, int level);

    double date_time_;
    const TFormatSettings& fs_;
    std::optional<TDateParts> date_;
    std::optional<TTimeParts> time_;
    std::u16string out_;
};

std::size_t TDateTimeWriter::am_pm_or_day_name(std::u16string_view rest) {
    const bool pm = time().hour >= 12;
    if (starts_with_ignoring_case(rest, u"AM/PM")) {
        // The picture's own letters are copied, so 'am/pm' writes 'am' or 'pm' in the case given.
        out_.append(rest.substr(pm ? 3 : 0, 2));
        return 5;
    }
    if (starts_with_ignoring_case(rest, u"A/P")) {
        // A/P likewise copies the picture's own 'A' or 'P'.
        out_ += rest[pm ? 2 : 0];
        return 3;
    }
    if (starts_with_ignoring_case(rest, u"AMPM")) {
        out_ += pm ? fs_.time_pm_string : fs_.time_am_string;
        return 4;
    }
    // 'AAAA' is tried before 'AAA', and any other 'a' is copied as it is.
    if (starts_with_ignoring_case(rest, u"AAAA")) {
        out_ += fs_.long_day_names[static_cast<std::size_t>(day_index())];
        return 4;
    }
    if (starts_with_ignoring_case(rest, u"AAA")) {
        out_ += fs_.short_day_names[static_cast<std::size_t>(day_index())];
        return 3;
    }
    out_ += rest[0];
    return 1;
}

void TDateTimeWriter::field(char16_t token, int count, std::u16string_view rest, int level) {
    switch (token) {
    case u'Y':
        // y or yy gives the last two digits of the year; three or more give the full year in four
        // digits.
        if (count <= 2)
            number(date().year % 100, 2);
        else
            number(date().year, 4);
        break;
    case u'M':
        // m and mm are numbers, mmm is the short month name and longer runs give the long name.
        if (count <= 2)
            number(date().month, count);
        else
            out_ += (count == 3 ? fs_.short_month_names
                                : fs_.long_month_names)[static_cast<std::size_t>(date().month - 1)];
        break;
    case u'D':
        // d and dd are numbers, ddd and dddd are day names, ddddd is the short date format and
        // longer runs give the long one.
        if (count <= 2)
            number(date().day, count);
        else if (count <= 4)
            out_ += (count == 3 ? fs_.short_day_names
                                : fs_.long_day_names)[static_cast<std::size_t>(day_index())];
        else
            nested(count == 5 ? fs_.short_date_format : fs_.long_date_format, level);
        break;
    case u'H': {
        int hour = time().hour;
        // Hours 0 and 12 both show as 12 on the 12-hour clock.
        if (has_am_pm(rest)) hour = hour % 12 == 0 ? 12 : hour % 12;
        number(hour, std::min(count, 2));
        break;
    }
    case u'N': number(time().minute, std::min(count, 2)); break;
    case u'S': number(time().second, std::min(count, 2)); break;
    case u'Z': number(time().msec, std::min(count, 3)); break;
    // t is the short time format; tt and longer give the long one.
    case u'T': nested(count == 1 ? fs_.short_time_format : fs_.long_time_format, level); break;
    case u'C':
        nested(fs_.short_date_format, level);
        // The time part is written only when it is not midnight.
        if (time().hour || time().minute || time().second || time().msec) {
            out_ += u' ';
            nested(fs_.long_time_format, level);
        }
        break;
    // Other letters are copied as the run appears.
    default: out_.append(rest.substr(0, static_cast<std::size_t>(count))); break;
    }
}

void TDateTimeWriter::write(std::u16string_view picture, int level) {
    char16_t last_token = 0;
    std::size_t i = 0;
    while (i < picture.size()) {
        const char16_t c = picture[i];
        if (c == u'\'' || c == u'"') {
            const std::size_t close = picture.find(c, i + 1);
            // An unclosed quote copies the rest of the picture.
            const std::size_t end = close == std::u16string_view::npos ? picture.size() : close;
            out_.append(picture.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        if (c == u'/' || c == u':') {
            out_ += c == u'/' ? fs_.date_separator : fs_.time_separator;
            ++i;
            continue;
        }
        char16_t token = upper_ascii_unit(c);
        if (token < u'A' || token > u'Z') {
            out_ += c;
            ++i;
            continue;
        }
        if (token == u'A') {
            i += am_pm_or_day_name(picture.substr(i));
            last_token = token;
            continue;
        }
        std::size_t end = i + 1;
        // A run of one letter in any case is one field, and its length is the count.
        while (end < picture.size() && upper_ascii_unit(picture[end]) == token)
            ++end;
        // An m run directly after an h run means minutes: in 'hh:mm' the ':' is not a letter, so
        // last_token is still H.
        if (token == u'M' && last_token == u'H') token = u'N';
        last_token = token;
        field(token, static_cast<int>(end - i), picture.substr(i), level);
        i = end;
    }
}

} // namespace

std::u16string format_date_time(std::u16string_view picture, double date_time,
                                const TFormatSettings& fs) {
    TDateTimeWriter writer(date_time, fs);
    // An empty picture means 'c': the short date and, when the time is not midnight, the long
    // time.
    writer.write(picture.empty() ? std::u16string_view(u"c") : picture, 0);
    return writer.take();
}

} // namespace veltran
