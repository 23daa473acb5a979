#include "viewer/lines/person_text.h"

#include "report/block.h"
#include "report/text_forms.h"

namespace stalvo::viewer {

namespace {

// The name text, or 48 × 0x7F when the files do not name the code.
std::string NameText(PersonFiles& files, std::uint16_t code, unsigned codeBits) {
    const std::uint16_t c = static_cast<std::uint16_t>(code & ((1u << codeBits) - 1));
    if (c == 0 || !files.isOpen() || c >= files.mapFile().RecordCount()) {
        return UnknownPersonText();
    }
    Record<2> value{};
    files.ReadMapRecord(c, value);
    const std::uint16_t n = LittleEndian16(value, 0);
    if (n == 0 || n >= files.indexFile().RecordCount()) {
        return UnknownPersonText();
    }
    return files.Name(n);
}

}  // namespace

std::optional<std::string> PersonName(PersonFiles& files, std::uint16_t code) {
    std::string name = NameText(files, code, files.codeBits());
    if (name == UnknownPersonText()) {
        return std::nullopt;
    }
    // The files fill a name out with blanks or zero bytes.
    name.erase(name.find_last_not_of(std::string_view(" \0", 2)) + 1);
    return name;
}

std::string PersonColumns(PersonFiles& files, std::uint16_t code, std::size_t columns) {
    return FirstChars(LowerCaseLetters(NameText(files, code, files.codeBits())), columns);
}

}  // namespace stalvo::viewer
