/*
 * Turns an exception into the words of an error box and into the copy of them on standard error.
 * ErrorMessageFor fills an ErrorMessage, which StandardBoxOf lays out unescaped for a window,
 * while StandardErrorLine passes the same parts through TerminalText for a terminal. TerminalText
 * picks its cut points on the raw bytes and escapes afterwards, so an escape is never split.
 */
#include "common/error_message.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/io_error.h"

namespace stalvo {

ErrorMessage ErrorMessageFor(const std::exception& error) {
    ErrorMessage message;
    message.text = error.what();
    if (message.text.empty() || message.text.back() != '.') {
        message.text += '.';
    }
    if (const auto* io = dynamic_cast<const IoError*>(&error)) {
        message.detail = io->path();
        // Which file it is matters more than the bare fact: "CHART.IDX is not a regular file."
        if (io->code() == io_code::kNotRegularFile && !io->fileName().empty()) {
            message.text = io->fileName() + " is not a regular file.";
        }
        // With no path the note stands alone, so the detail never opens with a colon.
        if (!io->note().empty()) {
            message.detail += message.detail.empty() ? io->note() : ": " + io->note();
        }
    }
    return message;
}

namespace {

// The two add up to kMessageLimit, so a text over the limit loses at least one byte.
constexpr std::size_t kKeptBefore = 3000;  // of a cut text: its start and its end
constexpr std::size_t kKeptAfter = 1500;

bool IsControl(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

// A UTF-8 continuation byte: a cut there would split a character.
bool Continues(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// A C1 pair is escaped whole: C2 85 becomes \xC2\x85, while C2 A0 passes unchanged.
void AppendEscaped(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // U+0080 to U+009F, the C1 controls (CSI among them), are C2 80 to C2 9F in UTF-8.
        const bool c1 = byte == 0xC2 && i + 1 < text.size() &&
                        static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (IsControl(byte) || c1) {
            const std::size_t count = c1 ? 2 : 1;
            for (std::size_t k = 0; k < count; ++k) {
                const auto b = static_cast<unsigned char>(text[i + k]);
                out += "\\x";
                out += kHex[b >> 4];
                out += kHex[b & 0x0F];
            }
            i += count - 1;
        } else {
            out += text[i];
        }
    }
}

std::string Grouped(std::size_t number) {
    std::string digits = std::to_string(number);
    // Works from the right, so each comma leaves the positions still to come unmoved: 4995500
    // becomes 4995,500 and then 4,995,500.
    for (std::size_t at = digits.size(); at > 3; at -= 3) {
        digits.insert(at - 3, ",");
    }
    return digits;
}

}  // namespace

std::string TerminalText(std::string_view text) {
    std::string out;
    // The limit counts raw bytes: 4500 control bytes pass it and come out as 18,000 characters.
    if (text.size() <= kMessageLimit) {
        AppendEscaped(out, text);
        return out;
    }
    // The head can only shrink and the tail only start later, so the two cannot overlap. A text of
    // 5,000,000 ASCII bytes keeps bytes 0 to 2999 and 4,998,500 onward, leaving out 4,995,500.
    std::size_t headEnd = kKeptBefore;
    while (headEnd > 0 && Continues(static_cast<unsigned char>(text[headEnd]))) {
        --headEnd;
    }
    std::size_t tailStart = text.size() - kKeptAfter;
    while (tailStart < text.size() && Continues(static_cast<unsigned char>(text[tailStart]))) {
        ++tailStart;
    }
    AppendEscaped(out, text.substr(0, headEnd));
    out += "…(" + Grouped(tailStart - headEnd) + " bytes left out)…";
    AppendEscaped(out, text.substr(tailStart));
    return out;
}

StandardBox StandardBoxOf(std::string_view program, const ErrorMessage& message) {
    std::string under = message.detail;
    if (!message.advice.empty()) {
        under += (under.empty() ? "" : "\n") + message.advice;
    }
    return {std::string(program), message.text, under};
}

std::string StandardBox::OneText() const {
    return under.empty() ? text : text + "\n\n" + under;
}

std::string StandardErrorLine(std::string_view program, const ErrorMessage& message) {
    std::string line(program);
    line += ": ";
    line += message.text;
    if (!message.detail.empty()) {
        line += " (" + message.detail + ")";
    }
    // The line end is added after TerminalText, which would turn it into \x0A; for the same reason
    // the advice has its line feeds made spaces first.
    std::string lines = TerminalText(line) + "\n";
    if (!message.advice.empty()) {
        std::string advice = std::string(program) + ": " + message.advice;
        std::replace(advice.begin(), advice.end(), '\n', ' ');
        lines += TerminalText(advice) + "\n";
    }
    return lines;
}

void WriteToStandardError(const char* program, const ErrorMessage& message) {
    const std::string line = StandardErrorLine(program, message);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

std::string NoInstanceLockMessage(const std::string& program, const std::string& why) {
    return program +
           " cannot make sure that only one of it runs at a time, so it does not start: " + why +
           ".";
}

int UnattendedMessageTimeoutMs() {
    const char* value = std::getenv("STALVO_MESSAGE_TIMEOUT_MS");
    if (value == nullptr) {
        return 0;
    }
    char* end = nullptr;
    const long ms = std::strtol(value, &end, 10);
    // The whole value must be a number: "500ms" stops at the m and gives 0, as does an empty
    // value. One too large for a long comes back as LONG_MAX and fails the upper bound.
    return end != value && *end == '\0' && ms > 0 && ms <= 3600000 ? static_cast<int>(ms) : 0;
}

}  // namespace stalvo
