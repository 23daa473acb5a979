// Small files the viewer keeps for its own convenience (the recent lookups): read at once, and
// replaced whole or not at all. These never raise an error: such a file that cannot be read is
// as good as missing, and one that cannot be written keeps its older contents.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace stalvo::platform {

// At most `limit` bytes from the start of the file at `path`; nullopt when it cannot be opened
// or read.
std::optional<std::string> ReadFileStart(const std::string& path, std::size_t limit);

// Replaces the file at `path` by `bytes`: they are written to `path` + ".new", flushed to the
// disk and renamed over the file, so that a reader finds either the old file or the new one,
// never a part. False when a step fails; the file at `path` is then as it was.
bool ReplaceFileWhole(const std::string& path, std::string_view bytes);

}  // namespace stalvo::platform
