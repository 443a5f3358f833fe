/*
 * Tests for the INI procedures that scripts call, driven through a TIniCaller made of the shell,
 * the calling module's name and the project file. The fixture creates a temporary folder, attaches
 * a fake log view to the shell, and places the project file "737.pscp" in that folder, so a bare
 * INI name resolves into the same folder. The tests cover path resolution and the exact error
 * lines logged for missing and unwritable files. They also check that an edit changes only the
 * touched lines and keeps the file's line endings, encoding, permissions and symlink. A last test
 * uses a small mounted disk to show that a write which runs out of space leaves the file
 * byte-identical and no temporary file behind.
 */
#include "host/ini_procedures.h"

#include "fake_log_view.h"
#include "shell/log_channel.h"
#include "test_support/small_disk.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

namespace veltran {
namespace {

namespace fs = std::filesystem;

// One path case: the project file, the INI name exactly as a script passes it, and the path
// ini_file_path must return for that pair.
struct TPathCase {
    const char* project_file;
    const char* name;
    const char* expected;
};

class IniPathCases : public ::testing::TestWithParam<TPathCase> {};

TEST_P(IniPathCases, TakesAFolderPartAsGivenAndABareNameBesideTheProject) {
    const TPathCase& c = GetParam();
    EXPECT_EQ(ini_file_path(c.project_file, c.name), fs::path(c.expected));
}

// Only a bare name is joined to the project's folder. Names with any folder part, absolute or
// relative, come back unchanged. With an empty project file a bare name also stays bare.
INSTANTIATE_TEST_SUITE_P(
    Ini, IniPathCases,
    ::testing::Values(TPathCase{"/cockpit/737.pscp", "panel.ini", "/cockpit/panel.ini"},
                      TPathCase{"/cockpit/737.pscp", "/etc/panel.ini", "/etc/panel.ini"},
                      TPathCase{"/cockpit/737.pscp", "data/panel.ini", "data/panel.ini"},
                      TPathCase{"", "panel.ini", "panel.ini"}));

// Each test gets its own temporary folder, so files written by one test never reach another.
class IniProcedures : public ::testing::Test {
protected:
    // The view must be attached before any call so that logged errors also reach view.html_lines,
    // which the missing-file test inspects.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        shell.set_view(&view);
    }

    fs::path in_folder(const char* name) const {
        return fs::path(folder.path().toStdString()) / name;
    }
    std::string project_file() const { return in_folder("737.pscp").string(); }
    // Every call builds a fresh caller with the module name "Overhead", which is the name the
    // expected error lines quote.
    TIniCaller caller() { return {shell, "Overhead", project_file_}; }

    // The file is written in binary mode so "\r\n" and raw high bytes land on disk exactly as
    // given, with no newline translation.
    void write_file(const char* name, std::string_view bytes) const {
        std::ofstream(in_folder(name), std::ios::binary) << bytes;
    }
    std::string file_text(const char* name) const {
        std::ifstream in(in_folder(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Expected log text for a file that cannot be found. It quotes the module name and the full
    // resolved path, not the name as passed.
    std::string missing_line(const char* name) const {
        return "Error in CODE \"Overhead\", Error type= File INI not Exists, Filename=" +
               in_folder(name).string();
    }

    QTemporaryDir folder;
    TShell shell;
    test::TFakeLogView view;
    // This member is declared after folder because its initializer calls project_file(), which
    // reads folder. Moving it above folder would read a QTemporaryDir that has not been
    // constructed yet.
    std::string project_file_ = project_file();
};

// A missing file gives nullopt on read, and a write does not create it. Each of the two calls logs
// the same line once, and the view receives it with the error channel's prefix.
TEST_F(IniProcedures, MissingFileLogsTheErrorAndIsNeverCreated) {
    EXPECT_EQ(read_ini_file(caller(), "missing.ini", "A", "x"), std::nullopt);
    write_ini_file(caller(), "missing.ini", "A", "x", "1");
    EXPECT_FALSE(fs::exists(in_folder("missing.ini")));
    const std::string line = missing_line("missing.ini");
    EXPECT_EQ(shell.log_list(), (std::vector<std::string>{line, line}));
    EXPECT_EQ(view.html_lines.front(), channel_prefix(log_error_code) + line);
}

// A directory carrying an INI name is reported with the same "not Exists" line as a missing file.
TEST_F(IniProcedures, AFolderIsNotAnIniFile) {
    fs::create_directory(in_folder("folder.ini"));
    EXPECT_EQ(read_ini_file(caller(), "folder.ini", "A", "x"), std::nullopt);
    EXPECT_EQ(shell.log_list(), std::vector<std::string>{missing_line("folder.ini")});
}

// Section and key lookups ignore case, and values are trimmed ("Strobe = 1 " reads as "1"). A key
// that is absent gives nullopt.
TEST_F(IniProcedures, ReadsAndWritesBesideTheProjectKeepingTheRest) {
    const std::string before = "; cockpit settings\r\n[Radio]\r\nCom1=118.50\r\n\r\n"
                               "[Lights]\r\nBeacon=0\r\nStrobe = 1 \r\n";
    write_file("panel.ini", before);
    EXPECT_EQ(read_ini_file(caller(), "panel.ini", "radio", "com1"), "118.50");
    EXPECT_EQ(read_ini_file(caller(), "panel.ini", "Lights", "Strobe"), "1");
    EXPECT_EQ(read_ini_file(caller(), "panel.ini", "Lights", "Taxi"), std::nullopt);

    // The key is written in lower case, but the line keeps its stored spelling "Beacon". Only the
    // value changes.
    write_ini_file(caller(), "panel.ini", "Lights", "beacon", "1");
    write_ini_file(caller(), "panel.ini", "Radio", "Com2", "121.90");
    // Com2 is appended at the end of [Radio], before its blank line, and uses the file's "\r\n"
    // endings. The comment and all other lines are untouched.
    EXPECT_EQ(file_text("panel.ini"), "; cockpit settings\r\n[Radio]\r\nCom1=118.50\r\n"
                                      "Com2=121.90\r\n\r\n[Lights]\r\nBeacon=1\r\nStrobe = 1 \r\n");
    EXPECT_EQ(read_ini_file(caller(), "panel.ini", "LIGHTS", "BEACON"), "1");
    EXPECT_TRUE(shell.log_list().empty());
}

// An absolute path is used as given, even when the caller has no project file.
TEST_F(IniProcedures, AFolderPartIsTakenAsGiven) {
    write_file("abs.ini", "[A]\nx=7\n");
    const TIniCaller no_project{shell, "New", ""};
    EXPECT_EQ(read_ini_file(no_project, in_folder("abs.ini").string(), "A", "x"), "7");
}

// In the first file the names are stored as multi-byte sequences, while the arguments and the
// result use single-byte characters. A match still succeeds, even with a differing case ("CAF..."
// against "Caf..."). The written value is stored back in the file's multi-byte form.
TEST_F(IniProcedures, KeepsTheEncodingOfTheFile) {
    write_file("utf8.ini", "[Caf\xC3\xA9]\nname=cr\xC3\xA8me\n");
    EXPECT_EQ(read_ini_file(caller(), "utf8.ini", "CAF\xE9", "NAME"), "cr\xE8me");
    write_ini_file(caller(), "utf8.ini", "Caf\xE9", "name", "cr\xEApe");
    EXPECT_EQ(file_text("utf8.ini"), "[Caf\xC3\xA9]\nname=cr\xC3\xAApe\n");

    // A file without multi-byte sequences is read and written in single-byte form unchanged.
    write_file("ansi.ini", "[Caf\xE9]\nname=cr\xE8me\n");
    EXPECT_EQ(read_ini_file(caller(), "ansi.ini", "Caf\xE9", "name"), "cr\xE8me");
    write_ini_file(caller(), "ansi.ini", "Caf\xE9", "name", "cr\xEApe");
    EXPECT_EQ(file_text("ansi.ini"), "[Caf\xE9]\nname=cr\xEApe\n");
}

// After the rewrite, the file keeps owner-only read and write permissions rather than taking the
// default mode of a newly created file.
TEST_F(IniProcedures, KeepsThePermissionsOfTheFile) {
    write_file("private.ini", "[A]\nx=1\n");
    const fs::perms owner_only = fs::perms::owner_read | fs::perms::owner_write;
    fs::permissions(in_folder("private.ini"), owner_only);
    write_ini_file(caller(), "private.ini", "A", "x", "2");
    EXPECT_EQ(file_text("private.ini"), "[A]\nx=2\n");
    EXPECT_EQ(fs::status(in_folder("private.ini")).permissions(), owner_only);
}

// Writing through a symbolic link changes the target's text, and the link itself stays a link.
TEST_F(IniProcedures, WritesThroughALinkIntoItsTarget) {
    write_file("target.ini", "[A]\nx=1\n");
    fs::create_symlink(in_folder("target.ini"), in_folder("link.ini"));
    write_ini_file(caller(), "link.ini", "A", "x", "2");
    EXPECT_TRUE(fs::is_symlink(in_folder("link.ini")));
    EXPECT_EQ(file_text("target.ini"), "[A]\nx=2\n");
}

// The new text needs room the disk no longer has.
TEST_F(IniProcedures, AFullDiskKeepsTheFileAsItWasAndSaysItCannotBeWritten) {
    // The small disk is 64 KiB. The test is skipped where a private mount cannot be made.
    const fs::path disk = in_folder("disk");
    if (!test::mount_small_disk(disk, 64 * 1024))
        GTEST_SKIP() << "no private mount namespace (unshare -m is not permitted here)";
    // The unique_ptr serves only as a scope guard. It points at the local path and its deleter
    // just unmounts, so the disk is unmounted even when an assertion ends the test early.
    const std::unique_ptr<const fs::path, void (*)(const fs::path*)> unmount(
        &disk, [](const fs::path* p) { test::unmount_small_disk(*p); });
    const std::string project_on_disk = (disk / "737.pscp").string();
    const TIniCaller on_disk{shell, "Overhead", project_on_disk};
    const std::string before = "[Radio]\r\nCom1=118.50\r\n";
    std::ofstream(disk / "panel.ini", std::ios::binary) << before;
    {
        // The filler takes up all the free space, leaving zero bytes. Its scope ends before the
        // directory listing below, which expects its file to be gone.
        test::TFiller filler(disk / "filler");
        ASSERT_TRUE(filler.leave(0));
        // An 8000-character value cannot fit in the remaining space. The write logs "not Writable"
        // once, and a read in the same state still returns the old Com1.
        write_ini_file(on_disk, "panel.ini", "Radio", "Com2", std::string(8000, '1'));
        EXPECT_EQ(shell.log_list(),
                  std::vector<std::string>{
                      "Error in CODE \"Overhead\", Error type= File INI not Writable, Filename=" +
                      (disk / "panel.ini").string()});
        EXPECT_EQ(read_ini_file(on_disk, "panel.ini", "Radio", "Com1"), "118.50");
    }
    // Only panel.ini may remain on the disk, with its bytes exactly as before the failed write.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(disk))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"panel.ini"}) << "no temporary file left";
    std::ifstream in(disk / "panel.ini", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              before);
    // With room again the same write goes through.
    write_ini_file(on_disk, "panel.ini", "Radio", "Com2", "121.90");
    // Once the filler is gone, the same kind of write succeeds, which shows the failure depended
    // only on space.
    EXPECT_EQ(read_ini_file(on_disk, "panel.ini", "Radio", "Com2"), "121.90");
}

} // namespace
} // namespace veltran
