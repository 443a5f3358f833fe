#pragma once
// The IL tree in compact form: what the grammar walk produces and the
// compiler reads. Elements live in chunks owned by their tree, names are
// interned, token texts share one pool and positions are kept as numbers;
// the attribute text of the IL document ("text", "pos", "pos1", "unit") is
// only written out when the document is asked for (ToXml). Elements read
// from an IL document keep their attribute text as it was.

#include "engine/front/il_buffer.h"
#include "engine/front/il_kind.h"
#include "engine/front/parser.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veltran {

class TfsILTree;
class TfsXMLItem;

using TfsILIndex = std::uint32_t;

// An element name interned in one tree.
struct TfsILName {
    TfsILIndex index;
};

// Which attributes an element carries.
enum class TfsILShape : std::uint8_t {
    Raw,  // the attribute text as read, in the pool
    Leaf, // text="..." pos="..."
    Node, // pos="..."
    Expr, // pos="..." pos1="..."
    Uses, // unit="..." pos="..."
};

class TfsILElement {
public:
    std::string_view Name() const;
    TfsILKind Kind() const;
    int Count() const { return static_cast<int>(count_); }
    // Inline: the compiler reads every child through here.
    const TfsILElement& Items(int index) const;
    const TfsILElement& operator[](int index) const { return Items(index); }

    class iterator {
    public:
        iterator(const TfsILTree* tree, const TfsILIndex* at) : tree_(tree), at_(at) {}
        const TfsILElement& operator*() const;
        const TfsILElement* operator->() const { return &**this; }
        iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator==(const iterator&) const = default;

    private:
        const TfsILTree* tree_;
        const TfsILIndex* at_;
    };
    iterator begin() const;
    iterator end() const;

    // Index of the first child of that name (case-insensitive), or -1.
    int Find(std::string_view name) const;
    // Attribute values, decoded; an absent attribute reads as empty.
    std::string Prop(std::string_view name) const;
    // The "text" and "pos" attributes, which the compiler reads for nearly
    // every element, without matching the attribute name.
    std::string Text() const;
    std::string Pos() const;
    // The attribute text as the IL document holds it.
    std::string Attributes() const;

private:
    friend class TfsILTree;
    TfsILElement(const TfsILTree* tree, TfsILIndex name, TfsILShape shape, TfsILIndex text,
                 TfsILIndex kids, TfsILIndex count)
        : tree_(tree), name_(name), shape_(shape), text_(text), kids_(kids), count_(count) {}
    std::string_view pooled() const;
    TfsPoint pos1() const;
    [[noreturn]] static void index_out_of_range();

    // A large module holds hundreds of thousands of elements at once, so an
    // element packs its fields: the name and shape share a word, and a leaf,
    // which has no children, keeps its text's size where others keep their
    // first child.
    const TfsILTree* tree_ = nullptr;
    TfsILIndex name_ : 24 = 0;
    TfsILShape shape_ : 8 = TfsILShape::Raw;
    // In the pool: the token, the unit name, the raw attributes, or for
    // Expr the bytes of pos1 (most elements have no pos1). The few unit
    // names and raw attributes carry their size before their bytes.
    TfsILIndex text_ = 0;
    TfsILIndex kids_ = 0; // first child's entry in the tree's child list; a leaf's text size
    TfsILIndex count_ = 0;
    TfsPoint pos_;
};

class TfsILTree {
public:
    TfsILTree() = default;
    // Elements point at their tree.
    TfsILTree(const TfsILTree&) = delete;
    TfsILTree& operator=(const TfsILTree&) = delete;

    bool Empty() const { return !has_root_; }
    const TfsILElement& Root() const { return at(root_); }
    void SetRoot(TfsILIndex root) {
        root_ = root;
        has_root_ = true;
    }
    const TfsILElement& at(TfsILIndex index) const { return slot(index); }

    TfsILName Intern(std::string_view name);

    // Adding elements; `kids` are elements added before, which become the
    // new element's children in that order.
    TfsILIndex AddLeaf(TfsILName name, std::string_view text, TfsPoint pos);
    // A leaf whose position is a text as read (it need not be a position).
    TfsILIndex AddLeaf(std::string_view name, std::string_view text, std::string_view pos);
    TfsILIndex AddNode(TfsILName name, TfsPoint pos, std::span<const TfsILIndex> kids);
    TfsILIndex AddExpr(TfsILName name, TfsPoint pos, TfsPoint pos1,
                       std::span<const TfsILIndex> kids);
    TfsILIndex AddUses(std::string_view unit, TfsPoint pos, std::span<const TfsILIndex> kids);
    TfsILIndex AddRaw(std::string_view name, std::string_view attributes,
                      std::span<const TfsILIndex> kids);
    // Deep copies, from a tree or a document.
    TfsILIndex AddCopy(const TfsILElement& source);
    TfsILIndex AddXml(const TfsXMLItem& source);
    // The element's name and attributes with other children.
    TfsILIndex AddLike(const TfsILElement& source, std::span<const TfsILIndex> kids);

    // What was added after a mark can be taken back, when nothing added
    // before it refers to it.
    struct TMark {
        TfsILIndex elements, kids, pool;
        bool operator==(const TMark&) const = default;
    };
    TMark Mark() const {
        return {size_, kids_base_ + static_cast<TfsILIndex>(kids_.size()), pool_size()};
    }
    void Rewind(TMark mark);
    // Counts every element added, so that a walk can tell that nothing was
    // added since a Rewind.
    std::uint64_t Additions() const { return additions_; }
    // Takes back Rewinds down from `mark`: what was added up to it is there
    // again. Only while Additions() is what it was when `mark` was taken.
    void Reinstate(TMark mark);
    // Gives back the room kept for growing, once nothing more is added.
    void ShrinkToFit();

    // Freeing what a reader is done with: a compiler that has built the
    // program of some children of the root frees their elements, so that a
    // large module never holds its whole IL beside its whole program. Nothing
    // may read a freed element afterwards, nor add to the tree.
    TfsILIndex IndexOf(const TfsILElement& e) const;
    // The lowest index in e's subtree.
    TfsILIndex FirstOf(const TfsILElement& e) const { return first_in_subtree(IndexOf(e)); }
    // Frees the chunks whose elements all have indexes below `index`, and
    // the child entries and texts of their elements.
    void ReleaseBelow(TfsILIndex index);

    // The IL document's element for an element of this tree.
    static void ToXml(const TfsILElement& source, TfsXMLItem& target);

private:
    friend class TfsILElement;
    // Chunk k holds first_chunk << k elements up to chunk last_growth, and
    // every later chunk as many as that one: a small tree stays small, a
    // large one wastes at most one chunk, and growing never moves an element.
    static constexpr TfsILIndex first_chunk = 16;
    static constexpr unsigned last_growth = 8;
    static constexpr TfsILIndex big_chunk = first_chunk << last_growth;
    static constexpr TfsILIndex growth_end = first_chunk * ((2u << last_growth) - 1);
    static constexpr TfsILIndex max_elements = 1u << 31;
    static constexpr TfsILIndex max_names = 1u << 24;
    static unsigned chunk_of(TfsILIndex index) {
        if (index >= growth_end) return last_growth + 1 + (index - growth_end) / big_chunk;
        return static_cast<unsigned>(std::bit_width(index / first_chunk + 1) - 1);
    }
    static TfsILIndex chunk_start(unsigned chunk) {
        if (chunk > last_growth) return growth_end + (chunk - last_growth - 1) * big_chunk;
        return first_chunk * ((1u << chunk) - 1);
    }
    static TfsILIndex chunk_capacity(unsigned chunk) {
        return first_chunk << std::min(chunk, last_growth);
    }
    TfsILElement& slot(TfsILIndex index) const {
        const unsigned chunk = chunk_of(index);
        return chunks_[chunk][index - chunk_start(chunk)];
    }
    // Each chunk keeps, after its elements, the lowest index in each one's
    // subtree: noted as the element is added (its children's are known by
    // then), so that releasing never walks a subtree. Subtrees need not be
    // contiguous: a copy or a reinstated element may sit anywhere below.
    static TfsILIndex* firsts_of(TfsILElement* chunk, unsigned index) {
        return reinterpret_cast<TfsILIndex*>(chunk + chunk_capacity(index));
    }
    TfsILIndex& first_in_subtree(TfsILIndex index) const {
        const unsigned chunk = chunk_of(index);
        return firsts_of(chunks_[chunk].get(), chunk)[index - chunk_start(chunk)];
    }
    // Most children are in the chunk being filled.
    TfsILIndex first_in_child(TfsILIndex kid) const {
        return kid - next_start_ < next_end_ - next_start_ ? next_firsts_[kid - next_start_]
                                                           : first_in_subtree(kid);
    }

    TfsILElement& add(TfsILName name, TfsILShape shape, std::string_view text,
                      std::span<const TfsILIndex> kids);
    // The slot of element size_, its chunk made and marked when it starts one.
    [[gnu::noinline]] TfsILElement& open_slot();
    template <class TSource, class TAdd>
    TfsILIndex add_post_order(const TSource& root, TAdd add_one);
    TfsILIndex pool_size() const { return pool_base_ + static_cast<TfsILIndex>(pool_.size()); }
    const TfsILIndex* kids_of(const TfsILElement& e) const {
        return kids_.data() + (e.count_ ? e.kids_ - kids_base_ : 0);
    }
    std::string_view pool_from(TfsILIndex at) const {
        return std::string_view(pool_.data(), pool_.size()).substr(at - pool_base_);
    }
    void drop_before(TMark mark);
    TfsILIndex last() const { return size_ - 1; }

    // Chunks are not cleared when made: adding an element constructs it and
    // notes its subtree's first index.
    struct TChunkFree {
        void operator()(TfsILElement* chunk) const { ::operator delete(chunk); }
    };
    std::vector<std::unique_ptr<TfsILElement[], TChunkFree>> chunks_;
    TfsILIndex size_ = 0;
    // Most additions go to the slot after the last one added, in its chunk:
    // next_ is the slot of element next_at_, and next_end_ ends its chunk. A
    // Rewind or Reinstate that moves size_ elsewhere leaves them stale.
    // The chunk from next_start_ to next_end_ keeps its subtrees' first
    // indexes at next_firsts_; stale or not, that stays true.
    TfsILElement* next_ = nullptr;
    TfsILIndex next_at_ = 0, next_end_ = 0;
    TfsILIndex next_start_ = 0;
    TfsILIndex* next_firsts_ = nullptr;
    // Where the first element of each chunk starts in the child list and the
    // pool: what lies before belongs to earlier chunks only.
    std::vector<TMark> chunk_marks_;
    // The child list and the pool without what released elements held;
    // offsets stay those of the whole.
    TfsILBuffer<TfsILIndex> kids_;
    TfsILIndex kids_base_ = 0;
    TfsILBuffer<char> pool_;
    TfsILIndex pool_base_ = 0;
    std::map<std::string, TfsILIndex, std::less<>> name_index_;
    std::vector<const std::string*> names_; // the keys above, by index
    std::vector<TfsILKind> kinds_;          // and their kinds
    TfsILIndex root_ = 0;
    bool has_root_ = false;
    std::uint64_t additions_ = 0;
};

inline TfsILKind TfsILElement::Kind() const {
    return tree_->kinds_[name_];
}

inline const TfsILElement& TfsILElement::Items(int index) const {
    if (index < 0 || static_cast<TfsILIndex>(index) >= count_) index_out_of_range();
    return tree_->at(tree_->kids_of(*this)[index]);
}

inline const TfsILElement& TfsILElement::iterator::operator*() const {
    return tree_->at(*at_);
}

} // namespace veltran
