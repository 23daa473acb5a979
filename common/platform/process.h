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

}  // namespace stalvo::platform
