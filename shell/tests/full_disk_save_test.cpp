// Saving a project onto a disk with little or no room left: the save either
// goes through whole or raises a file error that says why, and the project
// saved before is never lost.
#include "project_fixture.h"
#include "shell/file_io.h"
#include "shell/project_file.h"
#include "test_support/small_disk.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace veltran {
namespace {

// Puts the project on a 256 KiB disk mounted under the test folder. A module of about 30000 spaces
// makes each save need tens of KiB.
class FullDiskSave : public testing_support::ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        if (!test::mount_small_disk(disk(), 256 * 1024))
            GTEST_SKIP() << "no private mount namespace (unshare -m is not permitted here)";
        // Unmounting in TearDown happens only after a successful mount.
        mounted_ = true;
        file_ = (disk() / "p.pscp").string();
        write_file_replacing(file_, new_project_file_text("P", ""));
        model.project.cargar_proyecto(file_);
        model.modules.slot(model.modules.add_newcode("M")).host->Code_ =
            "Begin\n" + std::string(30000, ' ') + "\nEnd.";
    }
    void TearDown() override {
        if (mounted_) test::unmount_small_disk(disk());
        ProjectTest::TearDown();
    }
    std::filesystem::path disk() const { return folder() / "disk"; }

    // The description tells the saves apart. Setting modified lets the test check that a failed
    // save leaves the flag set.
    void save(const char* description) {
        model.project.page.description = description;
        model.shell.modified = true;
        model.project.Save_project();
    }
    // A file with the .writing extension left in the disk folder fails the case.
    bool temporary_files_left() const {
        for (const auto& entry : std::filesystem::directory_iterator(disk()))
            if (entry.path().extension() == ".writing") return true;
        return false;
    }

    std::string file_;
    bool mounted_ = false;
};

TEST_F(FullDiskSave, GoesThroughWholeOrFailsWithTheReasonAndLosesNothing) {
    struct TCase {
        std::size_t room;
        enum { fails, saves, either } outcome;
    };
    // Room is in bytes left free. Up to 20 KiB the save must fail, 40 and 80 KiB may go either
    // way, and 200 KiB must succeed.
    const TCase cases[] = {
        {0, TCase::fails},          {4096, TCase::fails},       {20 * 1024, TCase::fails},
        {40 * 1024, TCase::either}, {80 * 1024, TCase::either}, {200 * 1024, TCase::saves},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE("room " + std::to_string(c.room));
        save("older");
        const std::string older = read(file_);
        // After these two saves the backup holds "older" and the file holds "before".
        save("before");
        const std::string before = read(file_);
        test::TFiller filler(disk() / "filler");
        // The filler takes up all but c.room bytes of the disk.
        ASSERT_TRUE(filler.leave(c.room));

        bool failed = false;
        try {
            save("after");
        } catch (const TFileError& e) {
            failed = true;
            EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos)
                << e.what();
            // The error must carry both the system's reason and the path on the small disk.
            EXPECT_NE(std::string(e.what()).find(disk().string()), std::string::npos) << e.what();
        }
        if (c.outcome != TCase::either) {
            EXPECT_EQ(failed, c.outcome == TCase::fails);
        }
        if (failed) {
            EXPECT_EQ(read(file_), before);
            const std::string backup = read(file_ + ".backup");
            // The backup may be either version, depending on whether copying it over finished
            // before the write failed.
            EXPECT_TRUE(backup == older || backup == before);
            EXPECT_TRUE(model.shell.modified) << "the changes are still unsaved";
        } else {
            EXPECT_EQ(TProjectDocument::from_file(file_).description(), "after");
            EXPECT_EQ(read(file_ + ".backup"), before);
        }
        EXPECT_FALSE(temporary_files_left());
    }
}

} // namespace
} // namespace veltran
