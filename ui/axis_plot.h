#pragma once
// The recent history of one analogue axis as a small live curve: the value
// is sampled at a steady pace, so a still axis draws a flat line and a
// potentiometer being turned draws its sweep.

#include <QWidget>

#include <array>

namespace veltran {

class TAxisPlot : public QWidget {
public:
    static constexpr int samples = 100; // 10 s at the panel's 100 ms pace

    TAxisPlot(int maximum, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {120, 26}; }

    // The axis's current value; sample() records it into the history.
    void set_value(int value) { value_ = value; }
    void sample();
    // Sample k, 0 the oldest; the history starts at 0.
    int history(int k) const { return history_[static_cast<std::size_t>((next_ + k) % samples)]; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int maximum_;
    int value_ = 0;
    std::array<int, samples> history_{};
    int next_ = 0;
};

} // namespace veltran
