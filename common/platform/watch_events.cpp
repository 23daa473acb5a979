/*
 * Walks a buffer record by record, adding names or the `all` flag to the caller's FolderChanges,
 * which is never cleared here. Of the two inotify readers, the one that knows the watch numbers
 * hands the folder's own events, one at a time, to the simpler one and judges the others itself.
 * The directory-record reader follows offsets instead. In each loop `at` never passes `length`, so
 * `length - at` cannot wrap.
 */
#include "common/platform/watch_events.h"

#include <algorithm>
#include <cstring>

namespace stalvo::platform {

namespace {

// Copied rather than read through a cast pointer, since `at` may not be aligned for a 32-bit word.
std::uint32_t NativeWord(const unsigned char* at) {
    std::uint32_t value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

std::uint32_t LittleWord(const unsigned char* at) {
    // Each byte is widened before its shift: a top byte of 0x80 or more would not fit a signed
    // int. Bytes 10 02 00 00 (hex) give 0x210.
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

}  // namespace

bool TakeInotifyEvents(const unsigned char* bytes, std::size_t length, FolderChanges& changes) {
    bool gone = false;
    std::size_t at = 0;
    while (length - at >= kInotifyHeadSize) {
        const std::uint32_t mask = NativeWord(bytes + at + 4);
        const std::size_t nameLength = NativeWord(bytes + at + 12);
        // Compared with what is left, not added to `at`, so that a huge length cannot overflow the
        // sum.
        if (nameLength > length - at - kInotifyHeadSize) {
            break;
        }
        const unsigned char* name = bytes + at + kInotifyHeadSize;
        if ((mask & inotify_bits::kQueueOverflow) != 0) {
            changes.all = true;
        }
        if ((mask & inotify_bits::kFolderGone) != 0) {
            changes.all = true;
            gone = true;
        }
        // An attribute change of the folder itself carries an entry bit too, but no name.
        if ((mask & inotify_bits::kEntry) != 0 && nameLength > 0) {
            const void* end = std::memchr(name, '\0', nameLength);
            const std::size_t used =
                end != nullptr
                    ? static_cast<std::size_t>(static_cast<const unsigned char*>(end) - name)
                    : nameLength;
            changes.names.emplace_back(reinterpret_cast<const char*>(name), used);
        }
        at += kInotifyHeadSize + nameLength;
    }
    return gone;
}

bool TakeInotifyEvents(const unsigned char* bytes, std::size_t length, std::int32_t folderWatch,
                       std::span<const WatchedAbove> above, FolderChanges& changes) {
    bool gone = false;
    std::size_t at = 0;
    while (length - at >= kInotifyHeadSize) {
        const auto watch = static_cast<std::int32_t>(NativeWord(bytes + at));
        const std::uint32_t mask = NativeWord(bytes + at + 4);
        const std::size_t nameLength = NativeWord(bytes + at + 12);
        if (nameLength > length - at - kInotifyHeadSize) {
            break;
        }
        const std::size_t size = kInotifyHeadSize + nameLength;
        // An overflow event belongs to no watch (its number is -1), so it must be caught here or
        // it would count as a lost path.
        if (watch == folderWatch || (mask & inotify_bits::kQueueOverflow) != 0) {
            // The call stands first: after `gone ||` it would be skipped and later names lost.
            gone = TakeInotifyEvents(bytes + at, size, changes) || gone;
        } else {
            const auto of = std::find_if(above.begin(), above.end(),
                                         [&](const WatchedAbove& a) { return a.watch == watch; });
            const char* const name = reinterpret_cast<const char*>(bytes + at + kInotifyHeadSize);
            const std::string_view named(
                name, static_cast<std::size_t>(std::find(name, name + nameLength, '\0') - name));
            // Other entries of a folder above come and go without touching the path, so they are
            // passed over.
            if (of == above.end() || named.empty() || named == of->entry) {
                changes.all = true;
                gone = true;
            }
        }
        at += size;
    }
    return gone;
}

void TakeNotifyRecords(const unsigned char* bytes, std::size_t length, NarrowName narrow,
                       FolderChanges& changes) {
    std::size_t at = 0;
    while (length - at >= kNotifyRecordHeadSize) {
        const std::size_t next = LittleWord(bytes + at);
        const std::size_t nameBytes = LittleWord(bytes + at + 8);
        if (nameBytes > length - at - kNotifyRecordHeadSize) {
            changes.all = true;
            return;
        }
        // An odd last byte is dropped.
        std::u16string name(nameBytes / 2, u'\0');
        const unsigned char* from = bytes + at + kNotifyRecordHeadSize;
        for (std::size_t i = 0; i < name.size(); ++i) {
            name[i] = static_cast<char16_t>(from[2 * i] | from[2 * i + 1] << 8);
        }
        changes.names.push_back(narrow(name));
        if (next == 0) {
            return;
        }
        // With a 10-byte name, `next` must be at least 22, which also keeps the loop moving
        // forward.
        if (next < kNotifyRecordHeadSize + nameBytes || next > length - at) {
            // A record that overlaps its own or lies past the bytes: the chain is not whole.
            changes.all = true;
            return;
        }
        at += next;
    }
}

}  // namespace stalvo::platform
