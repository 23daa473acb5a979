/*
 * Turns packed 5-bit codes into characters and back, and brings plain text to upper case or a
 * fixed width. Decoding goes one code at a time: PackedCodeAt cuts the code out of the bytes,
 * DecodePackedCode maps it to a character, and UnpackName loops over both. PackName runs the other
 * way through PackedCode, whose table must stay the inverse of DecodePackedCode's. The functions
 * share no state.
 */
#include "data/names.h"

#include <algorithm>

namespace stalvo {

char DecodePackedCode(unsigned code) {
    switch (code & 0x1Fu) {
        case 0:
            return ' ';
        case 1:
            return '\'';
        case 2:
            return '-';
        case 3:
            return '.';
        case 4:
            return '@';
        case 31:
            return static_cast<char>(127);
        default:
            // Codes 5 to 30 are the letters: 5 + 60 is 'A' (65) and 30 + 60 is 'Z' (90).
            return static_cast<char>((code & 0x1Fu) + 60);
    }
}

unsigned PackedCodeAt(Bytes packed, std::size_t j) {
    // The code's five bits, highest first, lie in its first byte and, when they run past that
    // byte's end, in the next one.
    const std::size_t position = 5 * j;
    const std::size_t first = position / 8;
    const unsigned shift = static_cast<unsigned>(position % 8);
    unsigned pair = static_cast<unsigned>(Byte(packed, first)) << 8;
    if (shift > 3) {
        pair |= Byte(packed, first + 1);
    }
    // The code starts `shift` bits below the top of the 16-bit pair, so 16 - 5 - shift bits lie
    // under it. Code 1 starts at bit 5: shift is 5, the second byte is needed, and the pair moves
    // right by 6.
    return (pair >> (11 - shift)) & 0x1Fu;
}

std::string UpperName(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

std::string FitName(std::size_t n, const std::string& text) {
    std::string result = text.substr(0, std::min(n, text.size()));
    result.resize(n, ' ');
    return result;
}

void UnpackName(std::string& text, int n) {
    // A negative n becomes 0 and gives an empty text.
    n = std::clamp(n, 0, 32);
    if (text.size() > 255) {
        text.resize(255);
    }
    if (text.size() < static_cast<std::size_t>(n)) {
        text.resize(static_cast<std::size_t>(n), '\0');
    }
    // n codes use the first ceil(5n/8) bytes; n bytes are always enough.
    std::string packed = text.substr(0, static_cast<std::size_t>(n));
    packed.resize(static_cast<std::size_t>(n) + 1, '\0');
    const Bytes bytes(reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size());
    std::string decoded(static_cast<std::size_t>(n), ' ');
    for (std::size_t j = 0; j < decoded.size(); ++j) {
        decoded[j] = DecodePackedCode(PackedCodeAt(bytes, j));
    }
    text = std::move(decoded);
}

std::string UnpackName(Bytes packed, int n) {
    std::string text(packed.begin(), packed.end());
    UnpackName(text, n);
    return text;
}

std::optional<std::uint8_t> PackedCode(char c) {
    switch (c) {
        case ' ':
            return 0;
        case '\'':
            return 1;
        case '-':
            return 2;
        case '.':
            return 3;
        case '@':
            return 4;
        case 127:
            return 31;
        default:
            // Lower-case letters have no code, so text must go through UpperName before it is
            // packed.
            if (c >= 'A' && c <= 'Z') {
                return static_cast<std::uint8_t>(c - 60);
            }
            return std::nullopt;
    }
}

std::optional<std::vector<std::uint8_t>> PackName(const std::string& name, std::size_t codes) {
    if (name.size() > codes) {
        return std::nullopt;
    }
    // Rounded up to whole bytes: 24 codes take 15. The zero fill matters, as the loop below only
    // sets bits.
    std::vector<std::uint8_t> packed((codes * 5 + 7) / 8, 0);
    for (std::size_t j = 0; j < codes; ++j) {
        const auto code = j < name.size() ? PackedCode(name[j]) : std::optional<std::uint8_t>(0);
        if (!code) {
            return std::nullopt;
        }
        for (std::size_t bit = 0; bit < 5; ++bit) {
            // 'A' is code 5, binary 00101: as the first character it sets bits 2 and 4, making the
            // first byte 0x28.
            if ((*code >> (4 - bit)) & 1u) {
                const std::size_t position = 5 * j + bit;
                packed[position / 8] |= static_cast<std::uint8_t>(0x80u >> (position % 8));
            }
        }
    }
    return packed;
}

}  // namespace stalvo
