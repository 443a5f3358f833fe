/*
 * Edits one hardware request of a module, either as a new entry or as the stored entry at a given
 * index. A main column holds the name, type, board and pin lists. A side panel, shown only while
 * EXTRA CONFIG is checked, holds one stacked page per request type plus the offset binding.
 * prepare_new or prepare_show must run before each showing: both call reset, which restores every
 * default and the button states, and prepare_show then fills the fields from the stored request.
 * CREATE and SAVE gather the fields through values() and pass them to the module table's
 * add_new_request.
 */
#include "ui/request_dialog.h"

#include "boards/board_kinds.h"
#include "boards/board_manager.h"
#include "boards/board_names.h"
#include "engine/text/text.h"
#include "shell/module_table.h"
#include "ui/editor_asker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <climits>

namespace veltran {
namespace {

// This order is the page order of type_pages; fill reads a stored tipo of 1 to 4 as index 0 to 3.
const QStringList request_types = {"ENCODER", "INPUT", "OUTPUT", "DISPLAY"};
// Index 0 is NO and index 1 is YES; the recursive and half-pulse settings are read and written as
// these indices.
const QStringList no_yes = {"NO", "YES"};
// Each index equals the digit count it shows, so index 3 means three digits.
const QStringList digit_counts = {"0", "1", "2", "3", "4", "5", "6", "7", "8"};
// fill reads a stored iocp_conn of 1 as index 0; SERVER is index 9.
const QStringList iocp_connections = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "SERVER"};

QComboBox* combo(QWidget* parent, const QStringList& items = {}) {
    auto* box = new QComboBox(parent);
    box->addItems(items);
    // Starts with nothing selected, so an unanswered choice can be told apart from the first item.
    box->setCurrentIndex(-1);
    return box;
}

// Defaults to the full int range, so stored values are not clamped when shown.
QSpinBox* spin(QWidget* parent, int minimum = INT_MIN, int maximum = INT_MAX) {
    auto* box = new QSpinBox(parent);
    box->setRange(minimum, maximum);
    return box;
}

// Pins are numbered from 1; with a count of 0 the list is empty and disabled.
void fill_pins(QComboBox* box, int count) {
    box->clear();
    for (int pin = 1; pin <= count; ++pin)
        box->addItem(QString::number(pin));
    box->setCurrentIndex(-1);
    box->setEnabled(count > 0);
}

// A stored pin number; 0 shows as an empty box.
QString pin_text(int pin) {
    return pin == 0 ? QString() : QString::number(pin);
}

// Text that is not among the items is still shown as typed text, which works only while the combo
// is editable, and reset makes the main lists editable only in show mode.
void show_text(QComboBox* box, const QString& text) {
    const int index = box->findText(text);
    if (index >= 0)
        box->setCurrentIndex(index);
    else
        box->setCurrentText(text);
}

} // namespace

TRequestDialog::TRequestDialog(TModuleTable& modules, TUSBGEST& boards, TEditorAsker& asker,
                               QWidget* parent)
    : QDialog(parent), modules_(modules), boards_(boards), asker_(asker) {
    auto* layout = new QHBoxLayout(this);
    // SetFixedSize makes the dialog resize itself to fit its content whenever the extra panel is
    // shown or hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(build_main_column());
    extra_panel = new QGroupBox(QStringLiteral("EXTRA CONFIG"), this);
    auto* extra_layout = new QVBoxLayout(extra_panel);
    type_pages = new QStackedWidget(extra_panel);
    type_pages->addWidget(build_encoder_page());
    type_pages->addWidget(build_input_page());
    type_pages->addWidget(build_output_page());
    type_pages->addWidget(build_display_page());
    extra_layout->addWidget(type_pages);
    extra_layout->addWidget(build_binding());
    extra_layout->addStretch();
    // Narrow: the margins and the main column; wide: the panel beside it.
    extra_panel->setFixedWidth(wide_width - narrow_width - layout->spacing());
    layout->addWidget(extra_panel);
    connect(request_board, &QComboBox::currentTextChanged, this, &TRequestDialog::board_chosen);
    connect(request_type, &QComboBox::currentIndexChanged, this, &TRequestDialog::type_chosen);
    connect(extra_config, &QCheckBox::toggled, this, &TRequestDialog::extra_toggled);
    connect(iocp_offset_button, &QRadioButton::toggled, this, &TRequestDialog::binding_chosen);
    // A push button needs no ON or OFF value, so checking it disables the matching spin box.
    connect(push_on, &QCheckBox::toggled, in_on, &QWidget::setDisabled);
    connect(push_off, &QCheckBox::toggled, in_off, &QWidget::setDisabled);
    // Search is passed to the owner as a signal, carrying the mode from search_mode.
    connect(search, &QPushButton::clicked, this, [this] { emit search_requested(search_mode()); });
    connect(create, &QPushButton::clicked, this, &TRequestDialog::CREATEClick);
    connect(save, &QPushButton::clicked, this, &TRequestDialog::SAVEClick);
    // reset(false) also runs the visibility and enabling handlers, so the panels match the
    // defaults from the start.
    reset(false);
}

QWidget* TRequestDialog::build_main_column() {
    auto* column = new QWidget(this);
    // The constructor creates the dialog's layout before this runs; subtracting its margins makes
    // the column plus the margins equal narrow_width.
    const QMargins margins = layout()->contentsMargins();
    column->setFixedWidth(narrow_width - margins.left() - margins.right());
    auto* form = new QFormLayout(column);
    form->setContentsMargins(0, 0, 0, 0);
    request_name = new QLineEdit(column);
    request_type = combo(column);
    request_board = combo(column);
    in1 = combo(column);
    in2 = combo(column);
    out1 = combo(column);
    display = combo(column);
    extra_config = new QCheckBox(QStringLiteral("EXTRA CONFIG"), column);
    form->addRow(QStringLiteral("Request Name"), request_name);
    form->addRow(QStringLiteral("Request Type"), request_type);
    form->addRow(QStringLiteral("Request Board"), request_board);
    form->addRow(QStringLiteral("Request IN1"), in1);
    form->addRow(QStringLiteral("Request IN2"), in2);
    form->addRow(QStringLiteral("Request OUT1"), out1);
    form->addRow(QStringLiteral("Request DISPLAY"), display);
    form->addRow(extra_config);
    auto* buttons = new QHBoxLayout;
    create = new QPushButton(QStringLiteral("CREATE"), column);
    save = new QPushButton(QStringLiteral("SAVE"), column);
    auto* cancel = new QPushButton(QStringLiteral("CANCEL"), column);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(create);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    form->addRow(buttons);
    return column;
}

QWidget* TRequestDialog::build_encoder_page() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    enc_min = spin(page);
    enc_max = spin(page);
    enc_recursive = combo(page, no_yes);
    enc_half = combo(page, no_yes);
    enc_init = spin(page);
    enc_speed = spin(page);
    // The multiplier has three decimals, within plus or minus one million.
    enc_multi = new QDoubleSpinBox(page);
    enc_multi->setRange(-1e6, 1e6);
    enc_multi->setDecimals(3);
    form->addRow(QStringLiteral("Min. Value"), enc_min);
    form->addRow(QStringLiteral("Max. Value"), enc_max);
    form->addRow(QStringLiteral("Recursive"), enc_recursive);
    form->addRow(QStringLiteral("Half Pulse"), enc_half);
    form->addRow(QStringLiteral("INIT. Value"), enc_init);
    form->addRow(QStringLiteral("Speed"), enc_speed);
    form->addRow(QStringLiteral("Multiplier"), enc_multi);
    return page;
}

QWidget* TRequestDialog::build_input_page() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    in_on = spin(page);
    in_off = spin(page);
    push_on = new QCheckBox(QStringLiteral("Push Button ON"), page);
    push_off = new QCheckBox(QStringLiteral("Push Button OFF"), page);
    form->addRow(QStringLiteral("ON Value"), in_on);
    form->addRow(QString(), push_on);
    form->addRow(QStringLiteral("OFF Value"), in_off);
    form->addRow(QString(), push_off);
    return page;
}

QWidget* TRequestDialog::build_output_page() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    out_on = spin(page);
    out_off = spin(page);
    form->addRow(QStringLiteral("ON Value"), out_on);
    form->addRow(QStringLiteral("OFF Value"), out_off);
    return page;
}

QWidget* TRequestDialog::build_display_page() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    digits = combo(page, digit_counts);
    nil_character = new QLineEdit(page);
    nil_character->setMaxLength(1);
    digit_dp = combo(page, digit_counts);
    form->addRow(QStringLiteral("Digits"), digits);
    form->addRow(QStringLiteral("Nil Character"), nil_character);
    form->addRow(QStringLiteral("Digit with DP ON"), digit_dp);
    return page;
}

QGroupBox* TRequestDialog::build_binding() {
    auto* box = new QGroupBox(QStringLiteral("OFFSET"), this);
    auto* form = new QFormLayout(box);
    iocp_offset_button = new QRadioButton(QStringLiteral("IOCP OFFSET"), box);
    // The IOCP offset ranges from 0 to 9999.
    iocp_offset = spin(box, 0, 9999);
    iocp_conn = combo(box, iocp_connections);
    ifly_command_button = new QRadioButton(QStringLiteral("IFLY Command"), box);
    ifly_command = new QLineEdit(box);
    search = new QPushButton(QStringLiteral("Search"), box);
    form->addRow(iocp_offset_button, iocp_offset);
    form->addRow(QStringLiteral("IOCP CONN"), iocp_conn);
    auto* ifly_row = new QHBoxLayout;
    ifly_row->addWidget(ifly_command, 1);
    ifly_row->addWidget(search);
    form->addRow(ifly_command_button, ifly_row);
    return box;
}

void TRequestDialog::reset(bool show_mode) {
    const QString caption =
        show_mode ? QStringLiteral("Show Request") : QStringLiteral("New Request");
    setWindowTitle(caption);
    request_name->clear();
    request_type->clear();
    // Refilling the type list restores its four items in page order.
    request_type->addItems(request_types);
    request_type->setCurrentIndex(-1);
    // In show mode the type cannot be changed.
    request_type->setEnabled(!show_mode);
    fill_boards();
    // No board is chosen yet, so every pin list starts empty and disabled.
    for (QComboBox* pins : {in1, in2, out1, display})
        fill_pins(pins, 0);
    for (QComboBox* list : {request_type, request_board, in1, in2, out1, display})
        list->setEditable(show_mode);
    extra_config->setChecked(false);
    enc_min->setValue(0);
    enc_max->setValue(360);
    enc_recursive->setCurrentIndex(-1);
    enc_half->setCurrentIndex(-1);
    enc_init->setValue(0);
    enc_speed->setValue(100);
    enc_multi->setValue(1.0);
    in_on->setValue(1);
    in_off->setValue(0);
    push_on->setChecked(false);
    push_off->setChecked(false);
    out_on->setValue(1);
    out_off->setValue(0);
    digits->setCurrentIndex(-1);
    nil_character->setText(QStringLiteral("0"));
    digit_dp->setCurrentIndex(-1);
    iocp_offset_button->setChecked(true);
    iocp_offset->setValue(0);
    iocp_conn->setCurrentIndex(-1);
    ifly_command->clear();
    // Exactly one of CREATE and SAVE is enabled and default, so Enter either creates a new request
    // or saves the shown one.
    create->setEnabled(!show_mode);
    save->setEnabled(show_mode);
    create->setDefault(!show_mode);
    save->setDefault(show_mode);
    // The three handlers are called directly because their signals do not fire when a value is
    // unchanged, for example when the type index stays at -1.
    type_chosen();
    extra_toggled();
    binding_chosen();
}

void TRequestDialog::fill_boards() {
    request_board->clear();
    for (const std::string& name : boards_.request_boards())
        request_board->addItem(from_utf8(name));
    request_board->setCurrentIndex(-1);
}

void TRequestDialog::board_chosen() {
    // The trimmed board text's length decides the pin counts.
    const std::string board = trim(to_utf8(request_board->currentText()));
    int inputs = 0, outputs = 0, displays = 0;
    // A text of exactly serial_length characters is a main board, with own_pins inputs and outputs
    // and no displays.
    if (board.size() == serial_length) {
        inputs = outputs = own_pins;
    } else if (board.size() >= 16) {
        const std::string number = trim(board.substr(15, 2));
        bool ok = false;
        const TExpansionKind kind = expansion_kind(from_utf8(number).toInt(&ok));
        if (ok) inputs = kind.inputs, outputs = kind.outputs, displays = kind.displays;
    }
    fill_pins(in1, inputs);
    fill_pins(in2, inputs);
    fill_pins(out1, outputs);
    fill_pins(display, displays);
}

void TRequestDialog::type_chosen() {
    // With no type chosen the stacked pages are hidden; otherwise the type index selects the page.
    const int type = request_type->currentIndex();
    type_pages->setVisible(type >= 0);
    if (type >= 0) type_pages->setCurrentIndex(type);
}

void TRequestDialog::extra_toggled() {
    extra_panel->setVisible(extra_config->isChecked());
}

void TRequestDialog::binding_chosen() {
    const bool iocp = iocp_offset_button->isChecked();
    iocp_offset->setEnabled(iocp);
    iocp_conn->setEnabled(iocp);
    ifly_command->setEnabled(!iocp);
}

int TRequestDialog::search_mode() const {
    // Returns -3 whenever the IOCP button is checked, whatever the type.
    if (iocp_offset_button->isChecked()) return -3;
    // Inputs and encoders send commands; outputs and displays show variables.
    const int type = request_type->currentIndex();
    // With the IFLY button checked, OUTPUT (index 2) gives -2 and INPUT gives -1; with no type
    // chosen (index -1) the result is also -1.
    return type == 2 || type == 3 ? -2 : -1;
}

void TRequestDialog::prepare_new(const std::string& module) {
    module_ = module;
    // A shown_ of -1 marks a new request, so SAVEClick will do nothing.
    shown_ = -1;
    reset(false);
    request_name->setFocus();
}

void TRequestDialog::prepare_show(const std::string& module, int index) {
    module_ = module;
    shown_ = index;
    reset(true);
    const int slot = modules_.get_id(module);
    // For an unknown module the dialog stays in its empty reset state.
    if (slot < 0) return;
    fill(modules_.slot(slot).host->requests[static_cast<std::size_t>(index)]);
}

void TRequestDialog::fill(const Treqhard& r) {
    request_name->setText(from_utf8(r.name));
    // Stored types 1 to 4 map to indices 0 to 3; any other value leaves no type chosen.
    request_type->setCurrentIndex(r.tipo >= 1 && r.tipo <= 4 ? r.tipo - 1 : -1);
    // Setting the board fires board_chosen, which refills the pin lists, so the board must be set
    // before the pins or they would be cleared again.
    show_text(request_board, from_utf8(r.board));
    show_text(in1, pin_text(r.in1));
    show_text(in2, pin_text(r.in2));
    show_text(out1, pin_text(r.out1));
    show_text(display, pin_text(r.display));
    extra_config->setChecked(r.extra);
    enc_min->setValue(r.enc_min);
    enc_max->setValue(r.enc_max);
    enc_recursive->setCurrentIndex(r.enc_recursive);
    enc_half->setCurrentIndex(r.enc_half);
    enc_init->setValue(r.enc_init);
    enc_speed->setValue(r.enc_speed);
    enc_multi->setValue(r.enc_multi);
    in_on->setValue(r.in_on);
    in_off->setValue(r.in_off);
    push_on->setChecked(r.in_push_on != 0);
    push_off->setChecked(r.in_push_off != 0);
    out_on->setValue(r.out_on);
    out_off->setValue(r.out_off);
    digits->setCurrentIndex(r.dis_ndigitos);
    nil_character->setText(from_utf8(r.dis_char));
    digit_dp->setCurrentIndex(r.dis_dp);
    // binding_chosen follows these changes through the IOCP button's toggled signal.
    ifly_command_button->setChecked(r.ifly_sel);
    iocp_offset_button->setChecked(!r.ifly_sel);
    iocp_offset->setValue(r.iocp_offset);
    // A stored connection of 1 becomes index 0; a stored 0 gives -1, which means no selection.
    iocp_conn->setCurrentIndex(r.iocp_conn - 1);
    ifly_command->setText(from_utf8(r.ifly_offset));
}

TRequestDialogValues TRequestDialog::values() const {
    TRequestDialogValues v;
    // Combo texts are read as displayed, so in show mode a typed value is taken as typed.
    v.board = to_utf8(request_board->currentText());
    v.name = to_utf8(request_name->text());
    v.type_text = to_utf8(request_type->currentText());
    // Each index is clamped to at least 0, so an unanswered choice reads as the first item; with
    // no type chosen, for example, type_index is 0 while type_text is empty.
    v.type_index = std::max(0, request_type->currentIndex());
    v.in1 = to_utf8(in1->currentText());
    v.in2 = to_utf8(in2->currentText());
    v.out1 = to_utf8(out1->currentText());
    v.display = to_utf8(display->currentText());
    v.extra = extra_config->isChecked();
    v.iocp_offset_button = iocp_offset_button->isChecked();
    v.connection_index = std::max(0, iocp_conn->currentIndex());
    v.iocp_offset = iocp_offset->value();
    v.ifly_command_button = ifly_command_button->isChecked();
    v.ifly_name = to_utf8(ifly_command->text());
    v.enc_min = enc_min->value();
    v.enc_max = enc_max->value();
    v.enc_init = enc_init->value();
    v.enc_speed = enc_speed->value();
    v.enc_multi = static_cast<float>(enc_multi->value());
    v.enc_recursive_index = std::max(0, enc_recursive->currentIndex());
    v.enc_half_index = std::max(0, enc_half->currentIndex());
    v.in_on = in_on->value();
    v.in_off = in_off->value();
    v.push_button_on = push_on->isChecked();
    v.push_button_off = push_off->isChecked();
    v.out_on = out_on->value();
    v.out_off = out_off->value();
    v.digits_index = std::max(0, digits->currentIndex());
    v.dp_index = std::max(0, digit_dp->currentIndex());
    v.nil_character = to_utf8(nil_character->text());
    return v;
}

void TRequestDialog::CREATEClick() {
    const std::string name = to_utf8(request_name->text());
    const int slot = modules_.get_id(module_);
    // An empty name, an unknown module and a name already used in that module all get the same
    // message, and the dialog stays open.
    if (name.empty() || slot < 0 || modules_.esta_request(slot, name))
        return asker_.message("ERROR, incorrect Request Name");
    // The new request's index is one less than suma_request's result; a result of 4, for example,
    // gives index 3.
    const int index = modules_.suma_request(slot) - 1;
    modules_.add_new_request(slot, index, false, values());
    accept();
}

void TRequestDialog::SAVEClick() {
    const std::string name = to_utf8(request_name->text());
    const int slot = modules_.get_id(module_);
    // This works only after prepare_show; a new-request dialog has shown_ -1 and returns silently,
    // as do an empty name and an unknown module.
    if (name.empty() || slot < 0 || shown_ < 0) return;
    const Treqhard& shown = modules_.slot(slot).host->requests[static_cast<std::size_t>(shown_)];
    // Keeping the request's own name is allowed; only renaming it to another request's name is
    // refused.
    if (name != shown.name && modules_.esta_request(slot, name))
        return asker_.message("ERROR, incorrect Request Name");
    // Unlike CREATEClick, this passes the shown index and true.
    modules_.add_new_request(slot, shown_, true, values());
    accept();
}

} // namespace veltran
