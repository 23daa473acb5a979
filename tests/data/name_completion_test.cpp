// Names on file from their first letters: both runs merged, a short walk, no scan; then names
// by a later word, from the word index.
#include "data/name_completion.h"

#include "data/horse_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>

#include "data_fixture.h"
#include "tests/support/alloc_count.h"

namespace stalvo {
namespace {

using test::ScratchFolder;
using testing::Horse;

// Names are padded to 24 characters, or cut to that, before the sort, so the order is that of the
// fixed-width names that go to disk. A name given twice is kept twice.
std::vector<Horse> SortedHorses(std::vector<std::string> names) {
    for (auto& name : names) {
        name.resize(24, ' ');
    }
    std::sort(names.begin(), names.end());
    std::vector<Horse> horses;
    for (const auto& name : names) {
        horses.push_back(Horse{name});
    }
    return horses;
}

struct CompletionFolder {
    ScratchFolder folder;
    Horses horses;
    std::vector<std::int64_t> log;

    CompletionFolder(const std::vector<std::string>& first,
                     const std::vector<std::string>& second = {}) {
        testing::WriteHorses(folder.path(), SortedHorses(first), SortedHorses(second));
        horses.OpenHorseFiles(folder.path());
        horses.indexFile().SetReadLog(&log);
    }
    std::vector<std::string> Complete(const std::string& typed, const HorseWords* words = nullptr) {
        log.clear();
        NameCompletions found;
        CompleteHorseNames(horses, typed, found, words);
        std::vector<std::string> names;
        for (std::size_t i = 0; i < found.size(); ++i) {
            names.emplace_back(found[i]);
        }
        return names;
    }
};

using Names = std::vector<std::string>;

TEST(CompleteHorseNamesTest, Cases) {
    // BRAVO is in both runs. AARDVARK sorts before the whole first run, and ZZ TOP after it, so
    // the search is also tried where one run has nothing to give.
    CompletionFolder set({"ALPHA", "BRAVADO", "BRAVO", "CHARLIE", "MISS O'MALLEY", "SILVER",
                          "SILVER DAWN", "SILVERADO", "ZULU"},
                         {"AARDVARK", "BRAVE", "BRAVO", "SILVER-TIP", "ZZ TOP"});
    struct Case {
        const char* what;
        std::string typed;
        Names expected;
    };
    // SILVER followed by a blank still finds SILVER, because the stored name is padded with
    // blanks. In character order the blank comes first, then the hyphen, then the letters, which
    // puts SILVER-TIP between SILVER DAWN and SILVERADO although it lies in the other run.
    const Case cases[] = {
        {"both runs merged in order, a name in both once", "BRAV", {"BRAVADO", "BRAVE", "BRAVO"}},
        {"letters are taken in upper case", "brav", {"BRAVADO", "BRAVE", "BRAVO"}},
        {"a blank is a letter like the others", "SILVER ", {"SILVER", "SILVER DAWN"}},
        {"punctuation sorts below the letters",
         "SILVER",
         {"SILVER", "SILVER DAWN", "SILVER-TIP", "SILVERADO"}},
        {"the apostrophe", "MISS O'", {"MISS O'MALLEY"}},
        {"before every name", "AA", {"AARDVARK"}},
        {"after every name of the first run", "ZZ", {"ZZ TOP"}},
        {"nothing begins with it", "BRAVX", {}},
        {"a whole name", "CHARLIE", {"CHARLIE"}},
        {"past 24 characters the text is cut", "CHARLIE                  X", {"CHARLIE"}},
        {"an empty box", "", {}},
        {"a character outside the packed code", "BRAV,", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(set.Complete(c.typed), c.expected) << c.what;
    }
}

TEST(CompleteHorseNamesTest, TenAtMostTheFirstInOrder) {
    Names first;
    Names second;
    // The character codes decide the run: 'A' is 65, so BA goes to the second, and 'B' is 66, so
    // BB goes to the first. The names alternate, and the ten expected take five from each run.
    for (char c = 'A'; c <= 'Z'; ++c) {
        (c % 2 == 0 ? first : second).push_back(std::string("B") + c);
    }
    CompletionFolder set(first, second);
    EXPECT_EQ(set.Complete("B"),
              (Names{"BA", "BB", "BC", "BD", "BE", "BF", "BG", "BH", "BI", "BJ"}));
    EXPECT_EQ(set.Complete("BT"), (Names{"BT"}));
}

// Many random names in two runs against a plain sorted list of them all; every search reads
// at most 19 probes and 11 walked records per run, and allocates nothing.
TEST(CompleteHorseNamesTest, AgreesWithASortedListAndReadsOnlyAPathAndAWalk) {
    std::mt19937 random(15);
    const std::string letters = "ABC -'";
    auto randomName = [&] {
        std::string name(1 + random() % 6, 'A');
        for (char& c : name) {
            c = letters[random() % letters.size()];
        }
        name[0] = letters[random() % 3];
        return name.substr(0, name.find_last_not_of(' ') + 1);
    };
    std::set<std::string> firstSet;
    std::set<std::string> secondSet;
    for (int i = 0; i < 1500; ++i) {
        (i % 3 == 0 ? secondSet : firstSet).insert(randomName());
    }
    CompletionFolder set(Names(firstSet.begin(), firstSet.end()),
                         Names(secondSet.begin(), secondSet.end()));
    std::set<std::string> all;
    for (const auto& names : {firstSet, secondSet}) {
        for (std::string name : names) {
            name.resize(24, ' ');
            all.insert(name);
        }
    }
    for (int i = 0; i < 300; ++i) {
        std::string typed = randomName().substr(0, 1 + random() % 3);
        Names expected;
        for (auto it = all.lower_bound(typed);
             it != all.end() && expected.size() < 10 && it->compare(0, typed.size(), typed) == 0;
             ++it) {
            expected.push_back(it->substr(0, it->find_last_not_of(' ') + 1));
        }
        ASSERT_EQ(set.Complete(typed), expected) << '"' << typed << '"';
        EXPECT_LE(set.log.size(), 2u * (19 + 11)) << '"' << typed << '"';
    }
    set.horses.indexFile().SetReadLog(nullptr);
    NameCompletions found;
    const auto before = testing_support::AllocationCount();
    CompleteHorseNames(set.horses, "AB", found);
    EXPECT_EQ(testing_support::AllocationCount(), before);
}

// A HORSE.IDX run out of order (found by fuzzing): the walk took the names as they lay, so the
// list came out of order, with a name in both runs twice. The walk now ends at a name that sorts
// before the one before it. A name listed twice in a run (found by fuzzing too) ended the walk
// there, and the names after it were not offered: it is passed over.
TEST(CompleteHorseNamesTest, ARunOutOfOrderStillGivesNamesInOrderEachOnce) {
    // Unlike SortedHorses, this pads without sorting, so the records lie in the file in the order
    // given.
    const auto asStored = [](const Names& names) {
        std::vector<Horse> horses;
        for (std::string name : names) {
            name.resize(24, ' ');
            horses.push_back(Horse{name});
        }
        return horses;
    };
    struct Case {
        Names first;
        Names expected;
    };
    // In the first row the walk takes BRAVO and ends at BRAVADO, which sorts before it; BRAVE and
    // BRAVO come from the second run. In the last row the second BRAVURA is passed over and
    // BRAVADO ends the walk, so BRAVADO is not offered.
    const Case cases[] = {
        {{"BRAVO", "BRAVADO", "BRAVE"}, {"BRAVE", "BRAVO"}},
        {{"BRAVADO", "BRAVO", "BRAVO", "BRAVURA"}, {"BRAVADO", "BRAVE", "BRAVO", "BRAVURA"}},
        {{"BRAVADO", "BRAVADO", "BRAVADO", "BRAVURA"}, {"BRAVADO", "BRAVE", "BRAVO", "BRAVURA"}},
        {{"BRAVURA", "BRAVURA", "BRAVADO"}, {"BRAVE", "BRAVO", "BRAVURA"}},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        testing::WriteHorses(folder.path(), asStored(c.first), asStored({"BRAVE", "BRAVO"}));
        Horses horses;
        horses.OpenHorseFiles(folder.path());
        NameCompletions found;
        CompleteHorseNames(horses, "BRAV", found);
        Names names;
        for (std::size_t i = 0; i < found.size(); ++i) {
            names.emplace_back(found[i]);
        }
        EXPECT_EQ(names, c.expected) << c.first.front();
    }
}

TEST(CompleteHorseNamesTest, LeavesTheHorseRecordBufferAndAClosedPairAlone) {
    CompletionFolder set({"ALPHA", "BRAVO"});
    ASSERT_GT(set.horses.FindHorse("ALPHA                   "), 0);
    const auto buffer = set.horses.horseRecordBuffer();
    EXPECT_EQ(set.Complete("B"), (Names{"BRAVO"}));
    EXPECT_EQ(set.horses.horseRecordBuffer(), buffer);
    set.horses.CloseHorseFiles();
    EXPECT_EQ(set.Complete("B"), Names{});
}

// The word index of the HORSE.IDX in `folder`, its file kept at `wordsPath` (in the folder
// unless told otherwise).
HorseWords WordsOf(const std::string& folder, std::string wordsPath = {},
                   std::size_t passEntries = HorseWords::kDefaultPassEntries) {
    const auto file = platform::DiskFiles().OpenInput(folder + "HORSE.IDX");
    if (wordsPath.empty()) {
        wordsPath = folder + std::string(kWordsFileName);
    }
    return HorseWords::Open(platform::DiskFiles(), *file, wordsPath, nullptr, passEntries);
}

TEST(CompleteHorseNamesTest, ALaterWordFindsTheNameAfterThoseThatBeginWithIt) {
    CompletionFolder set({"AMERICAN BANNER", "BANNER BOY", "BANNERET", "RED BANNER", "SKY-BANNER",
                          "BANNER", "BIG RED BANNER BOY", "ZEBRA BANNER"},
                         {"ALL BANNERS", "OLD  BANNER", "RED BANNER"});
    const HorseWords words = WordsOf(set.folder.path());
    EXPECT_EQ(words.entryCount(), 10u);  // RED BANNER is in both runs
    struct Case {
        const char* what;
        std::string typed;
        Names expected;
    };
    const Case cases[] = {
        {"first the names that begin with it, then the others in name order",
         "BANNER",
         {"BANNER", "BANNER BOY", "BANNERET", "ALL BANNERS", "AMERICAN BANNER",
          "BIG RED BANNER BOY", "OLD  BANNER", "RED BANNER", "SKY-BANNER", "ZEBRA BANNER"}},
        {"lower case, and more than one word", "banner boy", {"BANNER BOY", "BIG RED BANNER BOY"}},
        {"a name with two such words is named once",
         "B",
         {"BANNER", "BANNER BOY", "BANNERET", "BIG RED BANNER BOY", "ALL BANNERS",
          "AMERICAN BANNER", "OLD  BANNER", "RED BANNER", "SKY-BANNER", "ZEBRA BANNER"}},
        {"only the start of a word counts", "ANNER", {}},
        {"a text that runs past the name's end", "BANNER BOYS", {}},
        {"an empty box", "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(set.Complete(c.typed, &words), c.expected) << c.what;
    }
    // Without the index (not built yet) only the names that begin with it.
    EXPECT_EQ(set.Complete("RED", nullptr), (Names{"RED BANNER"}));
    EXPECT_EQ(set.Complete("RED", &words), (Names{"RED BANNER", "BIG RED BANNER BOY"}));
}

// Random names against a plain scan of them all.
TEST(CompleteHorseNamesTest, LaterWordsAgreeWithAScanOfEveryName) {
    std::mt19937 random(7);
    const std::string letters = "AB -";
    std::set<std::string> names;
    while (names.size() < 800) {
        std::string name(2 + random() % 8, 'A');
        for (char& c : name) {
            c = letters[random() % letters.size()];
        }
        name[0] = 'A' + static_cast<char>(random() % 2);
        names.insert(name.substr(0, name.find_last_not_of(' ') + 1));
    }
    // Every third name in both runs; the index made in one pass, and in passes of a few
    // entries each (most pairs of leading letters then a pass of their own).
    Names second;
    std::size_t i = 0;
    for (const std::string& name : names) {
        if (i++ % 3 == 0) {
            second.push_back(name);
        }
    }
    CompletionFolder set(Names(names.begin(), names.end()), second);
    const HorseWords onePass = WordsOf(set.folder.path(), set.folder.path() + "one.idx");
    const HorseWords manyPasses = WordsOf(set.folder.path(), set.folder.path() + "many.idx", 5);
    EXPECT_EQ(onePass.entryCount(), manyPasses.entryCount());
    std::set<std::string> padded;
    for (std::string name : names) {
        name.resize(24, ' ');
        padded.insert(name);
    }
    for (int i = 0; i < 200; ++i) {
        std::string typed(1 + random() % 3, 'A');
        for (char& c : typed) {
            c = letters[random() % 2];
        }
        Names expected;
        for (const std::string& name : padded) {
            if (expected.size() < 10 && name.compare(0, typed.size(), typed) == 0) {
                expected.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
            }
        }
        for (const std::string& name : padded) {
            bool later = false;
            for (std::size_t j = 1; j + typed.size() <= name.size(); ++j) {
                const bool starts = name[j] != ' ' && (name[j - 1] == ' ' || name[j - 1] == '-');
                later = later || (starts && name.compare(j, typed.size(), typed) == 0);
            }
            if (expected.size() < 10 && later && name.compare(0, typed.size(), typed) != 0) {
                expected.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
            }
        }
        ASSERT_EQ(set.Complete(typed, &onePass), expected) << '"' << typed << '"';
        ASSERT_EQ(set.Complete(typed, &manyPasses), expected) << '"' << typed << '"';
    }
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The words file is made once for a HORSE.IDX and found made after; one that is cut, damaged or
// made from another HORSE.IDX is made again, and the answers are this HORSE.IDX's.
TEST(HorseWordsTest, TheFileIsUsedOnlyWhenItWasMadeFromThisHorseIndex) {
    CompletionFolder set({"AMERICAN BANNER", "BANNER BOY", "RED BANNER"});
    CompletionFolder other({"OLD BANNER"});
    const std::string path = set.folder.path() + std::string(kWordsFileName);
    EXPECT_TRUE(WordsOf(set.folder.path()).made());
    EXPECT_FALSE(WordsOf(set.folder.path()).made());
    const std::string sound = ReadAll(path);
    const std::size_t frame = HorseWords::kHeaderSize + 8;
    ASSERT_EQ(sound.size(), frame + 3 * HorseWords::kEntrySize);

    struct Case {
        const char* what;
        std::function<std::string(std::string)> damage;
    };
    const Case cases[] = {
        {"cut by one byte", [](std::string b) { return b.substr(0, b.size() - 1); }},
        {"cut by one entry and its count",
         [](std::string b) { return b.substr(0, b.size() - HorseWords::kEntrySize - 8); }},
        {"an entry cut out, the count kept",
         [](std::string b) { return b.erase(HorseWords::kHeaderSize, HorseWords::kEntrySize); }},
        {"cut inside the header", [](std::string b) { return b.substr(0, 20); }},
        {"empty", [](std::string) { return std::string(); }},
        {"another version", [](std::string b) { return b.replace(8, 1, 1, '\x09'); }},
        {"another HORSE.IDX's", [&](std::string) {
             WordsOf(other.folder.path(), path);
             return ReadAll(path);
         }}};
    for (const Case& c : cases) {
        WriteAll(path, c.damage(sound));
        const HorseWords words = WordsOf(set.folder.path());
        EXPECT_TRUE(words.made()) << c.what;
        EXPECT_EQ(ReadAll(path), sound) << c.what;
        EXPECT_EQ(set.Complete("BANNER", &words),
                  (Names{"BANNER BOY", "AMERICAN BANNER", "RED BANNER"}))
            << c.what;
    }
}

// A words file cut or overwritten under an index in use never leads a read astray: the
// suggestions are then those the file still gives, or only the names that begin with the text.
TEST(HorseWordsTest, AFileCutOrDamagedUnderTheIndexIsNoFault) {
    CompletionFolder set({"AMERICAN BANNER", "BANNER BOY", "BIG RED BANNER", "RED BANNER"});
    const std::string path = set.folder.path() + std::string(kWordsFileName);
    const HorseWords words = WordsOf(set.folder.path());
    const std::string sound = ReadAll(path);

    std::filesystem::resize_file(path, HorseWords::kHeaderSize + HorseWords::kEntrySize + 3);
    EXPECT_EQ(set.Complete("BANNER", &words), (Names{"BANNER BOY"}));
    EXPECT_EQ(set.Complete("RED", &words), (Names{"RED BANNER"}));

    // Every byte of every entry set: codes past the letters, places past the name's end.
    std::string garbage = sound;
    std::fill(garbage.begin() + HorseWords::kHeaderSize, garbage.end() - 8, '\xFF');
    WriteAll(path, garbage);
    for (const char* typed : {"A", "BANNER", "\x7F", "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZ"}) {
        const Names found = set.Complete(typed, &words);
        EXPECT_LE(found.size(), kCompletionLimit) << typed;
    }
}

// An entry damaged where the file's frame is whole (the reader takes the file) names no name
// whose later word does not begin with the text: here AMERICAN BANNER's entry (its word at 9)
// made XBANNER's, its word at 1, which sorts where BANNER's entries do.
TEST(HorseWordsTest, AnEntryDamagedInASoundFileNamesNoNameWithoutTheWord) {
    CompletionFolder set({"AMERICAN BANNER", "XBANNER"});
    const std::string path = set.folder.path() + std::string(kWordsFileName);
    ASSERT_EQ(WordsOf(set.folder.path()).entryCount(), 1u);
    const std::string horseIndex = ReadAll(set.folder.path() + "HORSE.IDX");
    std::string damaged = ReadAll(path);
    damaged.replace(HorseWords::kHeaderSize, 15, horseIndex.substr(2 * 32, 15));
    damaged[HorseWords::kHeaderSize + 15] = 1;
    WriteAll(path, damaged);
    const HorseWords words = WordsOf(set.folder.path());
    ASSERT_FALSE(words.made());
    EXPECT_EQ(set.Complete("BANNER", &words), Names{});
    EXPECT_EQ(set.Complete("X", &words), (Names{"XBANNER"}));
}

}  // namespace
}  // namespace stalvo
