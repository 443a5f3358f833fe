// The payload layers against fixtures made by openssl and Python
// (data/make_golden.sh), and payloads that do not decode.
#include "standalone/little_endian.h"
#include "standalone/payload_codec.h"
#include "standalone/zlib_stream.h"
#include "standalone_fixture.h"

#include <zlib.h>

namespace veltran::testing {
namespace {

// Each parameter names a fixture set. layer reads the file with that name and the given extension,
// one file per stage of the payload.
class GoldenLayers : public ::testing::TestWithParam<const char*> {
protected:
    std::string layer(const char* extension) const {
        return fixture(std::string(GetParam()) + "." + extension);
    }
};

// Each stage is checked alone against the fixture of the stage before, so a mismatch points at one
// layer. The whole pack_ansi_payload chain is checked last.
TEST_P(GoldenLayers, EachLayerIsTheIndependentToolsBytes) {
    const std::string p = layer("p");
    EXPECT_EQ(encrypt_layer(p, payload_key_text), layer("a"));
    EXPECT_EQ(base64_layer(layer("a")), layer("t"));
    EXPECT_EQ(zlib_layer(layer("t")), layer("z"));
    EXPECT_EQ(pack_ansi_payload(p, payload_key_text), layer("z"));
}

// Runs the same chain backwards from the fixture bytes.
TEST_P(GoldenLayers, TheIndependentPayloadUnpacksToItsText) {
    EXPECT_EQ(from_zlib_layer(layer("z")), layer("t"));
    EXPECT_EQ(from_base64_layer(layer("t")), layer("a"));
    EXPECT_EQ(unpack_ansi_payload(layer("z"), payload_key_text), layer("p"));
}

// A text over several Base64 lines, no text, and texts of one whole block
// and one block and a byte.
INSTANTIATE_TEST_SUITE_P(Fixtures, GoldenLayers,
                         ::testing::Values("known", "empty", "sixteen", "seventeen"));

TEST(PayloadLayers, AnEmptyTextIsItsLengthAlone) {
    // No characters give no blocks, only the four-byte length, here zero.
    EXPECT_EQ(encrypt_layer("", payload_key_text), std::string(4, '\0'));
    // The explicit length of 11 is needed, or construction from a C string would stop before the
    // trailing NUL.
    EXPECT_EQ(aes_encrypt_text("", payload_key_text), std::string("AAAAAA==\r\n\0", 11));
    EXPECT_EQ(unpack_payload(pack_payload("", payload_key_text), payload_key_text), "");
}

TEST(PayloadLayers, TheLastBlockIsFilledWithZerosThatTheLengthCuts) {
    const std::string a = encrypt_layer("0123456789ABCDEFG", payload_key_text);
    // 17 characters give the four-byte length, then one full block and one block holding the 17th
    // character.
    ASSERT_EQ(a.size(), 4u + 32u);
    const std::string second =
        aes256_ecb(a.substr(20), payload_aes_key(payload_key_text), TAesDirection::decrypt);
    EXPECT_EQ(second, "G" + std::string(15, '\0'));
    // The stored length, 17, cuts the 15 filler zeros off again.
    EXPECT_EQ(decrypt_layer(a, payload_key_text), "0123456789ABCDEFG");
}

TEST(PayloadLayers, CharactersOutsideTheCodePageComeBackAsQuestionMarks) {
    const std::string text =
        "\xCE\xA9 caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9B\xA9"; // Ω café € 🛩
    // Input and output are both UTF-8. The é and the € exist in the code page and come back as
    // they went; the other two characters do not.
    EXPECT_EQ(unpack_payload(pack_payload(text, payload_key_text), payload_key_text),
              "? caf\xC3\xA9 \xE2\x82\xAC ?");
}

TEST(PayloadLayers, AnotherKeyGivesOtherBytesOfTheSameLength) {
    const std::string z = fixture("known.z");
    // Another key text still passes every layer without an error, so only the content tells the
    // keys apart.
    const std::string p = unpack_ansi_payload(z, "{00000000-0000-0000-0000-000000000000}");
    EXPECT_EQ(p.size(), fixture("known.p").size());
    EXPECT_NE(p, fixture("known.p"));
}

// Only the first min(32, characters) bytes of the UTF-16 text are key
// material: a two-character key text keeps its first character alone.
TEST(PayloadLayers, AShortKeyTextKeepsAsManyBytesAsItHasCharacters) {
    EXPECT_EQ(payload_aes_key("AB"), payload_aes_key("AZ"));
    // Changing the first character does change the key, so the bytes that are kept do come from
    // the text.
    EXPECT_NE(payload_aes_key("AB"), payload_aes_key("BB"));
}

// A four-byte little-endian length followed by rest, for forging headers whose length does not
// match what follows.
std::string with_length(std::int32_t length, std::string_view rest) {
    std::string bytes;
    append_int32_le(bytes, length);
    return bytes.append(rest);
}

// Zeros that inflate to more than the largest project text gives.
std::string zlib_bomb() {
    // Deflates 128 rounds of this 1 MiB of zeros, 128 MiB in all, at level 1. The round with mb ==
    // 127 finishes the stream.
    const std::string zeros(1 << 20, '\0');
    z_stream z{};
    deflateInit(&z, 1);
    // All output goes into this one 1 MiB buffer, which is then cut to what deflate wrote.
    std::string out(1 << 20, '\0');
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    for (int mb = 0; mb < 128; ++mb) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        z.avail_in = static_cast<uInt>(zeros.size());
        deflate(&z, mb == 127 ? Z_FINISH : Z_NO_FLUSH);
    }
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    return out;
}

std::string known_z() {
    return fixture("known.z");
}

// One undecodable payload, the layer its TPayloadError must name, and a name that becomes the
// test's suffix.
struct BadPayload {
    const char* name;
    std::string (*payload)(); // made when the case runs
    TPayloadLayer layer;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const BadPayload& c, std::ostream* os) {
    *os << c.name;
}

class BadPayloads : public ::testing::TestWithParam<BadPayload> {};

TEST_P(BadPayloads, NameTheLayerThatFailed) {
    // Any exception other than TPayloadError escapes the try and fails the test too.
    try {
        unpack_payload(GetParam().payload(), payload_key_text);
        ADD_FAILURE() << "decoded";
    } catch (const TPayloadError& e) {
        EXPECT_EQ(e.layer(), GetParam().layer) << e.what();
        EXPECT_TRUE(std::string(e.what()).starts_with("Damaged CODE project, ")) << e.what();
    }
}

// The lengths n and l are each tried missing, too large and near 2^31; n is also tried negative.
// Failures of n are expected at the zlib layer and failures of l at the aes layer. Names go to
// gtest unchanged, so they must stay letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadPayloads,
    ::testing::Values(
        BadPayload{"not_zlib", [] { return std::string("plain text, no zlib header"); },
                   TPayloadLayer::zlib},
        BadPayload{"empty", [] { return std::string(); }, TPayloadLayer::zlib},
        BadPayload{"cut_short", [] { return known_z().substr(0, known_z().size() - 5); },
                   TPayloadLayer::zlib},
        BadPayload{"bytes_after_the_stream", [] { return known_z() + "x"; }, TPayloadLayer::zlib},
        BadPayload{"no_length", [] { return deflate_zlib("ab"); }, TPayloadLayer::zlib},
        BadPayload{"n_beyond_the_text",
                   [] { return deflate_zlib(with_length(100, "AAAAAA==\r\n")); },
                   TPayloadLayer::zlib},
        BadPayload{"n_near_2_31",
                   [] { return deflate_zlib(with_length(0x7FFFFFF0, "AAAAAA==\r\n")); },
                   TPayloadLayer::zlib},
        BadPayload{"n_negative", [] { return deflate_zlib(with_length(-1, "AAAAAA==\r\n")); },
                   TPayloadLayer::zlib},
        BadPayload{"inflates_beyond_any_project", zlib_bomb, TPayloadLayer::zlib},
        BadPayload{"not_base64", [] { return zlib_layer(std::string("#not*base64!\r\n\0", 15)); },
                   TPayloadLayer::base64},
        BadPayload{"no_room_for_l", [] { return zlib_layer(base64_layer("ab")); },
                   TPayloadLayer::aes},
        BadPayload{"l_beyond_the_blocks",
                   [] { return zlib_layer(base64_layer(with_length(17, std::string(16, 'x')))); },
                   TPayloadLayer::aes},
        BadPayload{
            "l_near_2_31",
            [] { return zlib_layer(base64_layer(with_length(0x7FFFFFF0, std::string(16, 'x')))); },
            TPayloadLayer::aes}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace veltran::testing
