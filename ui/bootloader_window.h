#pragma once
// The bootloader window: a thin face over the bootloader flow for one board
// in bootloader mode. "OPEN FILE" chooses and checks a firmware file,
// "PROGRAMM" starts sending it, the memo shows what happened and the board's
// answers, and the progress bar the bytes sent.

#include "boards/bootloader_flow.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace veltran {

class TEditorAsker;
class TUSBGEST;
struct ThidComponent;

class TGESUSBBOOT : public QDialog, public TBootloaderView {
    Q_OBJECT
public:
    static constexpr int window_width = 643;
    static constexpr int window_height = 550;

    TGESUSBBOOT(TUSBGEST& boards, std::shared_ptr<ThidComponent> board, TEditorAsker& asker,
                QWidget* parent = nullptr);
    ~TGESUSBBOOT() override;

    void b_fileClick();
    void b_iniClick();

    const TBootloaderFlow& flow() const { return flow_; }

    QPushButton* b_exit = nullptr;
    QPushButton* b_ini = nullptr;
    QPushButton* b_file = nullptr;
    QLabel* l_tipo = nullptr;
    QLabel* l_sn = nullptr;
    QLabel* l_version = nullptr;
    QPlainTextEdit* Memo_msg = nullptr;
    QProgressBar* progress = nullptr;

    // ---- TBootloaderView
    void memo_cleared() override;
    void memo_added(std::string_view line) override;
    void memo_replaced(std::size_t index, std::string_view line) override;
    void message(std::string_view text) override;
    void state_changed() override;

private:
    void Crear_Controles(const ThidComponent& board);

    TEditorAsker& asker_;
    TBootloaderFlow flow_;
};

} // namespace veltran
