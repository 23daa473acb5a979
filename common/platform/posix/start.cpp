// Starts a program as its own process, in a session of its own, without a shell: the file name
// and the parameters reach the program exactly as given.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>
#include <vector>

#include "common/platform/platform.h"

extern char** environ;

namespace stalvo::platform {

namespace {

// The shell start call's error values, so callers see the same results on both platforms.
constexpr int kOutOfMemory = 0;
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kAccessDenied = 5;
constexpr int kBadFormat = 11;
constexpr int kStarted = 42;

int ErrorValue(int error) {
    switch (error) {
        case ENOENT:
            return kFileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return kPathNotFound;
        case EACCES:
        case EPERM:
            return kAccessDenied;
        case ENOEXEC:
            return kBadFormat;
        default:
            return kOutOfMemory;
    }
}

// The parameters split at blanks; there is no quoting, as nothing is interpreted.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
        } else {
            word += c;
        }
    }
    if (!word.empty()) {
        words.push_back(word);
    }
    return words;
}

std::string CurrentFolder() {
    std::vector<char> buffer(4096);
    if (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        return {};
    }
    return buffer.data();
}

class SpawnSetup {
  public:
    SpawnSetup() {
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        ::posix_spawnattr_destroy(&attributes);
        ::posix_spawn_file_actions_destroy(&actions);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

}  // namespace

int StartProgram(const std::string& file, const std::string& parameters, const std::string& folder,
                 int showCommand) {
    // There is no window to hide or maximise from here; the program shows itself as it likes.
    (void)showCommand;
    if (file.empty()) {
        return kFileNotFound;
    }
    std::string path = file;
    if (!folder.empty() && file.front() != '/') {
        // The file is named relative to the starter's folder, not the one the program runs in.
        const std::string current = CurrentFolder();
        if (current.empty()) {
            return kPathNotFound;
        }
        path = current + "/" + file;
    }

    std::vector<std::string> words = Words(parameters);
    std::vector<char*> argv;
    argv.push_back(path.data());
    for (auto& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    SpawnSetup setup;
    if (!folder.empty() &&
        ::posix_spawn_file_actions_addchdir_np(&setup.actions, folder.c_str()) != 0) {
        return kOutOfMemory;
    }
    // Its own session, default signal handling and no blocked signals: nothing of the starter's
    // terminal or state reaches the program.
    sigset_t none;
    sigset_t all;
    ::sigemptyset(&none);
    ::sigfillset(&all);
    ::posix_spawnattr_setsigmask(&setup.attributes, &none);
    ::posix_spawnattr_setsigdefault(&setup.attributes, &all);
    ::posix_spawnattr_setflags(&setup.attributes,
                               POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    const int error =
        ::posix_spawn(&pid, path.c_str(), &setup.actions, &setup.attributes, argv.data(), environ);
    if (error != 0) {
        return ErrorValue(error);
    }
    // Nobody waits for the program; this thread collects its exit status so that it leaves no
    // zombie behind while the starter runs on.
    try {
        std::thread([pid] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the status waits for the starter's own end.
    }
    return kStarted;
}

}  // namespace stalvo::platform
