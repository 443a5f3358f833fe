/*
 * Holds the IL as a flat, bottom-up tree: each element is a small fixed record placed in chunks,
 * names are interned once, and an element's text and its children's indexes live in two shared
 * buffers, read back by offset. A parent is always added after its children and receives their
 * indexes, so index order is post-order and the last element added is the newest root. The
 * element's shape decides how its pooled bytes are read and which attributes it can answer. Marks
 * let a walk rewind or reinstate the buffers. ReleaseBelow frees the front of the tree. Copies to
 * and from XML use explicit stacks instead of recursion.
 */
#include "engine/front/il_tree.h"

#include "engine/script_error.h"
#include "engine/text/text.h"
#include "engine/xml/xml_item.h"
#include "engine/xml/xml_text.h"

#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

namespace veltran {
namespace {

// Separates attributes with one space and escapes the value, so the result can be stored as a Raw
// element's attribute text and parsed back by xml_attribute.
void append_attribute(std::string& out, std::string_view name, std::string_view value) {
    if (!out.empty()) out += ' ';
    out.append(name).append("=\"");
    append_xml_escaped(out, value);
    out += '"';
}

void append_point_attribute(std::string& out, std::string_view name, TfsPoint pt) {
    if (!out.empty()) out += ' ';
    out.append(name).append("=\"");
    AppendPointPos(out, pt);
    out += '"';
}

// A unit name or raw attribute text in the pool is preceded by its size,
// seven bits a byte, low bits first; the high bit of a byte says another
// follows.
void append_sized(TfsILBuffer<char>& pool, std::string_view text) {
    // Example: a size of 300 is written as the bytes 0xAC and 0x02, then the text; sizes below 128
    // take one byte.
    std::size_t size = text.size();
    while (size >= 0x80) {
        pool.push_back(static_cast<char>((size & 0x7f) | 0x80));
        size >>= 7;
    }
    pool.push_back(static_cast<char>(size));
    pool.append(text.data(), text.size());
}

std::string_view read_sized(std::string_view pool, std::size_t at) {
    std::size_t size = 0;
    for (unsigned shift = 0;; shift += 7) {
        // Reads bytes until one has the high bit clear; the size bytes themselves are skipped by
        // the returned view, which starts at the moved `at`.
        const auto byte = static_cast<unsigned char>(pool[at++]);
        size |= static_cast<std::size_t>(byte & 0x7f) << shift;
        if (byte < 0x80) break;
    }
    return pool.substr(at, size);
}

} // namespace

// ---- elements -----------------------------------------------------------------------

static_assert(sizeof(TfsILElement) <= 32, "a large module holds its whole IL at once");
// A chunk goes back to the heap without destroying its elements.
static_assert(std::is_trivially_destructible_v<TfsILElement>);
// The subtrees' first indexes follow a chunk's elements without padding.
static_assert(alignof(TfsILElement) % alignof(TfsILIndex) == 0);

std::string_view TfsILElement::Name() const {
    // names_ holds pointers to the keys of name_index_, so the name is not stored per element.
    return *tree_->names_[name_];
}

std::string_view TfsILElement::pooled() const {
    // Each shape lays out its pool bytes differently: a Leaf keeps its text length in kids_ (no
    // children), an Expr keeps the raw bytes of pos1, and Uses and Raw keep a size-prefixed text.
    if (shape_ == TfsILShape::Node) return {};
    const std::string_view pool = tree_->pool_from(text_);
    switch (shape_) {
    case TfsILShape::Leaf: return pool.substr(0, kids_);
    case TfsILShape::Expr: return pool.substr(0, sizeof(TfsPoint));
    case TfsILShape::Node:
    case TfsILShape::Uses:
    case TfsILShape::Raw: break;
    }
    return read_sized(pool, 0);
}

TfsPoint TfsILElement::pos1() const {
    TfsPoint pt;
    // Copied out byte by byte because the point sits at an arbitrary offset in a char pool and may
    // not be aligned.
    std::memcpy(&pt, pooled().data(), sizeof pt);
    return pt;
}

void TfsILElement::index_out_of_range() {
    throw std::out_of_range("IL element index");
}

TfsILElement::iterator TfsILElement::begin() const {
    // kids_of gives the start of this element's run of child indexes in the shared buffer; count_
    // is its length.
    return iterator(tree_, tree_->kids_of(*this));
}

TfsILElement::iterator TfsILElement::end() const {
    return iterator(tree_, tree_->kids_of(*this) + count_);
}

int TfsILElement::Find(std::string_view name) const {
    int i = 0;
    for (const TfsILElement& child : *this) {
        // Gives the position of the first child whose name matches ignoring case, or -1 when none
        // does.
        if (same_text_ignoring_case(child.Name(), name)) return i;
        ++i;
    }
    return -1;
}

std::string TfsILElement::Prop(std::string_view name) const {
    const auto is = [name](std::string_view attribute) {
        return same_text_ignoring_case(name, attribute);
    };
    // A Raw element answers every attribute from its stored attribute text; the other shapes can
    // only answer the attributes they hold, and anything else yields an empty string.
    if (shape_ == TfsILShape::Raw) return xml_attribute(pooled(), name).value_or(std::string());
    if (is("text")) return Text();
    if (is("pos")) return Pos();
    if (shape_ == TfsILShape::Uses && is("unit")) return std::string(pooled());
    if (shape_ == TfsILShape::Expr && is("pos1")) return PointToPos(pos1());
    return std::string();
}

std::string TfsILElement::Text() const {
    switch (shape_) {
    case TfsILShape::Raw: return xml_attribute(pooled(), "text").value_or(std::string());
    case TfsILShape::Leaf: return std::string(pooled());
    case TfsILShape::Node:
    case TfsILShape::Expr:
    case TfsILShape::Uses: break;
    }
    return std::string();
}

std::string TfsILElement::Pos() const {
    if (shape_ == TfsILShape::Raw) return xml_attribute(pooled(), "pos").value_or(std::string());
    return PointToPos(pos_);
}

std::string TfsILElement::Attributes() const {
    std::string text;
    switch (shape_) {
    // Raw text is returned as stored; the other shapes rebuild it in the order text or unit, pos,
    // then pos1.
    case TfsILShape::Raw: return std::string(pooled());
    case TfsILShape::Leaf: append_attribute(text, "text", pooled()); break;
    case TfsILShape::Uses: append_attribute(text, "unit", pooled()); break;
    case TfsILShape::Node:
    case TfsILShape::Expr: break;
    }
    append_point_attribute(text, "pos", pos_);
    if (shape_ == TfsILShape::Expr) append_point_attribute(text, "pos1", pos1());
    return text;
}

// ---- the tree -------------------------------------------------------------------------

TfsILName TfsILTree::Intern(std::string_view name) {
    // Returns the index of a name already seen, so each distinct name is stored once and kinds_
    // stays parallel to names_.
    const auto found = name_index_.find(name);
    if (found != name_index_.end()) return {found->second};
    if (names_.size() >= max_names) throw TfsError("Text too long");
    const auto index = static_cast<TfsILIndex>(names_.size());
    names_.push_back(&name_index_.emplace(std::string(name), index).first->first);
    kinds_.push_back(il_kind_of(name));
    return {index};
}

TfsILElement& TfsILTree::add(TfsILName name, TfsILShape shape, std::string_view text,
                             std::span<const TfsILIndex> kids) {
    // Indexes are 32 bits; the text limit keeps real scripts far below.
    // (Room for the size before the text included.)
    if (size_ >= max_elements ||
        pool_size() + text.size() + 8 >= std::numeric_limits<TfsILIndex>::max())
        throw TfsError("Text too long");
    // Fast path: when the previous add left size_ unchanged and the chunk has room, the slot after
    // it is used; after a Rewind or at a chunk's end, open_slot finds the slot instead.
    TfsILElement* room = size_ == next_at_ && size_ < next_end_ ? next_ : &open_slot();
    const TfsILIndex first_kid =
        shape == TfsILShape::Leaf ? static_cast<TfsILIndex>(text.size()) : Mark().kids;
    // The element's text offset is the pool size before the append below, so the text must be
    // appended after this line.
    TfsILElement* e = new (room) TfsILElement(this, name.index, shape, pool_size(), first_kid,
                                              static_cast<TfsILIndex>(kids.size()));
    TfsILIndex first = size_;
    // Records the lowest index in the new subtree (the element itself when it has no children),
    // stored beside the chunk's elements in next_firsts_.
    for (const TfsILIndex kid : kids)
        first = std::min(first, first_in_child(kid));
    next_firsts_[size_ - next_start_] = first;
    next_ = room + 1;
    // next_at_ follows size_, so a later Rewind breaks the fast path in the next add.
    next_at_ = ++size_;
    ++additions_;
    if (shape == TfsILShape::Uses || shape == TfsILShape::Raw)
        append_sized(pool_, text);
    else
        pool_.append(text.data(), text.size());
    kids_.append(kids.data(), kids.size());
    return *e;
}

TfsILElement& TfsILTree::open_slot() {
    const unsigned chunk = chunk_of(size_);
    if (chunk == chunks_.size()) {
        // Each chunk is raw memory for its elements followed by one index per element for the
        // subtree firsts; elements are placed with placement new.
        void* room =
            ::operator new(chunk_capacity(chunk) * (sizeof(TfsILElement) + sizeof(TfsILIndex)));
        chunks_.emplace_back(static_cast<TfsILElement*>(room));
    }
    // The buffer sizes when a chunk's first element is placed are kept so ReleaseBelow can drop
    // the text and indexes of earlier chunks.
    if (size_ == chunk_start(chunk)) {
        chunk_marks_.resize(chunk + 1);
        chunk_marks_[chunk] = Mark();
    }
    next_start_ = chunk_start(chunk);
    next_end_ = next_start_ + chunk_capacity(chunk);
    next_firsts_ = firsts_of(chunks_[chunk].get(), chunk);
    return slot(size_);
}

TfsILIndex TfsILTree::AddLeaf(TfsILName name, std::string_view text, TfsPoint pos) {
    add(name, TfsILShape::Leaf, text, {}).pos_ = pos;
    return last();
}

TfsILIndex TfsILTree::AddLeaf(std::string_view name, std::string_view text, std::string_view pos) {
    std::string attributes;
    append_attribute(attributes, "text", text);
    append_attribute(attributes, "pos", pos);
    // A position given as text cannot go in pos_, so the element is stored as Raw with both
    // attributes as text.
    return AddRaw(name, attributes, {});
}

TfsILIndex TfsILTree::AddNode(TfsILName name, TfsPoint pos, std::span<const TfsILIndex> kids) {
    add(name, TfsILShape::Node, {}, kids).pos_ = pos;
    return last();
}

TfsILIndex TfsILTree::AddExpr(TfsILName name, TfsPoint pos, TfsPoint pos1,
                              std::span<const TfsILIndex> kids) {
    // pos1 is stored as its raw bytes in the pool, read back by pos1().
    const std::string_view bytes(reinterpret_cast<const char*>(&pos1), sizeof pos1);
    add(name, TfsILShape::Expr, bytes, kids).pos_ = pos;
    return last();
}

TfsILIndex TfsILTree::AddUses(std::string_view unit, TfsPoint pos,
                              std::span<const TfsILIndex> kids) {
    add(Intern("uses"), TfsILShape::Uses, unit, kids).pos_ = pos;
    return last();
}

TfsILIndex TfsILTree::AddRaw(std::string_view name, std::string_view attributes,
                             std::span<const TfsILIndex> kids) {
    // A Raw element keeps pos_ unset; Pos() reads the position from its attributes instead.
    add(Intern(name), TfsILShape::Raw, attributes, kids);
    return last();
}

TfsILIndex TfsILTree::AddLike(const TfsILElement& source, std::span<const TfsILIndex> kids) {
    // A leaf's element has no room for children: one that gets some keeps
    // its attributes as text.
    if (source.shape_ == TfsILShape::Leaf && !kids.empty())
        return AddRaw(source.Name(), source.Attributes(), kids);
    // The pool may grow while the source's text is read from it.
    const std::string text(source.pooled());
    // The name is interned again because the source may belong to another tree.
    add(Intern(source.Name()), source.shape_, text, kids).pos_ = source.pos_;
    return last();
}

TfsILIndex TfsILTree::AddCopy(const TfsILElement& source) {
    return add_post_order(source, [this](const TfsILElement& e, std::span<const TfsILIndex> kids) {
        return AddLike(e, kids);
    });
}

TfsILIndex TfsILTree::AddXml(const TfsXMLItem& source) {
    return add_post_order(source, [this](const TfsXMLItem& e, std::span<const TfsILIndex> kids) {
        return AddRaw(e.Name, e.Text, kids);
    });
}

// Children before their parent, without recursion: a document read from a
// stream may nest to any depth.
template <class TSource, class TAdd>
TfsILIndex TfsILTree::add_post_order(const TSource& root, TAdd add_one) {
    struct TFrame {
        const TSource* source;
        int next;          // the child to copy next
        std::size_t first; // where its children's indexes start in `done`
    };
    // Each frame remembers how far its children are copied; `done` holds the indexes of finished
    // children, those of one frame being the tail that starts at `first`.
    std::vector<TFrame> open{{&root, 0, 0}};
    std::vector<TfsILIndex> done;
    for (;;) {
        // The reference is not used after push_back, which may move the frames.
        TFrame& top = open.back();
        if (top.next < top.source->Count()) {
            const TSource& child = top.source->Items(top.next++);
            open.push_back({&child, 0, done.size()});
            continue;
        }
        const TfsILIndex added =
            add_one(*top.source, std::span<const TfsILIndex>(done).subspan(top.first));
        // Example: a root with children A and B adds A, then B, then the root with the span [A,
        // B]; that span is then cut off and the root's index is returned or handed to its parent.
        done.resize(top.first);
        open.pop_back();
        if (open.empty()) return added;
        done.push_back(added);
    }
}

void TfsILTree::Rewind(TMark mark) {
    size_ = mark.elements;
    // Marks hold absolute offsets, while the buffers may have dropped their front in drop_before,
    // hence the base subtraction.
    kids_.resize(mark.kids - kids_base_);
    pool_.resize(mark.pool - pool_base_);
}

void TfsILTree::Reinstate(TMark mark) {
    size_ = mark.elements;
    // Sets the same sizes as Rewind, but through restore rather than resize on the index and text
    // buffers; the element slots are left as they are.
    kids_.restore(mark.kids - kids_base_);
    pool_.restore(mark.pool - pool_base_);
}

void TfsILTree::ShrinkToFit() {
    kids_.shrink_to_fit();
    pool_.shrink_to_fit();
}

TfsILIndex TfsILTree::IndexOf(const TfsILElement& e) const {
    for (unsigned chunk = 0; chunk < chunks_.size(); ++chunk) {
        const TfsILElement* first = chunks_[chunk].get();
        // Released chunks are null and skipped; an element outside every chunk raises
        // out_of_range.
        if (first && &e >= first && &e < first + chunk_capacity(chunk))
            return chunk_start(chunk) + static_cast<TfsILIndex>(&e - first);
    }
    throw std::out_of_range("IL element of another tree");
}

void TfsILTree::ReleaseBelow(TfsILIndex index) {
    unsigned chunk = 0;
    // Frees every chunk whose whole range lies below the index; the chunk holding the index, if it
    // has elements, keeps its slots, and only the indexes and text before its start are dropped.
    for (; chunk < chunks_.size() && chunk_start(chunk) + chunk_capacity(chunk) <= index; ++chunk)
        chunks_[chunk].reset();
    if (chunk < chunks_.size() && chunk_start(chunk) < size_) drop_before(chunk_marks_[chunk]);
}

void TfsILTree::drop_before(TMark mark) {
    // What stays is moved: only worth it once at least half of it can go,
    // which keeps the moving in proportion to the tree's size.
    const std::size_t kids_gone = mark.kids - kids_base_;
    // Example: with 1000 child indexes of which 600 lie before the mark, 600 are dropped and the
    // base moves; with only 400 before it nothing moves.
    if (kids_gone > 0 && kids_gone * 2 >= kids_.size()) {
        kids_.drop_front(kids_gone);
        kids_base_ = mark.kids;
    }
    const std::size_t pool_gone = mark.pool - pool_base_;
    if (pool_gone > 0 && pool_gone * 2 >= pool_.size()) {
        pool_.drop_front(pool_gone);
        pool_base_ = mark.pool;
    }
}

void TfsILTree::ToXml(const TfsILElement& source, TfsXMLItem& target) {
    // The stack is LIFO, but each element's child items are added in order before any is filled,
    // so the document keeps the children's order.
    target.Clear();
    std::vector<std::pair<const TfsILElement*, TfsXMLItem*>> pending{{&source, &target}};
    while (!pending.empty()) {
        auto [element, item] = pending.back();
        pending.pop_back();
        item->Name = element->Name();
        item->Text = element->Attributes();
        for (const TfsILElement& child : *element)
            pending.emplace_back(&child, &item->Add());
    }
}

} // namespace veltran
