// Put before the C library with LD_PRELOAD by the tool tests: STALVO_FAIL_SYNC=fsync makes every
// fsync fail with EIO; STALVO_FAIL_SYNC=fflush makes every fflush of a file other than the
// standard streams fail with EIO, its bytes left in the buffer, so that fclose still writes them
// and succeeds. Unset, both calls are the C library's.
#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool Failing(const char* call) {
    const char* value = std::getenv("STALVO_FAIL_SYNC");
    return value != nullptr && std::strcmp(value, call) == 0;
}

// The C library's own `name`, as a function of type F.
template <class F>
F Next(const char* name) {
    F real = nullptr;
    void* found = ::dlsym(RTLD_NEXT, name);
    std::memcpy(&real, &found, sizeof real);
    return real;
}

}  // namespace

extern "C" int fsync(int fd) {
    if (Failing("fsync")) {
        errno = EIO;
        return -1;
    }
    return Next<int (*)(int)>("fsync")(fd);
}

extern "C" int fflush(std::FILE* stream) {
    if (stream != nullptr && stream != stdout && stream != stderr && Failing("fflush")) {
        errno = EIO;
        return EOF;
    }
    return Next<int (*)(std::FILE*)>("fflush")(stream);
}
