#pragma once
// Files of the payload tests: the golden fixtures, and a temporary folder of
// the test's own.

#include "shell/file_io.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace veltran::testing {

inline std::string fixture(const std::string& name) {
    return read_file(std::string(VELTRAN_TEST_DATA) + "/data/" + name).value();
}

class FileTest : public ::testing::Test {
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

    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    std::string write(const std::string& name, const std::string& content) const {
        const std::string p = path(name);
        write_file_replacing(p, content);
        return p;
    }
    static std::string read(const std::string& p) { return read_file(p).value_or("<missing>"); }
    // The file names in the folder, sorted.
    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path folder_;
};

} // namespace veltran::testing
