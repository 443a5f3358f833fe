#pragma once
// The parts the board test windows are built from: numbered input and
// output buttons in titled groups, ADC bars with their enables and live
// plots, servo sliders, and the display digits with the segment editor and
// the intensity sliders. The parts only show and report clicks; the windows
// decide what a click writes and sends.

#include "boards/report_layout.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;
class QTimer;

namespace veltran {

class TAxisPlot;

// Inputs show blue when on and yellow when off; outputs and digits green
// when on and white when off. Each button also says its state in its
// tooltip and, for outputs, by being pressed.
enum class TButtonRole { input, output };

class TButtonGrid : public QWidget {
public:
    // `titles.size()` groups of `per_group` buttons numbered on from 1, in
    // rows of `per_row`; `right_to_left` lays each row out from its highest
    // number, as digits sit on a display board.
    TButtonGrid(TButtonRole role, const QStringList& titles, int per_group, int per_row,
                bool right_to_left, QWidget* parent = nullptr);

    int count() const { return static_cast<int>(buttons_.size()); }
    QPushButton* button(int n) const { return buttons_[static_cast<std::size_t>(n - 1)]; }
    bool is_on(int n) const;
    void set_on(int n, bool on);
    void set_all(bool on);
    // Colours input i by character i ('1' on, '0' off, anything else
    // unknown); false, showing nothing, when the length is not the count.
    bool show_inputs(std::string_view bits);

    std::function<void(int n)> on_click;

private:
    void paint(int n, char state);
    // A click checks a checkable button; it stays as the state says.
    void button_at_rest(int n);

    TButtonRole role_;
    std::vector<QPushButton*> buttons_;
    std::vector<char> states_;
};

class TAdcPanel : public QWidget {
public:
    static constexpr int sample_ms = 100;

    TAdcPanel(int axes, int maximum, const QString& enable_caption, QWidget* parent = nullptr);

    int axes() const { return static_cast<int>(bars_.size()); }
    QProgressBar* bar(int k) const { return bars_[static_cast<std::size_t>(k - 1)]; }
    QCheckBox* enable(int k) const { return enables_[static_cast<std::size_t>(k - 1)]; }
    TAxisPlot* plot(int k) const { return plots_[static_cast<std::size_t>(k - 1)]; }
    // Bar k, its text "ADC<k>=<value>" and the plot's current value.
    void set_value(int k, int value);
    // The enable boxes from a mask (bit k - 1), without reporting changes.
    void show_mask(std::uint8_t mask);
    void set_enables_usable(bool usable);

    std::function<void(int k, bool on)> on_enable;
    // Runs before every sample, to take values that come without a hand-off.
    std::function<void()> on_sample;

private:
    void sample();

    std::vector<QProgressBar*> bars_;
    std::vector<QCheckBox*> enables_;
    std::vector<TAxisPlot*> plots_;
    QTimer* sampler_;
};

class TServoPanel : public QWidget {
public:
    TServoPanel(int servos, QWidget* parent = nullptr);

    QSlider* slider(int n) const { return sliders_[static_cast<std::size_t>(n - 1)]; }
    QLabel* label(int n) const { return labels_[static_cast<std::size_t>(n - 1)]; }
    QCheckBox* enable(int n) const { return enables_[static_cast<std::size_t>(n - 1)]; }

    std::function<void(int n, int position)> on_move;
    std::function<void(int n, bool on)> on_enable;

private:
    std::vector<QSlider*> sliders_;
    std::vector<QLabel*> labels_;
    std::vector<QCheckBox*> enables_;
};

// Eight clickable segments "sa".."sg" and "dp" of one digit: grey when off,
// orange when on. The pattern has a = 64 ... g = 1 and dp = 128.
class TSegmentEditor : public QWidget {
public:
    static constexpr std::array<std::uint8_t, 8> segment_bits{64, 32, 16, 8, 4, 2, 1, 128};

    explicit TSegmentEditor(QWidget* parent = nullptr);
    QSize sizeHint() const override;

    std::uint8_t pattern() const { return pattern_; }
    // Flips segment i (0 = "sa" ... 6 = "sg", 7 = "dp").
    void flip(int segment);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QTransform to_widget() const;
    std::uint8_t pattern_ = 0;
};

class TDisplayPanel : public QWidget {
public:
    static constexpr int full_intensity = 16;

    explicit TDisplayPanel(QWidget* parent = nullptr);

    TButtonGrid* digits() const { return digits_; }
    TSegmentEditor* segments() const { return segments_; }
    QSlider* intensity(int block) const { return intensity_[static_cast<std::size_t>(block - 1)]; }

private:
    TButtonGrid* digits_;
    TSegmentEditor* segments_;
    std::array<QSlider*, display_blocks> intensity_{};
};

} // namespace veltran
