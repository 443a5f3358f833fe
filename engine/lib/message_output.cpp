/*
 * Holds one process-wide output pointer, starting at a writer to standard output;
 * set_message_output swaps it, and nullptr puts that writer back.
 */
#include "engine/lib/message_output.h"

#include <cstdio>

namespace veltran {
namespace {

class TStandardOutput : public TfsMessageOutput {
public:
    void show_message(std::string_view text) override {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        // Flushing makes each line appear at once.
        std::fflush(stdout);
    }
};

TStandardOutput standard_output;
TfsMessageOutput* installed = &standard_output;

} // namespace

TfsMessageOutput& message_output() {
    return *installed;
}

void set_message_output(TfsMessageOutput* output) {
    installed = output ? output : &standard_output;
}

} // namespace veltran
