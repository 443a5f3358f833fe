#pragma once
// The splash window shown while the editor's main window is put together:
// the program name and version, a list of the start-up steps and a progress
// bar; it closes itself after its timeout.

#include <QWidget>

class QLabel;
class QProgressBar;
class QVBoxLayout;

namespace veltran {

class TSplashWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int splash_width = 350;
    static constexpr int splash_height = 230;
    static constexpr int steps = 5;

    explicit TSplashWindow(const QString& version_text);

    void add_item(const QString& item);
    void set_progress(int step);
    // Lets the window show for `ms`, then closes it.
    void finish_after(int ms);

    QProgressBar* progress = nullptr;

private:
    QVBoxLayout* items_ = nullptr;
};

} // namespace veltran
