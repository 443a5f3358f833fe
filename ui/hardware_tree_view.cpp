/*
 * Mirrors the shell's hardware tree in a Qt tree widget, rebuilding every item from the model on
 * each redraw. Each item carries a raw pointer to its node, which node_of reads back and item_of
 * searches for. Expanding or collapsing an item writes the flag into the node, and the next
 * rebuild restores the item's state from there.
 */
#include "ui/hardware_tree_view.h"

#include "shell/tree_model.h"
#include "ui/editor_asker.h"
#include "ui/node_icons.h"

#include <QHeaderView>

namespace veltran {
namespace {

// The item data role holding the node pointer, stored as a void pointer in column 0.
constexpr int node_role = Qt::UserRole;

} // namespace

THardwareTreeView::THardwareTreeView(THardwareTree& tree, QWidget* parent)
    : QTreeWidget(parent), tree_(tree) {
    setHeaderHidden(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { node_of(item)->expanded = true; });
    connect(this, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* item) { node_of(item)->expanded = false; });
}

void THardwareTreeView::redraw() {
    const TTreeNode* selected = selected_node();
    // Blocks the item signals during the rebuild, so clear and setExpanded do not write stale
    // expansion flags back into the nodes.
    const QSignalBlocker block(this);
    clear();
    for (const auto& child : tree_.root().children())
        add_items(invisibleRootItem(), *child);
    // A node freed since is simply not found.
    if (selected) select(selected);
}

void THardwareTreeView::add_items(QTreeWidgetItem* parent, const TTreeNode& node) {
    auto* item = new QTreeWidgetItem(parent, QStringList(from_utf8(node.text)));
    item->setIcon(0, node_icon(node.image));
    item->setData(0, node_role,
                  QVariant::fromValue(static_cast<void*>(const_cast<TTreeNode*>(&node))));
    for (const auto& child : node.children())
        add_items(item, *child);
    item->setExpanded(node.expanded);
}

TTreeNode* THardwareTreeView::node_of(const QTreeWidgetItem* item) const {
    return item ? static_cast<TTreeNode*>(item->data(0, node_role).value<void*>()) : nullptr;
}

// Walks every item in the widget and stops at the first match; the result is null when the node
// has no item.
QTreeWidgetItem* THardwareTreeView::item_of(const TTreeNode* node) const {
    for (QTreeWidgetItemIterator it(const_cast<THardwareTreeView*>(this)); *it; ++it)
        if (node_of(*it) == node) return *it;
    return nullptr;
}

TTreeNode* THardwareTreeView::selected_node() const {
    return node_of(currentItem());
}

void THardwareTreeView::select(const TTreeNode* node) {
    if (QTreeWidgetItem* item = item_of(node)) setCurrentItem(item);
}

} // namespace veltran
