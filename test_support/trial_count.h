#pragma once
// The number of trials of a long fault test: the environment variable when
// it is set (a full check), else the suite's own smaller number.

#include <cstdlib>

namespace veltran::test {

inline int trials_from(const char* variable, int suite_default) {
    const char* given = std::getenv(variable);
    return given ? std::atoi(given) : suite_default;
}

} // namespace veltran::test
