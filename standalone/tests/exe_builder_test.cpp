// Building a standalone player: where it goes, what it carries, and targets
// that cannot be written.
#include "standalone/embedded_data.h"
#include "standalone/exe_builder.h"
#include "standalone/payload_codec.h"
#include "standalone_fixture.h"

namespace veltran::testing {
namespace {

namespace fs = std::filesystem;

// exe_target_for drops only the text after the last dot of the file name, so a dot in a folder
// name is kept. A name with no extension, or one that is nothing but an extension, throws
// TFileError.
TEST(ExeTarget, OnlyTheLastExtensionIsRemoved) {
    EXPECT_EQ(exe_target_for("/p/cockpit.pscp"), "/p/cockpit");
    EXPECT_EQ(exe_target_for("/p/a.b.pscp"), "/p/a.b");
    EXPECT_EQ(exe_target_for("rel/dir.v2/panel.xml"), "rel/dir.v2/panel");
    EXPECT_THROW(exe_target_for("/p/noextension"), TFileError);
    EXPECT_THROW(exe_target_for("/p/.pscp"), TFileError);
}

TEST(ExeTarget, TheSuccessMessageNamesIt) {
    EXPECT_EQ(exe_generated_text("/p/a"), "EXE file Generated, Finish Successfully. File: /p/a");
}

class ExeBuilder : public FileTest {
protected:
    void SetUp() override {
        FileTest::SetUp();
        // The literal is split so that the E after \x7F starts a new piece instead of extending
        // the hex escape.
        player = write("VELTRAN_7_RUNTIME", "\x7F"
                                            "ELF the player");
        // The built target is checked to carry these same permission bits.
        fs::permissions(player, fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
        // Carries non-ASCII characters and a lone LF line end, and the embedded text changes both.
        project = write("cockpit.pscp", "<Project Title=\"Caf\xC3\xA9 \xCE\xA9\">\n</Project>");
    }
    // Reads back the payload build_exe embedded in exe and decodes it with the same key text.
    std::string unpacked(const std::string& exe) const {
        return unpack_ansi_payload(TEmbedDataIntoExe(exe).GetExecutableData(), payload_key_text);
    }

    std::string player;
    std::string project;
};

// The text is the file's lines, each ended by CR LF, in Windows-1252.
TEST_F(ExeBuilder, ThePlayerCarriesTheSavedProjectText) {
    const std::string target = exe_target_for(project);
    build_exe(project, player, target);
    // A character that Windows-1252 has becomes its one byte, and one it lacks becomes ?. Every
    // line, the last included, ends in CR LF.
    EXPECT_EQ(unpacked(target), "<Project Title=\"Caf\xE9 ?\">\r\n</Project>\r\n");
    // The player's bytes come first, and the payload follows them.
    EXPECT_TRUE(read(target).starts_with(read(player)));
    EXPECT_EQ(fs::status(target).permissions(), fs::status(player).permissions());
    EXPECT_EQ(listing(),
              (std::vector<std::string>{"VELTRAN_7_RUNTIME", "cockpit", "cockpit.pscp"}));
}

TEST_F(ExeBuilder, ABuildReplacesTheTargetWithAFreshCopy) {
    const std::string target = path("cockpit");
    build_exe(project, player, target);
    // Rewrites the project file itself, so the second build must embed the new text.
    write("cockpit.pscp", "<Project Title=\"B\"/>\r\n");
    build_exe(project, player, target);
    EXPECT_EQ(unpacked(target), "<Project Title=\"B\"/>\r\n");
    // The size leaves no room for leftovers of the earlier build: the player, the embedded data
    // and 24 bytes more.
    EXPECT_EQ(read(target).size(),
              read(player).size() + TEmbedDataIntoExe(target).ExecutableDataSize() + 24);
}

// No half-written file is left where the target was: a folder in the way,
// a folder that does not exist, a missing player or project.
TEST_F(ExeBuilder, AFailedBuildLeavesTheTargetAsItWas) {
    fs::create_directory(path("folder"));
    write("old", "the previous build");
    const struct {
        std::string project, player, target;
    } cases[] = {
        {project, player, path("folder")},
        {project, player, path("missing/cockpit")},
        {project, path("no_player"), path("old")},
        {path("no_project.pscp"), player, path("old")},
    };
    // Every case expects the same listing, so a case that left a file behind would also fail every
    // case after it.
    for (const auto& c : cases) {
        EXPECT_THROW(build_exe(c.project, c.player, c.target), TFileError) << c.target;
        EXPECT_EQ(listing(),
                  (std::vector<std::string>{"VELTRAN_7_RUNTIME", "cockpit.pscp", "folder", "old"}));
        EXPECT_EQ(read(path("old")), "the previous build");
        EXPECT_TRUE(fs::is_empty(path("folder")));
    }
}

TEST_F(ExeBuilder, AProjectLargerThanAnyProjectIsNotBuilt) {
    // Pads the project with zero bytes to one byte past max_document_size.
    fs::resize_file(project, max_document_size + 1);
    EXPECT_THROW(build_exe(project, player, path("cockpit")), TFileError);
    EXPECT_FALSE(fs::exists(path("cockpit")));
}

} // namespace
} // namespace veltran::testing
