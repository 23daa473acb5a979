// Numbers in the tools' lines, grouped by thousands and counted in words, and the folders they
// name.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tools/cli/messages.h"
#include "tools/cli/progress.h"

namespace stalvo::cli {
namespace {

// A whole number of groups (3, 6, 9 digits) starts with a digit, never with a separator.
TEST(GroupedTest, ThousandsAreSeparatedAndNothingLeads) {
    const struct {
        std::uint64_t number;
        const char* text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {65535, "65,535"},
        {999999, "999,999"},
        {1000000, "1,000,000"},
        {123456789, "123,456,789"},
        {1000000000, "1,000,000,000"},
        {18446744073709551615u, "18,446,744,073,709,551,615"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Grouped(c.number), c.text);
    }
}

TEST(GroupedTest, CountsOfOneAndOfNoneAreWordedRight) {
    EXPECT_EQ(Counted(0, "horse"), "0 horses");
    EXPECT_EQ(Counted(1, "horse"), "1 horse");
    EXPECT_EQ(Counted(2, "fault"), "2 faults");
    EXPECT_EQ(Counted(500000, "horse"), "500,000 horses");
}

// A folder is named without the separator at its end; the root keeps its own.
TEST(PathTextTest, TheRootIsNamedAsItselfAndOtherFoldersWithoutTheirSeparator) {
    const struct {
        const char* path;
        const char* text;
    } cases[] = {
        {"/", "/"}, {"//", "/"}, {"/x/set/", "/x/set"}, {"/x/set", "/x/set"}, {"set//", "set"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PathText(c.path), c.text) << c.path;
    }
#ifndef _WIN32
    EXPECT_EQ(FolderFault("/", std::make_error_code(std::errc::permission_denied)),
              "/: permission denied");
#endif
}

}  // namespace
}  // namespace stalvo::cli
