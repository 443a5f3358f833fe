#pragma once
// The three small dialogs that create things: the new project, the new
// module and the new global. Each only reads its fields and calls the
// manager; its CREATE handler can be called directly by a test.

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace veltran {

class TEditorAsker;
class TModuleTable;
class TPROYECTOS;

class TNewProjectDialog : public QDialog {
    Q_OBJECT
public:
    TNewProjectDialog(TPROYECTOS& projects, TEditorAsker& asker, QWidget* parent = nullptr);

    // Empties the fields; the folder chooser starts in `projects_folder`.
    void prepare(std::string projects_folder);
    void SelectFolderClick();
    void CREATEClick();

    QLineEdit* folder = nullptr;
    QLineEdit* name = nullptr;
    QPlainTextEdit* description = nullptr;
    QPushButton* select_folder = nullptr;
    QPushButton* create = nullptr;

private:
    TPROYECTOS& projects_;
    TEditorAsker& asker_;
    std::string projects_folder_;
};

class TNewCodeDialog : public QDialog {
    Q_OBJECT
public:
    TNewCodeDialog(TModuleTable& modules, TEditorAsker& asker, QWidget* parent = nullptr);

    void CREATEClick();

    QLineEdit* name = nullptr;
    QPushButton* create = nullptr;

private:
    TModuleTable& modules_;
    TEditorAsker& asker_;
};

class TNewGlobalDialog : public QDialog {
    Q_OBJECT
public:
    TNewGlobalDialog(TModuleTable& modules, QWidget* parent = nullptr);

    void CREATEClick();

    QLineEdit* name = nullptr;
    QLineEdit* value = nullptr;
    QPushButton* create = nullptr;

private:
    TModuleTable& modules_;
};

} // namespace veltran
