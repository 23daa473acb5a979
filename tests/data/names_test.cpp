/*
 * Checks the conversion between name text and its packed form, in which a character is a 5-bit
 * code and a byte string holds the codes from the high bit down. Packing refuses text that has no
 * code or is too long, while unpacking accepts any bytes, fills up with blanks and stops at 32
 * characters. The round trip joins the two: a packed name must come back as FitName would pad it.
 * The table of 32 characters in code order is shared by the tests and serves as their reference
 * for what can be packed.
 */
#include "data/names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stalvo {
namespace {

// Every character of the packed code, in code order.
const std::string kCodeChars = std::string(" '-.@ABCDEFGHIJKLMNOPQRSTUVWXYZ") + '\x7F';

TEST(UpperName, OnlyLettersChange) {
    const struct {
        std::string text;
        std::string upper;
    } cases[] = {
        {"o'brien-smith", "O'BRIEN-SMITH"},
        {"Silver Dawn 2", "SILVER DAWN 2"},
        {"az`{", "AZ`{"},            // the neighbours of 'a' and 'z' stay
        {"\xE9t\xE9", "\xE9T\xE9"},  // characters above 127 are not changed
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UpperName(c.text), c.upper) << c.text;
    }
}

// Longer text is cut at the end and shorter text is filled with blanks on the right, so the result
// has exactly n characters, even for n of 0.
TEST(FitName, ExactLength) {
    const struct {
        std::size_t n;
        std::string text;
        std::string fitted;
    } cases[] = {
        {24, "SILVER DAWN", "SILVER DAWN" + std::string(13, ' ')},
        {24, std::string(30, 'Q'), std::string(24, 'Q')},
        {24, std::string(24, 'Q'), std::string(24, 'Q')},
        {24, "", std::string(24, ' ')},
        {0, "ABC", ""},
        {3, "AB ", "AB "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FitName(c.n, c.text), c.fitted) << c.text << " to " << c.n;
    }
}

// The bytes 0x29 0x8E are 00101 00110 00111 and a spare 0 bit: codes 5, 6 and 7, which are A, B
// and C. Missing bytes count as zero bits, and code 0 is the blank.
TEST(UnpackName, DecodesLeadingCodes) {
    const struct {
        const char* what;
        std::string bytes;
        int n;
        std::string text;
    } cases[] = {
        {"zero bytes", std::string(16, '\0'), 24, std::string(24, ' ')},
        {"bytes of 255", std::string(16, '\xFF'), 24, std::string(24, '\x7F')},
        {"ABC", "\x29\x8E", 3, "ABC"},
        {"missing bytes are blanks", "\x29\x8E", 24, "ABC" + std::string(21, ' ')},
        {"empty text", "", 5, "     "},
        {"48 gives 32", std::string(30, '\xFF'), 48, std::string(32, '\x7F')},
        {"0 gives nothing", "\x29\x8E", 0, ""},
        {"negative gives nothing", "\x29\x8E", -4, ""},
        // Codes 1-4 in 5-bit fields: 00001 00010 00011 00100 -> 0x08 0x86 0x40 ...
        {"punctuation", "\x08\x86\x40", 5, "'-.@ "},
        // Only the first n bytes are packed bytes: a longer text's tail is ignored.
        {"later bytes ignored", std::string("\x29\x8E") + std::string(300, '\xFF'), 3, "ABC"},
    };
    for (const auto& c : cases) {
        // One overload turns the string into its text in place, so it works on a copy, and the
        // row's bytes stay as they were for the overload that returns the text.
        std::string text = c.bytes;
        UnpackName(text, c.n);
        EXPECT_EQ(text, c.text) << c.what;
        EXPECT_EQ(
            UnpackName(Bytes(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size()),
                       c.n),
            c.text)
            << c.what;
    }
}

TEST(PackName, ExampleAndErrors) {
    const auto packed = PackName("ABC", 24);
    ASSERT_TRUE(packed);
    // 24 codes of 5 bits are 120 bits, or 15 bytes. ABC fills the first two, and the blanks after
    // it leave the rest at zero.
    std::vector<std::uint8_t> expected(15, 0);
    expected[0] = 0x29;
    expected[1] = 0x8E;
    EXPECT_EQ(*packed, expected);
    EXPECT_EQ(PackName("", 48)->size(), 30u);
    EXPECT_FALSE(PackName("abc", 24)) << "lower case has no code";
    EXPECT_FALSE(PackName("R2D2", 24)) << "digits have no code";
    EXPECT_FALSE(PackName(std::string(25, 'A'), 24)) << "too long";
    EXPECT_FALSE(PackName("\xC9", 24));
    // The counter is wider than a character, so it can reach 256 and end the loop. All byte values
    // are tried, and only the 32 in the table may have a code.
    for (unsigned c = 0; c < 256; ++c) {
        const bool hasCode = kCodeChars.find(static_cast<char>(c)) != std::string::npos;
        EXPECT_EQ(PackedCode(static_cast<char>(c)).has_value(), hasCode) << c;
    }
}

TEST(PackName, RoundTrips) {
    const std::vector<std::string> names = {
        "ABC",
        "SILVER DAWN",
        "O'BRIEN-SMITH",
        "ST. ELMO'S FIRE @ DAWN",
        kCodeChars.substr(0, 24),
        kCodeChars.substr(8, 24),
        std::string(24, '\x7F'),
        std::string(24, 'Z'),
        "",
    };
    for (const std::size_t codes : {std::size_t{3}, std::size_t{24}, std::size_t{32}}) {
        for (const std::string& name : names) {
            // PackName gives no value for a name longer than the codes asked for, so with 3 codes
            // only ABC and the empty name are tried.
            if (name.size() > codes) {
                continue;
            }
            const auto packed = PackName(name, codes);
            ASSERT_TRUE(packed) << name;
            // The size is rounded up to whole bytes: 3 codes are 15 bits and take 2 bytes, and 32
            // codes are 160 bits and take 20.
            EXPECT_EQ(packed->size(), (codes * 5 + 7) / 8);
            EXPECT_EQ(UnpackName(*packed, static_cast<int>(codes)), FitName(codes, name)) << name;
        }
    }
    // A jockey name of 48 codes: the viewer reads back the first 32.
    const std::string jockey = kCodeChars + "QRSTUVWXYZ" + "ABCDEF";
    // The 32 code characters, 10 letters and 6 more make 48. The last 16 are packed but do not
    // come back.
    ASSERT_EQ(jockey.size(), 48u);
    EXPECT_EQ(UnpackName(*PackName(jockey, 48), 48), jockey.substr(0, 32));
}

TEST(PackedCode, CodeOrderIsCharacterOrder) {
    for (std::size_t i = 0; i < kCodeChars.size(); ++i) {
        EXPECT_EQ(PackedCode(kCodeChars[i]), i) << kCodeChars[i];
        if (i > 0) {
            // Codes rise with the unsigned character values. As the first code lies in the highest
            // bits, packed names compared byte by byte sort like their padded text.
            EXPECT_LT(static_cast<unsigned char>(kCodeChars[i - 1]),
                      static_cast<unsigned char>(kCodeChars[i]));
        }
    }
}

}  // namespace
}  // namespace stalvo
