#include <unistd.h>

#include <vector>

#include "common/platform/platform.h"

namespace stalvo::platform {

std::string OwnPath() {
    // The link names the program file itself, whatever name or link it was started through.
    std::vector<char> buffer(512);
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            return {};
        }
        if (static_cast<std::size_t>(length) < buffer.size()) {
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        }
        if (buffer.size() >= 65536) {
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace stalvo::platform
