#pragma once
// Files of the payload tests: the golden fixtures, and a temporary folder of
// the test's own.

#include "shell/file_io.h"
#include "test_support/temp_folder_test.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace veltran::testing {

inline std::string fixture(const std::string& name) {
    return read_file(std::string(VELTRAN_TEST_DATA) + "/data/" + name).value();
}

class FileTest : public test::TempFolderTest {
protected:
    // The file names in the folder, sorted.
    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

} // namespace veltran::testing
