/*
 * Lists the IL element names the compiler distinguishes, once, as an X-macro whose rows each give
 * an enumerator and its name. The enum here and the name table in il_kind_of both expand from
 * those rows, so adding a row adds the kind and its lookup together and the two cannot fall out of
 * step. Names are matched ignoring case, so "IfStmt" and "ifstmt" give the same kind, and any name
 * without a row gives Other.
 */
#pragma once
// The element names of the IL that the compiler tells apart. A tree knows
// the kind of each name it interns, so telling elements apart compares a
// number instead of the names' text.

#include <cstdint>
#include <string_view>

namespace veltran {

// One row per kind: its enumerator and the element name, compared ignoring case.
#define VELTRAN_IL_KINDS(X)                                                                        \
    X(Addr, "addr")                                                                                \
    X(AssignStmt, "assignstmt")                                                                    \
    X(Break, "break")                                                                              \
    X(CallStmt, "callstmt")                                                                        \
    X(CaseSelector, "caseselector")                                                                \
    X(CaseStmt, "casestmt")                                                                        \
    X(CompoundStmt, "compoundstmt")                                                                \
    X(Const, "const")                                                                              \
    X(Continue, "continue")                                                                        \
    X(CppForStmt, "cppforstmt")                                                                    \
    X(Delete, "delete")                                                                            \
    X(Dim, "dim")                                                                                  \
    X(DownTo, "downto")                                                                            \
    X(Dsgn, "dsgn")                                                                                \
    X(ExceptStmt, "exceptstmt")                                                                    \
    X(Exit, "exit")                                                                                \
    X(Expr, "expr")                                                                                \
    X(FinallyStmt, "finallystmt")                                                                  \
    X(ForStmt, "forstmt")                                                                          \
    X(Function, "function")                                                                        \
    X(Ident, "ident")                                                                              \
    X(IfStmt, "ifstmt")                                                                            \
    X(Inverse, "inverse")                                                                          \
    X(Modificator, "modificator")                                                                  \
    X(Name, "name")                                                                                \
    X(New, "new")                                                                                  \
    X(Node, "node")                                                                                \
    X(Number, "number")                                                                            \
    X(Op, "op")                                                                                    \
    X(Procedure, "procedure")                                                                      \
    X(Range, "range")                                                                              \
    X(RepeatStmt, "repeatstmt")                                                                    \
    X(Return, "return")                                                                            \
    X(Set, "set")                                                                                  \
    X(String, "string")                                                                            \
    X(TryStmt, "trystmt")                                                                          \
    X(Types, "types")                                                                              \
    X(Uses, "uses")                                                                                \
    X(Var, "var")                                                                                  \
    X(VarParams, "varparams")                                                                      \
    X(VbForStmt, "vbforstmt")                                                                      \
    X(WhileStmt, "whilestmt")                                                                      \
    X(With, "with")

// Other comes first, so a value-initialized kind is Other, and the listed kinds follow from 1 in
// row order; reordering rows renumbers them. With 43 rows and Other, the 44 values fit easily in a
// byte.
enum class TfsILKind : std::uint8_t {
    Other, // a name the compiler does not tell apart
// Each row expands to its enumerator alone; the name part is used only by the lookup table.
#define VELTRAN_IL_KIND_ENUMERATOR(kind, name) kind,
    VELTRAN_IL_KINDS(VELTRAN_IL_KIND_ENUMERATOR)
#undef VELTRAN_IL_KIND_ENUMERATOR
};

// Scans the rows in order, comparing ignoring case, and returns Other when no row matches,
// including for an empty name.
TfsILKind il_kind_of(std::string_view name);

} // namespace veltran
