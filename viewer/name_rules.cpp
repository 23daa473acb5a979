#include "viewer/name_rules.h"

namespace stalvo::viewer {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

char UpperLetter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7)) {
        return static_cast<char>(byte - 0x20);
    }
    return c;
}

std::string NameBoxText(std::string_view text) {
    std::string kept;
    for (const char c : text) {
        if (kept.size() == static_cast<std::size_t>(kNameEditMaxLength)) {
            break;
        }
        if (!IsDigit(c)) {
            kept += UpperLetter(c);
        }
    }
    return kept;
}

}  // namespace stalvo::viewer
