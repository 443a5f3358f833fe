#pragma once
// The request dialog: creates a request of a module (NEW) or shows and
// changes one (SHOW). The fields are the request's; the extra configuration
// (the type's page and the IOCP or iFly binding) widens the dialog.

#include <QDialog>
#include <string>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;

namespace veltran {

class TEditorAsker;
class TModuleTable;
class TUSBGEST;
struct Treqhard;
struct TRequestDialogValues;

class TRequestDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int narrow_width = 350;
    static constexpr int wide_width = 705;

    TRequestDialog(TModuleTable& modules, TUSBGEST& boards, TEditorAsker& asker,
                   QWidget* parent = nullptr);

    // Mode NEW for the module titled `module`.
    void prepare_new(const std::string& module);
    // Mode SHOW for request `index` of the module.
    void prepare_show(const std::string& module, int index);

    void CREATEClick();
    void SAVEClick();
    // The list dialog's mode for the Search button: -1 iFly commands, -2
    // iFly variables, -3 IOCP offsets.
    int search_mode() const;

    QLineEdit* request_name = nullptr;
    QComboBox* request_type = nullptr;
    QComboBox* request_board = nullptr;
    QComboBox* in1 = nullptr;
    QComboBox* in2 = nullptr;
    QComboBox* out1 = nullptr;
    QComboBox* display = nullptr;
    QCheckBox* extra_config = nullptr;
    QStackedWidget* type_pages = nullptr;
    QGroupBox* extra_panel = nullptr;
    // encoder page
    QSpinBox* enc_min = nullptr;
    QSpinBox* enc_max = nullptr;
    QComboBox* enc_recursive = nullptr;
    QComboBox* enc_half = nullptr;
    QSpinBox* enc_init = nullptr;
    QSpinBox* enc_speed = nullptr;
    QDoubleSpinBox* enc_multi = nullptr;
    // input page
    QSpinBox* in_on = nullptr;
    QSpinBox* in_off = nullptr;
    QCheckBox* push_on = nullptr;
    QCheckBox* push_off = nullptr;
    // output page
    QSpinBox* out_on = nullptr;
    QSpinBox* out_off = nullptr;
    // display page
    QComboBox* digits = nullptr;
    QLineEdit* nil_character = nullptr;
    QComboBox* digit_dp = nullptr;
    // the binding
    QRadioButton* iocp_offset_button = nullptr;
    QSpinBox* iocp_offset = nullptr;
    QComboBox* iocp_conn = nullptr;
    QRadioButton* ifly_command_button = nullptr;
    QLineEdit* ifly_command = nullptr;
    QPushButton* search = nullptr;
    QPushButton* create = nullptr;
    QPushButton* save = nullptr;

signals:
    void search_requested(int mode);

private:
    QWidget* build_main_column();
    QWidget* build_encoder_page();
    QWidget* build_input_page();
    QWidget* build_output_page();
    QWidget* build_display_page();
    QGroupBox* build_binding();
    void reset(bool show_mode);
    void fill_boards();
    void board_chosen();
    void type_chosen();
    void extra_toggled();
    void binding_chosen();
    void fill(const Treqhard& request);
    TRequestDialogValues values() const;

    TModuleTable& modules_;
    TUSBGEST& boards_;
    TEditorAsker& asker_;
    std::string module_;
    int shown_ = -1;
};

} // namespace veltran
