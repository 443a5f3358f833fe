#pragma once
// A test with a temporary folder of its own, made before the test and
// removed after it, and ways to write and read the files in it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace veltran::test {

class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("veltran-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                   "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    const std::filesystem::path& folder() const { return folder_; }
    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    // Writes `content` as it stands to the file `name`; gives its path.
    std::string write(const std::string& name, const std::string& content) const {
        const std::string p = path(name);
        std::ofstream(p, std::ios::binary | std::ios::trunc) << content;
        return p;
    }
    // The content of the file at `p`, or "<missing>" when it cannot be read.
    static std::string read(const std::string& p) {
        std::ifstream file(p, std::ios::binary);
        if (!file) return "<missing>";
        std::ostringstream content;
        content << file.rdbuf();
        return content.str();
    }

private:
    std::filesystem::path folder_;
};

} // namespace veltran::test
