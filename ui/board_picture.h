#pragma once
// The drawn pictures of the boards in the test windows: a circuit board
// with the connectors, chips and displays of its kind, painted at any size
// and scale.

#include <QWidget>

namespace veltran {

enum class TBoardArt { main, joystick, inputs_outputs, inputs, displays };

class TBoardPicture : public QWidget {
public:
    TBoardPicture(TBoardArt art, QString caption, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {210, 140}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TBoardArt art_;
    QString caption_;
};

} // namespace veltran
