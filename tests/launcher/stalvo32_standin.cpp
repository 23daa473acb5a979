// Stands in for the viewer in the launcher's end-to-end test: appends to the file named by
// STALVO_STANDIN_RECORD how it was started (name, arguments, folder, session, inherited lock
// files, monotonic time) and ends.
#include <dirent.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

// Counts the descriptors of this process whose link target ends in .lock, or gives -1 when the
// list cannot be opened.
int InheritedLockFiles() {
    int count = 0;
    DIR* fds = ::opendir("/proc/self/fd");
    if (fds == nullptr) {
        return -1;
    }
    while (const dirent* entry = ::readdir(fds)) {
        char target[4096];
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
        // The length test comes first: it drops readlink's -1 before the cast to an unsigned size.
        // readlink adds no terminating null, so the string is built from the length.
        if (length > 5 &&
            std::string(target, static_cast<std::size_t>(length)).ends_with(".lock")) {
            ++count;
        }
    }
    ::closedir(fds);
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    const char* recordPath = std::getenv("STALVO_STANDIN_RECORD");
    if (recordPath == nullptr) {
        return 2;
    }
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    char folder[4096] = "";
    if (::getcwd(folder, sizeof folder) == nullptr) {
        folder[0] = '\0';
    }
    std::string record = "argv0=" + std::string(argc > 0 ? argv[0] : "") + "\n";
    record += "argc=" + std::to_string(argc) + "\n";
    record += "cwd=" + std::string(folder) + "\n";
    // 1 when this process leads its own session, that is, when its session id equals its process
    // id.
    record += "leader=" + std::to_string(::getsid(0) == ::getpid() ? 1 : 0) + "\n";
    record += "locks=" + std::to_string(InheritedLockFiles()) + "\n";
    // Must stay the last line, because the test's reader takes a record without it as unfinished.
    // 12 s and 345678901 ns give 12345.
    record += "ms=" + std::to_string(now.tv_sec * 1000LL + now.tv_nsec / 1000000) + "\n";
    // Append mode and a single write keep the records of successive starts whole and in order.
    const int fd = ::open(recordPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        return 3;
    }
    const bool written =
        ::write(fd, record.data(), record.size()) == static_cast<ssize_t>(record.size());
    ::close(fd);
    return written ? 0 : 4;
}
