/*
 * Reads one REQUEST element into a Treqhard and writes a Treqhard back as one REQUEST line, both
 * walking the schema tables. The reader takes type, name and board, then the bound numbers that
 * belong to the type. When extra is 1 it also takes the iocp and ifly binding and every extra
 * value present, whatever the type. A request of type req_none keeps all of its attributes as raw
 * pairs, and the writer sends them back in the same order. Otherwise the writer emits only the
 * numbers and extra values of the request's own type, in schema order.
 */
#include "shell/request_xml.h"

#include "shell/request_schema.h"
#include "shell/xml_text.h"

#include <variant>

namespace veltran {
namespace {

// The narrowing wraps modulo 256, so "300" reads as 44.
std::uint8_t byte_value(const pugi::xml_attribute& a) {
    return static_cast<std::uint8_t>(int_value(a));
}

// This builds one overload set from the lambdas, so std::visit calls the one matching the field's
// member-pointer type.
template <class... Ts> struct TOverloaded : Ts... { using Ts::operator()...; };
// Spelled out for compilers without deduction for aggregates (clang before 17).
template <class... Ts> TOverloaded(Ts...) -> TOverloaded<Ts...>;

// The attribute's field, when the element has the attribute.
void read_attribute(const pugi::xml_node& e, const TRequestAttribute& attribute, Treqhard& r) {
    // The schema's names are string literals, so their data ends in a NUL.
    const pugi::xml_attribute a = e.attribute(attribute.name.data());
    // A missing attribute leaves the field at the value it already had.
    if (!a) return;
    std::visit(TOverloaded{
                   [&](std::uint8_t Treqhard::*f) { r.*f = byte_value(a); },
                   [&](std::int32_t Treqhard::*f) { r.*f = int_value(a); },
                   [&](float Treqhard::*f) { r.*f = float_value(a); },
                   [&](std::string Treqhard::*f) { r.*f = a.value(); },
               },
               attribute.field);
}

void read_binding(const pugi::xml_node& e, Treqhard& r) {
    if (const pugi::xml_attribute iocp = e.attribute("iocp")) {
        // Only the exact value 1 binds the request. The offset is then read, or else reset to 0,
        // and the connection is read only when the request is bound and the attribute is present.
        // Without an iocp attribute, all three fields are left unchanged.
        r.iocp_sel = int_value(iocp) == 1;
        r.iocp_offset = r.iocp_sel ? int_value(e.attribute("iocp_offset")) : 0;
        if (r.iocp_sel)
            if (const pugi::xml_attribute conn = e.attribute("iocp_conn"))
                r.iocp_conn = int_value(conn);
    }
    if (const pugi::xml_attribute ifly = e.attribute("ifly")) {
        r.ifly_sel = int_value(ifly) == 1;
        // An unbound request gets an empty offset text.
        r.ifly_offset = r.ifly_sel ? e.attribute("ifly_offset").value() : "";
    }
}

// Collects `name="value" ` pairs after the indented opening tag, escaping each value, so every
// pair ends in a space.
class TLineBuilder {
public:
    explicit TLineBuilder(char decimal_separator) : separator_(decimal_separator) {
        line_ = "\t\t\t<REQUEST ";
    }
    void add(std::string_view name, std::string_view value) {
        line_ += name;
        line_ += "=\"";
        line_ += escape_attribute(value);
        line_ += "\" ";
    }
    void add(std::string_view name, std::int32_t value) { add(name, std::to_string(value)); }
    void add(std::string_view name, float value) { add(name, float_text(value, separator_)); }
    // A bool is written as 1 or 0, which the reader's `== 1` test reads back.
    void add(std::string_view name, bool value) { add(name, std::int32_t(value ? 1 : 0)); }
    void add(const TRequestAttribute& attribute, const Treqhard& r) {
        std::visit(TOverloaded{
                       [&](std::uint8_t Treqhard::*f) { add(attribute.name, std::int32_t(r.*f)); },
                       [&](auto Treqhard::*f) { add(attribute.name, r.*f); },
                   },
                   attribute.field);
    }
    // The attributes of the schema that belong to the request's type.
    template <std::size_t N>
    void add_own(const std::array<TRequestAttribute, N>& schema, const Treqhard& r) {
        for (const TRequestAttribute& attribute : schema)
            if (attribute.belongs_to(r.tipo)) add(attribute, r);
    }
    // The trailing space of the last pair stays before ">", e.g. `<REQUEST type="x" name="a"
    // ></REQUEST>` followed by CR LF.
    std::string finish() { return line_ + "></REQUEST>\r\n"; }

private:
    char separator_;
    std::string line_;
};

void add_extra(TLineBuilder& line, const Treqhard& r) {
    line.add("iocp", r.iocp_sel);
    // Offsets are written only for a bound request, which is what the reader reads back.
    if (r.iocp_sel) line.add("iocp_offset", r.iocp_offset);
    // The reader drops the connection of an unbound request, so it is written
    // as 0: a file read and written again stays the same.
    line.add("iocp_conn", r.iocp_sel ? r.iocp_conn : 0);
    line.add("ifly", r.ifly_sel);
    if (r.ifly_sel) line.add("ifly_offset", r.ifly_offset);
    // The extra values of other types are dropped here, though the reader accepts them.
    line.add_own(request_extra_values, r);
}

} // namespace

Treqhard read_request(const pugi::xml_node& e) {
    Treqhard r;
    // Without a type attribute, tipo keeps its default.
    if (const pugi::xml_attribute type = e.attribute("type")) {
        r.tipo_text = type.value();
        r.tipo = request_type_of(r.tipo_text);
    }
    r.name = e.attribute("name").value();
    r.board = e.attribute("board").value();
    for (const TRequestAttribute& attribute : request_numbers)
        if (attribute.belongs_to(r.tipo)) read_attribute(e, attribute, r);
    // Only the value 1 enables the binding and the extra values; any other value or a missing
    // attribute skips them.
    r.extra = int_value(e.attribute("extra")) == 1;
    if (r.extra) {
        read_binding(e, r);
        for (const TRequestAttribute& attribute : request_extra_values)
            read_attribute(e, attribute, r);
    }
    // Every attribute, including type, name and board, is kept in document order.
    if (r.tipo == req_none)
        for (const pugi::xml_attribute& a : e.attributes())
            r.foreign_attributes.emplace_back(a.name(), a.value());
    return r;
}

std::string request_line(const Treqhard& r, char decimal_separator) {
    TLineBuilder line(decimal_separator);
    // The raw pairs are written back in their read order, so such a request survives a read and
    // write unchanged.
    if (r.tipo == req_none) {
        for (const auto& [name, value] : r.foreign_attributes)
            line.add(name, value);
        return line.finish();
    }
    line.add("type", request_type_text(static_cast<TRequestType>(r.tipo)));
    line.add("name", r.name);
    line.add("board", r.board);
    line.add_own(request_numbers, r);
    line.add("extra", r.extra);
    if (r.extra) add_extra(line, r);
    return line.finish();
}

} // namespace veltran
