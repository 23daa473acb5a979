/*
 * Checks the byte-to-Unicode mapping of report text, first one byte at a time and then for whole
 * strings in UTF-8 and UTF-16. The last test covers a separate Latin-1 conversion, in which a
 * byte's value is its code point. The tests share no state.
 */
#include "report/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace stalvo {
namespace {

TEST(Cp437, DecodesEveryByteToOneVisibleCharacter) {
    const struct {
        unsigned char byte;
        char16_t unicode;
    } cases[] = {
        {0x00, u' '},      {0x01, u'\u263A'}, {0x09, u'\u25CB'}, {0x0A, u'\n'},
        {0x0D, u'\r'},     {0x1B, u'\u2190'}, {0x20, u' '},      {0x41, u'A'},
        {0x7E, u'~'},      {0x7F, u'\u2302'}, {0x80, u'\u00C7'}, {0xB3, u'\u2502'},
        {0xB4, u'\u2524'}, {0xBF, u'\u2510'}, {0xC0, u'\u2514'}, {0xC1, u'\u2534'},
        {0xC2, u'\u252C'}, {0xC3, u'\u251C'}, {0xC4, u'\u2500'}, {0xD9, u'\u2518'},
        {0xDA, u'\u250C'}, {0xFA, u'\u00B7'}, {0xFF, u'\u00A0'},
    };
    for (const auto& c : cases) {
        // Cast to int so that a failure prints the byte's number, not a raw character.
        EXPECT_EQ(Cp437Char(c.byte), c.unicode) << int{c.byte};
    }
    // Only CR and LF remain controls, so nothing in a report can steer a terminal.
    for (unsigned b = 0; b < 256; ++b) {
        const char16_t u = Cp437Char(static_cast<unsigned char>(b));
        if (b != 0x0A && b != 0x0D) {
            EXPECT_TRUE(u >= 0x20 && u != 0x7F && !(u >= 0x80 && u < 0xA0)) << b;
        }
    }
}

TEST(Cp437, ConvertsTextToUtf8AndUtf16) {
    const std::string box = "\xDA\xC4\xBF x\x7F\r\n";
    EXPECT_EQ(Cp437ToUtf8(box), "\u250C\u2500\u2510 x\u2302\r\n");
    EXPECT_EQ(Cp437ToUtf16(box), u"\u250C\u2500\u2510 x\u2302\r\n");
    EXPECT_EQ(Cp437ToUtf8("\x80\xE1"), "\u00C7\u00DF");
    EXPECT_EQ(Cp437ToUtf8(""), "");
}

TEST(Cp437, NameBoxBytesAsUtf8) {
    EXPECT_EQ(Latin1ToUtf8("O'MALLEY"), "O'MALLEY");
    // 0xC9 becomes U+00C9 here, where code page 437 has a box corner.
    EXPECT_EQ(Latin1ToUtf8("\xC9\xD1\xFF"), "\u00C9\u00D1\u00FF");
    // The length is given because a plain literal would end at the NUL.
    EXPECT_EQ(Latin1ToUtf8(std::string("A\0B", 3)), std::string("A\0B", 3));
    EXPECT_EQ(Latin1ToUtf8(""), "");
}

}  // namespace
}  // namespace stalvo
