// The two ways a system reports a folder's changes, read from the bytes it hands over. Plain
// C++ with the layouts spelled out, so that both readers are the same code on every build and
// can be fed any bytes (the watches trust the system, but a reader must not depend on that).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/platform/watch.h"

namespace stalvo::platform {

// inotify's event bits this reader looks at (the values of <sys/inotify.h>).
namespace inotify_bits {
inline constexpr std::uint32_t kModify = 0x00000002;
inline constexpr std::uint32_t kAttrib = 0x00000004;
inline constexpr std::uint32_t kCloseWrite = 0x00000008;
inline constexpr std::uint32_t kMovedFrom = 0x00000040;
inline constexpr std::uint32_t kMovedTo = 0x00000080;
inline constexpr std::uint32_t kCreate = 0x00000100;
inline constexpr std::uint32_t kDelete = 0x00000200;
inline constexpr std::uint32_t kDeleteSelf = 0x00000400;
inline constexpr std::uint32_t kMoveSelf = 0x00000800;
inline constexpr std::uint32_t kUnmount = 0x00002000;
inline constexpr std::uint32_t kQueueOverflow = 0x00004000;
inline constexpr std::uint32_t kIgnored = 0x00008000;
// A change to an entry of the folder.
inline constexpr std::uint32_t kEntry =
    kModify | kAttrib | kCloseWrite | kMovedFrom | kMovedTo | kCreate | kDelete;
// The folder itself is gone: the watch sees nothing more.
inline constexpr std::uint32_t kFolderGone = kDeleteSelf | kMoveSelf | kUnmount | kIgnored;
}  // namespace inotify_bits

// One event's fixed head: watch, mask, cookie and name length, each 32 bits in the machine's
// own order; the name (NUL-padded to `length` bytes) follows.
inline constexpr std::size_t kInotifyHeadSize = 16;

// Adds what one read of an inotify descriptor holds to `changes`: the name of every entry event,
// `all` on an overflow of the queue or the folder gone. An event cut short by the end of the
// bytes ends the reading. Returns whether the folder itself is gone.
bool TakeInotifyEvents(const unsigned char* bytes, std::size_t length, FolderChanges& changes);

// A folder above a watched folder on the folder's path, watched on the same descriptor for
// changes of `entry`, the one of its entries the path goes through.
struct WatchedAbove {
    std::int32_t watch = 0;
    std::string entry;
};

// As above, for a descriptor on which the folder is watch `folderWatch` and the folders above it
// are `above`: the folder's events are taken as above; an event of a folder above that names its
// entry on the path or no entry (the folder above itself), or an event of a watch that is
// neither, means that the path may name another folder now: `all`, and true is returned, as
// for the folder gone.
bool TakeInotifyEvents(const unsigned char* bytes, std::size_t length, std::int32_t folderWatch,
                       std::span<const WatchedAbove> above, FolderChanges& changes);

// One FILE_NOTIFY_INFORMATION record's fixed part: the offset of the next record (0: the last),
// the action and the name's length in bytes, each 32 bits little-endian; the name follows in
// UTF-16, little-endian.
inline constexpr std::size_t kNotifyRecordHeadSize = 12;

// Turns a name of UTF-16 code units into the 8-bit form the data files are named in.
using NarrowName = std::string (*)(std::u16string_view name);

// Adds the name of every record of a chain of directory change records to `changes`. A record
// whose name runs past the bytes, or a next record that overlaps it or lies past the bytes,
// means the report cannot be read whole: `all`.
void TakeNotifyRecords(const unsigned char* bytes, std::size_t length, NarrowName narrow,
                       FolderChanges& changes);

}  // namespace stalvo::platform
