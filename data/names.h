// Packed 5-bit names and the name operations of the lookups and the report run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/bytes.h"

namespace stalvo {

// Letters "a" to "z" become "A" to "Z"; every other byte (those above 127 too) is unchanged.
std::string UpperName(std::string text);

// The text extended with blanks, or cut, to exactly n characters.
std::string FitName(std::size_t n, const std::string& text);

// Replaces the bytes held in `text` by the characters their leading packed codes decode to:
// n is limited to 32; a shorter text is extended with zero bytes to n; the result has n
// characters. (The text is a short string of capacity 255: longer input is cut first.)
void UnpackName(std::string& text, int n);

// Convenience: decodes the first n codes of the packed bytes (n limited to 32).
std::string UnpackName(Bytes packed, int n);

// The character packed code `code` (0 … 31) stands for.
char DecodePackedCode(unsigned code);

// Code j (from 0) of packed bytes: bits 5j … 5j+4, bit 0 being the top bit of the first byte.
unsigned PackedCodeAt(Bytes packed, std::size_t j);

// The packed code of one character, or nullopt when the character has none.
std::optional<std::uint8_t> PackedCode(char c);

// Packs `name` into `codes` 5-bit codes (blanks fill a short name); nullopt when the name is
// longer than `codes` or holds a character outside the packed code.
std::optional<std::vector<std::uint8_t>> PackName(const std::string& name, std::size_t codes);

}  // namespace stalvo
