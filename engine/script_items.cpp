/*
 * Implements the items of a script scope: variables that keep a Variant in place, formal
 * parameters, and accessors that read or write one array element or one string character. Before
 * each use an accessor is given ParentRef and ParentValue, and its index parameters are filled.
 * GetValue reads the element out of ParentValue. SetValue either writes straight into a plain
 * variable's stored array or builds an updated copy and assigns it through the parent item's
 * SetValue. String characters are counted from 1.
 */
#include "engine/script_items.h"

#include "engine/script_exception.h"
#include "engine/text/text.h"

namespace veltran {

TfsCustomVariable::TfsCustomVariable(std::string name, TfsVarType typ, std::string type_name)
    : Typ(typ), TypeName(std::move(type_name)), name_(std::move(name)),
      upper_name_(upper_ascii(name_)) {}

TfsCustomVariable::~TfsCustomVariable() = default;

Variant TfsCustomVariable::GetValue() {
    return value_;
}

void TfsCustomVariable::SetValue(const Variant& value) {
    // A read-only item ignores the write without raising an error.
    if (!IsReadOnly) value_ = value;
}

TfsParamItem& TfsCustomVariable::GetParam(int index) const {
    if (index < 0 || index >= Count())
        raise_error("List index out of bounds (" + std::to_string(index) + ")");
    return *params_[static_cast<std::size_t>(index)];
}

TfsParamItem& TfsCustomVariable::AddParam(std::unique_ptr<TfsParamItem> param) {
    params_.push_back(std::move(param));
    return *params_.back();
}

int TfsCustomVariable::GetNumberOfRequiredParams() const {
    int required = 0;
    for (const auto& p : params_)
        if (!p->IsOptional) ++required;
    return required;
}

Variant TfsVariable::GetValue() {
    if (!OnGetVarValue) return value_;
    Variant hooked = OnGetVarValue(Name(), Typ, value_);
    // A null result from the hook means keep the stored value, so a hook cannot make a variable
    // read as null.
    return hooked.is_null() ? value_ : hooked;
}

void TfsVariable::SetValue(const Variant& value) {
    if (!IsReadOnly) value_ = stored_for_kind(Typ, value);
}

TfsStringVariable::TfsStringVariable(std::string name, TfsVarType typ, std::string type_name)
    : TfsVariable(std::move(name), typ, std::move(type_name)) {
    value_ = Variant(u"");
}

void TfsStringVariable::SetValue(const Variant& value) {
    // Unlike TfsVariable this ignores IsReadOnly, and it keeps every value as a UTF-16 string, so
    // a Char or String variable never holds anything else.
    value_ = value.to_ustring();
}

TfsParamItem::TfsParamItem(std::string name, TfsVarType typ, std::string type_name,
                           bool is_optional, bool is_var_param)
    : TfsCustomVariable(std::move(name), typ, std::move(type_name)), IsOptional(is_optional),
      IsVarParam(is_var_param) {}

TfsArrayHelper::TfsArrayHelper(std::string name, int dim_count, TfsVarType typ,
                               std::string type_name, int required)
    : TfsCustomHelper(std::move(name), typ, std::move(type_name)) {
    for (int i = 0; i < dim_count; ++i) {
        // A required value of -1 makes every index required; with dim_count 3 and required 1,
        // indexes i = 1 and 2 are optional.
        const bool optional = required >= 0 && i >= required;
        AddParam(std::make_unique<TfsParamItem>("", fvtInt, "", optional, false));
    }
}

namespace {

// The integer indexes held by the first n parameters of an accessor.
int load_indexes(const TfsCustomVariable& helper, int n, std::int32_t* out) {
    for (int i = 0; i < n; ++i)
        out[i] = helper.GetParam(i).GetValue().to_int();
    return n;
}

} // namespace

// A Variant known only at run time may hold a string where an array was
// expected: its index then names a character, as on a string variable.
Variant TfsArrayHelper::GetValue() {
    if (ParentValue.is_string())
        return string_char_at(ParentValue, GetParam(0).GetValue().to_int());
    const int dims = ParentValue.array_dim_count();
    // Reads null when the value is not an array of 1 to 3 dimensions, or when it has more
    // dimensions than this accessor has index parameters; index[3] below holds at most three.
    if (dims < 1 || dims > 3 || dims > Count()) return Variant::null();
    std::int32_t index[3];
    return ParentValue.array_get(std::span(index, load_indexes(*this, dims, index)));
}

bool TfsCustomHelper::put_element(Variant&, const Variant&) {
    return false;
}

bool TfsArrayHelper::put_element(Variant& parent, const Variant& value) {
    if (parent.is_string()) {
        parent = string_with_char(parent, GetParam(0).GetValue().to_int(), value);
        return true;
    }
    const int dims = parent.array_dim_count();
    if (dims < 1 || dims > 3 || dims > Count()) return false;
    std::int32_t index[3];
    parent.array_put(std::span(index, load_indexes(*this, dims, index)), value);
    return true;
}

void TfsArrayHelper::SetValue(const Variant& value) {
    if (!ParentRef) return;
    auto* plain = dynamic_cast<TfsVariable*>(ParentRef);
    // A direct write is allowed only when there is no read hook, the variable is writable and its
    // stored value is already an array.
    if (plain && plain->is_plain() && !plain->IsReadOnly && plain->PValue()->is_array()) {
        ParentValue = Variant(); // its reference would make the write copy the array
        put_element(*plain->PValue(), value);
        return;
    }
    // Otherwise the element goes into a copy of ParentValue, and the whole value is assigned back,
    // so the parent's own SetValue rules (read-only, conversion) still apply; a shape put_element
    // rejects writes nothing.
    Variant updated = ParentValue;
    if (put_element(updated, value)) ParentRef->SetValue(updated);
}

TfsStringHelper::TfsStringHelper() : TfsCustomHelper("__StringHelper", fvtChar, "Char") {
    AddParam(std::make_unique<TfsParamItem>("", fvtInt, "", false, false));
}

Variant TfsStringHelper::GetValue() {
    return string_char_at(ParentValue, GetParam(0).GetValue().to_int());
}

bool TfsStringHelper::put_element(Variant& parent, const Variant& value) {
    parent = string_with_char(parent, GetParam(0).GetValue().to_int(), value);
    return true;
}

void TfsStringHelper::SetValue(const Variant& value) {
    if (!ParentRef) return;
    Variant updated = ParentValue;
    put_element(updated, value);
    ParentRef->SetValue(updated);
}

TfsClassVariable::TfsClassVariable(std::string class_name, std::string ancestor)
    : TfsCustomVariable(class_name, fvtClass, class_name), ancestor_(std::move(ancestor)) {}

Variant string_char_at(const Variant& text, std::int32_t index) {
    const Variant s = text.to_ustring();
    const std::u16string_view chars = s.wide_view();
    // Index 1 is the first character: for "abc", index 3 gives "c", and 0 or 4 raise a range
    // error.
    if (index < 1 || static_cast<std::size_t>(index) > chars.size()) raise_range_error();
    return Variant(chars.substr(static_cast<std::size_t>(index) - 1, 1));
}

Variant string_with_char(const Variant& text, std::int32_t index, const Variant& value) {
    std::u16string chars = text.to_u16string();
    if (index < 1 || static_cast<std::size_t>(index) > chars.size()) raise_range_error();
    const std::u16string replacement = value.to_u16string();
    // Only the first character of the value is used; an empty value raises rather than removing a
    // character.
    if (replacement.empty()) raise_range_error();
    chars[static_cast<std::size_t>(index) - 1] = replacement[0];
    return Variant(std::u16string_view(chars));
}

} // namespace veltran
