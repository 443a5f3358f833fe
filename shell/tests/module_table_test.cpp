/*
 * Unit tests for the module table: adding, deleting and finding module slots and their requests,
 * and exporting and importing single modules as code files. Each test starts from a freshly loaded
 * project, so the table already has its "software codes" tree node to hang module nodes under.
 * Prompts go through TAsker objects that check the exact question and caption, count the calls and
 * return a fixed answer. Tests then check the slot's card, host module, tree node and the shell's
 * modified flag, because each table call updates all of these together.
 */
#include "project_fixture.h"
#include "shell/file_io.h"
#include "shell/log_channel.h"
#include "shell/project_file.h"

#include <gtest/gtest.h>

namespace veltran {
namespace {

using testing_support::ProjectTest;

// Stands in for the overwrite prompt of export_code. It fails the test if any other question is
// asked and records how often it was asked, so tests can tell a silent overwrite from a prompted
// one.
struct Answer : TAsker {
    explicit Answer(bool yes) : yes(yes) {}
    bool yes;
    int asked = 0;
    bool ask_yes_no(std::string_view text, std::string_view caption) override {
        EXPECT_EQ(text, "File Exists,Do you want save this file?");
        EXPECT_EQ(caption, "Export Code");
        ++asked;
        return yes;
    }
};

class ModuleTable : public ProjectTest {
protected:
    // Loading a new project file creates the tree node that module nodes are attached to. The
    // assert stops every test early if that node is missing, since later calls would have nothing
    // to hang their nodes under.
    void SetUp() override {
        ProjectTest::SetUp();
        model.project.cargar_proyecto(write("p.pscp", new_project_file_text("P", "")));
        ASSERT_NE(model.modules.software_codes(), nullptr);
    }
    TModuleTable& modules() { return model.modules; }
    // Adds a request through the same path as the request dialog. suma_request returns the new
    // request count, so the new entry's index is the count minus one. The false argument adds
    // rather than edits. The type text comes from the enum value type_index + 1, so index 1 maps
    // to the second enum value.
    int add_request(int slot, const std::string& name, int type_index = 1) {
        const int index = modules().suma_request(slot) - 1;
        TRequestDialogValues v;
        v.name = name;
        v.type_index = type_index;
        v.type_text = std::string(request_type_text(static_cast<TRequestType>(type_index + 1)));
        modules().add_new_request(slot, index, false, v);
        return index;
    }
};

// The first module takes slot 0. A single call fills the card, the host module (id 0, template
// text for the title), the tree node and the modified flag, and it also expands the parent node.
TEST_F(ModuleTable, NewModuleFillsTheNextSlotWithCardNodeAndTemplate) {
    model.shell.modified = false;
    const int slot = modules().add_newcode("RADIO");
    ASSERT_EQ(slot, 0);
    const TModuleSlot& s = modules().slot(slot);
    EXPECT_TRUE(s.active);
    ASSERT_NE(s.card, nullptr);
    EXPECT_EQ(s.card->caption, "RADIO");
    EXPECT_EQ(s.card->items, (std::vector<std::string>{"Loaded", "0 Hz"}));
    EXPECT_EQ(s.card->image, 6);
    EXPECT_EQ(s.host->id_code, 0);
    EXPECT_EQ(s.host->Code_, new_code_template("RADIO"));
    EXPECT_EQ(s.tree_node->text, "RADIO");
    EXPECT_EQ(s.tree_node->image, tree_image::module);
    EXPECT_TRUE(modules().software_codes()->expanded);
    EXPECT_TRUE(model.shell.modified);
}

// A, B and C take slots 0 to 2. Deleting B frees slot 1, but D still takes slot 3, and B can no
// longer be found by node text. Only borrar_todos resets the numbering (see
// DeleteAllEmptiesTheTableAndItsNodes).
TEST_F(ModuleTable, DeletedSlotsAreNeverReused) {
    modules().add_newcode("A");
    modules().add_newcode("B");
    modules().add_newcode("C");
    modules().borrar_code("B");
    EXPECT_EQ(modules().add_newcode("D"), 3);
    EXPECT_FALSE(modules().in_use(1));
    EXPECT_EQ(modules().get_id("D"), 3);
    EXPECT_EQ(modules().get_id("B"), -1);
    EXPECT_EQ(modules().software_codes()->children().size(), 3u);
}

// Compares the two lookups. " Radio " matches by title after trimming and ignoring case, but not
// by node text. The deleted "Panel" is still found by title in slot 1, while get_id returns -1
// because the slot is no longer in use.
TEST_F(ModuleTable, TitleLookups) {
    modules().add_newcode("RADIO");
    modules().add_newcode("Panel");
    modules().borrar_code("Panel");
    struct Case {
        const char* text;
        int by_title; // dame_idcodigo: trimmed, any case, deleted slots too
        int by_node;  // get_id: exact node text of a slot in use
    };
    const Case cases[] = {
        {"RADIO", 0, 0},  {" Radio ", 0, -1}, {"radio", 0, -1},
        {"Panel", 1, -1}, {"PANEL", 1, -1},   {"X", -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(modules().dame_idcodigo(c.text), c.by_title) << c.text;
        EXPECT_EQ(modules().get_id(c.text), c.by_node) << c.text;
    }
}

// esta_request ignores case and surrounding blanks when it matches a name. Once the request is
// flagged borrado, its name counts as free again.
TEST_F(ModuleTable, DeletedRequestDoesNotBlockItsName) {
    const int slot = modules().add_newcode("M");
    const int index = add_request(slot, "Gear");
    EXPECT_TRUE(modules().esta_request(slot, " GEAR "));
    modules().slot(slot).host->requests[index].borrado = true;
    EXPECT_FALSE(modules().esta_request(slot, "Gear"));
}

// Three requests exist, two of them named SW. Deleting through the node of request 0 asks once per
// SW request and never asks for OTHER. The answers are yes then no, so only request 0 is flagged,
// and the module node keeps two of its three children.
TEST_F(ModuleTable, DeleteRequestMarksEveryConfirmedRequestOfThatName) {
    const int slot = modules().add_newcode("M");
    add_request(slot, "SW");
    add_request(slot, "SW");
    add_request(slot, "OTHER");
    struct Count : TAsker {
        int asked = 0;
        bool ask_yes_no(std::string_view text, std::string_view caption) override {
            EXPECT_EQ(text, "Do you want delete this Request?");
            EXPECT_EQ(caption, "Delete Request");
            return ++asked == 1; // yes to the first, no to the second
        }
    } answers;
    model.shell.modified = false;
    modules().delete_request(modules().slot(slot).host->requests[0].nodo_request, answers);
    const auto& requests = modules().slot(slot).host->requests;
    EXPECT_EQ(answers.asked, 2);
    EXPECT_TRUE(requests[0].borrado);
    EXPECT_FALSE(requests[1].borrado);
    EXPECT_FALSE(requests[2].borrado);
    EXPECT_EQ(modules().slot(slot).tree_node->children().size(), 2u);
    EXPECT_TRUE(model.shell.modified);
}

// Checks how each dialog field is stored. Type index 0 gives req_encoder. The empty in2 becomes 0.
// Connection index 9 is stored as 10. The push-button flag becomes 1. The board text is cut to 17
// characters.
TEST_F(ModuleTable, RequestFromTheDialog) {
    const int slot = modules().add_newcode("M");
    const int index = modules().suma_request(slot) - 1;
    TRequestDialogValues v;
    v.board = "TALUX100001-EXP12XYZW"; // 21 characters: cut to 17
    v.name = "KNOB";
    v.type_index = 0;
    v.type_text = "ENCODER";
    v.in1 = "5";
    v.in2 = "";
    v.connection_index = 9; // "SERVER"
    v.enc_half_index = 1;
    v.push_button_on = true;
    v.digits_index = 8;
    model.shell.modified = false;
    modules().add_new_request(slot, index, false, v);
    EXPECT_TRUE(model.shell.modified);
    EXPECT_TRUE(modules().esta_request(slot, "KNOB"));
    const Treqhard& r = modules().slot(slot).host->requests[index];
    EXPECT_EQ(r.board, "TALUX100001-EXP12");
    EXPECT_EQ(r.tipo, req_encoder);
    EXPECT_EQ(r.in1, 5);
    EXPECT_EQ(r.in2, 0);
    EXPECT_EQ(r.iocp_conn, 10);
    EXPECT_EQ(r.enc_half, 1);
    EXPECT_EQ(r.in_push_on, 1);
    EXPECT_EQ(r.dis_ndigitos, 8);
    ASSERT_NE(r.nodo_request, nullptr);
    EXPECT_EQ(r.nodo_request->image, 12);

    // Calling again with true edits the same index. The node is renamed and no second child node
    // is added.
    v.name = "KNOB2";
    model.shell.modified = false;
    modules().add_new_request(slot, index, true, v);
    EXPECT_TRUE(model.shell.modified);
    EXPECT_EQ(r.nodo_request->text, "KNOB2");
    EXPECT_EQ(modules().slot(slot).tree_node->children().size(), 1u);

    v.board = "TALUX100001-EXP1"; // 16 characters stay whole
    modules().add_new_request(slot, index, true, v);
    EXPECT_EQ(r.board, "TALUX100001-EXP1");
}

TEST_F(ModuleTable, DeleteAllEmptiesTheTableAndItsNodes) {
    modules().add_newcode("A");
    modules().add_newcode("B");
    model.shell.modified = false;
    modules().borrar_todos();
    EXPECT_EQ(modules().cont_codigos(), 0);
    EXPECT_TRUE(modules().software_codes()->children().empty());
    EXPECT_TRUE(model.module_cards.cards().empty());
    EXPECT_TRUE(model.shell.modified);
    EXPECT_EQ(modules().add_newcode("C"), 0);
}

// The same global name can be added twice and both entries are kept. Globals get no tree node and
// leave the modified flag alone.
TEST_F(ModuleTable, GlobalsAreAppendedWithoutNodeOrModification) {
    model.shell.modified = false;
    modules().add_global("A", "1");
    modules().add_global("A", "2");
    EXPECT_EQ(modules().globales().size(), 2u);
    EXPECT_TRUE(modules().software_codes()->children().empty());
    EXPECT_FALSE(model.shell.modified);
}

// Fills every slot, then tries one more. The extra call returns -1, the count stays at slot_count,
// and a single log line names the refused title.
TEST_F(ModuleTable, SlotBeyondTheLastIsRefusedWithALogLine) {
    for (int i = 0; i < TModuleTable::slot_count; ++i)
        ASSERT_EQ(modules().add_newcode(std::string("M").append(std::to_string(i))), i);
    EXPECT_EQ(modules().add_newcode("ONE MORE"), -1);
    EXPECT_EQ(modules().cont_codigos(), TModuleTable::slot_count);
    ASSERT_FALSE(model.shell.log_list().empty());
    EXPECT_EQ(model.shell.log_list().back(),
              "Error in CODE \"ONE MORE\", Error type= no free module slot (at most 1001 modules)");
}

// The exported file uses CRLF line ends and keeps the Pascal text in a CDATA section, so "<" and
// "&" are not escaped. A line break follows the last line, and request type 2 is written as
// OUTPUT.
TEST_F(ModuleTable, ExportAndImportKeepTextAndRequests) {
    const int slot = modules().add_newcode("CALC");
    modules().slot(slot).host->Code_ = "Begin\n  if a < b then c := 1; // a & b\nEnd.";
    add_request(slot, "OUT", 2);
    Answer yes(true);
    ASSERT_TRUE(modules().export_code(path("calc"), slot, yes)); // the extension is added
    ASSERT_TRUE(file_exists(path("calc.scp7")));
    EXPECT_EQ(read(path("calc.scp7")), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                                       "<CODE Title=\"CALC\" request=\"0\">\r\n"
                                       "<PASCAL><![CDATA[Begin\r\n"
                                       "  if a < b then c := 1; // a & b\r\n"
                                       "End.\r\n"
                                       "]]></PASCAL>\r\n"
                                       "\t\t\t<REQUEST type=\"OUTPUT\" name=\"OUT\" board=\"\" "
                                       "out1=\"0\" extra=\"0\" ></REQUEST>\r\n"
                                       "</CODE>\r\n");

    // Slot 0 still holds CALC, so the import takes slot 1. Its title clashes with CALC, so it gets
    // the "(1)" suffix. The imported module has no file name, and its text comes back with LF line
    // ends and without the trailing line break that the export added.
    const int imported = modules().import_code(path("calc.scp7"));
    ASSERT_EQ(imported, 1);
    const TCodeModule& m = *modules().slot(imported).host;
    EXPECT_EQ(m.name_code, "CALC(1)");
    EXPECT_EQ(m.Code_, "Begin\n  if a < b then c := 1; // a & b\nEnd.");
    EXPECT_TRUE(m.filename.empty());
    ASSERT_EQ(m.requests.size(), 1u);
    EXPECT_EQ(m.requests[0].name, "OUT");
    EXPECT_EQ(modules().slot(imported).tree_node->children().front()->image, 14);
}

// The line breaks at the end of a text survive an export and an import.
TEST_F(ModuleTable, ExportAndImportKeepTheLineBreaksAtTheEnd) {
    // Each pass adds one module and imports another, so the table grows by two slots per text.
    // Every import still has to return the exact text, including an empty text and one made only
    // of line breaks.
    const char* texts[] = {"", "a", "a\n", "a\n\n", "\n", "a\nb\n"};
    Answer yes(true);
    for (const char* text : texts) {
        const int slot = modules().add_newcode("M");
        modules().slot(slot).host->Code_ = text;
        ASSERT_TRUE(modules().export_code(path("m.scp7"), slot, yes));
        const int imported = modules().import_code(path("m.scp7"));
        ASSERT_GE(imported, 0);
        EXPECT_EQ(modules().slot(imported).host->Code_, text);
    }
}

TEST_F(ModuleTable, ImportingTheSameFileAgainMakesTitlesUnique) {
    const std::string file =
        write("t.scp7", "<CODE Title=\"T\" request=\"0\"><PASCAL>x</PASCAL></CODE>");
    // After the first import, each further import of the same title adds a suffix on top of the
    // title already taken, rather than replacing the earlier suffix.
    const char* expected[] = {"T", "T(1)", "T(1)(2)"};
    for (const char* title : expected) {
        const int slot = modules().import_code(file);
        ASSERT_GE(slot, 0);
        EXPECT_EQ(modules().slot(slot).host->name_code, title);
    }
}

TEST_F(ModuleTable, ImportOfAFileThatIsNoCodeFileAddsNothing) {
    // Covers an empty file, non-XML text, a CODE element without Title, the wrong root element and
    // an unclosed tag. Each case, and a file that does not exist, returns -1 and leaves the table
    // empty.
    const char* contents[] = {"", "not xml", "<CODE request=\"0\"/>", "<Project Title=\"x\"/>",
                              "<CODE Title=\"x\""};
    for (const char* content : contents)
        EXPECT_EQ(modules().import_code(write("bad.scp7", content)), -1) << content;
    EXPECT_EQ(modules().import_code(path("missing.scp7")), -1);
    EXPECT_EQ(modules().cont_codigos(), 0);
}

// With a "no" answer, export returns false after one prompt and leaves the file's bytes alone. A
// "yes" answer overwrites it.
TEST_F(ModuleTable, ExportOverAnExistingFileAsksFirst) {
    const int slot = modules().add_newcode("M");
    const std::string file = write("m.scp7", "old");
    Answer no(false);
    EXPECT_FALSE(modules().export_code(file, slot, no));
    EXPECT_EQ(no.asked, 1);
    EXPECT_EQ(read(file), "old");
    Answer yes(true);
    EXPECT_TRUE(modules().export_code(file, slot, yes));
    EXPECT_NE(read(file), "old");
}

// The code menu's encrypt commands only mark the module: the project is
// still saved as plain code.
TEST_F(ModuleTable, EncryptFlagIsSetAndClearedButSavesPlainCode) {
    // After encrypt_code(slot, true) the save still writes encrypted="0" followed by the plain
    // CDATA text. Only the slot flag changes.
    const int slot = modules().add_newcode("S");
    modules().slot(slot).host->Code_ = "Begin\nEnd.";
    modules().encrypt_code(slot, true);
    EXPECT_TRUE(modules().slot(slot).encrypted);
    model.project.Save_project();
    EXPECT_NE(read(path("p.pscp")).find("encrypted=\"0\">\r\n\t\t\t<PASCAL><![CDATA[Begin\r\nEnd."),
              std::string::npos);
    modules().encrypt_code(slot, false);
    EXPECT_FALSE(modules().slot(slot).encrypted);
}

// The title appears only in the PROGRAM line. Everything else is a fixed set of empty event
// procedures and the main block, joined with LF and with no line break at the end.
TEST(NewCodeTemplate, IsTheEventSkeleton) {
    EXPECT_EQ(new_code_template("RADIO"),
              "PROGRAM RADIO;\n"
              "//BOARDS EVENTs\n"
              "procedure OnInputChange(sn:string;input,value:byte);\nbegin\nend;\n"
              "procedure OnInputChangeAll(sn,inputs:string);\nbegin\nend;\n"
              "procedure OnADCChange(sn:string;nadc:byte;value:integer);\nbegin\nend;\n"
              "procedure OnEncoderChange(id_encoder,value:integer);\nbegin\nend;\n"
              "//IOCP EVENTs\n"
              "procedure OnIOCPConnect(socket:byte);\nbegin\nend;\n"
              "procedure OnIOCPConnectClosed(socket:byte);\nbegin\nend;\n"
              "procedure OnIOCPConnectFail(socket:byte);\nbegin\nend;\n"
              "procedure OnIOCPChange(socket:byte;offset,value:integer);\nbegin\nend;\n"
              "procedure OnIOCPServerChange(offset,value:integer);\nbegin\nend;\n"
              "//FSUIPC EVENTs\n"
              "procedure OnFSUIPCError(msg:string);\nbegin\nend;\n"
              "procedure OnFSUIPCConnect(msg:string);\nbegin\nend;\n"
              "procedure OnFSUIPCDisConnect(msg:string);\nbegin\nend;\n"
              "procedure OnFSUIPCChange(offset:integer;value:variant);\nbegin\nend;\n"
              "//IFLY EVENTs\n"
              "procedure OnIFLYChange(offset:integer;value:variant);\nbegin\nend;\n"
              "procedure OnIFLYConnect;\nbegin\nend;\n"
              "procedure OnIFLYDisConnect;\nbegin\nend;\n"
              "//MAIN\nBegin\n //WRITE HERE YOUR CODE\nEnd.");
}

} // namespace
} // namespace veltran
