// The readers of what a folder watch hands over, on bytes laid out as each system lays them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/platform/watch_events.h"

namespace stalvo::platform {
namespace {

namespace bits = inotify_bits;

using Bytes = std::vector<unsigned char>;

// Appends four bytes, either in this machine's order, as inotify writes its fields, or lowest byte
// first, as Windows records have them: 18 becomes 12 00 00 00 in hex.
void Word(Bytes& out, std::uint32_t value, bool native) {
    unsigned char word[4];
    if (native) {
        std::memcpy(word, &value, sizeof value);
    } else {
        for (int i = 0; i < 4; ++i) {
            word[i] = static_cast<unsigned char>(value >> (8 * i));
        }
    }
    out.insert(out.end(), word, word + 4);
}

// One inotify event; the name padded with NULs to `padded` bytes.
void Event(Bytes& out, std::uint32_t mask, const std::string& name, std::uint32_t padded,
           std::uint32_t watch = 1) {
    // The head is 16 bytes: watch, mask, cookie and the length of the name with its padding. The
    // cookie stays 0 in these tests.
    Word(out, watch, true);
    Word(out, mask, true);
    Word(out, 0, true);
    Word(out, padded, true);
    out.insert(out.end(), name.begin(), name.end());
    // `padded` must be at least the name's length, or this would cut bytes off. "CHART.IDX" padded
    // to 16 gets 7 NULs, which makes the event 32 bytes long.
    out.resize(out.size() + padded - name.size(), 0);
}

// One change record; `next` 0 for the last.
void Record(Bytes& out, std::uint32_t next, const std::u16string& name) {
    // `next` counts from the start of this record to the start of the following one. The caller
    // adds any padding between them.
    Word(out, next, false);
    Word(out, 3, false);
    // The length is in bytes, not in UTF-16 units: 18 for the nine letters of "HORSE.IDX".
    Word(out, static_cast<std::uint32_t>(2 * name.size()), false);
    for (const char16_t unit : name) {
        out.push_back(static_cast<unsigned char>(unit & 0xFF));
        out.push_back(static_cast<unsigned char>(unit >> 8));
    }
}

// Stands in for the name conversion handed to TakeNotifyRecords. Each unit is narrowed to one
// char, which is right only for ASCII names like those used here.
std::string Ascii(std::u16string_view name) {
    return std::string(name.begin(), name.end());
}

// What one reading gave, in one form for both readers. `gone` tells that the watch no longer
// stands for the folder; change records have no such result, so Records leaves it false.
struct Read {
    std::vector<std::string> names;
    bool all = false;
    bool gone = false;
};

Read Inotify(const Bytes& bytes) {
    FolderChanges changes;
    const bool gone = TakeInotifyEvents(bytes.data(), bytes.size(), changes);
    return {changes.names, changes.all, gone};
}

Read Records(const Bytes& bytes) {
    FolderChanges changes;
    TakeNotifyRecords(bytes.data(), bytes.size(), Ascii, changes);
    return {changes.names, changes.all, false};
}

// The reader has to step by the padded length but report the bare name. An event without a name
// adds neither an empty name nor `all`.
TEST(InotifyEvents, EntryEventsGiveTheirNamesWithoutThePadding) {
    Bytes bytes;
    Event(bytes, bits::kMovedTo, "CHART.IDX", 16);
    Event(bytes, bits::kCloseWrite, "HORSE.MAP", 32);
    Event(bytes, bits::kModify, "", 0);  // the folder's own change: no name
    const Read read = Inotify(bytes);
    EXPECT_EQ(read.names, (std::vector<std::string>{"CHART.IDX", "HORSE.MAP"}));
    EXPECT_FALSE(read.all);
    EXPECT_FALSE(read.gone);
}

// All four set `all`, since no single entry can be named. The overflow alone leaves the watch
// standing: events were lost, but the folder is still there.
TEST(InotifyEvents, AnOverflowOrTheFolderGoneMeansAnyFileMayHaveChanged) {
    struct Case {
        const char* what;
        std::uint32_t mask;
        bool gone;
    };
    for (const Case c :
         {Case{"overflow", bits::kQueueOverflow, false}, Case{"deleted", bits::kDeleteSelf, true},
          Case{"moved", bits::kMoveSelf, true}, Case{"unmounted", bits::kUnmount, true}}) {
        Bytes bytes;
        Event(bytes, c.mask, "", 0);
        const Read read = Inotify(bytes);
        EXPECT_TRUE(read.all) << c.what;
        EXPECT_EQ(read.gone, c.gone) << c.what;
    }
}

TEST(InotifyEvents, AnEventCutShortEndsTheReadingWithWhatCameBefore) {
    Bytes bytes;
    Event(bytes, bits::kCreate, "jockey.IDX", 16);
    Event(bytes, bits::kDelete, "jockey.MAP", 16);
    // Each event takes 32 bytes, so 63 remain. Only the last padding NUL is missing, yet the
    // second event is dropped although its name is complete.
    bytes.resize(bytes.size() - 1);
    EXPECT_EQ(Inotify(bytes).names, std::vector<std::string>{"jockey.IDX"});
    // 16 bytes of head and 4 of the name.
    bytes.resize(20);  // a head and part of its name
    EXPECT_TRUE(Inotify(bytes).names.empty());
}

// A descriptor that watches the folder (watch 1) and the two folders above it on its path
// (watch 2 for its entry "Stalvo", watch 3 for "Data").
TEST(InotifyEvents, AFolderAboveChangedOnThePathMeansThePathMayNameAnotherFolder) {
    // Each pair is a watch number and the one entry in that folder which lies on the path. "Data"
    // therefore counts under watch 3 and is just another entry under watch 2.
    const std::vector<WatchedAbove> above{{2, "Stalvo"}, {3, "Data"}};
    struct Case {
        const char* what;
        std::uint32_t watch;
        std::uint32_t mask;
        const char* name;
        bool gone;  // and `all`
    };
    for (const Case c : {
             Case{"the path's entry moved away", 3, bits::kMovedFrom, "Data", true},
             Case{"another put at the path", 2, bits::kMovedTo, "Stalvo", true},
             Case{"the path's entry removed", 3, bits::kDelete, "Data", true},
             Case{"the path's entry's rights changed", 2, bits::kAttrib, "Stalvo", true},
             Case{"a folder above itself moved", 2, bits::kMoveSelf, "", true},
             Case{"a watch given up", 3, bits::kIgnored, "", true},
             Case{"a watch nobody set", 9, bits::kCreate, "Data", true},
             Case{"another entry of a folder above", 3, bits::kCreate, "Data.new", false},
             Case{"the other folder's entry", 2, bits::kDelete, "Data", false},
         }) {
        Bytes bytes;
        // Events of the folder itself stand before and after the case's event. Both names must
        // come out even when the path is lost, so reading goes on past that event, and names from
        // the folders above are never reported as changed files.
        Event(bytes, bits::kCloseWrite, "HORSE.IDX", 16, 1);
        Event(bytes, c.mask, c.name, 16, c.watch);
        Event(bytes, bits::kCreate, "CHART.MAP", 16, 1);
        FolderChanges changes;
        const bool gone = TakeInotifyEvents(bytes.data(), bytes.size(), 1, above, changes);
        EXPECT_EQ(gone, c.gone) << c.what;
        EXPECT_EQ(changes.all, c.gone) << c.what;
        EXPECT_EQ(changes.names, (std::vector<std::string>{"HORSE.IDX", "CHART.MAP"})) << c.what;
    }
    // An overflow has no watch of its own: any file may have changed, the path still holds.
    Bytes bytes;
    // inotify gives an overflow the watch number -1, which is this value in 32 bits. It must not
    // be taken for a watch nobody set, which would end the watch.
    Event(bytes, bits::kQueueOverflow, "", 0, 0xFFFFFFFFu);
    FolderChanges changes;
    EXPECT_FALSE(TakeInotifyEvents(bytes.data(), bytes.size(), 1, above, changes));
    EXPECT_TRUE(changes.all);
}

TEST(NotifyRecords, AChainGivesEveryName) {
    Bytes bytes;
    Record(bytes, 32, u"CHART.IDX");  // 12 + 18 bytes, then 2 to the next 4-byte boundary
    // The zeros fill the first record up to 32, the offset its `next` gives; the second record has
    // to start exactly there.
    bytes.resize(32, 0);
    Record(bytes, 0, u"CHART.MAP");
    const Read read = Records(bytes);
    EXPECT_EQ(read.names, (std::vector<std::string>{"CHART.IDX", "CHART.MAP"}));
    EXPECT_FALSE(read.all);
}

// The record is 30 bytes long. Cutting 2 leaves 16 of the 18 name bytes it announces, a `next` of
// 64 points beyond the buffer, and a `next` of 4 points back into the record's own 12-byte head.
TEST(NotifyRecords, AChainThatCannotBeReadWholeMeansAnyFileMayHaveChanged) {
    struct Case {
        const char* what;
        std::uint32_t next;
        std::size_t cut;  // bytes taken off the end
    };
    for (const Case c : {Case{"name past the end", 0, 2}, Case{"next past the end", 64, 0},
                         Case{"next inside the record", 4, 0}}) {
        Bytes bytes;
        Record(bytes, c.next, u"HORSE.IDX");
        bytes.resize(bytes.size() - c.cut);
        const Read read = Records(bytes);
        EXPECT_TRUE(read.all) << c.what;
        // The record's own name may be reported or not, but a broken chain must not yield a second
        // one.
        EXPECT_LE(read.names.size(), 1U) << c.what;
    }
}

}  // namespace
}  // namespace stalvo::platform
