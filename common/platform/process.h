// What the command-line tools ask of the operating system beyond files: the process's number, a
// terminal on a stream, the console's text encoding, and a rename that replaces its target.
#pragma once

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace stalvo::platform {

int ProcessId();

// True when `stream` is a terminal (or a Windows console).
bool IsTerminal(std::FILE* stream);

// Makes a Windows console show UTF-8 output; nothing elsewhere, where terminals take UTF-8.
void UseUtf8Console();

// Renames `from` to `to`, replacing a file at `to` (Windows' rename does not replace one).
void MoveFileOver(const std::filesystem::path& from, const std::filesystem::path& to,
                  std::error_code& error);

// Whether the file at `path` could be replaced by a rename now: under Windows another program
// holding it open without delete sharing forbids it (the error is then a sharing violation),
// and nothing about the file could be removed or moved until it lets go. Elsewhere an open
// file never stands in a rename's way. A missing file is no obstacle.
void CheckReplaceable(const std::filesystem::path& path, std::error_code& error);

}  // namespace stalvo::platform
