/*
 * Works on single bytes and consults no locale; NameBoxText is built on the single-byte tests
 * above it.
 */
#include "viewer/name_rules.h"

namespace stalvo::viewer {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

char UpperLetter(char c) {
    // Plain char may be signed, so accented letters would be negative and miss the ranges.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7)) {
        // Capitals lie 0x20 lower: 0xE9 becomes 0xC9.
        return static_cast<char>(byte - 0x20);
    }
    return c;
}

std::string TypedTextBytes(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit <= 0xFF) {
            bytes += static_cast<char>(unit);
        }
    }
    return bytes;
}

bool IsControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || (byte >= 0x7F && byte <= 0x9F);
}

std::string NameBoxText(std::string_view text) {
    std::string kept;
    for (const char c : text) {
        // Counts kept characters, so dropped ones use up no room.
        if (kept.size() == static_cast<std::size_t>(kNameEditMaxLength)) {
            break;
        }
        if (!IsDigit(c) && !IsControl(c)) {
            kept += UpperLetter(c);
        }
    }
    return kept;
}

}  // namespace stalvo::viewer
