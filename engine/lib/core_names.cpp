/*
 * Fills a root scope with the core names. Each entry of the type-name table becomes a type of its
 * kind. Then come the Boolean constants, nil and Null, the two indexing helpers and the
 * exception-text variables.
 */
#include "engine/lib/core_names.h"

#include "engine/script.h"

namespace veltran {
namespace {

// Pairs a script type name with the kind AddType registers it under. Several names share one kind:
// Byte, Word and Cardinal are all fvtInt.
struct TTypeName {
    const char* name;
    TfsVarType kind;
};

constexpr TTypeName type_names[] = {
    {"Byte", fvtInt},
    {"Word", fvtInt},
    {"Integer", fvtInt},
    {"Longint", fvtInt},
    {"Cardinal", fvtInt},
    {"TColor", fvtInt},
    {"TAlphaColor", fvtInt},
    {"Int64", fvtInt64},
    {"Boolean", fvtBool},
    {"Real", fvtFloat},
    {"Single", fvtFloat},
    {"Double", fvtFloat},
    {"Extended", fvtFloat},
    {"Currency", fvtFloat},
    {"TDate", fvtFloat},
    {"TTime", fvtFloat},
    {"TDateTime", fvtFloat},
    {"Char", fvtChar},
    {"String", fvtString},
    {"Variant", fvtVariant},
    {"Pointer", fvtVariant},
    {"Array", fvtArray},
    {"Constructor", fvtConstructor},
};

} // namespace

void register_core_names(TfsScript& root) {
    for (const TTypeName& t : type_names)
        root.AddType(t.name, t.kind);
    root.AddConst("True", "Boolean", Variant(true));
    root.AddConst("False", "Boolean", Variant(false));
    // nil holds the number 0, not null, so it is a different value from Null.
    root.AddConst("nil", "Variant", Variant(0));
    root.AddConst("Null", "Variant", Variant::null());
    root.Add("__StringHelper", std::make_unique<TfsStringHelper>());
    root.Add("__ArrayHelper",
             std::make_unique<TfsArrayHelper>("__ArrayHelper", 3, fvtVariant, "", 1));
    // Both exception variables start as empty UTF-16 strings.
    root.AddVariable("ExceptionClassName", "String", Variant(u""));
    root.AddVariable("ExceptionMessage", "String", Variant(u""));
}

} // namespace veltran
