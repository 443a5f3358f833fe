#include "engine/front/il_tree.h"
#include "engine/script.h"
#include "engine/xml/xml_document.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <span>
#include <sstream>
#include <utility>
#include <vector>

namespace veltran {
namespace {

std::string save(const TfsXMLItem& root) {
    TfsXMLDocument doc;
    doc.Root().Assign(root);
    std::ostringstream out;
    doc.SaveToStream(out);
    return out.str();
}

// Each kind of element the walk makes reads the same attributes as the
// document element written from it, whatever its text holds, by name or by
// the direct text and position readers.
TEST(ILTree, ElementsReadLikeTheDocumentWrittenFromThem) {
    TfsILTree tree;
    // Texts of 128 bytes and more need more than one byte for their size.
    const std::string long_text(300, 'q');
    const std::string texts[] = {"",       "x",        "'a\"b'",  "&#65;",
                                 "&quot;", "l1\r\nl2", long_text, "<>&"};
    std::vector<TfsILIndex> kids;
    for (const std::string& text : texts)
        kids.push_back(tree.AddLeaf(tree.Intern("string"), text, {.X = 3, .Y = 7}));
    kids.push_back(tree.AddUses("u\"nit&#1;", {.X = 2, .Y = 1}, {}));
    kids.push_back(tree.AddUses(long_text, {.X = 2, .Y = 1}, {}));
    kids.push_back(tree.AddExpr(tree.Intern("expr"), {.X = 12, .Y = 4}, {.X = 1000, .Y = 9}, {}));
    kids.push_back(tree.AddNode(tree.Intern("ifstmt"), {.X = 5, .Y = 2}, {}));
    kids.push_back(tree.AddLeaf("node", "w", "not a position"));
    tree.SetRoot(tree.AddRaw("program", "", kids));

    TfsXMLItem written;
    TfsILTree::ToXml(tree.Root(), written);
    ASSERT_EQ(written.Count(), tree.Root().Count());
    for (int i = 0; i < written.Count(); ++i) {
        const TfsILElement& element = tree.Root()[i];
        EXPECT_EQ(written[i].Name, element.Name());
        for (const char* attribute : {"text", "TEXT", "pos", "pos1", "unit", "other"})
            EXPECT_EQ(written[i].Prop(attribute), element.Prop(attribute))
                << "element " << i << ", " << attribute;
        EXPECT_EQ(written[i].Prop("text"), element.Text()) << "element " << i;
        EXPECT_EQ(written[i].Prop("pos"), element.Pos()) << "element " << i;
    }
    EXPECT_EQ(tree.Root()[0].Prop("text"), "");
    EXPECT_EQ(tree.Root()[2].Prop("text"), "'a\"b'");
    EXPECT_EQ(tree.Root()[6].Prop("text"), long_text);
    EXPECT_EQ(tree.Root()[8].Prop("unit"), "u\"nit&#1;");
    EXPECT_EQ(tree.Root()[9].Prop("unit"), long_text);
    EXPECT_EQ(tree.Root()[10].Prop("pos1"), "9:1000");
    EXPECT_EQ(tree.Root()[12].Prop("pos"), "not a position");
}

// An element copied with other children keeps its name and attributes,
// whatever its kind, a leaf included.
// The compiler tells elements apart by kind: names differing only in case
// are one kind, whichever the tree interned first, and names it does not
// know, or that merely start like one it knows, are none of its kinds.
TEST(ILTree, ElementKindsIgnoreCaseAndNeedTheWholeName) {
    const struct {
        std::string_view name;
        TfsILKind kind;
    } cases[] = {
        {"assignstmt", TfsILKind::AssignStmt},
        {"AssignStmt", TfsILKind::AssignStmt},
        {"ASSIGNSTMT", TfsILKind::AssignStmt},
        {"expr", TfsILKind::Expr},
        {"EXPR", TfsILKind::Expr},
        {"exprs", TfsILKind::Other},
        {"ex", TfsILKind::Other},
        {"program", TfsILKind::Other},
        {"", TfsILKind::Other},
    };
    TfsILTree tree;
    for (const auto& c : cases) {
        const TfsILIndex leaf = tree.AddLeaf(tree.Intern(c.name), "", {.X = 1, .Y = 1});
        EXPECT_EQ(tree.at(leaf).Kind(), c.kind) << c.name;
        EXPECT_EQ(tree.at(leaf).Name(), c.name);
    }
}

TEST(ILTree, AnElementGivenOtherChildrenKeepsItsAttributes) {
    TfsILTree tree;
    const TfsILIndex child[] = {tree.AddNode(tree.Intern("ident"), {.X = 1, .Y = 1}, {})};
    const TfsILIndex sources[] = {
        tree.AddLeaf(tree.Intern("node"), "With", {.X = 4, .Y = 2}),
        tree.AddExpr(tree.Intern("expr"), {.X = 1, .Y = 3}, {.X = 7, .Y = 3}, child),
        tree.AddUses("Unit1", {.X = 6, .Y = 1}, child),
        tree.AddRaw("var", R"(pos="5:5" extra="e")", child)};
    for (const TfsILIndex source : sources) {
        const TfsILElement& original = tree.at(source);
        TfsILTree copy;
        const TfsILIndex kids[] = {copy.AddLeaf(copy.Intern("node"), "x", {.X = 2, .Y = 9})};
        copy.SetRoot(copy.AddLike(original, kids));
        EXPECT_EQ(copy.Root().Name(), original.Name());
        EXPECT_EQ(copy.Root().Attributes(), original.Attributes());
        ASSERT_EQ(copy.Root().Count(), 1) << original.Name();
        EXPECT_EQ(copy.Root()[0].Prop("text"), "x");
    }
}

// A document read back keeps its attribute texts and order exactly, and
// reads through the tree as it does as a document.
TEST(ILTree, ADocumentCopiedInAndOutStaysTheSame) {
    TfsXMLDocument doc;
    std::istringstream in(R"(<?xml version="1.0"?><program><var pos1="x" POS="2:1" extra="&#34;">)"
                          R"(<ident text="i" pos="2:5"/><ident/></var><types><Int type="Integer"/>)"
                          R"(</types></program>)");
    doc.LoadFromStream(in);
    TfsILTree tree;
    tree.SetRoot(tree.AddXml(doc.Root()));
    EXPECT_EQ(tree.Root()[0].Prop("pos"), "2:1");
    EXPECT_EQ(tree.Root()[0].Prop("extra"), "\"");
    EXPECT_EQ(tree.Root().Find("TYPES"), 1);
    EXPECT_EQ(tree.Root().Find("missing"), -1);

    TfsXMLItem back;
    TfsILTree::ToXml(tree.Root(), back);
    EXPECT_EQ(save(back), save(doc.Root()));

    TfsILTree copy;
    copy.SetRoot(copy.AddCopy(tree.Root()[0]));
    TfsXMLItem copied;
    TfsILTree::ToXml(copy.Root(), copied);
    EXPECT_EQ(save(copied), save(doc.Root()[0]));
}

// Elements stay where they are while the tree grows past its first chunks,
// and what is taken back is replaced by what comes next.
TEST(ILTree, ElementsKeepTheirPlaceAcrossChunksAndRewinds) {
    TfsILTree tree;
    const TfsILName leaf = tree.Intern("number");
    const int count = 20000; // beyond the growing chunks into the fixed ones
    std::vector<const TfsILElement*> first;
    for (int i = 0; i < count; ++i) {
        const TfsILIndex added = tree.AddLeaf(leaf, std::to_string(i), {.X = 1, .Y = i + 1});
        ASSERT_EQ(added, static_cast<TfsILIndex>(i));
        first.push_back(&tree.at(added));
    }
    const TfsILTree::TMark mark = tree.Mark();
    tree.AddLeaf(leaf, "taken back", {1, 1});
    tree.Rewind(mark);
    const TfsILIndex kids[] = {0, static_cast<TfsILIndex>(count - 1)};
    const TfsILIndex root = tree.AddNode(tree.Intern("root"), {1, 1}, kids);
    EXPECT_EQ(root, static_cast<TfsILIndex>(count));
    tree.SetRoot(root);
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(&tree.at(static_cast<TfsILIndex>(i)), first[static_cast<std::size_t>(i)]);
        ASSERT_EQ(first[static_cast<std::size_t>(i)]->Prop("text"), std::to_string(i));
        ASSERT_EQ(first[static_cast<std::size_t>(i)]->Prop("pos"), std::to_string(i + 1) + ":1");
    }
    EXPECT_EQ(tree.Root()[1].Prop("text"), std::to_string(count - 1));
    EXPECT_THROW(tree.Root()[2], std::out_of_range);
}

// A compiler frees the elements of each child of the root once it has built
// it; the children after it still read whole, their texts included.
TEST(ILTree, ChildrenAfterAReleaseReadWhole) {
    TfsILTree tree;
    const int count = 3000; // many chunks, most of them full size
    const auto text_of = [](int i) {
        return std::string(static_cast<std::size_t>(i % 200), 'a') + std::to_string(i);
    };
    std::vector<TfsILIndex> children;
    for (int i = 0; i < count; ++i) {
        const TfsILIndex parts[] = {
            tree.AddLeaf(tree.Intern("ident"), text_of(i), {.X = 1, .Y = i + 1}),
            tree.AddUses(text_of(i + 1), {.X = 2, .Y = i + 1}, {}),
            tree.AddExpr(tree.Intern("expr"), {.X = 3, .Y = i + 1}, {.X = 4, .Y = i + 1}, {})};
        children.push_back(tree.AddNode(tree.Intern("proc"), {.X = 5, .Y = i + 1}, parts));
    }
    tree.SetRoot(tree.AddNode(tree.Intern("program"), {1, 1}, children));
    const TfsILElement& root = tree.Root();
    for (int i = 0; i < count; ++i) {
        const TfsILElement& child = root[i];
        ASSERT_EQ(child.Count(), 3);
        ASSERT_EQ(child[0].Prop("text"), text_of(i)) << "child " << i;
        ASSERT_EQ(child[1].Prop("unit"), text_of(i + 1)) << "child " << i;
        ASSERT_EQ(child[2].Prop("pos1"), std::to_string(i + 1) + ":4") << "child " << i;
        ASSERT_EQ(child.Prop("pos"), std::to_string(i + 1) + ":5");
        if (i + 1 < count) tree.ReleaseBelow(tree.FirstOf(root[i + 1]));
    }
}

// What a compiler frees rests on the lowest index in a subtree, which need
// not be its first child's: children may come in any order, be added long
// before their parent, be copies, or be taken back and reinstated.
TEST(ILTree, FirstOfIsTheLowestIndexInTheSubtree) {
    TfsILTree tree;
    const TfsILName leaf = tree.Intern("ident");
    const TfsILName node = tree.Intern("node");
    const auto add_leaf = [&] { return tree.AddLeaf(leaf, "x", {1, 1}); };
    const auto add_node = [&](std::initializer_list<TfsILIndex> kids) {
        return tree.AddNode(node, {1, 1}, std::span<const TfsILIndex>(kids.begin(), kids.size()));
    };
    // Enough elements before that every case lies beyond the first chunks.
    for (int i = 0; i < 100; ++i)
        add_leaf();

    const TfsILIndex early = add_leaf();
    const TfsILIndex late = add_leaf();
    const TfsILIndex reversed = add_node({late, early});

    const TfsILIndex kept = add_node({add_leaf()}); // its leaf waits below the others
    const TfsILIndex between = add_leaf();
    const TfsILIndex grand = add_node({between, add_node({add_leaf(), kept})});

    const TfsILIndex copy = tree.AddCopy(tree.at(grand));

    const TfsILIndex before_mark = add_leaf();
    const TfsILTree::TMark mark = tree.Mark();
    const TfsILIndex taken_back = add_node({add_leaf(), before_mark});
    const TfsILTree::TMark after = tree.Mark();
    tree.Rewind(mark);
    tree.Reinstate(after);

    // Spread over chunks: the lowest index lies in an earlier chunk.
    std::vector<TfsILIndex> many;
    for (int i = 0; i < 5000; ++i)
        many.push_back(add_leaf());
    std::swap(many.front(), many.back());
    const TfsILIndex wide = tree.AddNode(node, {1, 1}, many);

    const struct {
        const char* name;
        TfsILIndex element, first;
    } cases[] = {
        {"a leaf", early, early},
        {"children in reverse", reversed, early},
        {"a child added before the others", grand, kept - 1},
        {"a copy", copy, copy - 5},
        {"reinstated", taken_back, before_mark},
        {"many chunks", wide, many.back()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tree.FirstOf(tree.at(c.element)), c.first) << c.name;
}

// An IL document may nest deeper than any walk: reading it must not use
// the machine stack per level.
TEST(ILTree, ADeeplyNestedDocumentCompilesToAnErrorNotACrash) {
    const int depth = 100000;
    std::string il = "<?xml version=\"1.0\"?><program>";
    for (int i = 0; i < depth; ++i)
        il += "<compoundstmt pos=\"1:1\">";
    for (int i = 0; i < depth; ++i)
        il += "</compoundstmt>";
    il += "</program>";
    std::istringstream in(il);
    TfsScript script;
    EXPECT_FALSE(script.SetILCode(in));
    EXPECT_EQ(script.ErrorMsg(), "Stack overflow");
}

} // namespace
} // namespace veltran
