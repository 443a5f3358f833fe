/*
 * Builds and drives one board test dialog. The constructor picks the window's row from a fixed
 * table of seven kinds by its class; build_parts then creates only the parts that row asks for and
 * loads them from the board record, and build_buttons adds the button row. Clicks, the automatic
 * test and the ADC and servo callbacks all write into the shared record `hiddev` and then ask the
 * board manager to send it, and each path first checks can_send. Once board_changed finds the
 * record gone or unlisted, the window disables its parts for good. The constructor registers the
 * window in `open_reference`, and the destructor clears that only while it still points here.
 */
#include "ui/board_test_window.h"

#include "boards/board_manager.h"
#include "boards/report_layout.h"
#include "ui/board_picture.h"
#include "ui/board_test_parts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QTimer>

#include <array>
#include <optional>

namespace veltran {

// How the automatic output test ends: never (it starts again), or after one
// pass with the button still reading "STOP TEST", or back to "TEST ALL".
enum class TTestAll { none, repeat, once, once_caption_back };

// `titles` has two slots and titles_of reads `titles[g]` for every g below `groups`, so `groups`
// must stay at 2 or below. `per_row` defaults to 8; only the joystick row uses 16.
struct TButtonGroups {
    int groups = 0;
    std::array<const char*, 2> titles{};
    int per_group = 0;
    int per_row = 8;
};

// Rows are aggregate-initialised in field order. A row that stops early keeps the defaults: no
// axes, no displays, no servos and no automatic test.
struct TTestWindowKind {
    TTestWindowClass window;
    const char* title;
    QSize size;
    std::optional<TBoardArt> art;
    bool shows_version;
    TButtonGroups inputs;
    TButtonGroups outputs;
    int axes = 0;
    int axis_maximum = 0;
    const char* enable_caption = "";
    bool displays = false;
    int servos = 0;
    TTestAll test = TTestAll::none;
    int test_ms = 0;
};

namespace {

using W = TTestWindowClass;

// Every row except servo/ADC (800x600) uses this size. The constructor still grows it to the
// dialog's size hint.
constexpr QSize window_size(643, 550);
// These are the automatic test's step intervals: outputs advance every 1.5 s, display digits every
// 1 s.
constexpr int test_ms = 1500;
constexpr int display_test_ms = 1000;

// Fields are positional: class, title, size, art, shows_version, inputs, outputs, axes,
// axis_maximum, enable_caption, displays, servos, test, test_ms. For example, the joystick row has
// one group of 32 inputs in rows of 16, no outputs, board_axes bars up to 65534, and no test.
const std::array<TTestWindowKind, 7> kinds{{
    {W::TGESUSBMAIN,
     "TALUX BOARD USB MAIN TEST",
     window_size,
     TBoardArt::main,
     true,
     {1, {"16 INPUTS"}, 16},
     {1, {"16 OUTPUTS"}, 16},
     main_axes,
     1024,
     "Enable CHA. ",
     false,
     0,
     TTestAll::repeat,
     test_ms},
    {W::TGESUSBJOY,
     "TALUX BOARD USB JOYSTICK TEST",
     window_size,
     TBoardArt::joystick,
     true,
     {1, {"32 INPUTS"}, 32, 16},
     {},
     board_axes,
     65534,
     "Enable CHA. "},
    {W::TGES32I32O,
     "TALUX BOARD 32INs 32 OUTs TEST",
     window_size,
     TBoardArt::inputs_outputs,
     false,
     {1, {"32 INPUTS"}, 32},
     {1, {"32 OUTPUTS"}, 32},
     0,
     0,
     "",
     false,
     0,
     TTestAll::once,
     test_ms},
    {W::TGES64IN,
     "TALUX BOARD 64 INPUTS TEST",
     window_size,
     TBoardArt::inputs,
     false,
     {2, {"32 INPUTS", "32 INPUTS"}, 32},
     {}},
    {W::TGES64OUT,
     "TALUX BOARD 64 OUTs TEST",
     window_size,
     std::nullopt,
     false,
     {},
     {2, {"32 OUTPUTS B1", "32 OUTPUTS B2"}, 32},
     0,
     0,
     "",
     false,
     0,
     TTestAll::once,
     test_ms},
    {W::TGES32DIS,
     "TALUX BOARD 32 DISPLAYS TEST",
     window_size,
     TBoardArt::displays,
     false,
     {},
     {},
     0,
     0,
     "",
     true,
     0,
     TTestAll::once_caption_back,
     display_test_ms},
    {W::TGESSERVOADC,
     "TALUX BOARD SERVO AND ADCs TEST",
     QSize(800, 600),
     std::nullopt,
     false,
     {},
     {},
     board_axes,
     65535,
     "ENA. ",
     false,
     board_axes},
}};

// This is a linear search, and a class missing from the table gets the main board row.
const TTestWindowKind& kind_of(TTestWindowClass window) {
    for (const TTestWindowKind& kind : kinds)
        if (kind.window == window) return kind;
    return kinds.front();
}

const QString test_all_caption = QStringLiteral("TEST ALL");
const QString stop_test_caption = QStringLiteral("STOP TEST");

// The number of titles returned is the number of groups TButtonGrid builds.
QStringList titles_of(const TButtonGroups& groups) {
    QStringList titles;
    for (int g = 0; g < groups.groups; ++g)
        titles << QString::fromLatin1(groups.titles[static_cast<std::size_t>(g)]);
    return titles;
}

// The supply pins beside the main board's connectors: markers only.
QWidget* supply_markers(QWidget* parent) {
    // Draws four rows of a boxed "+" and "-" pair, each 20x20. They are not connected to anything.
    auto* box = new QGroupBox(QStringLiteral("SUPPLY"), parent);
    auto* grid = new QGridLayout(box);
    grid->setSpacing(3);
    for (int i = 0; i < 4; ++i)
        for (int column = 0; column < 2; ++column) {
            auto* marker = new QLabel(column == 0 ? QStringLiteral("+") : QStringLiteral("-"), box);
            marker->setAlignment(Qt::AlignCenter);
            marker->setFrameShape(QFrame::Box);
            marker->setFixedSize(20, 20);
            grid->addWidget(marker, i, column);
        }
    return box;
}

// Step k (1-based, counted in `step`) of the running light over `count`
// outputs: switch k on and k - 1 off; after the last, switch it off.
struct TTestStep {
    int on = 0;
    int off = 0;
    bool pass_done = false;
};

// With count = 3, ticks give (on 1, off 0), (2, 1), (3, 2), then (0, 3) with pass_done, and step
// resets so the next tick starts at 1 again. The caller skips zero, so 0 means no click.
TTestStep next_test_step(int& step, int count) {
    const int k = ++step;
    if (k <= count) return {k, k - 1, false};
    step = 0;
    return {0, count, true};
}

} // namespace

// `kind_` refers to a row of the static table, so it outlives the window. `hiddev` may be empty,
// and unplugged() treats that as unplugged.
TBoardTestWindow::TBoardTestWindow(TUSBGEST& boards, const TTestWindowChoice& choice,
                                   TBoardTestWindow*& open_reference, QWidget* parent)
    : QDialog(parent), boards_(boards), choice_(choice), kind_(kind_of(choice.window)),
      open_reference_(open_reference) {
    open_reference_ = this;
    id_board = choice.address;
    hiddev = boards.board_record(choice.serial);
    setWindowTitle(QString::fromLatin1(kind_.title));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    build_parts();
    build_buttons();
    resize(kind_.size.expandedTo(sizeHint()));
    // If the board cannot be reached now, board_changed shows the note and disables the parts at
    // once. build_parts does not load the joystick's mask into its boxes, so the mask is cleared
    // and sent here to match them.
    if (!can_send()) {
        board_changed();
    } else if (kind_.window == W::TGESUSBJOY) {
        // All axes start disabled.
        hiddev->joy_ene_ejes = 0;
        boards_.send_adc_enable(*hiddev);
    }
}

// The reference is cleared only while it still points here, so another window's registration is
// not wiped.
TBoardTestWindow::~TBoardTestWindow() {
    if (open_reference_ == this) open_reference_ = nullptr;
}

bool TBoardTestWindow::unplugged() const {
    return !hiddev || !hiddev->listed;
}

bool TBoardTestWindow::can_send() const {
    return !unplugged();
}

bool TBoardTestWindow::servo_board() const {
    return hiddev && hiddev->es_adcser;
}

bool TBoardTestWindow::expansion_servo_window() const {
    return kind_.window == W::TGESSERVOADC && !servo_board();
}

// The main board switches its own group `own_slot`; every other window uses the expansion address
// `id_board`.
int TBoardTestWindow::output_slot() const {
    return kind_.window == W::TGESUSBMAIN ? own_slot : id_board;
}

// ---- building

void TBoardTestWindow::build_parts() {
    // Top to bottom, the parts are the header, the hidden unplugged note, the button grids, the
    // displays, the ADC/servo row and a stretch. build_buttons casts layout() back to QVBoxLayout
    // and appends after them.
    auto* layout = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    auto* labels = new QVBoxLayout;
    tipo_board = new QLabel(QString::fromUtf8(choice_.kind_name.data(),
                                              static_cast<qsizetype>(choice_.kind_name.size())),
                            this);
    QFont big = tipo_board->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    tipo_board->setFont(big);
    // The servo/ADC window names its board with the expansion address.
    const std::string name = kind_.window == W::TGESSERVOADC
                                 ? choice_.serial + "-EXP" + std::to_string(id_board)
                                 : choice_.name;
    sn_board = new QLabel(QString::fromStdString(name), this);
    sn_board->setTextInteractionFlags(Qt::TextSelectableByMouse);
    version_board = new QLabel(this);
    if (kind_.shows_version && hiddev)
        version_board->setText(QString::fromStdString(hiddev->version));
    labels->addWidget(tipo_board);
    labels->addWidget(sn_board);
    labels->addWidget(version_board);
    labels->addStretch();
    header->addLayout(labels, 1);
    // The 64 OUT and servo/ADC rows have no art, so they get no picture.
    if (kind_.art) header->addWidget(new TBoardPicture(*kind_.art, tipo_board->text(), this));
    layout->addLayout(header);

    unplugged_note = new QLabel(
        QStringLiteral("Board unplugged: nothing more is sent from this window. Close it and "
                       "test the board again once it is back in the hardware tree."),
        this);
    unplugged_note->setWordWrap(true);
    unplugged_note->setStyleSheet(
        QStringLiteral("background:#FDE2E1;color:#7A1712;border:1px solid #C0392B;padding:4px;"));
    unplugged_note->hide();
    layout->addWidget(unplugged_note);

    auto* grids = new QHBoxLayout;
    if (kind_.inputs.groups > 0) {
        inputs = new TButtonGrid(TButtonRole::input, titles_of(kind_.inputs),
                                 kind_.inputs.per_group, kind_.inputs.per_row, false, this);
        grids->addWidget(inputs);
    }
    // The supply markers sit between inputs and outputs on the main board only.
    if (kind_.window == W::TGESUSBMAIN) grids->addWidget(supply_markers(this));
    if (kind_.outputs.groups > 0) {
        outputs = new TButtonGrid(TButtonRole::output, titles_of(kind_.outputs),
                                  kind_.outputs.per_group, kind_.outputs.per_row, false, this);
        // Outputs and digits both route to click(n), which chooses by whether `outputs` exists. No
        // row has both.
        outputs->on_click = [this](int n) { click(n); };
        grids->addWidget(outputs);
    }
    grids->addStretch();
    layout->addLayout(grids);

    if (kind_.displays) {
        displays = new TDisplayPanel(this);
        displays->digits()->on_click = [this](int n) { click(n); };
        layout->addWidget(displays);
    }

    auto* analogue = new QHBoxLayout;
    // The box title reads "8 ADCs" only in the servo/ADC window. The axis count comes from the
    // row.
    if (kind_.axes > 0) {
        auto* box = new QGroupBox(kind_.window == W::TGESSERVOADC ? QStringLiteral("8 ADCs")
                                                                  : QStringLiteral("ADCs"),
                                  this);
        auto* box_layout = new QVBoxLayout(box);
        adcs = new TAdcPanel(kind_.axes, kind_.axis_maximum,
                             QString::fromLatin1(kind_.enable_caption), box);
        adcs->on_enable = [this](int k, bool on) { enable_adc(k, on); };
        box_layout->addWidget(adcs);
        box_layout->addStretch();
        analogue->addWidget(box, 1);
    }
    if (kind_.servos > 0) {
        auto* box = new QGroupBox(QStringLiteral("8 SERVOS"), this);
        auto* box_layout = new QVBoxLayout(box);
        servos = new TServoPanel(kind_.servos, box);
        servos->on_move = [this](int n, int position) { move_servo(n, position); };
        servos->on_enable = [this](int n, bool on) { enable_servo(n, on); };
        box_layout->addWidget(servos);
        box_layout->addStretch();
        analogue->addWidget(box, 1);
    }
    layout->addLayout(analogue);
    // Room left over goes below the parts, not between them.
    layout->addStretch(1);

    // Without a record the parts keep their built state, and the constructor then disables them
    // through board_changed.
    if (!hiddev) return;
    // What scripts and earlier windows set stays in the record: show it.
    if (outputs) {
        // Each output n maps to a byte and mask in `salidas` within this window's group. Showing
        // the stored bit makes a reopened window match what was last written.
        const TOutputGroup group = *output_group(output_slot());
        for (int n = 1; n <= outputs->count(); ++n) {
            const TOutputBit bit = output_bit(group, n);
            outputs->set_on(n, hiddev->salidas[bit.byte] & bit.mask);
        }
    }
    if (displays) {
        // A digit shows as on when its byte in the expansion's display image is non-zero.
        const TReportBuffer& image =
            hiddev->talux_exp[static_cast<std::size_t>(id_board)].escritura_dis;
        for (int n = 1; n <= display_digits; ++n)
            displays->digits()->set_on(n, image[digit_byte(static_cast<std::size_t>(n))] != 0);
    }
    // The joystick is left out here because its constructor clears and sends the mask instead.
    if (adcs && kind_.window != W::TGESUSBJOY) adcs->show_mask(adc_enable_mask(*hiddev));
    // The blockers stop setValue and setChecked from emitting the slider's and box's signals while
    // the stored values load. Positions use index n, and enables use bit n - 1.
    if (servos && servo_board()) {
        for (int n = 1; n <= kind_.servos; ++n) {
            const QSignalBlocker block_slider(servos->slider(n));
            const QSignalBlocker block_box(servos->enable(n));
            const int position = hiddev->posicion_servo[static_cast<std::size_t>(n)];
            servos->slider(n)->setValue(position);
            servos->label(n)->setText(QStringLiteral("ENA. %1 (%2)").arg(n).arg(position));
            servos->enable(n)->setChecked((hiddev->activo_servo >> (n - 1)) & 1);
        }
    }
    // For an expansion, procesar_adcs ignores hand-offs and the plots' sampler reads the expansion
    // slot instead.
    if (expansion_servo_window()) {
        // An expansion's ADCs come without hand-offs: read them as the
        // plots sample; its enables and servos are its main board's.
        adcs->set_enables_usable(false);
        servos->setEnabled(false);
        servos->setToolTip(QStringLiteral("Set through the main board's scripts"));
        adcs->on_sample = [this] { show_expansion_adcs(); };
    }
}

// This must run after build_parts: it tests `outputs` and `displays` and appends to the layout
// build_parts set. TEST ALL appears only on rows with a test: main, 32I32O, 64 OUT and 32DIS.
void TBoardTestWindow::build_buttons() {
    auto* row = new QHBoxLayout;
    exit_button = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                                  QStringLiteral("EXIT"), this);
    connect(exit_button, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(exit_button);
    row->addStretch();
    if (outputs || displays) {
        all_on = new QPushButton(QStringLiteral("ALL ON"), this);
        all_off = new QPushButton(QStringLiteral("ALL OFF"), this);
        connect(all_on, &QPushButton::clicked, this, [this] { ALL_ONClick(); });
        connect(all_off, &QPushButton::clicked, this, [this] { ALL_OFFClick(); });
        row->addWidget(all_on);
        row->addWidget(all_off);
    }
    if (kind_.test != TTestAll::none) {
        test_all = new QPushButton(test_all_caption, this);
        connect(test_all, &QPushButton::clicked, this, [this] { TEST_ALLClick(); });
        row->addWidget(test_all);
        timer_test = new QTimer(this);
        timer_test->setInterval(kind_.test_ms);
        connect(timer_test, &QTimer::timeout, this, [this] { timer_testTimer(); });
    }
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

// ---- hand-offs

void TBoardTestWindow::procesar_entradas(std::string_view name, std::string_view cadena) {
    // If the string's length is not the input count, show_inputs shows nothing.
    if (inputs && name == choice_.name) inputs->show_inputs(cadena);
}

// `nadc` is 1-based and must lie within the panel's axes.
void TBoardTestWindow::procesar_adcs(std::string_view name, int nadc, int value) {
    if (!adcs || name != choice_.name || nadc < 1 || nadc > adcs->axes()) return;
    if (expansion_servo_window()) return;
    adcs->set_value(nadc, value);
}

// Expansion values sit at index k - 1 of `adcs_servos`.
void TBoardTestWindow::show_expansion_adcs() {
    if (unplugged()) return;
    const auto& values = hiddev->talux_exp[static_cast<std::size_t>(id_board)].adcs_servos;
    for (int k = 1; k <= adcs->axes(); ++k)
        adcs->set_value(k, values[static_cast<std::size_t>(k - 1)]);
}

// A rebuild that still lists the board does nothing. When the board is gone, the test stops with
// its caption restored and every part and button except EXIT is disabled. No code enables them
// again.
void TBoardTestWindow::board_changed() {
    if (!unplugged()) return;
    if (timer_test) stop_test(true);
    unplugged_note->show();
    for (QWidget* part : std::initializer_list<QWidget*>{inputs, outputs, displays, adcs, servos,
                                                         all_on, all_off, test_all})
        if (part) part->setEnabled(false);
}

// ---- outputs and digits

void TBoardTestWindow::write_output(int n, bool on) {
    // With mask 0x04 and byte 0x05, off gives 0x01 and on leaves 0x05. Other bits in the byte are
    // kept.
    const TOutputBit bit = output_bit(*output_group(output_slot()), n);
    std::uint8_t& byte = hiddev->salidas[bit.byte];
    byte = on ? static_cast<std::uint8_t>(byte | bit.mask)
              : static_cast<std::uint8_t>(byte & ~bit.mask);
    outputs->set_on(n, on);
}

void TBoardTestWindow::write_digit(int n, bool on) {
    TReportBuffer& image = hiddev->talux_exp[static_cast<std::size_t>(id_board)].escritura_dis;
    // An on digit takes the editor's pattern at the moment of the write, so later edits change no
    // lit digit until it is written again.
    image[digit_byte(static_cast<std::size_t>(n))] = on ? displays->segments()->pattern() : 0;
    displays->digits()->set_on(n, on);
}

void TBoardTestWindow::send_outputs() {
    boards_.procesar_salidas(*hiddev);
}

// The window's intensity sliders go with every display write; the slot
// counts them as set, so they are sent rather than the default.
void TBoardTestWindow::send_displays() {
    // The intensity bytes are written into the same image just before sending. Setting
    // `enviado_intensidad` makes the slot count them as set.
    TTaluxExp& slot = hiddev->talux_exp[static_cast<std::size_t>(id_board)];
    for (int block = 1; block <= display_blocks; ++block)
        slot.escritura_dis[intensity_byte(static_cast<std::size_t>(block))] =
            static_cast<std::uint8_t>(displays->intensity(block)->value());
    slot.enviado_intensidad = true;
    boards_.procesar_displays(*hiddev, id_board);
}

// Each click toggles from the state the grid shows and sends once.
void TBoardTestWindow::click(int n) {
    if (!can_send()) return;
    if (outputs) {
        write_output(n, !outputs->is_on(n));
        send_outputs();
    } else if (displays) {
        write_digit(n, !displays->digits()->is_on(n));
        send_displays();
    }
}

// All bits are written first and sent once, rather than once per output or digit.
void TBoardTestWindow::set_all(bool on) {
    if (!can_send()) return;
    if (outputs) {
        for (int n = 1; n <= outputs->count(); ++n)
            write_output(n, on);
        send_outputs();
    } else if (displays) {
        for (int n = 1; n <= display_digits; ++n)
            write_digit(n, on);
        send_displays();
    }
}

void TBoardTestWindow::ALL_ONClick() {
    set_all(true);
}

void TBoardTestWindow::ALL_OFFClick() {
    set_all(false);
}

// ---- the automatic test

void TBoardTestWindow::TEST_ALLClick() {
    // The caption doubles as the running flag. Starting switches everything off and resets the
    // step, so the first tick lights 1. With TTestAll::once the caption stays "STOP TEST" after
    // the pass, so the next press only restores it.
    if (!timer_test || !can_send()) return;
    if (test_all->text() == stop_test_caption) return stop_test(true);
    ALL_OFFClick();
    test_all->setText(stop_test_caption);
    test_step_ = 0;
    timer_test->start();
}

void TBoardTestWindow::stop_test(bool caption_back) {
    timer_test->stop();
    if (caption_back) test_all->setText(test_all_caption);
}

// The steps use click, which toggles. They rely on starting from all off: the off click turns off
// k - 1, which the previous tick turned on. Each step can send twice. With 32 outputs, the 33rd
// tick turns 32 off, and `repeat` restarts at 1 on the next tick.
void TBoardTestWindow::timer_testTimer() {
    if (!can_send()) return stop_test(true);
    const int count = outputs ? outputs->count() : display_digits;
    const TTestStep step = next_test_step(test_step_, count);
    if (step.on) click(step.on);
    if (step.off) click(step.off);
    if (step.pass_done && kind_.test != TTestAll::repeat)
        stop_test(kind_.test == TTestAll::once_caption_back);
}

// ---- ADCs and servos

void TBoardTestWindow::enable_adc(int k, bool on) {
    // Bit k - 1 of the record's ADC mask is updated in place before the mask is sent.
    if (!can_send() || expansion_servo_window()) return;
    set_mask_bit(adc_enable_mask(*hiddev), k - 1, on);
    boards_.send_adc_enable(*hiddev);
}

// Servo n uses bit n - 1 of `activo_servo`.
void TBoardTestWindow::enable_servo(int n, bool on) {
    if (!can_send() || !servo_board()) return;
    set_mask_bit(hiddev->activo_servo, n - 1, on);
    boards_.send_servo_enable(*hiddev);
}

void TBoardTestWindow::move_servo(int n, int position) {
    if (!can_send() || !servo_board()) return;
    // The position is stored as one byte at index n, the same 1-based index build_parts reads.
    hiddev->posicion_servo[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(position);
    boards_.send_servo_positions(*hiddev);
}

} // namespace veltran
