// The hardware tree as a model: where a node stands among its siblings, which
// a tree view asks for every row it draws.
#include "shell/tree_model.h"

#include <gtest/gtest.h>

namespace veltran {
namespace {

TEST(TreeModel, IndexInParentFollowsInsertsAndDeletes) {
    THardwareTree tree;
    TTreeNode* b = tree.root().add_child("b", 0);
    TTreeNode* c = tree.root().add_child("c", 0);
    TTreeNode* a = tree.root().insert_child(0, "a", 0);
    EXPECT_EQ(a->index_in_parent(), 0u);
    EXPECT_EQ(b->index_in_parent(), 1u);
    EXPECT_EQ(c->index_in_parent(), 2u);
    tree.root().delete_child(b);
    EXPECT_EQ(a->index_in_parent(), 0u);
    EXPECT_EQ(c->index_in_parent(), 1u);
}

} // namespace
} // namespace veltran
