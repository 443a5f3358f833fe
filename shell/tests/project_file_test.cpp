/*
 * Tests for reading and writing project files. They check byte-for-byte round trips, escaping of
 * reserved characters, older layouts that keep module text in separate files or in base64, and the
 * repair of bare "&", "<" and ">" characters. They also check that files that are not projects are
 * refused without a trace. Further tests cover the header readers sacar_titulo, sacar_version and
 * sacar_descripcion, plus the ScriptLimit attribute, backups, failed writes, loading from memory,
 * new projects, save-as and closing. Most tests load into the fixture's model, then save to a
 * fixture path or reload into a second TProjectModel, so that one load-save pair can be checked
 * against another.
 */
#include "engine/text/text.h"
#include "project_fixture.h"
#include "shell/file_io.h"
#include "shell/project_file.h"
#include "shell/request_xml.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace veltran {
namespace {

using testing_support::ProjectTest;

// Builds a complete project file with CRLF line ends around the given body. This lets a test
// choose the version, such as 70 for the older layout or 72 for the current one.
std::string project_text(const std::string& version, const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Project Title=\"P\" version=\"" +
           version + "\">\r\n" + body + "</Project>\r\n";
}

class ProjectFile : public ProjectTest {
protected:
    // Writes the open project to name and returns the file's bytes.
    std::string save_as_bytes(const std::string& name) {
        model.project.save_to(path(name));
        return read(path(name));
    }
    // All load failures in this file are seen through the model's state afterwards (project node,
    // tree, log), except for the two cases where cargar_proyecto throws TFileError.
    void load(const std::string& file) { model.project.cargar_proyecto(file); }
};

// Loading a file already in the saved layout does not set the modified flag, and saving writes
// back exactly the same bytes.
TEST_F(ProjectFile, HandWrittenFileInTheExactLayoutIsWrittenBackByteForByte) {
    load(data("exact_layout.pscp"));
    ASSERT_NE(model.project.project_node(), nullptr);
    EXPECT_FALSE(model.shell.modified);
    EXPECT_EQ(save_as_bytes("out.pscp"), read(data("exact_layout.pscp")));
}

// The first save is compared with a second load-and-save, not with in.pscp. new_project_file_text
// writes two blanks before version, while a save writes one, so only the layout after the first
// save can be a fixed point.
TEST_F(ProjectFile, WrittenFileReadAndWrittenAgainIsByteIdentical) {
    load(write("in.pscp", new_project_file_text("Fresh", "about\nit")));
    const int slot = model.modules.add_newcode("NEW");
    model.modules.suma_request(slot);
    TRequestDialogValues v;
    v.name = "SW", v.type_text = "INPUT", v.type_index = 1, v.in1 = "4", v.extra = true,
    v.in_on = 9;
    model.modules.add_new_request(slot, 0, false, v);
    model.modules.add_global("G", "x");
    model.connections.Add_card(conn_iocp, "C", "127.0.0.1", "8090", "al", 0, 1);
    const std::string first = save_as_bytes("a.pscp");

    TProjectModel again;
    again.project.cargar_proyecto(path("a.pscp"));
    again.project.save_to(path("b.pscp"));
    EXPECT_EQ(read(path("b.pscp")), first);
}

// The title, description, global name and value, request name and nil character all hold quotes,
// angles or ampersands. The code text contains "]]>", which would end a CDATA section if written
// as is. Every value must come back unchanged after a save and reload.
TEST_F(ProjectFile, ReservedCharactersAreEscapedAndReadBack) {
    load(write("in.pscp", new_project_file_text("Q", "a <b> & \"c\"")));
    model.project.page.name = "Title \"quoted\" <&>";
    const int slot = model.modules.add_newcode("M");
    model.modules.slot(slot).host->Code_ = "if a < b then s := ']]>' + \"&\";\nline\twith tab";
    model.modules.add_global("na\"me", "va<l>ue\nsecond line");
    model.modules.suma_request(slot);
    TRequestDialogValues v;
    v.name = "R\"1", v.type_text = "DISPLAY", v.type_index = 3, v.extra = true,
    v.nil_character = "&";
    model.modules.add_new_request(slot, 0, false, v);
    save_as_bytes("q.pscp");

    TProjectModel back;
    back.project.cargar_proyecto(path("q.pscp"));
    ASSERT_NE(back.project.project_node(), nullptr);
    EXPECT_EQ(back.project.page.name, "Title \"quoted\" <&>");
    EXPECT_EQ(back.project.page.description, "a <b> & \"c\"");
    ASSERT_EQ(back.modules.globales().size(), 1u);
    EXPECT_EQ(back.modules.globales()[0].name, "na\"me");
    EXPECT_EQ(back.modules.globales()[0].value, "va<l>ue\nsecond line");
    const TCodeModule& m = *back.modules.slot(0).host;
    // trim is needed because the save adds line breaks and tabs around the code inside CDATA (see
    // SaveTrimsModuleTextsInMemoryAndInTheFile).
    EXPECT_EQ(trim(m.Code_), "if a < b then s := ']]>' + \"&\";\nline\twith tab");
    ASSERT_EQ(m.requests.size(), 1u);
    EXPECT_EQ(m.requests[0].name, "R\"1");
    EXPECT_EQ(m.requests[0].dis_char, "&");
}

// In this layout each module's text is read from the file named in its Code element. The load
// still ends with the project open and the modified flag set.
TEST_F(ProjectFile, OldProjectLoadsModuleTextsFromTheirFilesAndIsMarkedModified) {
    load(data("old_project/old.pscp"));
    ASSERT_EQ(model.modules.cont_codigos(), 2);
    EXPECT_EQ(model.modules.slot(0).host->name_code, "FIRST");
    EXPECT_EQ(model.modules.slot(0).host->Code_, "PROGRAM FIRST;\nBegin\nEnd.");
    // Windows-1252 text becomes UTF-8; the folder separator of the file name is a backslash.
    EXPECT_EQ(model.modules.slot(1).host->Code_, "PROGRAM SECOND; // caf\xC3\xA9\nBegin\nEnd.");
    EXPECT_TRUE(model.shell.modified);
    EXPECT_EQ(model.shell.toolbar_state(), TToolbarState::project_open);
}

// The second module's file does not exist. The load throws TFileError and removes what the first
// module had already added, leaving no project node, an empty tree and the no-project toolbar
// state.
TEST_F(ProjectFile, OldProjectWithAMissingModuleFileStopsWithAFileErrorAndLeavesNothingOpen) {
    write("present.pas", "Begin End.");
    const std::string file = write(
        "old.pscp",
        project_text("70",
                     "\t<Modules>\r\n\t\t<Code Title=\"A\" Filename=\"present.pas\"></Code>\r\n"
                     "\t\t<Code Title=\"B\" Filename=\"absent.pas\"></Code>\r\n\t</Modules>\r\n"));
    EXPECT_THROW(load(file), TFileError);
    EXPECT_EQ(model.project.project_node(), nullptr);
    EXPECT_TRUE(model.tree.root().children().empty());
    EXPECT_EQ(model.shell.toolbar_state(), TToolbarState::no_project);
}

// The encrypted flag is kept on the slot after loading, but Save_project writes the text as plain
// CDATA with encrypted="0".
TEST_F(ProjectFile, EncryptedModuleIsDecodedFromBase64InTheAnsiCodePage) {
    load(write(
        "e.pscp",
        project_text("72", "\t<Modules>\r\n\t\t<Code Title=\"S\" request=\"0\" encrypted=\"1\">\r\n"
                           "\t\t\t<PASCAL>QmVnaW4NCiAgZGVidWcoJ2NhZuknKTsNCkVuZC4=</PASCAL>\r\n"
                           "\t\t</Code>\r\n\t</Modules>\r\n")));
    ASSERT_EQ(model.modules.cont_codigos(), 1);
    EXPECT_TRUE(model.modules.slot(0).encrypted);
    EXPECT_EQ(model.modules.slot(0).host->Code_, "Begin\n  debug('caf\xC3\xA9');\nEnd.");
    // Saved as plain text.
    model.project.Save_project();
    EXPECT_NE(read(path("e.pscp")).find("encrypted=\"0\">\r\n\t\t\t<PASCAL><![CDATA[Begin\r\n"),
              std::string::npos);
}

// An encrypted module may decode to NUL bytes, which would stop the next load
// of the saved file: the save leaves them out and the file stays readable.
TEST_F(ProjectFile, NulBytesOfADecodedModuleAreLeftOutSoThatTheSavedFileLoadsAgain) {
    // The decoded text is 24 bytes long and holds two NUL bytes; the std::string length
    // constructor keeps them.
    load(write(
        "n.pscp",
        project_text("72", "\t<Modules>\r\n\t\t<Code Title=\"S\" request=\"0\" encrypted=\"1\">\r\n"
                           "\t\t\t<PASCAL>QmVnaW4ADQpzIDo9ICddXQA+JzsNCkVuZC4=</PASCAL>\r\n"
                           "\t\t</Code>\r\n\t</Modules>\r\n")));
    ASSERT_EQ(model.modules.cont_codigos(), 1);
    ASSERT_EQ(model.modules.slot(0).host->Code_, std::string("Begin\0\ns := ']]\0>';\nEnd.", 24));
    // No NUL byte may reach the file. Dropping the NUL turns "]]" NUL ">" into "]]>", so the
    // reload succeeding also shows that this CDATA end sequence is written safely.
    EXPECT_EQ(save_as_bytes("saved.pscp").find('\0'), std::string::npos);

    TProjectModel back;
    back.project.cargar_proyecto(path("saved.pscp"));
    ASSERT_NE(back.project.project_node(), nullptr);
    ASSERT_EQ(back.modules.cont_codigos(), 1);
    EXPECT_EQ(trim(back.modules.slot(0).host->Code_), "Begin\ns := ']]>';\nEnd.");
}

// Every case must leave no project node, no file name, no tree nodes and no log line. This
// includes text that the "&" repair could fix but that still has the wrong root or unbalanced
// tags, so a repair is logged only when the load then succeeds.
TEST_F(ProjectFile, FilesThatAreNoProjectLoadNothingAndSayNothing) {
    const std::string valid = read(data("exact_layout.pscp"));
    struct Case {
        const char* name;
        std::string content;
    };
    const Case cases[] = {
        {"not xml", "this is not xml at all"},
        {"empty", ""},
        {"other root", "<?xml version=\"1.0\"?>\r\n<Code Title=\"x\"></Code>\r\n"},
        {"no title", "<?xml version=\"1.0\"?>\r\n<Project version=\"72\"></Project>\r\n"},
        {"empty title", "<Project Title=\"\" version=\"72\"></Project>"},
        {"truncated", valid.substr(0, valid.size() / 2)},
        {"binary", std::string("\0\xFF\xFE<\x01Project", 12)},
        {"repairable, other root", "<Code Title=\"a & b\"></Code>"},
        {"repairable, still broken", "<Project Title=\"a & b\" version=\"72\"><Modules></Project>"},
    };
    for (const Case& c : cases) {
        TProjectModel fresh;
        fresh.project.cargar_proyecto(write("bad.pscp", c.content));
        EXPECT_EQ(fresh.project.project_node(), nullptr) << c.name;
        EXPECT_TRUE(fresh.project.project_file().empty()) << c.name;
        EXPECT_TRUE(fresh.tree.root().children().empty()) << c.name;
        EXPECT_TRUE(fresh.shell.log_list().empty()) << c.name;
    }
}

// Older files hold titles, values and the description as typed.
TEST_F(ProjectFile, BareAmpersandsAndAnglesAreRepairedOnLoadAndEscapedOnSave) {
    // The data file is copied into the fixture folder first, because the test saves over the
    // loaded file.
    const std::string file = write("bare.pscp", read(data("bare_characters.pscp")));
    load(file);
    ASSERT_NE(model.project.project_node(), nullptr);
    EXPECT_EQ(model.project.page.name, "Gear & lights");
    ASSERT_EQ(model.modules.globales().size(), 2u);
    EXPECT_EQ(model.modules.globales()[0].value, "a<b & c>d");
    EXPECT_EQ(model.modules.globales()[1].value, "& A B");
    ASSERT_EQ(model.modules.cont_codigos(), 1);
    EXPECT_EQ(model.modules.slot(0).host->name_code, "M & N");
    EXPECT_NE(model.modules.slot(0).host->Code_.find("if (1 < 2) and (3 > 2) then debug('&');"),
              std::string::npos);
    EXPECT_EQ(model.modules.slot(0).host->requests.size(), 1u);
    EXPECT_EQ(model.project.page.description, "Gear & lights\n<left> panel > 3 & more");
    // The repair writes exactly one log line naming the file and sets the modified flag, so the
    // repaired text is saved in escaped form.
    EXPECT_EQ(model.shell.log_list(),
              std::vector<std::string>{"Project file \"" + file +
                                       "\" repaired on load: bare &, < or > escaped"});
    EXPECT_TRUE(model.shell.modified);

    model.project.Save_project();
    const std::string saved = read(file);
    EXPECT_NE(saved.find("<Project Title=\"Gear &amp; lights\""), std::string::npos);
    EXPECT_NE(saved.find("value=\"a&lt;b &amp; c&gt;d\""), std::string::npos);
    EXPECT_NE(saved.find("<Code Title=\"M &amp; N\""), std::string::npos);
    EXPECT_NE(saved.find("\t<Description>\r\nGear &amp; lights\r\n&lt;left&gt; panel &gt; 3 &amp; "
                         "more\r\n\t</Description>"),
              std::string::npos);
    // Reloading the saved file needs no repair. It gives no log line and leaves the modified flag
    // clear.
    TProjectModel again;
    again.project.cargar_proyecto(file);
    EXPECT_EQ(again.project.page.name, "Gear & lights");
    EXPECT_TRUE(again.shell.log_list().empty()) << "the saved file reads without repair";
    EXPECT_FALSE(again.shell.modified);
}

TEST_F(ProjectFile, HugeAndMissingFilesLoadNothing) {
    const std::string huge = path("huge.pscp");
    write("huge.pscp", "<Project Title=\"H\" version=\"72\">");
    // resize_file pads the file with zero bytes until it is one byte over max_document_size. That
    // is enough for the load to refuse it, whatever the content.
    std::filesystem::resize_file(huge, max_document_size + 1);
    load(huge);
    EXPECT_EQ(model.project.project_node(), nullptr);
    load(path("does-not-exist.pscp"));
    EXPECT_EQ(model.project.project_node(), nullptr);
}

TEST_F(ProjectFile, ScriptLimitIsReadWithTheDefaultForAMissingOrBadValue) {
    struct Case {
        std::string attribute;
        std::int32_t expected;
    };
    // A missing attribute, a negative number or non-numeric text gives 2000. Zero is kept as an
    // explicit value.
    const Case cases[] = {{"", 2000},
                          {" ScriptLimit=\"500\"", 500},
                          {" ScriptLimit=\"0\"", 0},
                          {" ScriptLimit=\"-5\"", 2000},
                          {" ScriptLimit=\"fast\"", 2000}};
    for (const Case& c : cases) {
        // Each case sets the limit to 1 first, so a load that left the old value in place would
        // fail the check.
        model.shell.project_script_limit_ms = 1;
        load(write("p.pscp", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Project "
                             "Title=\"P\" version=\"72\"" +
                                 c.attribute + ">\r\n</Project>\r\n"));
        EXPECT_EQ(model.shell.project_script_limit_ms, c.expected) << c.attribute;
    }
}

// With the default limit the attribute is left out. Setting it to 750 adds it after version on the
// Project line, and loading that file restores 750.
TEST_F(ProjectFile, ScriptLimitIsWrittenOnlyWhenItDiffersFromTheDefault) {
    load(write("p.pscp", new_project_file_text("P", "")));
    EXPECT_EQ(save_as_bytes("default.pscp").find("ScriptLimit"), std::string::npos);
    model.shell.project_script_limit_ms = 750;
    EXPECT_NE(save_as_bytes("set.pscp")
                  .find("<Project Title=\"P\" version=\"72\" "
                        "ScriptLimit=\"750\">"),
              std::string::npos);
    model.shell.project_script_limit_ms = 1;
    load(path("set.pscp"));
    EXPECT_EQ(model.shell.project_script_limit_ms, 750);
}

TEST_F(ProjectFile, SavingTwiceKeepsThePreviousVersionAsBackup) {
    const std::string file = write("p.pscp", new_project_file_text("P", ""));
    load(file);
    model.project.page.description = "first save";
    model.project.Save_project();
    const std::string after_first = read(file);
    model.project.page.description = "second save";
    model.project.Save_project();
    EXPECT_EQ(read(file + ".backup"), after_first);
    EXPECT_NE(read(file), after_first);
    EXPECT_FALSE(model.shell.modified);
}

// Save_project trims the module text in memory as well as in the file. In the file, the CDATA
// section ends with a line break and three tabs before "]]>".
TEST_F(ProjectFile, SaveTrimsModuleTextsInMemoryAndInTheFile) {
    load(write("p.pscp", new_project_file_text("P", "")));
    const int slot = model.modules.add_newcode("M");
    model.modules.slot(slot).host->Code_ = "\n\n  Begin\nEnd.\n\n\t";
    model.project.Save_project();
    EXPECT_EQ(model.modules.slot(slot).host->Code_, "Begin\nEnd.");
    EXPECT_NE(read(path("p.pscp")).find("<PASCAL><![CDATA[Begin\r\nEnd.\r\n\t\t\t]]></PASCAL>"),
              std::string::npos);
}

// Save_project writes into page.folder. If that folder is missing, it writes neither the project
// nor a backup and returns without throwing.
TEST_F(ProjectFile, SaveWithoutAnExistingFolderWritesNothing) {
    const std::string file = write("p.pscp", new_project_file_text("P", ""));
    load(file);
    const std::string before = read(file);
    model.project.page.folder = path("no-such-folder") + "/";
    model.project.page.description = "changed";
    model.project.Save_project();
    EXPECT_EQ(read(file), before);
    EXPECT_FALSE(file_exists(file + ".backup"));
}

TEST_F(ProjectFile, FailedWriteRaisesAndLeavesTheOldFileIntact) {
    const std::string file = write("p.pscp", new_project_file_text("P", ""));
    load(file);
    const std::string before = read(file);
    std::filesystem::create_directory(file + ".writing"); // the temporary file cannot be created
    model.project.page.description = "changed";
    EXPECT_THROW(model.project.Save_project(), TFileError);
    EXPECT_EQ(read(file), before);
}

// The player path passed in becomes the module file name. The project keeps no file name and no
// page title, and the modified flag is cleared even though it was set before the load.
TEST_F(ProjectFile, LoadFromMemoryReadsEverythingButTouchesNoProjectFile) {
    model.shell.modified = true;
    model.project.cargar_proyecto_memoria(read(data("exact_layout.pscp")), "/opt/player/player");
    ASSERT_NE(model.project.project_node(), nullptr);
    EXPECT_EQ(model.project.project_node()->text, "Project - Layout");
    EXPECT_TRUE(model.project.project_file().empty());
    EXPECT_TRUE(model.project.page.name.empty());
    EXPECT_EQ(model.modules.cont_codigos(), 2);
    EXPECT_EQ(model.modules.slot(0).host->filename, "/opt/player/player");
    EXPECT_EQ(model.modules.globales().size(), 2u);
    EXPECT_EQ(model.connections.slot(2).name, "B");
    EXPECT_FALSE(model.shell.modified);
}

// The header readers parse the file directly. A missing or non-numeric version gives 0, and the
// description is trimmed. Of two top-level Description elements the last one wins, while a nested
// one is ignored. Another root element gives empty values.
TEST_F(ProjectFile, HeaderValues) {
    struct Case {
        std::string content;
        std::string title;
        std::int32_t version;
        std::string description;
    };
    const Case cases[] = {
        {"<Project Title=\"T\" version=\"72\"><Description>\n  x \n</Description></Project>", "T",
         72, "x"},
        {"<Project Title=\"T\"></Project>", "T", 0, ""},
        {"<Project Title=\"T\" version=\"abc\"></Project>", "T", 0, ""},
        {"<Project version=\"72\"><Description>d</Description></Project>", "", 72, "d"},
        {"<Project "
         "Title=\"T\"><Description>one</Description><Description>two</Description></Project>",
         "T", 0, "two"},
        {"<Project Title=\"T\"><X><Description>inner</Description></X></Project>", "T", 0, ""},
        {"<Other Title=\"T\" version=\"72\"></Other>", "", 0, ""},
    };
    for (const Case& c : cases) {
        const std::string file = write("h.pscp", c.content);
        EXPECT_EQ(sacar_titulo(file), c.title) << c.content;
        EXPECT_EQ(sacar_version(file), c.version) << c.content;
        EXPECT_EQ(sacar_descripcion(file), c.description) << c.content;
    }
}

// Unlike a saved file, the new-project text has two blanks before version, empty Connections and
// Modules sections, and each description line followed by CRLF.
TEST_F(ProjectFile, NewProjectFileHasTwoBlanksBeforeVersion) {
    EXPECT_EQ(new_project_file_text("Cockpit", "line 1\nline 2"),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
              "<Project Title=\"Cockpit\"  version=\"72\">\r\n"
              "\t<Connections nFsuipc=\"0\" nIocp=\"0\">\r\n"
              "\t</Connections>\r\n"
              "\t<Modules>\r\n"
              "\t</Modules>\r\n"
              "\t<Description>\r\n"
              "line 1\r\n"
              "line 2\r\n"
              "\t</Description>\r\n"
              "</Project>\r\n");
}

// Closing clears the tree, both card lists, the module count, the connection slots, the project
// file name, the shell's folder and the toolbar state all at once.
TEST_F(ProjectFile, CloseRemovesTheProjectAndResetsTheShell) {
    load(data("exact_layout.pscp"));
    model.project.cerrar_proyecto();
    EXPECT_EQ(model.project.project_node(), nullptr);
    EXPECT_TRUE(model.tree.root().children().empty());
    EXPECT_TRUE(model.module_cards.cards().empty());
    EXPECT_TRUE(model.connection_cards.cards().empty());
    EXPECT_EQ(model.modules.cont_codigos(), 0);
    EXPECT_EQ(model.connections.slot(0).tipo, conn_empty);
    EXPECT_TRUE(model.project.project_file().empty());
    EXPECT_TRUE(model.shell.project_folder.empty());
    EXPECT_EQ(model.shell.toolbar_state(), TToolbarState::no_project);
}

// The target does not exist, so save_as asks nothing. The file name without extension becomes the
// stored title and the node text, and the project is reopened from the new path.
TEST_F(ProjectFile, SaveAsStoresTheFileNameAsTitleAndReopensTheProject) {
    load(data("exact_layout.pscp"));
    struct Yes : TAsker {
        int asked = 0;
        bool ask_yes_no(std::string_view, std::string_view) override { return ++asked, true; }
    } yes;
    ASSERT_TRUE(model.project.save_as(path("Renamed.pscp"), yes));
    EXPECT_EQ(yes.asked, 0);
    EXPECT_EQ(sacar_titulo(path("Renamed.pscp")), "Renamed");
    ASSERT_NE(model.project.project_node(), nullptr);
    EXPECT_EQ(model.project.project_node()->text, "Project - Renamed");
    EXPECT_EQ(model.project.project_file(), path("Renamed.pscp"));

    // When the target exists, a "no" answer makes save_as return false and leaves the file's bytes
    // unchanged.
    struct No : TAsker {
        bool ask_yes_no(std::string_view text, std::string_view caption) override {
            EXPECT_EQ(text, "Project File EXISTS, Do you want save proyect?");
            EXPECT_EQ(caption, "Save project as");
            return false;
        }
    } no;
    const std::string before = read(path("Renamed.pscp"));
    model.project.page.description = "changed";
    EXPECT_FALSE(model.project.save_as(path("Renamed.pscp"), no));
    EXPECT_EQ(read(path("Renamed.pscp")), before);
}

TEST_F(ProjectFile, NewProjectWritesAndLoadsOnlyAFreshFileInAnExistingFolder) {
    write("Taken.pscp", "keep me");
    struct Case {
        std::string folder, name;
        TNewProject result;
    };
    // A trimmed name that is not taken gives created. A taken name or a missing folder gives
    // exists. A blank name or an empty folder gives incomplete. Every outcome sets the modified
    // flag, and neither Taken.pscp nor a missing folder is touched.
    const Case cases[] = {
        {path(""), "  Fresh ", TNewProject::created},    {path(""), "Taken", TNewProject::exists},
        {path("missing"), "Other", TNewProject::exists}, {path(""), " ", TNewProject::incomplete},
        {"", "Name", TNewProject::incomplete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder + " / " + c.name);
        model.shell.modified = false;
        EXPECT_EQ(model.project.New_project(c.folder, c.name, "about"), c.result);
        EXPECT_TRUE(model.shell.modified);
    }
    EXPECT_EQ(read(path("Taken.pscp")), "keep me");
    EXPECT_FALSE(std::filesystem::exists(path("missing")));
    // Only the created case opens a project. Its file name is trimmed to Fresh.pscp, while the
    // title keeps the blanks as typed.
    EXPECT_EQ(model.project.project_file(), path("Fresh.pscp"));
    // The title is the name as typed; the file name is trimmed.
    EXPECT_EQ(model.project.page.name, "  Fresh ");
    EXPECT_EQ(model.project.page.description, "about");
}

} // namespace
} // namespace veltran
