/*
 * Maps an IL element name to its kind by a case-insensitive scan of the table built from the kind
 * rows; a name not listed gives Other.
 */
#include "engine/front/il_kind.h"

#include "engine/text/text.h"

namespace veltran {

TfsILKind il_kind_of(std::string_view name) {
    struct TRow {
        std::string_view name;
        TfsILKind kind;
    };
    static constexpr TRow rows[] = {
#define VELTRAN_IL_KIND_ROW(kind, name) {name, TfsILKind::kind},
        VELTRAN_IL_KINDS(VELTRAN_IL_KIND_ROW)
#undef VELTRAN_IL_KIND_ROW
    };
    for (const TRow& row : rows)
        if (same_text_ignoring_case(row.name, name)) return row.kind;
    return TfsILKind::Other;
}

} // namespace veltran
