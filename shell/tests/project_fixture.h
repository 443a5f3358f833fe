#pragma once
// A project model in a temporary folder of its own.

#include "shell/project_model.h"
#include "test_support/temp_folder_test.h"

#include <string>

namespace veltran::testing_support {

class ProjectTest : public test::TempFolderTest {
protected:
    static std::string data(const std::string& name) {
        return std::string(VELTRAN_TEST_DATA) + "/data/" + name;
    }

    TProjectModel model;
};

} // namespace veltran::testing_support
