/*
 * Answers --help and --version and reports command-line errors, printing the usage text of the
 * program it is given.
 */
#include "shell/program_usage.h"

#include "shell/file_version.h"

#include <algorithm>
#include <cstdio>

namespace veltran {
namespace {

bool given(const std::vector<std::string>& args, std::string_view option) {
    return std::find(args.begin(), args.end(), option) != args.end();
}

void print_usage(std::FILE* out, const TProgramUsage& program) {
    // %.*s prints the string_view by its length, since its data need not end in a null character.
    std::fprintf(out, "usage:\n%.*s\n", static_cast<int>(program.usage.size()),
                 program.usage.data());
}

} // namespace

std::optional<int> answer_help_or_version(const std::vector<std::string>& args,
                                          const TProgramUsage& program) {
    // Each option must be a whole argument. When both are given, --help wins.
    if (given(args, "--help")) {
        print_usage(stdout, program);
        return 0;
    }
    if (given(args, "--version")) {
        std::printf("%s\n", version_line(program.name).c_str());
        return 0;
    }
    return std::nullopt;
}

int print_usage_error(const TProgramUsage& program, std::string_view why) {
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(program.name.size()), program.name.data(),
                 static_cast<int>(why.size()), why.data());
    print_usage(stderr, program);
    return 2;
}

} // namespace veltran
