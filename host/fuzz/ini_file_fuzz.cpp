// libFuzzer target of the ini text. From the bytes: a section, two keys, a
// value and the ini text. For any text:
// - reading any names never crashes;
// - a value written under plain names (letters, digits, '_', '.') and
//   holding no line break, quote or outer blank reads back as written;
// - the write changes the value of no other key, in its section or in
//   another one.
#include "engine/text/text.h"
#include "host/ini_file.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

using namespace veltran;

void check(bool condition) {
    if (!condition) std::abort();
}

bool plain_name(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '.';
    });
}

bool plain_value(const std::string& value) {
    return trim_view(value) == value && value.find_first_of("\r\n\"'") == std::string::npos;
}

std::optional<std::string> read(const TIniText& ini, const std::string& section,
                                const std::string& key) {
    const std::optional<std::string_view> value = ini.read(section, key);
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string section = input.ConsumeRandomLengthString(24);
    const std::string key = input.ConsumeRandomLengthString(24);
    const std::string other_section = input.ConsumeRandomLengthString(24);
    const std::string other_key = input.ConsumeRandomLengthString(24);
    const std::string value = input.ConsumeRandomLengthString(64);
    TIniText ini(input.ConsumeRemainingBytesAsString());

    const bool other_is_same_key =
        same_text_ignoring_case(trim_view(section), trim_view(other_section)) &&
        same_text_ignoring_case(trim_view(key), trim_view(other_key));
    const std::optional<std::string> other_before = read(ini, other_section, other_key);
    const std::optional<std::string> same_section_before = read(ini, section, other_key);
    ini.write(section, key, value);
    if (!(plain_name(section) && plain_name(key))) return 0;
    if (plain_value(value)) check(read(ini, section, key) == value);
    if (!other_is_same_key) check(read(ini, other_section, other_key) == other_before);
    if (!same_text_ignoring_case(key, trim_view(other_key)))
        check(read(ini, section, other_key) == same_section_before);
    return 0;
}
