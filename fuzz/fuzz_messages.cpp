// Any bytes as the text of a message and as what reaches the name box. A message as a terminal
// is to show it (TerminalText) holds no control byte and no C1 control in UTF-8, keeps a text
// without either as it is when it fits, stays within its bound, and is valid UTF-8 when the text
// is. What the name box keeps (NameBoxText) is at most 30 bytes without a digit, a lower-case
// letter a to z or a control byte, and is kept again as it is; the bytes of the input read as
// UTF-16 units (TypedTextBytes) are one byte for each unit up to 0xFF and none for any other.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/error_message.h"
#include "fuzz/fuzz_input.h"
#include "viewer/name_rules.h"

namespace {

using namespace stalvo;

[[noreturn]] void Finding(const std::string& what) {
    fuzz::ReportFinding("messages", what);
}

bool IsC1At(std::string_view text, std::size_t i) {
    return static_cast<unsigned char>(text[i]) == 0xC2 && i + 1 < text.size() &&
           static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
           static_cast<unsigned char>(text[i + 1]) <= 0x9F;
}

bool HasControl(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F || IsC1At(text, i)) {
            return true;
        }
    }
    return false;
}

bool ValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80         ? 1
                             : (lead >> 5) == 6  ? 2
                             : (lead >> 4) == 14 ? 3
                             : (lead >> 3) == 30 ? 4
                                                 : 0;
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

void CheckTerminalText(std::string_view text) {
    const std::string shown = TerminalText(text);
    if (HasControl(shown)) {
        Finding("a control byte reaches the terminal");
    }
    if (text.size() <= kMessageLimit && !HasControl(text) && shown != text) {
        Finding("a text without control bytes that fits was changed");
    }
    // Each kept byte at most four ("\xHH"), the kept parts at most 3,003 and 1,503 bytes (a
    // character is never split), and the mark between them.
    if (shown.size() > 4 * 4506 + 64) {
        Finding("the text shown is longer than its bound: " + std::to_string(shown.size()));
    }
    if (text.size() > kMessageLimit && shown.find(" bytes left out)") == std::string::npos) {
        Finding("a text past the limit was not cut");
    }
    if (ValidUtf8(text) && !ValidUtf8(shown)) {
        Finding("a UTF-8 text became one that is not");
    }
}

void CheckNameRules(std::string_view text) {
    const std::string kept = viewer::NameBoxText(text);
    if (kept.size() > static_cast<std::size_t>(viewer::kNameEditMaxLength)) {
        Finding("the box keeps more than 30 bytes");
    }
    for (const char c : kept) {
        if (viewer::IsDigit(c) || viewer::IsControl(c) || (c >= 'a' && c <= 'z')) {
            Finding("the box keeps a byte no key puts in");
        }
    }
    if (viewer::NameBoxText(kept) != kept) {
        Finding("what the box keeps is changed when it is kept again");
    }
    std::u16string units;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(text[i]) |
                                              (static_cast<unsigned char>(text[i + 1]) << 8)));
    }
    const std::string bytes = viewer::TypedTextBytes(units);
    std::string expected;
    for (const char16_t unit : units) {
        if (unit <= 0xFF) {
            expected += static_cast<char>(unit);
        }
    }
    if (bytes != expected) {
        Finding("typed text is not one byte for each unit the box can hold");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckTerminalText(text);
    // A long text of the input repeated, so that the cut is met by small inputs too.
    if (size > 0 && size < 64) {
        std::string longer;
        while (longer.size() <= kMessageLimit + 1) {
            longer += text;
        }
        CheckTerminalText(longer);
    }
    CheckNameRules(text);
    return 0;
}
