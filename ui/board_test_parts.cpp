/*
 * Builds the controls of a board test window: numbered input and output buttons, axis bars with
 * live plots, servo sliders, a clickable seven-segment pattern and the display panel that groups a
 * digit grid, that pattern and intensity sliders. The widgets only show state and report user
 * actions through callbacks such as on_click, on_enable, on_move and on_sample, each checked
 * before it is called, so a widget with none set still works but reports nothing. Buttons count
 * from 1 and keep their states as the characters '1', '0' or '-'.
 */
#include "ui/board_test_parts.h"

#include "ui/axis_plot.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

namespace veltran {
namespace {

constexpr int grid_button_size = 26;

struct TStateLook {
    const char* style;
    const char* tip;
};

// The looks of a button state: on, off, unknown.
TStateLook look_of(TButtonRole role, char state) {
    if (role == TButtonRole::input) {
        if (state == '1')
            return {"background:#1E56C8;color:white;border:1px solid #12357A;font-weight:bold;",
                    "on"};
        if (state == '0')
            return {"background:#FFE24A;color:black;border:1px solid #A8901C;", "off"};
        return {"", "unknown"};
    }
    if (state == '1')
        return {"background:#2FB24C;color:black;border:2px solid #1A6E2D;font-weight:bold;", "on"};
    return {"background:white;color:black;border:1px solid #8A8A8A;", "off"};
}

QLabel* scale_label(const QString& text, Qt::Alignment align, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(align);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    return label;
}

} // namespace

// ---- buttons

TButtonGrid::TButtonGrid(TButtonRole role, const QStringList& titles, int per_group, int per_row,
                         bool right_to_left, QWidget* parent)
    : QWidget(parent), role_(role) {
    auto* groups = new QHBoxLayout(this);
    groups->setContentsMargins(0, 0, 0, 0);
    // Buttons are numbered straight across groups: with per_group 16, the first button of the
    // second group is 17.
    const int total = static_cast<int>(titles.size()) * per_group;
    buttons_.resize(static_cast<std::size_t>(total));
    states_.assign(static_cast<std::size_t>(total), '-');
    for (int g = 0; g < titles.size(); ++g) {
        auto* box = new QGroupBox(titles[g], this);
        auto* grid = new QGridLayout(box);
        grid->setSpacing(3);
        grid->setContentsMargins(6, 4, 6, 6);
        for (int i = 0; i < per_group; ++i) {
            const int n = g * per_group + i + 1;
            auto* button = new QPushButton(QString::number(n), box);
            button->setFixedSize(grid_button_size, grid_button_size);
            button->setCheckable(role == TButtonRole::output);
            // Only outputs can be checked or take tab focus; input buttons only show what set_on
            // or show_inputs gives them.
            button->setFocusPolicy(role == TButtonRole::output ? Qt::TabFocus : Qt::NoFocus);
            // right_to_left mirrors each row: with per_row 8, i 0 lands in column 7 and i 7 in
            // column 0.
            const int column = right_to_left ? per_row - 1 - i % per_row : i % per_row;
            grid->addWidget(button, i / per_row, column);
            buttons_[static_cast<std::size_t>(n - 1)] = button;
            connect(button, &QPushButton::clicked, this, [this, n] {
                // Input buttons are not checkable, so the click has changed nothing and is
                // dropped.
                if (role_ == TButtonRole::input) return;
                // The window decides; the button shows what it decided.
                button_at_rest(n);
                // The click has already flipped the check mark; button_at_rest restores the stored
                // state with signals blocked, so the button changes only when the owner answers
                // on_click with set_on.
                if (on_click) on_click(n);
            });
            paint(n, role == TButtonRole::output ? '0' : '-');
        }
        groups->addWidget(box);
    }
}

void TButtonGrid::button_at_rest(int n) {
    QPushButton* b = button(n);
    const QSignalBlocker block(b);
    b->setChecked(states_[static_cast<std::size_t>(n - 1)] == '1');
}

bool TButtonGrid::is_on(int n) const {
    return states_[static_cast<std::size_t>(n - 1)] == '1';
}

void TButtonGrid::set_on(int n, bool on) {
    paint(n, on ? '1' : '0');
}

void TButtonGrid::set_all(bool on) {
    for (int n = 1; n <= count(); ++n)
        set_on(n, on);
}

bool TButtonGrid::show_inputs(std::string_view bits) {
    // A string of the wrong length is refused before any button changes; each character is the
    // state of the button in the same place, from button 1.
    if (static_cast<int>(bits.size()) != count()) return false;
    for (int n = 1; n <= count(); ++n)
        if (states_[static_cast<std::size_t>(n - 1)] != bits[static_cast<std::size_t>(n - 1)])
            paint(n, bits[static_cast<std::size_t>(n - 1)]);
    return true;
}

// Stores the state first, then restyles the button and sets a tooltip such as "Output 3: on"; an
// output's check mark follows with signals blocked so no toggle is reported.
void TButtonGrid::paint(int n, char state) {
    states_[static_cast<std::size_t>(n - 1)] = state;
    QPushButton* b = button(n);
    const TStateLook look = look_of(role_, state);
    b->setStyleSheet(QString::fromLatin1(look.style));
    b->setToolTip(
        QStringLiteral("%1 %2: %3")
            .arg(role_ == TButtonRole::input ? QStringLiteral("Input") : QStringLiteral("Output"))
            .arg(n)
            .arg(QLatin1String(look.tip)));
    if (role_ == TButtonRole::output) {
        const QSignalBlocker block(b);
        b->setChecked(state == '1');
    }
}

// ---- ADC bars

TAdcPanel::TAdcPanel(int axes, int maximum, const QString& enable_caption, QWidget* parent)
    : QWidget(parent), sampler_(new QTimer(this)) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    // The 0 and maximum labels share the cell above the bars, one left- and one right-aligned,
    // marking both ends of the bar's range.
    grid->addWidget(scale_label(QStringLiteral("0"), Qt::AlignLeft, this), 0, 1);
    grid->addWidget(scale_label(QString::number(maximum), Qt::AlignRight, this), 0, 1);
    grid->addWidget(scale_label(QStringLiteral("last 10 s"), Qt::AlignCenter, this), 0, 2);
    for (int k = 1; k <= axes; ++k) {
        auto* enable = new QCheckBox(enable_caption + QString::number(k), this);
        auto* bar = new QProgressBar(this);
        bar->setRange(0, maximum);
        bar->setValue(0);
        bar->setFormat(QStringLiteral("ADC") + QString::number(k));
        bar->setTextVisible(true);
        bar->setMinimumWidth(150);
        auto* plot = new TAxisPlot(maximum, this);
        plot->setToolTip(QStringLiteral("ADC%1 over the last 10 s").arg(k));
        grid->addWidget(enable, k, 0);
        grid->addWidget(bar, k, 1);
        grid->addWidget(plot, k, 2);
        connect(enable, &QCheckBox::toggled, this, [this, k](bool on) {
            if (on_enable) on_enable(k, on);
        });
        bars_.push_back(bar);
        enables_.push_back(enable);
        plots_.push_back(plot);
    }
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 2);
    // The timer starts at once and runs for the panel's lifetime, calling sample() on each tick.
    sampler_->setInterval(sample_ms);
    connect(sampler_, &QTimer::timeout, this, [this] { sample(); });
    sampler_->start();
}

void TAdcPanel::set_value(int k, int value) {
    QProgressBar* b = bar(k);
    // The bar stops at its maximum while the text and plot keep the raw value: with maximum 1023,
    // set_value(2, 1100) fills the bar and reads ADC2=1100.
    b->setValue(std::min(value, b->maximum()));
    b->setFormat(QStringLiteral("ADC%1=%2").arg(k).arg(value));
    plot(k)->set_value(value);
}

void TAdcPanel::show_mask(std::uint8_t mask) {
    for (int k = 1; k <= axes(); ++k) {
        const QSignalBlocker block(enable(k));
        // Bit k - 1 of the mask belongs to axis k, so mask 5 checks axes 1 and 3; signals are
        // blocked so showing the mask does not call on_enable back.
        enable(k)->setChecked((mask >> (k - 1)) & 1);
    }
}

void TAdcPanel::set_enables_usable(bool usable) {
    for (QCheckBox* box : enables_)
        box->setEnabled(usable);
}

void TAdcPanel::sample() {
    // on_sample runs before the plots record, so values the owner sets through set_value during
    // the callback land in this tick's sample.
    if (on_sample) on_sample();
    for (TAxisPlot* plot : plots_)
        plot->sample();
}

// ---- servos

TServoPanel::TServoPanel(int servos, QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    // Both scale labels sit in the top cell of the slider column, marking its 0 and 255 ends.
    grid->addWidget(scale_label(QStringLiteral("0"), Qt::AlignLeft, this), 0, 2);
    grid->addWidget(scale_label(QStringLiteral("255"), Qt::AlignRight, this), 0, 2);
    for (int n = 1; n <= servos; ++n) {
        auto* enable = new QCheckBox(this);
        enable->setToolTip(QStringLiteral("Enable servo %1").arg(n));
        auto* label = new QLabel(QStringLiteral("ENA. %1 (0)").arg(n), this);
        // The label is made as wide as its widest text, so it keeps its size as the slider moves.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance("ENA. 8 (255)"));
        auto* slider = new QSlider(Qt::Horizontal, this);
        slider->setRange(0, 255);
        slider->setMinimumWidth(150);
        grid->addWidget(enable, n, 0);
        grid->addWidget(label, n, 1);
        grid->addWidget(slider, n, 2);
        connect(enable, &QCheckBox::toggled, this, [this, n](bool on) {
            if (on_enable) on_enable(n, on);
        });
        // valueChanged also fires for setValue calls, so on_move reports programmatic moves as
        // well as drags.
        connect(slider, &QSlider::valueChanged, this, [this, n, label](int position) {
            label->setText(QStringLiteral("ENA. %1 (%2)").arg(n).arg(position));
            if (on_move) on_move(n, position);
        });
        sliders_.push_back(slider);
        labels_.push_back(label);
        enables_.push_back(enable);
    }
    grid->setColumnStretch(2, 1);
}

// ---- the segment editor

namespace {

// Segments a..g and the point on a 122 x 164 digit.
constexpr std::array<QRectF, 8> segment_shapes{{
    {24, 4, 60, 14},    // sa
    {86, 20, 14, 54},   // sb
    {86, 92, 14, 54},   // sc
    {24, 148, 60, 14},  // sd
    {8, 92, 14, 54},    // se
    {8, 20, 14, 54},    // sf
    {24, 76, 60, 14},   // sg
    {104, 148, 14, 14}, // dp
}};
constexpr std::array<const char*, 8> segment_names{"sa", "sb", "sc", "sd", "se", "sf", "sg", "dp"};
constexpr QSizeF digit_size(122, 166);

} // namespace

TSegmentEditor::TSegmentEditor(QWidget* parent) : QWidget(parent) {
    setMinimumSize(digit_size.toSize() * 0.6);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Click a segment to switch it"));
}

QSize TSegmentEditor::sizeHint() const {
    return (digit_size * 0.75).toSize();
}

void TSegmentEditor::flip(int segment) {
    // segment counts from 0 in the a..g, dp order of segment_shapes; the XOR switches that one bit
    // and leaves the others.
    pattern_ ^= segment_bits[static_cast<std::size_t>(segment)];
    update();
}

QTransform TSegmentEditor::to_widget() const {
    // One factor for both axes keeps the digit's shape and centres it; mousePressEvent inverts
    // this same transform to find the segment under the cursor.
    const double scale = std::min(width() / digit_size.width(), height() / digit_size.height());
    QTransform t;
    t.translate((width() - digit_size.width() * scale) / 2,
                (height() - digit_size.height() * scale) / 2);
    t.scale(scale, scale);
    return t;
}

void TSegmentEditor::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(to_widget());
    QFont font = p.font();
    font.setPixelSize(10);
    p.setFont(font);
    for (std::size_t i = 0; i < segment_shapes.size(); ++i) {
        const bool on = pattern_ & segment_bits[i];
        p.setPen(QPen(on ? QColor(0xB8, 0x5A, 0x00) : QColor(0x80, 0x80, 0x80), 1));
        p.setBrush(on ? QColor(0xFF, 0x8C, 0x1A) : QColor(0xC8, 0xC8, 0xC8));
        if (i == 7)
            p.drawEllipse(segment_shapes[i]);
        else
            p.drawRoundedRect(segment_shapes[i], 4, 4);
        p.setPen(on ? Qt::black : QColor(0x40, 0x40, 0x40));
        // The text box is widened 4 units each side so a name fits across the 14-wide upright
        // segments.
        p.drawText(segment_shapes[i].adjusted(-4, 0, 4, 0), Qt::AlignCenter,
                   QLatin1String(segment_names[i]));
    }
}

void TSegmentEditor::mousePressEvent(QMouseEvent* event) {
    const QPointF at = to_widget().inverted().map(event->position());
    for (std::size_t i = 0; i < segment_shapes.size(); ++i)
        if (segment_shapes[i].adjusted(-3, -3, 3, 3).contains(at)) return flip(static_cast<int>(i));
}

// ---- displays

TDisplayPanel::TDisplayPanel(QWidget* parent) : QWidget(parent) {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Two groups of display_digits / 2 buttons, eight per row and right to left, so each row has
    // its lowest number at the right.
    digits_ = new TButtonGrid(TButtonRole::output,
                              {QStringLiteral("16 DISPLAYS"), QStringLiteral("16 DISPLAYS")},
                              display_digits / 2, 8, true, this);
    layout->addWidget(digits_, 0, 0, 1, 2);
    segments_ = new TSegmentEditor(this);
    auto* segments_box = new QGroupBox(QStringLiteral("Segments"), this);
    auto* segments_layout = new QVBoxLayout(segments_box);
    segments_layout->addWidget(segments_);
    layout->addWidget(segments_box, 1, 0);
    auto* intensity_box = new QGroupBox(QStringLiteral("Intensity"), this);
    auto* sliders = new QGridLayout(intensity_box);
    for (int block = 1; block <= display_blocks; ++block) {
        auto* slider = new QSlider(Qt::Horizontal, intensity_box);
        slider->setRange(0, full_intensity);
        slider->setValue(full_intensity);
        auto* value = new QLabel(QString::number(full_intensity), intensity_box);
        // Sized to the text "16" so the label keeps its width as the value changes.
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance("16"));
        connect(slider, &QSlider::valueChanged, value,
                [value](int v) { value->setText(QString::number(v)); });
        sliders->addWidget(new QLabel(QStringLiteral("Block %1").arg(block), intensity_box),
                           block - 1, 0);
        sliders->addWidget(slider, block - 1, 1);
        sliders->addWidget(value, block - 1, 2);
        intensity_[static_cast<std::size_t>(block - 1)] = slider;
    }
    layout->addWidget(intensity_box, 1, 1);
    layout->setColumnStretch(1, 1);
}

} // namespace veltran
