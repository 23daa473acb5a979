// Any bytes as what a folder watch hands over: inotify events (Linux) or a chain of directory
// change records (Windows), read by the readers both watches use.
//
// The first byte chooses the reader and the form of the rest:
// - raw (bit 1 clear): the rest is the system's bytes as they come. Reading never goes past
//   them and never hangs; a name is never longer than the bytes its event gives it (an inotify
//   name holds no NUL); an inotify stream read in two parts cut at its first event's end
//   gives what it gives read whole, as two reads of the descriptor would; and read as a
//   descriptor that also watches the folders above, it gives some of those names, in order.
// - made (bit 1 set): the rest is a list of changes (a kind byte, a name length byte and the
//   name), which the fuzzer writes in the system's own layout; the reader must give back
//   exactly the names of the entry changes, in order, and `all` exactly when the list holds an
//   overflow or the folder's going.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform/watch_events.h"
#include "fuzz/fuzz_input.h"

namespace {

using stalvo::platform::FolderChanges;
namespace bits = stalvo::platform::inotify_bits;

[[noreturn]] void Finding(const std::string& what) {
    stalvo::fuzz::ReportFinding("folder watch", what);
}

// Code units below 0x80 as their byte, any other as '?': enough to tell names apart here.
std::string Narrow(std::u16string_view name) {
    std::string narrow;
    for (const char16_t unit : name) {
        narrow.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    }
    return narrow;
}

bool Same(const FolderChanges& a, const FolderChanges& b) {
    return a.all == b.all && a.names == b.names;
}

void RawInotify(const unsigned char* bytes, std::size_t size) {
    FolderChanges whole;
    const bool gone = stalvo::platform::TakeInotifyEvents(bytes, size, whole);
    if (whole.names.size() > size / stalvo::platform::kInotifyHeadSize) {
        Finding(std::to_string(whole.names.size()) + " names from " + std::to_string(size) +
                " bytes");
    }
    for (const std::string& name : whole.names) {
        if (name.find('\0') != std::string::npos || name.size() > size) {
            Finding("a name with a NUL or longer than the bytes");
        }
    }
    if (gone && !whole.all) {
        Finding("the folder gone without `all`");
    }
    // Read as a descriptor that also watches two folders above the folder (watches 2 and 3):
    // the folder's names are among those read whole, in order, and a path that may name another
    // folder is `all`.
    const std::vector<stalvo::platform::WatchedAbove> above{{2, "Stalvo"}, {3, "Data"}};
    FolderChanges withAbove;
    const bool moved = stalvo::platform::TakeInotifyEvents(bytes, size, 1, above, withAbove);
    std::size_t next = 0;
    for (const std::string& name : withAbove.names) {
        while (next < whole.names.size() && whole.names[next] != name) {
            ++next;
        }
        if (next == whole.names.size()) {
            Finding("a name read with the folders above that the stream read whole lacks");
        }
        ++next;
    }
    if (moved && !withAbove.all) {
        Finding("the path moved without `all`");
    }
    if (size < stalvo::platform::kInotifyHeadSize) {
        return;
    }
    std::uint32_t nameLength = 0;
    std::memcpy(&nameLength, bytes + 12, sizeof nameLength);
    const std::size_t first = stalvo::platform::kInotifyHeadSize + nameLength;
    if (nameLength > size - stalvo::platform::kInotifyHeadSize) {
        return;
    }
    FolderChanges parts;
    const bool goneFirst = stalvo::platform::TakeInotifyEvents(bytes, first, parts);
    const bool goneRest = stalvo::platform::TakeInotifyEvents(bytes + first, size - first, parts);
    if (!Same(parts, whole) || (goneFirst || goneRest) != gone) {
        Finding("the stream read in two parts differs from the stream read whole");
    }
}

void RawRecords(const unsigned char* bytes, std::size_t size) {
    FolderChanges changes;
    stalvo::platform::TakeNotifyRecords(bytes, size, Narrow, changes);
    if (changes.names.size() > size / stalvo::platform::kNotifyRecordHeadSize) {
        Finding(std::to_string(changes.names.size()) + " records from " + std::to_string(size) +
                " bytes");
    }
    for (const std::string& name : changes.names) {
        if (name.size() * 2 > size) {
            Finding("a name longer than the bytes");
        }
    }
}

// One change of the made form: kind 0 an entry event, 1 an overflow, 2 the folder gone.
struct Change {
    int kind = 0;
    std::string name;
};

std::vector<Change> Changes(const unsigned char* bytes, std::size_t size, bool withNul) {
    std::vector<Change> changes;
    std::size_t at = 0;
    while (size - at >= 2) {
        Change change;
        change.kind = bytes[at] % 3;
        const std::size_t length = std::min<std::size_t>(bytes[at + 1], size - at - 2);
        change.name.assign(reinterpret_cast<const char*>(bytes + at + 2), length);
        if (!withNul) {
            std::erase(change.name, '\0');
        }
        at += 2 + length;
        changes.push_back(std::move(change));
    }
    return changes;
}

void PutWord(std::vector<unsigned char>& out, std::uint32_t value, bool native) {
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

void MadeInotify(const unsigned char* bytes, std::size_t size) {
    const std::vector<Change> changes = Changes(bytes, size, false);
    std::vector<unsigned char> stream;
    FolderChanges expected;
    for (const Change& change : changes) {
        const std::uint32_t masks[] = {bits::kMovedTo, bits::kQueueOverflow, bits::kDeleteSelf};
        // Names are padded with NULs to a multiple of 16, as the system pads them.
        const std::size_t padded = change.name.empty() ? 0 : (change.name.size() / 16 + 1) * 16;
        PutWord(stream, 1, true);
        PutWord(stream, masks[change.kind], true);
        PutWord(stream, 0, true);
        PutWord(stream, static_cast<std::uint32_t>(padded), true);
        stream.insert(stream.end(), change.name.begin(), change.name.end());
        stream.resize(stream.size() + padded - change.name.size(), 0);
        if (change.kind == 0 && !change.name.empty()) {
            expected.names.push_back(change.name);
        }
        expected.all = expected.all || change.kind != 0;
    }
    FolderChanges got;
    stalvo::platform::TakeInotifyEvents(stream.data(), stream.size(), got);
    if (!Same(got, expected)) {
        Finding("inotify events written from " + std::to_string(changes.size()) +
                " changes read back otherwise");
    }
}

void MadeRecords(const unsigned char* bytes, std::size_t size) {
    const std::vector<Change> changes = Changes(bytes, size, true);
    std::vector<unsigned char> stream;
    FolderChanges expected;
    std::size_t last = 0;
    for (const Change& change : changes) {
        last = stream.size();
        // Each record starts on a 4-byte boundary, as the system lays them out.
        const std::size_t length = stalvo::platform::kNotifyRecordHeadSize + 2 * change.name.size();
        const std::size_t next = (length + 3) / 4 * 4;
        PutWord(stream, static_cast<std::uint32_t>(next), false);
        PutWord(stream, 1, false);
        PutWord(stream, static_cast<std::uint32_t>(2 * change.name.size()), false);
        for (const char c : change.name) {
            stream.push_back(static_cast<unsigned char>(c));
            stream.push_back(0);
        }
        stream.resize(last + next, 0);
        std::string narrow;
        for (const char c : change.name) {
            const auto b = static_cast<unsigned char>(c);
            narrow.push_back(b < 0x80 ? c : '?');
        }
        expected.names.push_back(narrow);
    }
    if (!changes.empty()) {
        // The last record says it is the last.
        std::memset(stream.data() + last, 0, 4);
    }
    FolderChanges got;
    stalvo::platform::TakeNotifyRecords(stream.data(), stream.size(), Narrow, got);
    if (!Same(got, expected)) {
        Finding("change records written from " + std::to_string(changes.size()) +
                " names read back otherwise");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const unsigned char* rest = data + 1;
    const std::size_t length = size - 1;
    switch (data[0] & 3) {
        case 0:
            RawInotify(rest, length);
            break;
        case 1:
            RawRecords(rest, length);
            break;
        case 2:
            MadeInotify(rest, length);
            break;
        default:
            MadeRecords(rest, length);
            break;
    }
    return 0;
}
