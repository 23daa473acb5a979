// Opening a file that must be a regular one: a pipe, a device or a socket in its place is
// refused before it can make the open or a later read wait for good, and a device is not even
// opened when its status says what it is.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace stalvo::platform {

struct RegularFile {
    int fd = -1;
    int error = 0;            // errno of the failed open, when not notRegular
    bool notRegular = false;  // something other than a file or a folder stands there
    struct stat info {};      // the open file's status
};

// Opens `path` with `flags` (O_CLOEXEC and O_NOCTTY added, O_TRUNC done only once the file is
// known to be regular). A folder fails with EISDIR. A file opened for reading only keeps
// O_NONBLOCK, which means nothing for a regular file's reads; one opened for writing is switched
// back to blocking.
inline RegularFile OpenRegularFile(const char* path, int flags, mode_t mode = 0) {
    struct stat info {};
    if (::stat(path, &info) == 0 && !S_ISREG(info.st_mode)) {
        return S_ISDIR(info.st_mode) ? RegularFile{-1, EISDIR, false} : RegularFile{-1, 0, true};
    }
    const bool truncate = (flags & O_TRUNC) != 0;
    // Without waiting: should a FIFO have taken the file's place since the status, the open
    // returns at once (a writer with no reader fails with ENXIO) and the status below tells.
    const int fd = ::open(path, (flags & ~O_TRUNC) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0) {
        const int error = errno;
        const bool other = error == ENXIO && ::stat(path, &info) == 0 && !S_ISREG(info.st_mode);
        return RegularFile{-1, error, other};
    }
    RegularFile opened{fd, 0, false};
    if (::fstat(fd, &opened.info) != 0) {
        opened = RegularFile{-1, errno, false};
    } else if (S_ISDIR(opened.info.st_mode)) {
        opened = RegularFile{-1, EISDIR, false};
    } else if (!S_ISREG(opened.info.st_mode)) {
        opened = RegularFile{-1, 0, true};
    } else if ((flags & O_ACCMODE) != O_RDONLY || truncate) {
        const int status = ::fcntl(fd, F_GETFL);
        if ((status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0 ||
             (truncate && opened.info.st_size != 0 && ::ftruncate(fd, 0) != 0))) {
            opened = RegularFile{-1, errno, false};
        }
    }
    if (opened.fd < 0) {
        ::close(fd);
    }
    return opened;
}

}  // namespace stalvo::platform
