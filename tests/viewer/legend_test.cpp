// The legend explains what the block really prints: its example is the formatter's own block,
// and every word, mark and code it names is one the formatter writes.
#include "viewer/legend.h"

#include <gtest/gtest.h>

#include "report/cp437.h"
#include "report/figures.h"
#include "report/tracks.h"
#include "tests/report/block_fixture.h"

namespace stalvo::viewer {
namespace {

std::vector<std::string> Lines(const std::string& text, std::string_view end) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(end, start)) != std::string::npos;
         start = at + end.size()) {
        lines.push_back(text.substr(start, at - start));
    }
    return lines;
}

std::size_t CodePoints(std::string_view utf8) {
    std::size_t count = 0;
    for (char c : utf8) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

std::string Trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

TEST(LegendTest, ItsExampleIsTheSampleRunnersBlockAsTheFormatterWritesIt) {
    const std::string legend = LegendText();
    const auto block = Lines(Cp437ToUtf8(stalvo::testing::SampleRunnerBytes()), "\r\n");
    ASSERT_GT(block.size(), 5u);
    std::string drawn;
    for (std::size_t i = 2; i < block.size(); ++i) {  // the two empty lines are not shown
        drawn += Trimmed(block[i]) + "\n";
    }
    EXPECT_NE(legend.find(drawn), std::string::npos) << drawn;
    for (const std::string& line : Lines(legend, "\n")) {
        EXPECT_LE(CodePoints(line), 80u) << line;
    }
}

TEST(LegendTest, NamesEveryConditionWordClassCodeMarkAndKey) {
    const std::string legend = LegendText();
    for (unsigned turf = 0; turf <= 1; ++turf) {
        // Indexes past 4 on turf have no word (the chart never uses them).
        for (unsigned index = 0; index < (turf == 0 ? 8u : 5u); ++index) {
            const std::string word = Trimmed(ConditionWord(turf, index));
            EXPECT_NE(legend.find(" " + word + " "), std::string::npos) << word;
        }
    }
    // The codes the legend lists, as the formatter writes them for each kind of class byte.
    const struct {
        std::uint8_t classByte;
        std::uint16_t amount;
    } classes[] = {{0x00, 25}, {0x01, 25}, {0x09, 0}, {0x02, 40}, {0x10, 0},
                   {0x48, 0},  {0x78, 0},  {0x08, 0}, {0x18, 0}};
    for (const auto& c : classes) {
        const std::string code =
            Trimmed(ClassCode(c.classByte, static_cast<std::uint16_t>(c.amount << 2)));
        EXPECT_NE(legend.find("  " + code + " "), std::string::npos) << code;
    }
    for (std::uint8_t course : {0x01, 0x02, 0x03, 0x20}) {
        EXPECT_NE(legend.find(std::string(" ") + SurfaceMark(course) + " "), std::string::npos)
            << SurfaceMark(course);
    }
    EXPECT_NE(legend.find("⌂"), std::string::npos);  // a person not on file
    const std::size_t keys = legend.find("\nKEYS\n");
    ASSERT_NE(keys, std::string::npos);
    for (const KeyUse& key : ViewerKeys()) {
        EXPECT_NE(legend.find("  " + std::string(key.key), keys), std::string::npos) << key.key;
        EXPECT_NE(legend.find(key.use, keys), std::string::npos) << key.use;
    }
}

}  // namespace
}  // namespace stalvo::viewer
