/*
 * Checks that LoadScriptFile reads a file, a named pipe or a failing path into Windows-1252 text
 * in which every line ends in CR LF, as the expected strings show. A fixture gives each test a
 * scratch folder under the temp directory, created in SetUp and removed in TearDown. Its write
 * helper stores raw bytes there for LoadScriptFile to read back. Every failure must surface as a
 * TfsError that names the path.
 */
#include "engine/front/source_file.h"
#include "engine/script_error.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace veltran {
namespace {

namespace fs = std::filesystem;

// A folder of its own for each test, removed afterwards.
class SourceFile : public testing::Test {
protected:
    // The folder name carries the process id, so runs in separate processes do not share or delete
    // each other's files, while tests in one process reuse it one after another.
    const fs::path folder =
        fs::temp_directory_path() / ("veltran_source_file_" + std::to_string(::getpid()));

    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override { fs::remove_all(folder); }

    std::string write(const std::string& name, const std::string& bytes) const {
        const fs::path path = folder / name;
        // The temporary stream is flushed and closed at the end of this statement, so the bytes
        // are on disk before the path is returned; binary mode keeps them exactly as given, with
        // no newline translation.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
};

struct Content {
    const char* what;
    std::string bytes;
    std::string lines;
};

TEST_F(SourceFile, TextBecomes1252LinesEndingInCrLf) {
    const std::string big_line(100'000, 'x'); // more than one read block
    // The last line gets CR LF even when the input lacks it, while empty input and a BOM alone
    // stay empty; a lone CR, a lone LF and CR LF each count as one line end.
    const Content cases[] = {
        {"empty", "", ""},
        {"UTF-8", "a := '\xC3\xA9\xE2\x82\xAC';", "a := '\xE9\x80';\r\n"},
        {"BOM", "\xEF\xBB\xBF\xC3\xA9\n", "\xE9\r\n"},
        {"BOM alone", "\xEF\xBB\xBF", ""},
        {"BOM before bytes that are not UTF-8", "\xEF\xBB\xBF\xE9x", "?x\r\n"},
        {"1252", "caf\xE9 \x80\r\n", "caf\xE9 \x80\r\n"},
        {"mixed line ends", "a\nb\r\nc\rd\n\ne", "a\r\nb\r\nc\r\nd\r\n\r\ne\r\n"},
        {"CR before CR LF", "a\r\r\nb", "a\r\n\r\nb\r\n"},
        {"LF before CR", "a\n\rb\r", "a\r\n\r\nb\r\n"},
        {"line ends only", "\r\n\n", "\r\n\r\n"},
        {"NUL kept", std::string("a\0b\n", 4), std::string("a\0b\r\n", 5)},
        {"large", big_line + "\n" + big_line, big_line + "\r\n" + big_line + "\r\n"},
    };
    for (const Content& c : cases)
        EXPECT_EQ(LoadScriptFile(write("script.pas", c.bytes)), c.lines) << c.what;
}

// A pipe has no size to read up front: its bytes come in blocks until it ends.
TEST_F(SourceFile, PipeIsReadToItsEnd) {
    const std::string path = (folder / "pipe").string();
    // Opening a FIFO for reading blocks until a writer opens it, so the writer has to run on its
    // own thread, started before LoadScriptFile.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    std::string line(70'000, 'p');
    line[0] = '\xE9';
    std::thread writer([&] { std::ofstream(path, std::ios::binary) << line << "\n" << line; });
    const std::string lines = LoadScriptFile(path);
    // The writer's stream closes when its lambda ends, which gives the reader its end of file;
    // joining comes only after the read has returned.
    writer.join();
    EXPECT_EQ(lines, line + "\r\n" + line + "\r\n");
}

TEST_F(SourceFile, UnreadablePathRaisesCannotOpenFile) {
    const std::string plain = write("plain.pas", "begin end.");
    const std::pair<const char*, std::string> cases[] = {
        {"missing", (folder / "missing.pas").string()}, {"directory", folder.string()},
        {"below a file", plain + "/inner.pas"},         {"empty path", ""},
        {"read error after opening", "/proc/self/mem"}, // offset 0 is never mapped
    };
    for (const auto& [what, path] : cases) {
        try {
            LoadScriptFile(path);
            ADD_FAILURE() << what << ": no error";
        } catch (const TfsError& e) {
            // Every case, including a read error after a successful open, must give this one
            // message, with the path quoted exactly as passed, even when it is empty.
            EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + path + "\"") << what;
        } catch (const std::exception& e) {
            // Any other exception type counts as a failure, so standard stream or filesystem
            // exceptions must not escape LoadScriptFile.
            ADD_FAILURE() << what << ": " << e.what();
        }
    }
}

} // namespace
} // namespace veltran
