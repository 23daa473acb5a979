// Typed text as the name box's 8-bit bytes, the same for both window systems' UTF-16 text.
#include "viewer/name_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace stalvo::viewer {
namespace {

TEST(NameRulesTest, TypedTextIsOneByteForEachCharacter) {
    const struct {
        std::u16string typed;
        std::string bytes;
    } cases[] = {
        {u"", ""},
        {u"miss o'hara", "miss o'hara"},
        {u"CAF\u00C9 \u00FF", "CAF\xC9 \xFF"},  // Latin-1 as it is
        {u"\u0416\u20AC", "??"},                // beyond Latin-1
        {u"A\U0001F40EB", "A?B"},               // one emoji, two units: one '?'
        {u"\U0001F40E\U0001F3C7", "??"},        // two of them
        {std::u16string(u"X\xD83D"), "X?"},     // a high half at the end
        {std::u16string(u"\xDC0E"
                        u"Y"),
         "?Y"},                                         // a low half alone
        {std::u16string(u"\xD83D\xD83D\xDC0E"), "??"},  // a lone half, then a pair
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TypedTextBytes(c.typed), c.bytes) << c.bytes;
    }
}

}  // namespace
}  // namespace stalvo::viewer
