/*
 * Turns a caught exception into the main text and detail line of an error box, prints that pair to
 * the standard error stream, and supplies the lock message and the time limit.
 */
#include "common/error_message.h"

#include <cstdio>
#include <cstdlib>

#include "common/io_error.h"

namespace stalvo {

ErrorMessage ErrorMessageFor(const std::exception& error) {
    ErrorMessage message;
    message.text = error.what();
    // The empty test comes first because back() on an empty string is undefined; an empty what()
    // becomes a lone full stop.
    if (message.text.empty() || message.text.back() != '.') {
        message.text += '.';
    }
    if (const auto* io = dynamic_cast<const IoError*>(&error)) {
        message.detail = io->path();
        // Which file it is matters more than the bare fact: "CHART.IDX is not a regular file."
        if (io->code() == io_code::kNotRegularFile && !io->file_name().empty()) {
            message.text = io->file_name() + " is not a regular file.";
        }
        // Path "/x/A.IDX" with note "cut" gives "/x/A.IDX: cut"; without a path the note stands
        // alone.
        if (!io->note().empty()) {
            message.detail += message.detail.empty() ? io->note() : ": " + io->note();
        }
    }
    return message;
}

void WriteToStandardError(const char* program, const ErrorMessage& message) {
    if (message.detail.empty()) {
        std::fprintf(stderr, "%s: %s\n", program, message.text.c_str());
    } else {
        std::fprintf(stderr, "%s: %s (%s)\n", program, message.text.c_str(),
                     message.detail.c_str());
    }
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
    // Text without digits leaves end at value and "500ms" leaves it at the "m", so both give 0. An
    // overflowing number becomes LONG_MAX or LONG_MIN, which the range test refuses.
    return end != value && *end == '\0' && ms > 0 && ms <= 3600000 ? static_cast<int>(ms) : 0;
}

}  // namespace stalvo
