/*
 * Converts between the program's byte strings and the UTF-16 text of Windows controls, and builds
 * the filter string for file dialogs. Both decoding functions share one helper and differ in code
 * page; typed text goes the other way through TypedTextBytes.
 */
#include "viewer/win32/display_text.h"

#include <windows.h>

#include <string_view>

#include "viewer/name_rules.h"

namespace stalvo::viewer {

namespace {

constexpr UINT kNameCodePage = 1252;

std::wstring Decoded(UINT codePage, const std::string& bytes) {
    if (bytes.empty()) {
        return {};
    }
    // The first call only measures; the second writes into a string of exactly that length. A
    // failed measure gives empty text.
    const int length = ::MultiByteToWideChar(codePage, 0, bytes.data(),
                                             static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0) {
        ::MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()),
                              text.data(), length);
    }
    return text;
}

}  // namespace

std::string NameBytes(const std::wstring& text) {
    static_assert(sizeof(wchar_t) == sizeof(char16_t), "the system's wide text is UTF-16");
    return TypedTextBytes(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

std::wstring NameCharacters(const std::string& bytes) {
    return Decoded(kNameCodePage, bytes);
}

std::wstring WideText(const std::string& utf8, bool lineEnds) {
    std::string text;
    for (const char c : utf8) {
        // Working on bytes is enough, since no UTF-8 multibyte sequence contains a newline byte.
        if (lineEnds && c == '\n') {
            text += '\r';
        }
        text += c;
    }
    return Decoded(CP_UTF8, text);
}

std::string FilterOf(const std::vector<FileType>& types) {
    std::string filter;
    for (const FileType& type : types) {
        filter += type.label + " (" + type.pattern + ")";
        // Appended as a char, because a string literal would stop at its zero.
        filter += '\0';
        filter += type.pattern;
        filter += '\0';
    }
    filter += '\0';
    return filter;
}

}  // namespace stalvo::viewer
