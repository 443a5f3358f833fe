// The payload at the end of an executable: written, replaced, removed, and
// trailers that do not describe the file.
#include "standalone/embedded_data.h"
#include "standalone/exe_trailer.h"
#include "standalone/payload_codec.h"
#include "standalone_fixture.h"

namespace veltran::testing {
namespace {

const std::string program = "\x7F"
                            "ELF pretend program bytes";

class EmbeddedData : public FileTest {
protected:
    std::string exe() const { return path("player"); }
    TEmbedDataIntoExe embed() const { return TEmbedDataIntoExe(exe()); }
};

TEST_F(EmbeddedData, APayloadIsAppendedWithItsTrailer) {
    write("player", program);
    embed().SetExecutableData("payload");
    EXPECT_EQ(read(exe()),
              program + "payload" + encode_trailer({static_cast<std::int32_t>(program.size()), 7}));
    EXPECT_EQ(embed().ExecutableDataSize(), 7);
    EXPECT_TRUE(embed().ExecutableHasPreviousSavedData());
    EXPECT_EQ(embed().GetExecutableData(), "payload");
}

TEST_F(EmbeddedData, WritingAgainReplacesThePayloadAtTheSameOffset) {
    write("player", program);
    embed().SetExecutableData("first payload");
    embed().SetExecutableData("second");
    EXPECT_EQ(read(exe()),
              program + "second" + encode_trailer({static_cast<std::int32_t>(program.size()), 6}));
}

TEST_F(EmbeddedData, AnEmptyPayloadOrARemovalLeavesTheProgramAlone) {
    write("player", program);
    embed().SetExecutableData("payload");
    embed().SetExecutableData("");
    EXPECT_EQ(read(exe()), program);
    embed().SetExecutableData("payload");
    embed().RemoveExecutableData();
    EXPECT_EQ(read(exe()), program);
    embed().RemoveExecutableData();
    EXPECT_EQ(read(exe()), program);
}

std::string marker() {
    return std::string(trailer_marker.begin(), trailer_marker.end());
}

// Files that carry no payload: too short, no marker, a size of 0 or less,
// a trailer cut off.
TEST_F(EmbeddedData, FilesWithoutAPayloadReadAsEmpty) {
    const std::string built =
        program + "payload" + encode_trailer({static_cast<std::int32_t>(program.size()), 7});
    const std::string cases[] = {
        "",
        marker() + std::string(8, '\0'), // 24 bytes
        program + std::string(24, '\0'), // no marker
        program + encode_trailer({static_cast<std::int32_t>(program.size()), 0}),
        program + "x" + encode_trailer({static_cast<std::int32_t>(program.size()), -1}),
        built.substr(0, built.size() - 1), // truncated
        built.substr(0, program.size() + 3),
    };
    for (const std::string& content : cases) {
        write("player", content);
        EXPECT_FALSE(embed().ExecutableHasPreviousSavedData()) << content;
        EXPECT_EQ(embed().GetExecutableData(), "") << content;
    }
}

// The size is never allocated before it is checked against the file.
TEST_F(EmbeddedData, ATrailerThatDoesNotDescribeTheFileIsRefused) {
    const auto s = static_cast<std::int32_t>(program.size());
    const TTrailer cases[] = {
        {s, 8},              // overlaps the trailer
        {s + 100, 7},        // beyond the end
        {s, 0x7FFFFFF0},     // near 2^31
        {-7, 14},            // before the start
        {0, 7},              // a gap before the trailer
        {s + 7, 0x7FFFFFFF}, // offset + size past 2^31
    };
    for (const TTrailer& t : cases) {
        write("player", program + "payload" + encode_trailer(t));
        const std::string before = read(exe());
        try {
            embed().GetExecutableData();
            ADD_FAILURE() << t.offset << " " << t.size;
        } catch (const TPayloadError& e) {
            EXPECT_EQ(e.layer(), TPayloadLayer::trailer) << e.what();
        }
        EXPECT_THROW(embed().RemoveExecutableData(), TPayloadError);
        EXPECT_EQ(read(exe()), before) << "a refused trailer cuts nothing";
    }
}

TEST_F(EmbeddedData, AMissingFileIsAFileError) {
    EXPECT_THROW(embed().ExecutableDataSize(), TFileError);
    EXPECT_THROW(embed().SetExecutableData("x"), TFileError);
}

} // namespace
} // namespace veltran::testing
