#pragma once
// A card list as the window shows it: one card per model card with its
// caption, image and items, each card as wide as the list minus 51.

#include <QListWidget>

namespace veltran {

class TCardList;

class TCardListView : public QListWidget {
    Q_OBJECT
public:
    static constexpr int width_margin = 51;

    TCardListView(const TCardList& cards, QWidget* parent = nullptr);

    // Redraws the cards that changed and adds or drops cards to match.
    void redraw();
    int card_width() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString card_text(std::size_t index) const;

    const TCardList& cards_;
};

} // namespace veltran
