#pragma once
// The hardware tree as the window shows it: redrawn from the shell's tree
// model after every change, keeping the nodes' expansion and the selection.

#include <QTreeWidget>

namespace veltran {

class THardwareTree;
class TTreeNode;

class THardwareTreeView : public QTreeWidget {
    Q_OBJECT
public:
    THardwareTreeView(THardwareTree& tree, QWidget* parent = nullptr);

    void redraw();
    TTreeNode* node_of(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* item_of(const TTreeNode* node) const;
    TTreeNode* selected_node() const;
    void select(const TTreeNode* node);

private:
    void add_items(QTreeWidgetItem* parent, const TTreeNode& node);

    THardwareTree& tree_;
};

} // namespace veltran
