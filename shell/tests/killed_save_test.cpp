// A save killed at any moment: a child process saves the project over and
// over until it receives SIGKILL at a random point of a save; afterwards the
// project file and its backup each still hold a whole project.
//
// VELTRAN_KILLED_SAVE_TRIALS sets the number of kills (the suite runs fewer
// than a full check does).
#include "project_fixture.h"
#include "shell/file_io.h"
#include "shell/project_file.h"
#include "test_support/trial_count.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

namespace veltran {
namespace {

constexpr int module_count = 12;

// Empty when the file holds the whole project, else what is wrong with it.
std::string whole_project_problem(const std::string& file) {
    if (!file_exists(file)) return "missing";
    const TProjectDocument doc = TProjectDocument::from_file(file);
    if (doc.title() != "P") return "does not load";
    int modules = 0;
    for (const pugi::xml_node code : doc.project().child("Modules").children("Code")) {
        (void)code;
        ++modules;
    }
    if (modules != module_count) return std::to_string(modules) + " modules";
    if (!doc.description().starts_with("save ")) return "description \"" + doc.description() + "\"";
    return "";
}

class KilledSave : public testing_support::ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        file_ = write("p.pscp", new_project_file_text("P", ""));
        model.project.cargar_proyecto(file_);
        // Large enough that copying and writing it take a while to kill into.
        const std::string text = "Begin\n" + std::string(40000, ' ') + "\nEnd.";
        for (int m = 0; m < module_count; ++m)
            model.modules.slot(model.modules.add_newcode("M" + std::to_string(m))).host->Code_ =
                text;
        save(0);
        save(1);
    }

    void save(long number) {
        model.project.page.description = "save " + std::to_string(number);
        model.project.Save_project();
    }

    // A child saving until it is killed.
    pid_t start_saving() {
        const pid_t child = ::fork();
        if (child != 0) return child;
        try {
            for (long n = 2;; ++n)
                save(n);
        } catch (...) {
        }
        ::_exit(1);
    }

    // How long one save takes here, so that the kills spread over whole saves.
    std::chrono::microseconds one_save() {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 4; ++i)
            save(1);
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now() - start) /
               4;
    }

    std::string file_;
};

TEST_F(KilledSave, LeavesTheProjectAndItsBackupWhole) {
    const auto save_time = one_save();
    std::mt19937 random(20261213);
    std::uniform_int_distribution<long> delay(0, 3 * save_time.count());
    const int trials = test::trials_from("VELTRAN_KILLED_SAVE_TRIALS", 60);
    for (int trial = 0; trial < trials; ++trial) {
        const pid_t child = start_saving();
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself, trial " << trial;
        ASSERT_EQ(whole_project_problem(file_), "") << "project file, trial " << trial;
        ASSERT_EQ(whole_project_problem(file_ + ".backup"), "") << "backup, trial " << trial;
    }
    // The next save goes through whatever a killed one left behind.
    save(0);
    EXPECT_EQ(whole_project_problem(file_), "");
    EXPECT_EQ(TProjectDocument::from_file(file_).description(), "save 0");
}

} // namespace
} // namespace veltran
