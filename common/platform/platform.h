// The handful of operating-system calls the programs make, with one implementation per platform
// (posix/ and win32/), chosen by the build.
#pragma once

#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

namespace stalvo::platform {

// A variable of the process environment; nullopt when it is not set.
std::optional<std::string> EnvironmentValue(const char* name);

// True on 64-bit Windows (or a 64-bit Linux build).
bool QueryWow64();

// Gives the memory freed since back to the system where the allocator keeps it (glibc keeps
// a worker thread's freed pages in its arena); a hint, which may do nothing.
void ReturnFreedMemory();

// For a program that makes one short run and ends: blocks of 16 KiB and more come straight from
// the system, whose pages arrive cleared, so that a table made empty with calloc is not written
// over whole at the start (only the pages a run uses are ever touched). A hint: glibc's
// allocator takes it, Windows's has nothing to tune.
void TuneAllocatorForShortRun();

// The calendar time of `now` in the local time zone; in UTC where the system cannot say.
std::tm LocalTimeOf(std::time_t now);

// Makes a standard stream (stdin, stdout) carry bytes as they are: Windows would otherwise
// turn line ends; nothing to do on Linux.
void UseBinaryMode(std::FILE* stream);

// Sends what `file` holds to the disk (flushed first by the caller); false when that fails.
bool SyncToDisk(std::FILE* file);

// The full path of the running program file.
std::string OwnPath();

// Makes `folder` the current folder; throws IoError when it cannot.
void ChangeFolder(const std::string& folder);

// A per-user single-instance lock named after a mutex name ("!Stalvo32@@@"). Held until the
// object is destroyed or the process ends; a holder that died releases it.
class InstanceLock {
  public:
    virtual ~InstanceLock() = default;
};

// Waits at most `timeoutMs` for the lock; nullptr on time-out. Where no lock can be set up at
// all, nullptr as well, so that the program ends as a second instance would rather than run
// unguarded, with `unavailable` (when given) set to what stands in the way: on Linux, no
// folder of this user's alone could be had for it, or its file is not a plain file of theirs.
// Windows keeps the mutex's way, on which a failed call lets the start go on (a lock object
// that holds nothing).
//
// `profileFolder`, when given, is the folder of the profile whose files the program writes:
// on Linux the lock is held there too (".<name>.lock"), so that two starts on one profile
// meet whatever their environment says of the runtime and temp folders (a desktop session
// and a terminal with a reduced environment). A profile folder that is missing or cannot be
// written holds no lock (nothing can be written there either). Windows's mutex is the
// session's whatever the environment, and takes no file.
std::unique_ptr<InstanceLock> AcquireInstanceLock(const std::string& name, int timeoutMs,
                                                  std::string* unavailable = nullptr,
                                                  const std::string& profileFolder = {});

// Writes the desktop shortcut `title` that starts `target`, replacing one that exists. No
// desktop folder known: nothing is written. A save that fails passes silently.
void CreateDesktopShortcut(const std::string& target, const std::string& title);

// Where CreateDesktopShortcut writes (empty when no desktop folder is known).
std::string DesktopShortcutPath(const std::string& title);

// The user's documents folder, where saved and printed reports are offered (no closing
// separator): the desktop's documents folder when it exists (user-dirs.dirs or ~/Documents on
// Linux, the shell's "Personal" folder on Windows), else the home folder on Linux; empty when
// none is known.
std::string DocumentsFolder();

// Show commands of the start operation.
inline constexpr int kShowNormal = 1;
inline constexpr int kShowMaximized = 3;

// Starts `file` (relative to the current folder or absolute), detached, without a shell.
// Returns a value above 32 on success, as the shell's start call does.
int StartProgram(const std::string& file, const std::string& parameters, const std::string& folder,
                 int showCommand);

}  // namespace stalvo::platform
