// The report file's code page 437 bytes as text for the screen. The file itself is never
// re-encoded: this is for display only.
#pragma once

#include <QString>
#include <string_view>

namespace stalvo::viewer {

// Each byte becomes the character the OEM terminal font draws for it; CR LF, a lone LF and a
// lone CR each end one line.
QString DecodeForDisplay(std::string_view bytes);

// The name box's text as the 8-bit bytes the lookup uses: Latin-1, any other character '?'.
std::string NameBytes(const QString& text);

}  // namespace stalvo::viewer
