/*
 * Shows the cards of a TCardList as a list widget with one row per card. redraw keeps the rows in
 * step with the model, and resizeEvent calls it so the rows follow the list's width.
 */
#include "ui/card_list_view.h"

#include "shell/card_list.h"
#include "ui/editor_asker.h"
#include "ui/node_icons.h"

#include <QResizeEvent>

namespace veltran {
namespace {

// Each row keeps its image number under this role, so its icon is rebuilt only when the number
// changes; a new row has no data, so its first pass always sets the icon.
constexpr int image_role = Qt::UserRole;

} // namespace

TCardListView::TCardListView(const TCardList& cards, QWidget* parent)
    : QListWidget(parent), cards_(cards) {
    setIconSize(QSize(32, 32));
    setSpacing(3);
    setSelectionMode(QAbstractItemView::NoSelection);
    setWordWrap(true);
}

int TCardListView::card_width() const {
    // Clamped at 0: a list 40 pixels wide gives 0, not -11.
    return std::max(0, width() - width_margin);
}

QString TCardListView::card_text(std::size_t index) const {
    const TCard& card = *cards_.cards()[index];
    QString text = from_utf8(card.caption);
    const auto& captions = cards_.item_captions();
    for (std::size_t i = 0; i < card.items.size(); ++i) {
        const QString caption = i < captions.size() ? from_utf8(captions[i]) : QString();
        // Items past the end of the captions list, or with an empty caption, get no prefix. For
        // example, captions {"Temp"} and items {"21","on"} give "Temp: 21" and then "on".
        text += "\n" + (caption.isEmpty() ? QString() : caption + ": ") + from_utf8(card.items[i]);
    }
    return text;
}

void TCardListView::redraw() {
    const std::size_t count = cards_.cards().size();
    // Surplus rows are taken from the end, so the rows that stay keep their index.
    while (static_cast<std::size_t>(this->count()) > count)
        delete takeItem(this->count() - 1);
    while (static_cast<std::size_t>(this->count()) < count)
        addItem(new QListWidgetItem());
    // Every row gets the same height: three font lines plus 12 pixels.
    const QSize size(card_width(), fontMetrics().height() * 3 + 12);
    for (std::size_t i = 0; i < count; ++i) {
        QListWidgetItem* row = item(static_cast<int>(i));
        const QString text = card_text(i);
        if (row->text() != text) row->setText(text);
        const int image = cards_.cards()[i]->image;
        if (row->data(image_role) != image) {
            row->setData(image_role, image);
            row->setIcon(card_icon(image));
        }
        row->setSizeHint(size);
    }
}

void TCardListView::resizeEvent(QResizeEvent* event) {
    QListWidget::resizeEvent(event);
    redraw();
}

} // namespace veltran
