// The built-in procedures called from scripts: what each gives back, what it
// does to the boards, timers and encoders, and how a bad argument fails.
#include "host_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace veltran::test {
namespace {

using Lines = std::vector<std::string>;

// Each run clears the shell's lines and adds a new module named A, so two runs in one test leave
// two modules. filename is set so that INI names resolve in project_file's folder.
class Builtins : public THostTest {
protected:
    // Runs a module whose main block is `body`; returns its debug texts and
    // error lines.
    Lines run(const std::string& body, const std::string& declarations = "") {
        shell().clear_lines();
        const int a = add_module("A", "PROGRAM A;\n" + declarations + "Begin\n" + body + "\nEnd.");
        host(a).filename = project_file;
        host(a).Run();
        Lines out;
        for (const std::string& line : log()) {
            // A debug line from A is unwrapped: the 16-character prefix and the closing quote are
            // cut, so Code="A", Text="42" becomes 42. Lines starting with CODE= are dropped, and
            // all other lines are kept whole.
            if (line.starts_with("Code=\"A\", Text=\""))
                out.push_back(line.substr(16, line.size() - 17));
            else if (!line.starts_with("CODE="))
                out.push_back(line);
        }
        return out;
    }
    // Under the test temp folder; only the INI test creates the folder.
    std::string project_file = ::testing::TempDir() + "/builtins/p.pscp";
};

// One row: a script expression and the text that VarToStr gives for its result.
struct TValueCase {
    const char* expression;
    const char* shown;
};

// gtest prints a failing row by its expression.
void PrintTo(const TValueCase& c, std::ostream* os) {
    *os << c.expression;
}

class BuiltinValues : public Builtins, public ::testing::WithParamInterface<TValueCase> {};

TEST_P(BuiltinValues, GiveTheirResultToTheScript) {
    EXPECT_EQ(run(std::string("  debug(VarToStr(") + GetParam().expression + "));"),
              Lines{GetParam().shown});
}

// Worked rows: SetBit(261, 1, 1, 8) gives 7, because width 8 keeps 261's low byte 5 and setting
// bit 1 makes 7. BCDToInt(4660) gives 1234 since 4660 is hex 1234. BCDToInt(65535) reads hex FFFF
// as four digits of 15 each, which is 15000+1500+150+15, or 16665.
INSTANTIATE_TEST_SUITE_P(
    Table, BuiltinValues,
    ::testing::Values(
        TValueCase{"TestBit(5, 0, 8)", "1"}, TValueCase{"TestBit(5, 1, 8)", "0"},
        TValueCase{"SetBit(261, 1, 1, 8)", "7"}, TValueCase{"ChangeBit(7, 0, 4)", "6"},
        TValueCase{"SwapDig('12345', 3, '0')", "321"},
        TValueCase{"SwapDig('123', 5, '0')", "00321"}, TValueCase{"BCDToInt(4660)", "1234"},
        TValueCase{"IntToBCD(1234)", "4660"},
        // a bit not below the width, or a width above 32 (read as 32)
        TValueCase{"TestBit(5, 8, 8)", "0"}, TValueCase{"TestBit(-1, 31, 40)", "1"},
        TValueCase{"SetBit(5, 8, 1, 8)", "0"}, TValueCase{"SetBit(5, 1, 2, 8)", "5"},
        TValueCase{"ChangeBit(7, 4, 4)", "0"}, TValueCase{"ChangeBit(7, -1, 4)", "0"},
        TValueCase{"BCDToInt(65535)", "16665"},
        TValueCase{"BCDToInt(69905)", "1111"}, // only the low 16 bits
        TValueCase{"IntToBCD(123456)", "144470"}, TValueCase{"SwapDig('12', 0, '0')", ""},
        TValueCase{"SwapDig('', 2, 'ab')", "abab"}, TValueCase{"GetTimer(4)", ""},
        TValueCase{"GetEncoder(0)", "0"}, TValueCase{"GetEncoder(-1)", "0"},
        TValueCase{"GetEncoder(2000000)", "0"}, TValueCase{"ReadAdc('TALUX0AAAAA', 9)", "-1"},
        TValueCase{"ReadAdc('TALUX0ZZZZZ', 1)", "-1"}, TValueCase{"SetBoard('a', 'b')", ""},
        TValueCase{"ReadIocp(1, 100)", "0"}));

// Every row of the built-in table reaches the script under the name the
// scripts call it by (the engine keeps its names sorted, not in the order
// they were registered).
TEST_F(Builtins, AllThirtyEightAreRegisteredUnderTheirNames) {
    // The 38 names as scripts spell them, case included. The ASSERT below guards the count of the
    // list itself.
    const std::string names =
        "debug WriteIocp RegIOCPOffset ReadIocp WriteIocpKey InitOffsetFSUIPC WriteFSUIPC "
        "ReadFSUIPC CreateTimer SetTimer GetTimer RegEncoder RegEncoderExt GetEncoder SetEncValue "
        "WriteDisplays WriteDisplaysSwap SetDisplayIntensity WriteOut TestBit SetBit ChangeBit "
        "SetBoard Sync WriteIFLY RegIFLYOffset ReadIFLY EnableADCChannel WriteIocpServer SwapDig "
        "ReadIniFile WriteIniFile sendkey ReadAdc EnableServo WriteServo BCDToInt IntToBCD";
    std::istringstream words(names);
    Lines expected{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
    ASSERT_EQ(expected.size(), 38u);
    run("");
    const TfsScript& script = host(0).fsScript1;
    Lines registered;
    // Only engine items whose name is in the list are kept, so other engine items do not affect
    // the result.
    for (int i = 0; i < script.Count(); ++i) {
        const auto* item = dynamic_cast<const TfsCustomVariable*>(&script.Items(i));
        if (item && std::find(expected.begin(), expected.end(), item->Name()) != expected.end())
            registered.push_back(item->Name());
    }
    std::sort(registered.begin(), registered.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(registered, expected);
}

// '5' converts, so TestBit gives 1. 'x' raises a conversion error that ends the main block at 7:3,
// the seventh module line counting PROGRAM and var, so nothing after it runs.
TEST_F(Builtins, ArgumentsAreConvertedAndOneThatDoesNotConvertFailsTheCall) {
    EXPECT_EQ(run("  v := '5';\n"
                  "  debug(IntToStr(TestBit(v, 0, 8)));\n"
                  "  v := 'x';\n"
                  "  debug(IntToStr(TestBit(v, 0, 8)));",
                  "var v: variant;\n"),
              (Lines{"1", "Error in CODE \"A\", Error type=\"Could not convert variant of type "
                          "(UnicodeString) into type (Integer)\", Position=\"7:3\", "
                          "Event=\"Main\""}));
}

// Slot 10 creates nothing. The second CreateTimer on slot 3 is ignored, so the interval stays 100.
// SetTimer on slot 4, which was never created, creates nothing.
TEST_F(Builtins, TimersAreCreatedOnlyInTheTenSlotsAndOnlyOnce) {
    EXPECT_EQ(run("  CreateTimer(10, 100);\n"
                  "  CreateTimer(3, 100);\n"
                  "  CreateTimer(3, 250);\n"
                  "  debug(VarToStr(GetTimer(3)));\n"
                  "  SetTimer(3, False);\n"
                  "  debug(VarToStr(GetTimer(3)));\n"
                  "  SetTimer(4, True);"),
              (Lines{"True", "False"}));
    EXPECT_EQ(modules().timers().timer(10), nullptr);
    ASSERT_NE(modules().timers().timer(3), nullptr);
    EXPECT_EQ(modules().timers().timer(3)->interval(), 100);
    EXPECT_EQ(modules().timers().timer(4), nullptr);
}

TEST_F(Builtins, EncodersRegisterReadAndSet) {
    // The two registrations return ids 0 and 1. SetEncValue converts '42' and ignores ids 1000 and
    // -5, so encoder 1 keeps 5.
    EXPECT_EQ(run("  debug(IntToStr(RegEncoder('TALUX0AAAAA', 1, 2, 0, 99, 1, 7, True, 100)));\n"
                  "  debug(IntToStr(RegEncoderExt('TALUX0AAAAA', 3, 4, 0, 9, 0, 5, 2, 0)));\n"
                  "  SetEncValue(0, '42');\n"
                  "  SetEncValue(1000, 3);\n"
                  "  SetEncValue(-5, 3);\n"
                  "  debug(IntToStr(GetEncoder(0)) + ' ' + IntToStr(GetEncoder(1)));"),
              (Lines{"0", "1", "42 5"}));
    const TEncoderTable& table = modules().encoders();
    // Still two: the bad ids created no encoder.
    EXPECT_EQ(table.n_encoders(), 2);
    EXPECT_EQ(table.get_encoder(1000), 0);
}

TEST_F(Builtins, RegEncoderTakesItsArgumentsInTheDeclaredOrder) {
    // feed_encoders passes the old and new input strings. Input 9 turning on counts up once from
    // 105 to 106. After a set to 110, one more step wraps to 100.
    run("  RegEncoder('TALUX0AAAAA', 9, 10, 100, 110, 1, 105, False, 0);");
    modules().feed_encoders(main_board, "0000000000000000", "0000000010000000");
    EXPECT_EQ(modules().encoders().get_encoder(0), 106) << "inputs 9 and 10, up from 105";
    modules().encoders().set_enc_value(0, 110);
    modules().feed_encoders(main_board, "0000000010000000", "0000000011000000");
    EXPECT_EQ(modules().encoders().get_encoder(0), 100) << "wraps around from 110 to 100";
}

class BoardBuiltins : public Builtins {
protected:
    // The board must be present before any board call, or WriteOut would find no board.
    BoardBuiltins() { wait_for_board(); }
    TSimBoard& board() { return sim->board(0); }
};

TEST_F(BoardBuiltins, WriteOutAndTheDisplaysReachTheBoard) {
    // Both outputs land on expansion 64. The expected display text is 32 characters: 23 spaces,
    // then what the two display writes leave.
    EXPECT_EQ(run("  WriteOut('TALUX0AAAAA', 3, 1);\n"
                  "  WriteOut('TALUX0AAAAA', 258, 1);\n" // 258 as a byte is 2
                  "  WriteDisplays('TALUX0AAAAA-EXP15', 1, '12', ' ', 4, 0);\n"
                  "  WriteDisplaysSwap('TALUX0AAAAA-EXP15', 5, '345', '0', 5, 0);\n"
                  "  SetDisplayIntensity('TALUX0AAAAA-EXP15', 2, 9);"),
              Lines{});
    EXPECT_TRUE(board().output(64, 3));
    EXPECT_TRUE(board().output(64, 2));
    EXPECT_EQ(board().display_text(15), std::string(23, ' ') + "54300  12");
    EXPECT_EQ(board().intensity(15, 2), 9);
}

TEST_F(BoardBuiltins, BoardErrorsAreTheBoardLayersAndABadAddressFailsTheCall) {
    // The unknown board is logged by the board layer and the script goes on. EXPx does not parse
    // as a number, which ends the main block at 4:3, so 'not reached' is never logged.
    EXPECT_EQ(run("  WriteOut('TALUX0ZZZZZ', 1, 1);\n"
                  "  WriteOut('TALUX0AAAAA-EXPx', 1, 1);\n"
                  "  debug('not reached');"),
              (Lines{"Code=\"A\", Board not found=\"TALUX0ZZZZZ\"",
                     "Error in CODE \"A\", Error type=\"'x' is not a valid integer value\", "
                     "Position=\"4:3\", Event=\"Main\""}));
}

TEST_F(BoardBuiltins, SyncAnnouncesTheInputsAgain) {
    // The input is switched before module A exists. run then adds a second module whose Sync makes
    // the board layer announce the inputs again, and the first module's OnInputChangeAll logs
    // them.
    switch_input(2, true);
    ASSERT_TRUE(wait_until(
        [&] { return model->boards.board(0).talux_exp[64].entradas == "0100000000000000"; }));
    const int a = add_module("A", "PROGRAM A;\n"
                                  "procedure OnInputChangeAll(sn,inputs:string);\n"
                                  "begin debug(inputs); end;\n"
                                  "Begin\nEnd.");
    host(a).Run();
    run("  Sync;");
    EXPECT_TRUE(logged("Code=\"A\", Text=\"0100000000000000\""));
}

TEST_F(Builtins, IniFilesAreReadAndWrittenBesideTheProject) {
    // Sections and keys match regardless of case, and a missing key reads as 0. An existing key is
    // rewritten in place with the file's spelling, and a new key goes to the end of its section. A
    // missing file is an error for both read and write, and the write does not create it.
    const std::filesystem::path folder = std::filesystem::path(project_file).parent_path();
    std::filesystem::create_directories(folder);
    const std::string ini = folder / "panel.ini";
    std::ofstream(ini)
        << "; cockpit\n[Lights]\nPanel=50\n\n[Radio]\nCOM1=118.25\n[Gear]\nDelay=3\n";
    EXPECT_EQ(run("  debug(ReadIniFile('panel.ini', 'radio', 'com1'));\n"
                  "  debug(ReadIniFile('panel.ini', 'GEAR', 'delay'));\n"
                  "  debug(VarToStr(ReadIniFile('panel.ini', 'radio', 'nav1')));\n"
                  "  WriteIniFile('panel.ini', 'Radio', 'NAV1', '110.50');\n"
                  "  WriteIniFile('panel.ini', 'lights', 'panel', '75');\n"
                  "  debug(ReadIniFile('panel.ini', 'radio', 'nav1'));\n"
                  "  debug(VarToStr(ReadIniFile('gone.ini', 'a', 'b')));\n"
                  "  WriteIniFile('gone.ini', 'a', 'b', 'c');"),
              (Lines{"118.25", "3", "0", "110.50",
                     "Error in CODE \"A\", Error type= File INI not Exists, Filename=" +
                         (folder / "gone.ini").string(),
                     "0",
                     "Error in CODE \"A\", Error type= File INI not Exists, Filename=" +
                         (folder / "gone.ini").string()}));
    EXPECT_FALSE(std::filesystem::exists(folder / "gone.ini"));
    std::ifstream in(ini);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(
        text,
        "; cockpit\n[Lights]\nPanel=75\n\n[Radio]\nCOM1=118.25\nNAV1=110.50\n[Gear]\nDelay=3\n");
}

TEST_F(Builtins, LinkProceduresReachTheLinks) {
    // The fake link returns these fixed values and records each call in order. The 4294967296
    // written, above 32 bits, reaches the link unchanged.
    links.iocp_value = 42;
    links.ifly_value = 3;
    links.fsuipc_value = -2;
    EXPECT_EQ(run("  WriteIocp(2, 100, 7);\n"
                  "  RegIOCPOffset(2, 101);\n"
                  "  debug(IntToStr(ReadIocp(2, 101)));\n"
                  "  WriteIocpKey(1, 2, 3);\n"
                  "  WriteIocpServer(5, 6);\n"
                  "  InitOffsetFSUIPC(1376, 4);\n"
                  "  WriteFSUIPC(1376, 8, '4294967296');\n"
                  "  debug(VarToStr(ReadFSUIPC(1376, 4)));\n"
                  "  WriteIFLY(12, 1);\n"
                  "  RegIFLYOffset(3);\n"
                  "  debug(VarToStr(ReadIFLY(3)));\n"
                  "  debug(sendkey('Notepad', 'a'));"),
              (Lines{"42", "-2", "3", "OK"}));
    EXPECT_EQ(links.calls,
              (Lines{"iocp 2 100=7", "register 2 101", "read iocp 2 101", "key 1 2=3", "server 5=6",
                     "register fsuipc 1376 4", "fsuipc 1376 8=4294967296", "read fsuipc 1376 4",
                     "ifly 12 1", "register ifly 3", "read ifly 3", "keys Notepad a"}));
}

TEST_F(Builtins, FsuipcReadsGiveASignedIntegerOfTheSizeAsked) {
    links.fsuipc_value = -1;
    // Size 3 is not read: both reads give 0 of type 3 with no call, while the write still makes
    // one call, so the count is 1.
    struct Case {
        const char* size;
        const char* var_type;
        const char* value;
        std::size_t link_calls; // two reads and the write
    };
    // A size the link cannot read never reaches it; writes take 1 to 8 bytes.
    const Case cases[] = {{"1", "16", "-1", 3}, {"2", "2", "-1", 3}, {"4", "3", "-1", 3},
                          {"8", "20", "-1", 3}, {"3", "3", "0", 1},  {"0", "3", "0", 0},
                          {"16", "3", "0", 0},  {"-4", "3", "0", 0}};
    for (const Case& c : cases) {
        links.calls.clear();
        const std::string read = std::string("ReadFSUIPC(100, ") + c.size + ")";
        EXPECT_EQ(run("  debug(IntToStr(VarType(" + read + ")) + ' ' + VarToStr(" + read +
                      "));\n  WriteFSUIPC(100, " + c.size + ", 1);"),
                  Lines{std::string(c.var_type) + " " + c.value})
            << c.size;
        EXPECT_EQ(links.calls.size(), c.link_calls) << c.size;
    }
}

TEST_F(Builtins, WithoutLinksReadsGiveTheirEmptyResultsAndSendkeyFindsNoWindow) {
    // A model without link objects: every read gives 0, ReadIFLY's result has type code 0, and
    // sendkey returns an error text instead of failing the call. Run logs Running and no compile
    // line first.
    THostModel bare(std::make_unique<TSimController>(TSimSetup{}, nullptr), TProgramKind::editor,
                    &clock, nullptr);
    const int a = bare.modules.add_newcode("A");
    bare.modules.host(a)->Code_ = "PROGRAM A;\nBegin\n"
                                  "  debug(VarToStr(ReadIocp(1, 5)));\n"
                                  "  debug(VarToStr(ReadFSUIPC(1376, 4)));\n"
                                  "  debug(IntToStr(VarType(ReadIFLY(2))));\n"
                                  "  debug(sendkey('Flight Simulator', '{F1}'));\n"
                                  "End.";
    bare.modules.host(a)->Run();
    EXPECT_EQ(
        bare.shell.log_list(),
        (Lines{
            "CODE=\"A\", Running", "Code=\"A\", Text=\"0\"", "Code=\"A\", Text=\"0\"",
            "Code=\"A\", Text=\"0\"",
            "Code=\"A\", Text=\"Error: Flight Simulator Application windows not found\xC2\xA1\""}));
}

} // namespace
} // namespace veltran::test
