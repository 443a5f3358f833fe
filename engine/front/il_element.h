#pragma once
// Reading the elements of an IL tree: their kinds (names compared ignoring
// case), the token text and the position text.

#include "engine/front/il_tree.h"
#include "engine/text/codepage.h"
#include "engine/text/text.h"

#include <string>
#include <string_view>

namespace veltran {

inline bool il_is(const TfsILElement& e, TfsILKind kind) {
    return e.Kind() == kind;
}

inline std::string il_text(const TfsILElement& e) {
    return e.Text();
}

inline std::string il_pos(const TfsILElement& e) {
    return e.Pos();
}

// A name from the script (8-bit text) in single quotes, for a UTF-8 message.
inline std::string quoted(std::string_view name) {
    std::string text(1, '\'');
    text.append(cp1252_to_utf8(name)).push_back('\'');
    return text;
}

// The first child of that name, or null.
inline const TfsILElement* il_child(const TfsILElement& e, std::string_view name) {
    const int i = e.Find(name);
    return i < 0 ? nullptr : &e.Items(i);
}

} // namespace veltran
