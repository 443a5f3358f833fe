// The bootloader window on a simulated bootloader, opened from the editor's
// hardware page as the user opens it, under the offscreen platform.
#include "boards/sim_controller.h"
#include "editor_test_support.h"
#include "shell/tree_model.h"
#include "ui/bootloader_window.h"
#include "ui/editor_window.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <fstream>
#include <gtest/gtest.h>

namespace veltran::testing {
namespace {

// Serial of the only board the simulation script declares, started in bootloader mode. The tests
// find it under "Hardware" and expect it in the window's serial-number label.
const char* const bootloader_board = "TALUX800001";

// Test firmware comes from the source tree, for example "main_firmware.hex" becomes
// VELTRAN_SOURCE_DIR + "/boards/tests/data/main_firmware.hex".
std::string firmware(std::string_view name) {
    return std::string(VELTRAN_SOURCE_DIR) + "/boards/tests/data/" + std::string(name);
}

// The file's lines, each with its line feed.
std::vector<std::string> lines_of(const std::string& path) {
    // Binary mode keeps any carriage return inside each line, and getline drops only the line
    // feed, which is added back. A missing file gives an empty vector, because the loop never
    // runs.
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line + "\n");
    return lines;
}

// Members are built in declaration order: the application, then the simulated model, then the
// window on that model and the asker. Each test gets a fresh set.
class BootloaderWindow : public ::testing::Test {
protected:
    // Clicks PROGRAMM BOARD on the board's hardware page; `drive` works the
    // window while it is open.
    void open_window(const std::function<void(TGESUSBBOOT&)>& drive) {
        // The board shows up in the tree only once the simulated boards have been listed, which
        // happens while events are processed. So the lookup waits up to wait_until's default of
        // 5000 ms.
        ASSERT_TRUE(wait_until([&] {
            const TTreeNode* hardware = model->tree.root().find_child("Hardware");
            return hardware && hardware->find_child(bootloader_board);
        }));
        window.tree_clicked(
            model->tree.root().find_child("Hardware")->find_child(bootloader_board));
        ASSERT_EQ(window.test_board->text(), "PROGRAMM BOARD");
        ASSERT_TRUE(window.test_board->isEnabled());
        // The window runs the bootloader dialog through the asker's exec. So drive works the
        // dialog while it is modal, and the result is Rejected unless drive accepts it.
        bool opened = false;
        asker.on_dialog = [&](QDialog& d) {
            opened = true;
            drive(dynamic_cast<TGESUSBBOOT&>(d));
        };
        // The click returns only after the asker's exec, and so drive, has finished.
        window.test_board->click();
        EXPECT_TRUE(opened);
    }
    // Index 0 is the first simulated board, the only one the script here declares.
    const TSimBoard& simulated() {
        return dynamic_cast<TSimController&>(model->boards.controller()).board(0);
    }

    QApplication& app = application();
    std::unique_ptr<TLinkedModel> linked =
        sim_model(std::string("board ") + bootloader_board + " bootloader\n");
    THostModel* model = &linked->host;
    TScriptedAsker asker;
    Tform_main window{*model, asker, false};
};

TEST_F(BootloaderWindow, FlashesAFileIntoTheBoard) {
    const std::string path = firmware("main_firmware.hex");
    open_window([&](TGESUSBBOOT& boot) {
        EXPECT_EQ(boot.windowTitle(), "TALUX BOARD USB BOOTLOADER");
        EXPECT_EQ(boot.l_tipo->text(), "USB-BOOTLOADER MAIN 2.0");
        EXPECT_EQ(boot.l_sn->text(), bootloader_board);
        // Start stays disabled until a file has been chosen and checked.
        EXPECT_FALSE(boot.b_ini->isEnabled());
        asker.files = {path};
        boot.b_file->click();
        EXPECT_EQ(asker.file_filters.back(), "HEX file (*.hex)");
        EXPECT_EQ(boot.Memo_msg->toPlainText(),
                  QString::fromStdString("File selected: " + path +
                                         "\nFile Size: 335 bytes"
                                         "\nBytes to send: 335 bytes"));
        EXPECT_TRUE(boot.b_ini->isEnabled());
        EXPECT_FALSE(boot.b_file->isEnabled());

        boot.b_ini->click();
        // Flashing advances through the event loop, so the test pumps events until the flow
        // reports it has finished.
        ASSERT_TRUE(wait_until([&] { return boot.flow().finished(); }));
        const QStringList memo = boot.Memo_msg->toPlainText().split('\n');
        // The third memo line counts the bytes still to send, from 335 down to 0.
        EXPECT_EQ(memo[2], "Bytes to send: 0 bytes");
        EXPECT_EQ(memo.mid(memo.size() - 2),
                  (QStringList{"Received from board END", "PROGRAMM END"}));
        // The progress bar counts bytes: its maximum is the file's 335 bytes, and it ends full.
        EXPECT_EQ(boot.progress->maximum(), 335);
        EXPECT_EQ(boot.progress->value(), 335);
        EXPECT_FALSE(boot.b_ini->isEnabled());
        EXPECT_TRUE(boot.b_file->isEnabled());
        boot.b_exit->click();
    });
    // After the window closes, the simulated board holds exactly the file's lines, line feeds
    // included.
    EXPECT_EQ(simulated().firmware_lines(), lines_of(path));
}

TEST_F(BootloaderWindow, RefusesAFileForAnotherProcessor) {
    open_window([&](TGESUSBBOOT& boot) {
        asker.files = {firmware("joystick_firmware.hex")};
        boot.b_file->click();
        // A file for another processor leaves Start disabled, so the click on it does nothing. The
        // only trace is the error message.
        EXPECT_FALSE(boot.b_ini->isEnabled());
        EXPECT_TRUE(boot.b_file->isEnabled());
        boot.b_ini->click();
    });
    EXPECT_EQ(asker.messages, std::vector<std::string>{"Error wrong firmware file"});
    // A refused file writes nothing to the board.
    EXPECT_TRUE(simulated().firmware_lines().empty());
}

} // namespace
} // namespace veltran::testing
