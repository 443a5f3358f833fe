/*
 * Reads a Pascal-style method heading into its name, macro flag, result type and parameter items,
 * and builds a helper item around it that forwards calls to a host handler. Each call copies the
 * parameters' values into one argument array kept for the item's lifetime. It then calls OnCall
 * with that array, or else OnCallNew with the helper itself, and finally copies by-reference
 * parameters back. An indexed property is read by the name NAME.GET and written by NAME.SET. A
 * write passes the assigned value after the arguments, or exposes it at index Count through
 * GetVParam.
 */
#include "engine/method_helper.h"

#include "engine/front/parser.h"
#include "engine/front/token_value.h"
#include "engine/script.h"
#include "engine/script_exception.h"
#include "engine/text/text.h"
#include "engine/variant_ops.h"

namespace veltran {
namespace {

[[noreturn]] void invalid_declaration(const std::string& syntax) {
    raise_error("Invalid declaration: " + syntax);
}

// Skips blanks and returns the next character as a string, consuming it.
std::string punctuation(TfsParser& parser) {
    parser.SkipSpaces();
    return parser.GetChar();
}

// The default value after '=': a number, a string literal, '-' and a number,
// or the current value of a named item (null when nothing has that name).
Variant default_value(TfsParser& parser, const TfsScript& script) {
    parser.SkipSpaces();
    const int start = parser.Position();
    // The '-' stays consumed only when it is there; otherwise the position goes back so a literal
    // or name can be read.
    const bool negative = parser.GetChar() == "-";
    if (!negative) parser.SetPosition(start);
    if (std::string number = parser.GetNumber(); !number.empty()) {
        const Variant value = token_value(number);
        // "= -5" reads 5 and negates it to -5.
        return negative ? var_neg(value) : value;
    }
    // A '-' not followed by a number gives no default.
    if (negative) return Variant::null();
    if (std::string literal = parser.GetString(); !literal.empty()) return token_value(literal);
    const std::string name = parser.GetIdent();
    TfsCustomVariable* item = script.Find(name);
    // A null default later means the parameter is created without one.
    return item ? item->GetValue() : Variant::null();
}

} // namespace

TfsMethodHeading parse_method_heading(const std::string& syntax, const TfsScript& script) {
    TfsMethodHeading heading;
    TfsParser parser;
    // Lets bytes 128 to 255 appear in identifiers.
    if (script.ExtendedCharset)
        for (std::size_t c = 128; c < 256; ++c)
            parser.IdentifierCharset().set(c);
    parser.SetText(syntax);

    std::string kind = lower_ascii(parser.GetWord());
    // "macrofunction F" sets is_macro and leaves kind "function"; "macroprocedure P" leaves
    // "procedure".
    if (kind.rfind("macro", 0) == 0) {
        heading.is_macro = true;
        kind = kind.substr(5);
    }
    heading.name = parser.GetIdent();
    if (heading.name.empty()) invalid_declaration(syntax);
    if (kind == "function") {
        // The result type is the name after the last ':' of the whole text.
        const std::size_t colon = syntax.rfind(':');
        if (colon != std::string::npos) {
            TfsParser tail;
            tail.SetText(std::string_view(syntax).substr(colon + 1));
            heading.result_type = tail.GetIdent();
        }
    }

    parser.SkipSpaces();
    const int before = parser.Position();
    // A heading without '(' has no parameters; the position is restored.
    if (parser.GetChar() != "(") {
        parser.SetPosition(before);
        return heading;
    }
    for (;;) {
        std::vector<std::string> names;
        bool by_ref = false;
        std::string separator;
        // Collects a comma-separated group of names. A "var" anywhere in the group makes every
        // name in it by-reference, and "const" is skipped.
        for (std::string word = parser.GetIdent(); !word.empty(); word = parser.GetIdent()) {
            const std::string lower = lower_ascii(word);
            if (lower == "var") by_ref = true;
            if (lower == "var" || lower == "const") continue;
            names.push_back(word);
            separator = punctuation(parser);
            if (separator != ",") break;
        }
        // Only an empty group may be closed at once, as in "()".
        if (names.empty() && punctuation(parser) == ")") break; // "()"
        if (names.empty() || separator != ":") invalid_declaration(syntax);
        const std::string type_name = parser.GetIdent();
        if (type_name.empty()) invalid_declaration(syntax);
        std::string next = punctuation(parser);
        Variant def = Variant::null();
        if (next == "=") {
            def = default_value(parser, script);
            next = punctuation(parser);
        }
        // The type is resolved once and shared by every name in the group.
        const TfsVarType kind_of_param = script.kind_of_type(type_name);
        for (std::size_t i = 0; i < names.size(); ++i) {
            // Only the last name of a group carries the default.
            const bool last = i + 1 == names.size();
            auto param = std::make_unique<TfsParamItem>(names[i], kind_of_param, type_name,
                                                        last && !def.is_null(), by_ref);
            if (last) param->DefValue = def;
            heading.params.push_back(std::move(param));
        }
        if (next == ")") break;
        // Groups are separated by ';'; any other character, including a missing ')', raises.
        if (next != ";") invalid_declaration(syntax);
    }
    return heading;
}

TfsMethodHelper::TfsMethodHelper(const std::string& syntax, TfsScript& script)
    : TfsMethodHelper(parse_method_heading(syntax, script), syntax, script) {}

TfsMethodHelper::TfsMethodHelper(TfsMethodHeading heading, const std::string& syntax,
                                 const TfsScript& script)
    : TfsCustomHelper(heading.name,
                      heading.result_type.empty() ? fvtClass
                                                  : script.kind_of_type(heading.result_type),
                      heading.result_type),
      Syntax(syntax), get_name_(UppercaseName() + ".GET"), set_name_(UppercaseName() + ".SET") {
    IsMacro = heading.is_macro;
    for (auto& p : heading.params)
        AddParam(std::move(p));
    // One slot per parameter, reused by every call.
    args_.resize(static_cast<std::size_t>(Count()));
}

void* TfsMethodHelper::instance() const {
    if (!ParentValue.is_integer()) return nullptr;
    // A parent holding an integer is taken as the instance's address; any other parent gives a
    // null instance.
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(ParentValue.int64_value()));
}

Variant TfsMethodHelper::call() {
    const std::string& name = IndexMethod ? get_name_ : UppercaseName();
    if (OnCall) return OnCall(instance(), ClassRef, name, std::span(args_));
    if (OnCallNew) return OnCallNew(instance(), ClassRef, name, *this);
    // Without a handler a call yields 0.
    return Variant(0);
}

void TfsMethodHelper::load_arguments() {
    for (int i = 0; i < Count(); ++i)
        args_[static_cast<std::size_t>(i)] = GetParam(i).GetValue();
}

void TfsMethodHelper::store_var_params() {
    // Only by-reference parameters receive the handler's changed values.
    for (int i = 0; i < Count(); ++i)
        if (GetParam(i).IsVarParam) GetParam(i).SetValue(args_[static_cast<std::size_t>(i)]);
}

Variant TfsMethodHelper::GetValue() {
    load_arguments();
    Variant result = call();
    store_var_params();
    return result;
}

void TfsMethodHelper::SetValue(const Variant& value) {
    // Assignment means something only for an indexed property; otherwise it is ignored.
    if (!IndexMethod) return;
    load_arguments();
    // Kept so that an OnCallNew handler can read the value at index Count.
    set_value_ = value;
    if (OnCall) {
        // A copy, so args_ keeps one slot per parameter.
        std::vector<Variant> with_value(args_);
        with_value.push_back(value);
        OnCall(instance(), ClassRef, set_name_, std::span(with_value));
    } else if (OnCallNew) {
        OnCallNew(instance(), ClassRef, set_name_, *this);
    }
    // Cleared so that index Count reads empty outside an assignment.
    set_value_ = Variant();
}

const Variant& TfsMethodHelper::GetVParam(int index) const {
    // Index Count is the value being assigned, or empty when no assignment is in progress.
    if (index == Count()) return set_value_;
    GetParam(index); // raises for an index outside the list
    return args_[static_cast<std::size_t>(index)];
}

void TfsMethodHelper::SetVParam(int index, const Variant& value) {
    // GetParam checks the index before args_ is written.
    GetParam(index);
    args_[static_cast<std::size_t>(index)] = value;
}

} // namespace veltran
