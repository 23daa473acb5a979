// What the standard error box of either program shows for an error that ended an event: the
// error's message as the main text, closed by a full stop, and the file it concerns as a
// second, smaller line. Unattended runs (tests, demos) may have each box close by itself.
#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

namespace stalvo {

struct ErrorMessage {
    std::string text;    // "File not found."
    std::string detail;  // the file and the error's note, or empty when neither is known
    // What the user can do about it, below the detail ("Put the eight data files in …:"), its
    // lines parted by line feeds; or empty.
    std::string advice = {};
    friend bool operator==(const ErrorMessage&, const ErrorMessage&) = default;
};

ErrorMessage ErrorMessageFor(const std::exception& error);

// The standard box of either program on either system, as both toolkits' shells show it: titled
// with the program's name, the message as its main text, and under it the file (with the
// error's note) and then the advice, a line feed apart (empty when neither is known). A box
// that takes a single text (Win32's) shows OneText(): the two parts a blank line apart.
struct StandardBox {
    std::string title;
    std::string text;
    std::string under;
    std::string OneText() const;
};
StandardBox StandardBoxOf(std::string_view program, const ErrorMessage& message);

// A message as a terminal may show it, the one form every message of the programs and the tools
// takes on its way out: each control byte (a NUL, ESC, a line break, a TAB, DEL, and the C1
// controls written in UTF-8) as \xHH, and a text longer than kMessageLimit bytes cut in its
// middle ("…(4,995,500 bytes left out)…"), so that neither a hostile name nor a huge one
// reaches the terminal as it is. The cut never splits a UTF-8 character.
inline constexpr std::size_t kMessageLimit = 4500;
std::string TerminalText(std::string_view text);

// "Stalvo32: File not found. (/home/ann/.../HORSE.IDX)" and its line end, then the advice, when
// there is one, as a line of its own ("Stalvo32: Put the eight data files in …"): the copy of an
// error box on the standard error stream, in TerminalText's form.
std::string StandardErrorLine(std::string_view program, const ErrorMessage& message);
// Writes it, so that a box nobody sees still leaves its trace.
void WriteToStandardError(const char* program, const ErrorMessage& message);

// What either program shows, in place of its single-instance message, when no single-instance
// lock could be set up at all and it ends rather than run unguarded: `why` is what stood in the
// way ("no private folder could be made for it: …").
std::string NoInstanceLockMessage(const std::string& program, const std::string& why);

// Milliseconds after which a message box closes itself: STALVO_MESSAGE_TIMEOUT_MS when it holds
// a whole number from 1 to 3600000, otherwise 0 (the box waits for the user).
int UnattendedMessageTimeoutMs();

}  // namespace stalvo
