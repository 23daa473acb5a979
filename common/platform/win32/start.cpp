/*
 * Starts a file through the shell, with file, parameters and folder each cut to 79 bytes
 * beforehand. The shell's answer is not a real handle but a number, returned as it is: above 32
 * the start succeeded, otherwise it is an error code.
 */
#include <windows.h>

#include <shellapi.h>

#include <cstdint>

#include "common/platform/platform.h"

namespace stalvo::platform {

namespace {

// The start call takes its texts from buffers of 80 characters (79 and the closing zero).
struct ShortText {
    explicit ShortText(const std::string& text) {
        const std::size_t length = text.size() < 79 ? text.size() : 79;
        text.copy(buffer, length);
        buffer[length] = '\0';
    }
    // An empty text is passed as null, which tells the shell there are no parameters or no folder.
    const char* OrNull() const { return buffer[0] == '\0' ? nullptr : buffer; }
    char buffer[80];
};

}  // namespace

int StartProgram(const std::string& file, const std::string& parameters, const std::string& folder,
                 int showCommand) {
    const ShortText fileText(file);
    const ShortText parameterText(parameters);
    const ShortText folderText(folder);
    const HINSTANCE result =
        ::ShellExecuteA(nullptr, nullptr, fileText.buffer, parameterText.OrNull(),
                        folderText.OrNull(), showCommand);
    return static_cast<int>(reinterpret_cast<std::intptr_t>(result));
}

}  // namespace stalvo::platform
