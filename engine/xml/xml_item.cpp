/*
 * Keeps an element tree in which each item owns its children through unique_ptr and knows its
 * parent by a raw pointer that AddItem, InsertItem and AddItems set. Freeing and deep copying work
 * with explicit lists and stacks rather than recursion, so a tree of any depth can be dropped or
 * copied. Attributes stay one raw text: find_value locates a value in it, xml_attribute and Prop
 * decode it with xml_unescape, and SetProp escapes with xml_escape before splicing the value in.
 */
#include "engine/xml/xml_item.h"

#include "engine/text/text.h"
#include "engine/xml/xml_text.h"

#include <algorithm>
#include <utility>

namespace veltran {
namespace {

// Every byte up to and including space counts as blank, control characters too; the cast keeps
// bytes of 128 and above from reading as negative and therefore blank.
bool is_blank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

// Start of the value of attribute `name` in the text, or npos.
std::size_t find_value(std::string_view text, std::string_view name) {
    // name="value" counts only at the start of the text or after a blank.
    for (std::size_t i = 0; i + name.size() + 2 <= text.size(); ++i) {
        // The loop bound leaves room for the name plus =". Example: in id="1" xid="2", a search
        // for id is skipped at the i inside xid because the byte before it is x, so only the first
        // pair matches and 4 is returned.
        if (i > 0 && !is_blank(text[i - 1])) continue;
        if (!same_text_ignoring_case(text.substr(i, name.size()), name)) continue;
        if (text.substr(i + name.size(), 2) == "=\"") return i + name.size() + 2;
    }
    return std::string::npos;
}

} // namespace

std::optional<std::string> xml_attribute(std::string_view attributes, std::string_view name) {
    const std::size_t start = find_value(attributes, name);
    if (start == std::string::npos) return std::nullopt;
    // A value lacking its closing quote runs to the end of the text, since substr with npos -
    // start takes the rest.
    const std::size_t end = attributes.find('"', start);
    return xml_unescape(attributes.substr(start, end - start));
}

TfsXMLItem::TfsXMLItem(std::string name, std::string text)
    : Name(std::move(name)), Text(std::move(text)) {}

TfsXMLItem::~TfsXMLItem() {
    // Clear leaves this item childless before the vector is destroyed, so member destruction frees
    // only an empty list.
    Clear();
}

TfsXMLItem& TfsXMLItem::Add() {
    return AddItem(std::make_unique<TfsXMLItem>());
}

TfsXMLItem& TfsXMLItem::AddItem(std::unique_ptr<TfsXMLItem> item) {
    return InsertItem(Count(), std::move(item));
}

TfsXMLItem& TfsXMLItem::InsertItem(int index, std::unique_ptr<TfsXMLItem> item) {
    item->parent_ = this;
    // The index is clamped into 0..Count(): -5 inserts at the front and 99 appends.
    const auto at = items_.begin() + std::clamp(index, 0, Count());
    return **items_.insert(at, std::move(item));
}

void TfsXMLItem::AddItems(std::unique_ptr<TfsXMLItem>* first, std::unique_ptr<TfsXMLItem>* last) {
    // One reserve for the whole range; first and last must point into the same array.
    items_.reserve(items_.size() + static_cast<std::size_t>(last - first));
    for (; first != last; ++first) {
        (*first)->parent_ = this;
        items_.push_back(std::move(*first));
    }
}

void TfsXMLItem::Clear() {
    // Hoist every grandchild into this item's own list before its parent
    // dies, so that no destructor ever has children left to recurse into.
    while (!items_.empty()) {
        // Example: with a child A holding B and C, A is popped, B and C move into this list and A
        // dies empty; B and C are handled the same way in later passes.
        std::unique_ptr<TfsXMLItem> last = std::move(items_.back());
        items_.pop_back();
        for (auto& grandchild : last->items_)
            items_.push_back(std::move(grandchild));
        last->items_.clear();
    }
}

void TfsXMLItem::Assign(const TfsXMLItem& source) {
    // Self-assignment would clear the source before copying it.
    if (&source == this) return;
    Clear();
    Name = source.Name;
    Text = source.Text;
    // Only the Data pointer is copied, so the copy and the source point at the same object.
    Data = source.Data;
    // Iterative copy: pairs of (copy, original) whose children are still to copy.
    std::vector<std::pair<TfsXMLItem*, const TfsXMLItem*>> pending{{this, &source}};
    while (!pending.empty()) {
        auto [copy, original] = pending.back();
        pending.pop_back();
        // Children are appended in source order, so each copy keeps its original's order; an item
        // without children is never pushed.
        for (const TfsXMLItem& child : *original) {
            TfsXMLItem& c = copy->AddItem(std::make_unique<TfsXMLItem>(child.Name, child.Text));
            c.Data = child.Data;
            if (child.Count()) pending.emplace_back(&c, &child);
        }
    }
}

// Linear search; among duplicate names the first one wins.
int TfsXMLItem::Find(std::string_view name) const {
    for (int i = 0; i < Count(); ++i)
        if (same_text_ignoring_case(items_[static_cast<std::size_t>(i)]->Name, name)) return i;
    return -1;
}

TfsXMLItem& TfsXMLItem::FindItem(std::string_view name) {
    const int i = Find(name);
    if (i >= 0) return Items(i);
    // The new child has empty Text and null Data; Name keeps the case given, which later lookups
    // ignore.
    TfsXMLItem& item = Add();
    item.Name = name;
    return item;
}

// Compares addresses, so only this item's direct children are found.
int TfsXMLItem::IndexOf(const TfsXMLItem* item) const {
    for (int i = 0; i < Count(); ++i)
        if (items_[static_cast<std::size_t>(i)].get() == item) return i;
    return -1;
}

TfsXMLItem& TfsXMLItem::Root() {
    TfsXMLItem* item = this;
    // Stops at the first item without a parent: the document root, or an item not yet added
    // anywhere.
    while (item->parent_)
        item = item->parent_;
    return *item;
}

std::string TfsXMLItem::Prop(std::string_view name) const {
    // An absent attribute and an empty one both give an empty string; PropExists tells them apart.
    return xml_attribute(Text, name).value_or(std::string());
}

bool TfsXMLItem::PropExists(std::string_view name) const {
    return find_value(Text, name) != std::string::npos;
}

void TfsXMLItem::SetProp(std::string_view name, std::string_view value) {
    const std::string escaped = xml_escape(value);
    const std::size_t start = find_value(Text, name);
    if (start != std::string::npos) {
        // Only the text between the quotes is replaced; the name keeps its stored case.
        const std::size_t end = Text.find('"', start);
        // With no closing quote, the rest of the text is replaced and a quote is added.
        if (end == std::string::npos)
            Text.replace(start, end, escaped + '"');
        else
            Text.replace(start, end - start, escaped);
        return;
    }
    // A new pair is preceded by one blank, which find_value needs to see it. Example: a="1" with
    // SetProp("b", "x<") becomes a="1" b="x&#60;".
    if (!Text.empty()) Text += ' ';
    Text.append(name).append("=\"").append(escaped) += '"';
}

} // namespace veltran
