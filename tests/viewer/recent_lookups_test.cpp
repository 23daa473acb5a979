// The recent lookups: newest first, at most 50, the file replaced whole, any bytes readable.
#include "viewer/recent_lookups.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "tests/support/scratch_folder.h"

namespace stalvo::viewer {
namespace {

using Names = std::vector<std::string>;

// Binary mode keeps each CR LF pair as it is on Windows too, so the comparisons see the file's
// real bytes. A file that cannot be opened gives an empty string, so a missing file shows up as a
// mismatch and not as an error of its own.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the next line opens it. Opening it this way also drops whatever the file held before.
void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(RecentLookupsTest, NewestFirstOnceEachFiftyAtMostKeptAcrossStarts) {
    test::ScratchFolder dir;
    const std::string path = dir.path() + std::string(kRecentFileName);
    RecentLookups recent(path);
    recent.Load();
    EXPECT_TRUE(recent.names().empty());
    recent.Add("ALPHA");
    recent.Add("BRAVO");
    // A name already held moves to the front and is not listed twice: ALPHA, BRAVO, ALPHA leaves
    // ALPHA, BRAVO.
    recent.Add("ALPHA");
    EXPECT_EQ(recent.names(), (Names{"ALPHA", "BRAVO"}));
    // The flush has to come before the file is read, because another thread writes it and the
    // bytes on disk could otherwise still be the old ones.
    recent.Flush();
    EXPECT_EQ(Bytes(path), "STALVO RECENT 1\r\nALPHA\r\nBRAVO\r\n");
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));

    // Sixty different names: the letter repeats after 26, but the number of X's grows with it. The
    // last, i = 59, has 59 % 26 = 7, an H, and 59 / 26 + 1 = 3 X's. With ALPHA and BRAVO that
    // makes 62 names, more than the limit, so the oldest must drop out.
    for (int i = 0; i < 60; ++i) {
        recent.Add("HORSE " + std::string(1, static_cast<char>('A' + i % 26)) +
                   std::string(static_cast<std::size_t>(i / 26 + 1), 'X'));
    }
    recent.Flush();
    // A second object on the same path stands for the next start of the program; it can know the
    // names only from the file.
    RecentLookups again(path);
    again.Load();
    ASSERT_EQ(again.names().size(), kRecentLimit);
    EXPECT_EQ(again.names(), recent.names());
    EXPECT_EQ(again.names().front(), "HORSE HXXX");  // the 60th added

    // Names the box could never hold are not kept.
    for (const char* refused : {"", "R2D2", "lower", "THIRTY-ONE CHARACTERS LONG NAME"}) {
        // Each of these breaks one rule: no characters at all, digits, lower-case letters, and 31
        // characters where 30 are the most.
        again.Add(refused);
    }
    EXPECT_EQ(again.names().front(), "HORSE HXXX");
}

TEST(RecentLookupsTest, AFileThatCannotBeReplacedKeepsItsOldNamesAndNothingIsRaised) {
    test::ScratchFolder dir;
    const std::string path = dir.path() + std::string(kRecentFileName);
    RecentLookups recent(path);
    recent.Add("ALPHA");
    recent.Flush();
    // The new file cannot be made: a folder stands where it would go.
    std::filesystem::create_directory(path + ".new");
    EXPECT_NO_THROW(recent.Add("BRAVO"));
    recent.Flush();
    // The list in memory takes BRAVO although the write failed, while the file keeps its last good
    // content.
    EXPECT_EQ(recent.names(), (Names{"BRAVO", "ALPHA"}));
    EXPECT_EQ(Bytes(path), "STALVO RECENT 1\r\nALPHA\r\n");

    // A damaged file on disk is an empty history, and the next name replaces it whole.
    Write(path, "STALVO RECENT 1\r\nALPHA\x01\r\n");
    RecentLookups damaged(path);
    damaged.Load();
    EXPECT_TRUE(damaged.names().empty());
    // With the folder gone the new file can be made again, so the next flush succeeds.
    std::filesystem::remove(path + ".new");
    damaged.Add("CHARLIE");
    damaged.Flush();
    EXPECT_EQ(Bytes(path), "STALVO RECENT 1\r\nCHARLIE\r\n");

    // The folder "gone" is never made, so reading and writing both fail here, yet the names must
    // still work in memory.
    RecentLookups nowhere(dir.path() + "gone/" + std::string(kRecentFileName));
    EXPECT_NO_THROW(nowhere.Load());
    EXPECT_NO_THROW(nowhere.Add("ALPHA"));
    EXPECT_NO_THROW(nowhere.Flush());
    EXPECT_EQ(nowhere.names(), (Names{"ALPHA"}));
}

// The file is written by the history's own thread; a program that ends right after its last
// lookups still leaves them all in the file, newest first, and no file half written.
TEST(RecentLookupsTest, LookupsRightBeforeTheEndAreAllInTheFileInOrder) {
    test::ScratchFolder dir;
    const std::string path = dir.path() + std::string(kRecentFileName);
    Names expected;
    for (int round = 0; round < 20; ++round) {
        // Each round's object ends with the loop body and no Flush is called, so the next round's
        // Load finds only what the destructor saw written.
        RecentLookups recent(path);
        recent.Load();
        EXPECT_EQ(recent.names(), expected) << "round " << round;
        // Quick lookups, some of them names seen before, then the end at once.
        for (int i = 0; i < 7; ++i) {
            // The names come round again: round 0 with i = 0 gives "HORSE AQ", and so does round 7
            // with i = 3, as 52 % 26 = 0 and 3 % 3 + 1 = 1.
            const std::string name = "HORSE " +
                                     std::string(1, static_cast<char>('A' + (round * 7 + i) % 26)) +
                                     std::string(static_cast<std::size_t>(i % 3 + 1), 'Q');
            recent.Add(name);
        }
        // Taken before the destructor runs, this is the list that the next round must read back.
        expected = recent.names();
    }
    EXPECT_EQ(Bytes(path), FormatRecentLookups(expected));
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
    EXPECT_EQ(expected.size(), kRecentLimit);
}

TEST(ParseRecentLookupsTest, DamagedFilesGiveAnEmptyOrPartialHistory) {
    const std::string h = "STALVO RECENT 1\r\n";
    struct Case {
        const char* what;
        std::string bytes;
        Names expected;
    };
    // Reading stops at the first line that breaks a rule and keeps the names before it; a wrong
    // header leaves nothing to keep. The zero byte case passes its length, 5, because the literal
    // would otherwise end at the zero.
    const Case cases[] = {
        {"no bytes", "", {}},
        {"another header", "STALVO RECENT 2\r\nALPHA\r\n", {}},
        {"the header without its line end", "STALVO RECENT 1", {}},
        {"line feeds alone", "STALVO RECENT 1\nALPHA\n", {}},
        {"a last line without its line end", h + "ALPHA\r\nBRAVO", {"ALPHA"}},
        {"an empty line ends it", h + "ALPHA\r\n\r\nBRAVO\r\n", {"ALPHA"}},
        {"a digit ends it", h + "ALPHA\r\nBRAVO 2\r\nCHARLIE\r\n", {"ALPHA"}},
        {"a lower-case letter ends it", h + "ALPHA\r\nbravo\r\n", {"ALPHA"}},
        {"a control byte ends it", h + "AL\tPHA\r\n", {}},
        {"a lone CR inside a name ends it", h + "AL\rPHA\r\nBRAVO\r\n", {}},
        {"31 bytes end it", h + std::string(31, 'A') + "\r\n", {}},
        {"30 bytes are a name", h + std::string(30, 'A') + "\r\n", {std::string(30, 'A')}},
        {"8-bit and punctuation bytes are kept",
         h + "\xC9T\xC9 O'NEIL-@.\x7F\r\n",
         {"\xC9T\xC9 O'NEIL-@.\x7F"}},
        {"a repeated name is taken once", h + "ALPHA\r\nBRAVO\r\nALPHA\r\n", {"ALPHA", "BRAVO"}},
        {"a zero byte ends it", h + std::string("A\0B\r\n", 5), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseRecentLookups(c.bytes), c.expected) << c.what;
    }
    // Seventy different names, NAA to NCR, all valid, so only the limit can shorten the result.
    std::string many = h;
    for (int i = 0; i < 70; ++i) {
        many += std::string{'N', static_cast<char>('A' + i / 26), static_cast<char>('A' + i % 26)} +
                "\r\n";
    }
    EXPECT_EQ(ParseRecentLookups(many).size(), kRecentLimit);
}

// Random changes to a good file never fail, and every name read back would be written again
// as it is.
TEST(ParseRecentLookupsTest, AnyBytesGiveNamesThatFollowTheRules) {
    const std::string good = FormatRecentLookups({"ALPHA", "BRAVO", "CHARLIE", "MISS O'MALLEY"});
    // The fixed seed gives the same changes in every run, so a failure can be repeated.
    std::mt19937 random(17);
    for (int i = 0; i < 2000; ++i) {
        std::string bytes = good;
        for (int k = 0; k < 3; ++k) {
            bytes[random() % bytes.size()] = static_cast<char>(random() % 256);
        }
        const Names names = ParseRecentLookups(bytes);
        // If a name that breaks the rules were let through, the second reading would stop at it
        // and give a shorter list.
        EXPECT_EQ(ParseRecentLookups(FormatRecentLookups(names)), names);
    }
}

TEST(RecentCursorTest, UpGoesOlderDownGoesNewerAndBackToTheEmptyBox) {
    const Names names{"ALPHA", "BRAVO", "CHARLIE"};
    RecentCursor cursor;
    EXPECT_EQ(cursor.Newer(names), "");
    EXPECT_FALSE(cursor.stepping());
    EXPECT_EQ(cursor.Older(names), "ALPHA");
    EXPECT_EQ(cursor.Older(names), "BRAVO");
    EXPECT_EQ(cursor.Older(names), "CHARLIE");
    // At the oldest name a further step stays there and is not counted, so the next step back
    // gives BRAVO at once.
    EXPECT_EQ(cursor.Older(names), "CHARLIE");
    EXPECT_EQ(cursor.Newer(names), "BRAVO");
    EXPECT_EQ(cursor.Newer(names), "ALPHA");
    EXPECT_EQ(cursor.Newer(names), "");
    EXPECT_FALSE(cursor.stepping());
    EXPECT_EQ(cursor.Older(Names{}), "");
    cursor.Older(names);
    // After a reset the next step starts from the newest name again, not from where the cursor
    // stood.
    cursor.Reset();
    EXPECT_EQ(cursor.Older(names), "ALPHA");
}

}  // namespace
}  // namespace stalvo::viewer
