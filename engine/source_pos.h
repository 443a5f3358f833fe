#pragma once
// Where a statement stands in the source: its unit ("" for the script
// itself) and its position text ("line:column"). Kept once per statement by
// the scope that owns it, so that statements carry only a reference.

#include <string>

namespace veltran {

struct TfsSourcePos {
    std::string unit;
    std::string pos;
};

} // namespace veltran
