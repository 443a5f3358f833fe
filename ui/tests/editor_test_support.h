#pragma once
// The editor's window on a host model of simulated boards, with an asker
// that answers in the user's place and records what was asked.

#include "boards/sim_controller.h"
#include "boards/sim_script.h"
#include "links/linked_model.h"
#include "ui/editor_asker.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QKeyEvent>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace veltran::testing {

// The application goes when the tests end, before the exit handlers run:
// the platform's input devices are freed with it, not after it.
class TApplicationEnvironment : public ::testing::Environment {
public:
    QApplication& app() {
        if (!app_) app_ = std::make_unique<QApplication>(argc_, argv_);
        return *app_;
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[9] = "ui_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

inline QApplication& application() {
    static auto* environment = static_cast<TApplicationEnvironment*>(
        ::testing::AddGlobalTestEnvironment(new TApplicationEnvironment));
    return environment->app();
}

inline bool wait_until(const std::function<bool()>& done, int ms = 5000) {
    const QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// A key press and release as the keyboard delivers them.
inline void press_key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = {},
                      const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &press);
    QCoreApplication::sendEvent(widget, &release);
}

inline void type_text(QWidget* widget, const QString& text) {
    for (const QChar c : text)
        press_key(widget, c.toUpper().unicode(), {}, QString(c));
}

class TScriptedAsker : public TEditorAsker {
public:
    std::vector<std::string> questions;
    std::vector<std::string> messages;
    std::deque<bool> answers;      // Yes/No answers in order; No when none is left
    std::deque<std::string> files; // chosen files and folders in order
    std::vector<QString> file_filters;
    // Fills the dialog and presses its buttons; the dialog's result counts.
    std::function<void(QDialog&)> on_dialog;

    bool ask_yes_no(std::string_view text, std::string_view) override {
        questions.emplace_back(text);
        if (answers.empty()) return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void message(std::string_view text) override { messages.emplace_back(text); }
    std::string open_file(const QString&, const std::string&, const QString& filter) override {
        file_filters.push_back(filter);
        return next_file();
    }
    std::string save_file(const QString&, const std::string&, const QString& filter) override {
        file_filters.push_back(filter);
        return next_file();
    }
    std::string choose_folder(const QString&, const std::string&) override { return next_file(); }
    int exec(QDialog& dialog) override {
        dialog.setResult(QDialog::Rejected);
        if (on_dialog) on_dialog(dialog);
        return dialog.result();
    }

private:
    std::string next_file() {
        if (files.empty()) return {};
        std::string file = files.front();
        files.pop_front();
        return file;
    }
};

// The editor's managers with their connection manager, on simulated boards.
inline std::unique_ptr<TLinkedModel> sim_model(std::string_view sim_text) {
    TSimParseResult sim = parse_sim_script(sim_text, "test.sim");
    auto linked = std::make_unique<TLinkedModel>(
        std::make_unique<TSimController>(std::move(sim.setup), TSimTrace()));
    linked->host.shell.read_version();
    linked->host.shell.init_globals();
    return linked;
}

} // namespace veltran::testing
