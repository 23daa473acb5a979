// Typed text as the name box's 8-bit bytes, the same for both window systems' UTF-16 text.
#include "viewer/name_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace stalvo::viewer {
namespace {

TEST(NameRulesTest, TypedTextIsOneByteForEachCharacterTheBoxCanHold) {
    const struct {
        std::u16string typed;
        std::string bytes;
    } cases[] = {
        {u"", ""},
        {u"miss o'hara", "miss o'hara"},
        {u"CAF\u00C9 \u00FF", "CAF\xC9 \xFF"},  // Latin-1 as it is
        {u"A\u0416\u20ACB", "AB"},              // beyond Latin-1: no byte
        {u"A\U0001F40EB", "AB"},                // one emoji, two units
        {u"\U0001F40E\U0001F3C7", ""},          // two of them
        {std::u16string(u"X\xD83D"), "X"},      // a high half at the end
        {std::u16string(u"\xDC0E"
                        u"Y"),
         "Y"},                                        // a low half alone
        {std::u16string(u"\xD83D\xD83D\xDC0E"), ""},  // a lone half, then a pair
        {u"A?B", "A?B"},                              // a question mark typed is one
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TypedTextBytes(c.typed), c.bytes) << c.bytes;
    }
}

// What the box keeps of any change of its text, typed or pasted alike: what no key puts in is
// left out.
TEST(NameRulesTest, TheBoxKeepsUpperCaseLettersWithoutDigitsOrControlCharacters) {
    using namespace std::string_literals;
    const struct {
        std::string text;
        std::string kept;
    } cases[] = {
        {"copper kettle", "COPPER KETTLE"},
        {"run-around sue2", "RUN-AROUND SUE"},
        {"A\tB\r\nC", "ABC"},      // a TAB and a line break pasted
        {"A\0B\x1b[2J"s, "AB[J"},  // a NUL and an escape sequence
        {"A\x7f\x80\x9b\x9f"
         "B",
         "AB"},                                    // DEL and the C1 controls of Latin-1
        {"caf\xe9 \xa0\xff", "CAF\xc9 \xa0\xff"},  // the rest of Latin-1 is kept
        {std::string(40, 'w'), std::string(kNameEditMaxLength, 'W')},
        {"\t" + std::string(35, 'x'), std::string(kNameEditMaxLength, 'X')},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NameBoxText(c.text), c.kept) << c.text;
    }
}

}  // namespace
}  // namespace stalvo::viewer
