// Checks of the Windows platform layer, run under Wine by scripts/wine-test.sh.
//
//   wine_check.exe run FOLDER      runs the checks in FOLDER (a folder of their own), prints
//                                  "N passed, N failed" and ends with 1 when one failed; a
//                                  32-bit build expects 64-bit Windows when STALVO_EXPECT_WIN64
//                                  is 1 and 32-bit Windows when it is 0
//   wine_check.exe hold NAME MS    takes the lock NAME, signals, holds it MS ms, ends
//   wine_check.exe abandon NAME    takes the lock NAME and ends without releasing it
//   wine_check.exe (anything else) stands in for the viewer or the legacy program: appends its
//                                  file name, folder and arguments to the file named by
//                                  STALVO_STANDIN_RECORD
#include <windows.h>

#include <objidl.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/environ.h"
#include "common/io_error.h"
#include "common/layout.h"
#include "common/platform/file.h"
#include "common/platform/platform.h"
#include "common/platform/process.h"
#include "common/platform/small_file.h"
#include "launcher/launcher_timeline.h"

namespace {

using namespace stalvo;
using namespace stalvo::platform;

// Each Check adds one to exactly one of these, and RunChecks makes the summary line and the exit
// code from them. Processes started by StartSelf have counts of their own, which do not reach
// these.
int passed = 0;
int failed = 0;

// A failed check is printed and counted but does not stop its group. Code that needs the checked
// thing afterwards must test it again, as the `size() >= 3` conditions do before they index the
// lines.
void Check(bool ok, const std::string& what) {
    if (ok) {
        ++passed;
    } else {
        ++failed;
        std::printf("FAILED: %s\n", what.c_str());
    }
}

void CheckEqual(const std::string& actual, const std::string& expected, const std::string& what) {
    Check(actual == expected, what + ": got \"" + actual + "\", want \"" + expected + "\"");
}

constexpr const char* kShellFolders =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
// The shell rewrites "Shell Folders" from here when it loads, as Explorer does on Windows.
constexpr const char* kUserShellFolders =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
// CheckLock creates the event under this name and the "hold" process opens it, so both sides must
// use the same text.
constexpr const char* kHeldEvent = "StalvoCheckLockHeld";

bool Exists(const std::string& path) {
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// On success the call returns the length without the closing zero; when the buffer is too small it
// returns the size needed, which is not below the buffer's size. Both that case and a failure (0)
// give an empty string.
std::string CurrentFolder() {
    char buffer[MAX_PATH + 1];
    const DWORD length = ::GetCurrentDirectoryA(sizeof buffer, buffer);
    return std::string(buffer, length < sizeof buffer ? length : 0);
}

// Looks every 20 ms. The condition is tried before the clock, so it runs at least once even with a
// limit of 0, and a condition that came true during the last sleep still counts.
bool WaitFor(const std::function<bool()>& condition, DWORD limitMs = 20000) {
    const ULONGLONG deadline = ::GetTickCount64() + limitMs;
    while (!condition()) {
        if (::GetTickCount64() >= deadline) {
            return false;
        }
        ::Sleep(20);
    }
    return true;
}

// A missing file reads as empty text, which lets WaitFor poll for a record that its writer has not
// created yet.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes the "Desktop" value under the given key, or deletes it when `folder` is null. The key is
// created if it is missing. The size passed for the text includes its closing zero, as REG_SZ data
// requires.
void SetValue(const char* keyName, const std::string* folder) {
    HKEY key = nullptr;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, keyName, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                          nullptr) != ERROR_SUCCESS) {
        Check(false, std::string("the test cannot open ") + keyName + " for writing");
        return;
    }
    if (folder) {
        ::RegSetValueExA(key, "Desktop", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder->c_str()),
                         static_cast<DWORD>(folder->size() + 1));
    } else {
        ::RegDeleteValueA(key, "Desktop");
    }
    ::RegCloseKey(key);
}

// Points the desktop at a folder of the test's own (or, with nullptr, removes the value that
// the layer reads).
void SetDesktopValue(const std::string* folder) {
    // Both keys get the folder, so that a refresh by the shell brings back the same one. Removal
    // touches "Shell Folders" alone; the other key keeps its last value.
    if (folder) {
        SetValue(kUserShellFolders, folder);
    }
    SetValue(kShellFolders, folder);
}

// A key that cannot be opened counts as a missing value.
bool DesktopValueExists() {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, kShellFolders, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    const bool exists =
        ::RegQueryValueExA(key, "Desktop", nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    ::RegCloseKey(key);
    return exists;
}

// The target and working folder that a saved link holds, read back through the shell.
struct LinkInfo {
    // Tells a link that could not be loaded from one that was loaded but has empty fields.
    bool loaded = false;
    std::string path;
    std::string folder;
};

// COM must be initialised on the calling thread, which RunChecks does before any group runs. Each
// interface obtained is released here on every path; a failure shows as `loaded` still false.
LinkInfo ReadLink(const std::string& file) {
    LinkInfo info;
    IShellLinkA* link = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                  reinterpret_cast<void**>(&link)))) {
        return info;
    }
    IPersistFile* persist = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)))) {
        // Each byte is widened by itself, which gives the right name for ASCII paths only.
        std::wstring wide(file.begin(), file.end());
        if (SUCCEEDED(persist->Load(wide.c_str(), STGM_READ))) {
            char buffer[MAX_PATH + 1] = "";
            info.loaded = true;
            // The raw path is the target as the link stores it, with environment variables left
            // unexpanded.
            if (SUCCEEDED(link->GetPath(buffer, sizeof buffer, nullptr, SLGP_RAWPATH))) {
                info.path = buffer;
            }
            // Cleared so that the target's text cannot pass for the working folder.
            buffer[0] = '\0';
            if (SUCCEEDED(link->GetWorkingDirectory(buffer, sizeof buffer))) {
                info.folder = buffer;
            }
        }
        persist->Release();
    }
    link->Release();
    return info;
}

void MakeFile(const std::string& path) {
    std::ofstream(path, std::ios::binary) << "x";
}

// Counts subfolders as well as files, leaving out the "." and ".." entries. A folder that cannot
// be searched counts as 0.
int CountFiles(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return 0;
    }
    int count = 0;
    do {
        if (std::strcmp(found.cFileName, ".") != 0 && std::strcmp(found.cFileName, "..") != 0) {
            ++count;
        }
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
    return count;
}

// Runs this same program again with other arguments. The path is quoted because it may contain
// spaces, and the line is a modifiable string because CreateProcessA may write into it. The caller
// owns the returned process handle and must close it; null means that the start failed.
HANDLE StartSelf(const std::string& arguments) {
    std::string line = "\"" + OwnPath() + "\" " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process)) {
        return nullptr;
    }
    ::CloseHandle(process.hThread);
    return process.hProcess;
}

// Setting a variable to null removes it, so the first check does not depend on what the caller's
// environment held. The fallback "?" below makes a value that was not found fail its comparison
// visibly.
void CheckEnvironment() {
    ::SetEnvironmentVariableA("STALVO_CHECK_UNSET", nullptr);
    Check(!EnvironmentValue("STALVO_CHECK_UNSET"), "an unset variable is unset");
    const std::string exact(255, 'a');
    ::SetEnvironmentVariableA("STALVO_CHECK_255", exact.c_str());
    CheckEqual(EnvironmentValue("STALVO_CHECK_255").value_or("?"), exact, "255 characters whole");
    const std::string longer(300, 'b');
    ::SetEnvironmentVariableA("STALVO_CHECK_300", longer.c_str());
    CheckEqual(EnvironmentValue("STALVO_CHECK_300").value_or("?"), longer,
               "a longer value comes back whole for the caller to judge");
    Check(!Environment().UserProfile.empty(), "USERPROFILE is read");
#ifdef _WIN64
    // A 64-bit process can run on 64-bit Windows only, so the answer is known without being told.
    Check(platform::QueryWow64() && IsWin64(), "a 64-bit build says 64-bit Windows");
#else
    // A 32-bit process runs on both kinds of Windows, so the right answer has to come from outside
    // the calls under test. With the variable missing this check fails and the next one assumes
    // 32-bit Windows.
    const auto expected = EnvironmentValue("STALVO_EXPECT_WIN64");
    Check(expected == "1" || expected == "0", "STALVO_EXPECT_WIN64 says which Windows this is");
    const bool win64 = expected == "1";
    Check(platform::QueryWow64() == win64 && IsWin64() == win64,
          std::string("a 32-bit build says ") +
              (win64 ? "64-bit Windows (WoW64)" : "32-bit Windows"));
#endif
}

// `work` must be a full path without a closing backslash, since it is compared letter for letter
// with what the system reports as the current folder.
void CheckFolders(const std::string& work) {
    const std::string own = OwnPath();
    // The length test comes first because the two after it index the second character and the last
    // four.
    Check(own.size() > 3 && own[1] == ':' && _stricmp(own.c_str() + own.size() - 4, ".exe") == 0,
          "own path is a full .exe path: " + own);
    ChangeFolder(work);
    CheckEqual(CurrentFolder(), work, "change of folder");
    // The code depends on how much of the path is missing: only the last part gives
    // file-not-found, a missing parent gives invalid-filename.
    const struct {
        std::string folder;
        int code;
    } failures[] = {
        {work + "\\missing", io_code::kFileNotFound},
        {work + "\\missing\\below", io_code::kInvalidFilename},
    };
    for (const auto& failure : failures) {
        try {
            ChangeFolder(failure.folder);
            Check(false, "no error entering " + failure.folder);
        } catch (const IoError& error) {
            Check(error.code() == failure.code,
                  "entering " + failure.folder + " gives code " + std::to_string(error.code()));
        }
    }
    CheckEqual(CurrentFolder(), work, "a failed change leaves the folder");
}

// The data files' reads by position and the report file's writes, with the runtime's codes.
void CheckFiles(const std::string& work) {
    const std::string path = work + "\\CHART.IDX";
    const std::vector<std::uint8_t> bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    {
        // The inner scope ends the writer's life before the file is opened for reading.
        OutputFile out(path);
        out.Write(bytes);
        out.Close();
        out.Close();  // closing twice does nothing
    }
    auto file = DiskFiles().OpenInput(path);
    // The buffer's size is the number of bytes asked for. In the ten bytes 1 to 10, offset 6 gives
    // 7, 8, 9, 10, while offset 8 has just 9 and 10 left, so the read returns 2.
    std::vector<std::uint8_t> got(4);
    Check(file->ReadAt(6, got) == 4 && got == std::vector<std::uint8_t>{7, 8, 9, 10},
          "four bytes read at offset 6");
    Check(file->ReadAt(8, got) == 2 && got[0] == 9, "a read across the end is short");
    // The low 32 bits of 2^62 are all zero: an offset cut to 32 bits would read from the start of
    // the file and return 4 instead of 0.
    Check(file->ReadAt(10, got) == 0 && file->ReadAt(std::uint64_t{1} << 62, got) == 0,
          "a read at or past the end reads nothing");
    Check(file->Size() == 10, "size");
    const FileStamp first = file->Stamp();
    Check(first.size == 10 && first.id != 0 && first.modifiedSeconds != 0, "stamp of the file");
    Check(file->Stamp() == first, "an unchanged file keeps its stamp");
    {
        // Another program writes the file while it is open for reading: sharing allows it.
        HANDLE writer =
            ::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        Check(writer != INVALID_HANDLE_VALUE, "others may write a file open for reading");
        ::SetFilePointer(writer, 0, nullptr, FILE_END);
        DWORD written = 0;
        ::WriteFile(writer, "xy", 2, &written, nullptr);
        ::CloseHandle(writer);
    }
    // Ten bytes and the two appended give 12, seen through the handle that was opened before the
    // write.
    Check(file->Size() == 12 && file->Stamp() != first, "a written file has another stamp");
    file->Close();
    file->Close();
    try {
        file->ReadAt(0, got);
        Check(false, "a read after close fails");
    } catch (const IoError& error) {
        Check(error.code() == io_code::kFileNotOpen, "a read after close is not-open");
    }
    // `create` chooses the call under test: OutputFile when true, OpenInput when false. The same
    // kind of missing folder is tried through both, and so are the device and the pipe.
    const struct {
        std::string path;
        int code;
        bool create;
    } failures[] = {
        {work + "\\NONE.IDX", io_code::kFileNotFound, false},
        {work + "\\Gone\\NONE.IDX", io_code::kInvalidFilename, false},
        {work + "\\Gone\\F1Memo.txt", io_code::kInvalidFilename, true},
        {work, io_code::kAccessDenied, true},  // a folder, not a file
        // A device or a pipe is no file on a disk: refused before anything waits on it.
        {"NUL", io_code::kNotRegularFile, false},
        {"NUL", io_code::kNotRegularFile, true},
        {"\\\\.\\pipe\\StalvoCheckPipe", io_code::kNotRegularFile, false},
        {"\\\\.\\pipe\\StalvoCheckPipe", io_code::kNotRegularFile, true},
    };
    // One instance of the pipe for each of its two opens.
    HANDLE pipes[2];
    // The pipes must exist before the loop and stay open through it, so that a refusal comes from
    // what the name stands for and not from its absence.
    for (HANDLE& pipe : pipes) {
        pipe = ::CreateNamedPipeA("\\\\.\\pipe\\StalvoCheckPipe", PIPE_ACCESS_DUPLEX,
                                  PIPE_TYPE_BYTE, PIPE_UNLIMITED_INSTANCES, 512, 512, 0, nullptr);
        Check(pipe != INVALID_HANDLE_VALUE, "a named pipe for the test");
    }
    for (const auto& failure : failures) {
        try {
            if (failure.create) {
                OutputFile out(failure.path);
            } else {
                DiskFiles().OpenInput(failure.path);
            }
            Check(false, "no error opening " + failure.path);
        } catch (const IoError& error) {
            // The code alone is not enough: the error must also carry the path as it was given and
            // say whether opening or creating failed.
            Check(error.code() == failure.code && error.path() == failure.path &&
                      error.operation() ==
                          (failure.create ? IoOperation::kCreate : IoOperation::kOpen),
                  "opening " + failure.path + " gives code " + std::to_string(error.code()));
        }
    }
    for (const HANDLE pipe : pipes) {
        ::CloseHandle(pipe);
    }
    Check(!ReadFileStart("NUL", 10), "a device is no small file");
    {
        // The file holds 12 bytes at this point, so the size of 0 read below shows that creating
        // it discarded the old content.
        OutputFile out(path);  // an existing file is emptied
    }
    Check(DiskFiles().OpenInput(path)->Size() == 0, "the report file is created empty");

    // A file held open without delete sharing cannot be replaced by a rename, and says so
    // before a data set's commit links it; once let go, or missing, it can.
    std::error_code error;
    platform::CheckReplaceable(path, error);
    Check(!error, "a file nobody holds can be replaced");
    // The holder shares reading only. A rename over the file needs delete access, which this share
    // mode denies to others.
    const HANDLE holder = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    Check(holder != INVALID_HANDLE_VALUE, "the test holds the file");
    platform::CheckReplaceable(path, error);
    Check(error.value() == ERROR_SHARING_VIOLATION,
          "a file held without delete sharing cannot be replaced: " + error.message());
    ::CloseHandle(holder);
    // The same `error` still holds the sharing violation from the call before, so this also shows
    // that a success clears it.
    platform::CheckReplaceable(path, error);
    Check(!error, "a file let go can be replaced again");
    platform::CheckReplaceable(work + "\\NONE.IDX", error);
    Check(!error, "a missing file is no obstacle");
}

// Leaves the desktop value pointing at `work`\desktop when it finishes; CheckStartAndLauncher
// reads its links there and does not set the value itself.
void CheckShortcuts(const std::string& work) {
    const std::string desktop = work + "\\desktop";
    const std::string exec = work + "\\install\\Exec\\";
    ::CreateDirectoryA((work + "\\install").c_str(), nullptr);
    ::CreateDirectoryA(exec.c_str(), nullptr);
    MakeFile(exec + "Stalvo16.EXE");
    MakeFile(exec + "Stalvo32.EXE");
    SetDesktopValue(&desktop);

    CheckEqual(DesktopShortcutPath("Quillmere STALVO-32"), desktop + "\\Quillmere STALVO-32.lnk",
               "the shortcut's path");
    CreateDesktopShortcut(exec + "Stalvo16.EXE", "Quillmere STALVO-16");
    // Same title as the next call but another target. If the second call did not replace the first
    // link, the target read back below would be the one in "elsewhere".
    CreateDesktopShortcut(work + "\\elsewhere\\Stalvo32.EXE", "Quillmere STALVO-32");
    CreateDesktopShortcut(exec + "Stalvo32.EXE", "Quillmere STALVO-32");
    for (const char* name : {"Stalvo16", "Stalvo32"}) {
        // Skipping the six letters of "Stalvo" leaves the number: "Stalvo16" gives the title
        // "Quillmere STALVO-16".
        const std::string title = std::string("Quillmere STALVO-") + (name + 6);
        const LinkInfo link = ReadLink(desktop + "\\" + title + ".lnk");
        Check(link.loaded, title + ".lnk is written");
        CheckEqual(link.path, exec + name + ".EXE", title + " target (the later call wins)");
        CheckEqual(link.folder, exec, title + " working folder, with its closing separator");
    }

    // Counting the entries also catches a link written under some altered name, which a look for
    // one expected name would miss.
    const int before = CountFiles(desktop);
    CreateDesktopShortcut(exec + "Stalvo32.EXE", "bad<title>|?");
    Check(CountFiles(desktop) == before, "a title that no file name can hold writes nothing");
    // A shortcut holds a path of fewer than 260 characters: a longer target gets no shortcut
    // rather than one that names something else.
    CreateDesktopShortcut(exec + std::string(260, 'x') + "\\Stalvo32.EXE", "Quillmere STALVO-LONG");
    Check(CountFiles(desktop) == before, "a target of 260 characters or more writes nothing");

    SetDesktopValue(nullptr);
    CheckEqual(DesktopShortcutPath("Quillmere STALVO-32"), "", "no desktop folder, no path");
    // A path that starts with a backslash is taken from the root of the current drive, so the
    // current folder is put on the drive of `work` before the check looks there.
    ChangeFolder(work);
    CreateDesktopShortcut(exec + "Stalvo32.EXE", "Quillmere STALVO-NONE");
    Check(!Exists("\\Quillmere STALVO-NONE.lnk") && CountFiles(desktop) == before,
          "no desktop folder: no file, not even at the root of the drive");
    // The value was removed above. Finding it still missing shows that asking for the path and
    // making a shortcut did not write it back.
    Check(!DesktopValueExists(), "the registry is only read");
    SetDesktopValue(&desktop);
}

void CheckLock() {
    const std::string name = "!StalvoCheck@@@";
    // Created before the child starts, because the child only opens it by name. It is a
    // manual-reset event: it stays set after the wait until it is reset by hand.
    HANDLE held = ::CreateEventA(nullptr, TRUE, FALSE, kHeldEvent);
    // The child keeps the lock for 2500 ms after its signal. That is long enough for the 300 ms
    // attempt to time out while it still holds, and far less than the 20 seconds the next attempt
    // may wait.
    HANDLE holder = StartSelf("hold " + name + " 2500");
    Check(holder != nullptr && ::WaitForSingleObject(held, 20000) == WAIT_OBJECT_0,
          "a second process takes the lock");
    ULONGLONG start = ::GetTickCount64();
    Check(AcquireInstanceLock(name, 300) == nullptr, "the lock of a running holder times out");
    // 250 instead of 300 leaves room for the tick count's coarse steps of some 10 to 16 ms.
    Check(::GetTickCount64() - start >= 250, "after waiting the time given");
    {
        // The braces let go of the lock before the "abandon" process starts. That process asks
        // with a wait of 0 and would not get a lock still held here.
        auto lock = AcquireInstanceLock(name, 20000);
        Check(lock != nullptr, "a waiter goes on once the holder ends within the wait");
    }
    if (holder) {
        ::WaitForSingleObject(holder, 20000);
        ::CloseHandle(holder);
    }

    ::ResetEvent(held);
    HANDLE abandoning = StartSelf("abandon " + name);
    Check(abandoning != nullptr && ::WaitForSingleObject(abandoning, 20000) == WAIT_OBJECT_0,
          "a holder ends without releasing the lock");
    if (abandoning) {
        ::CloseHandle(abandoning);
    }
    Check(AcquireInstanceLock(name, 2000) != nullptr,
          "an abandoned lock lets the next start go on");
    ::CloseHandle(held);
}

std::vector<std::string> RecordLines(const std::string& record) {
    std::vector<std::string> lines;
    std::istringstream in(ReadText(record));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

void CheckStartAndLauncher(const std::string& work) {
    const std::string profile = work + "\\profile";
    // The folders below are listed parent first, because CreateDirectoryA makes one level at a
    // time.
    const std::string install = InstallFolder(profile);
    for (const std::string& folder :
         {profile, profile + "\\QuillmereData", install, install + "\\Exec", install + "\\Code"}) {
        ::CreateDirectoryA(folder.c_str(), nullptr);
    }
    // The copies are this very program. Started under another name without a run, hold or abandon
    // command, main sends them to StandIn, which records how they were started.
    Check(::CopyFileA(OwnPath().c_str(), (install + "\\Exec\\Stalvo32.EXE").c_str(), FALSE) != 0,
          "the stand-in viewer is in place");
    Check(::CopyFileA(OwnPath().c_str(), (install + "\\Code\\Ombrix.EXE").c_str(), FALSE) != 0,
          "the stand-in legacy program is in place");
    const std::string record = work + "\\record.txt";
    ::SetEnvironmentVariableA("STALVO_STANDIN_RECORD", record.c_str());

    ChangeFolder(install);
    // A result of 32 or less means failure, the convention of ShellExecute.
    Check(StartProgram("Exec\\Missing.EXE", "", "", kShowNormal) <= 32, "a missing file fails");
    Check(StartProgram("Exec\\Stalvo32.EXE", "one two", "", kShowNormal) > 32, "start");
    // The start returns without waiting for the program to do its work, so the record is polled
    // for.
    Check(WaitFor([&] { return RecordLines(record).size() >= 3; }), "the started program ran");
    const auto started = RecordLines(record);
    if (started.size() >= 3) {
        CheckEqual(started[1], install, "it runs in the current folder");
        CheckEqual(started[2], "one|two", "with the parameters");
    }
    ::DeleteFileA(record.c_str());

    // The launcher's steps and ticks with the real calls.
    const std::string desktop = work + "\\desktop";
    ::DeleteFileA((desktop + "\\Quillmere STALVO-16.lnk").c_str());
    ::DeleteFileA((desktop + "\\Quillmere STALVO-32.lnk").c_str());
    launcher::LauncherCalls calls = launcher::SystemCalls();
    const std::string own = install + "\\Exec\\Stalvo16.EXE";
    calls.ownPath = [own] { return own; };
    // Moved away first, so that finding the install folder current afterwards is the launcher's
    // own doing.
    ChangeFolder(work);
    launcher::LauncherTimeline form(calls, profile, IsWin64());
    form.FormCreate();
    Check(form.ready(), "the launcher's window creation completes");
    CheckEqual(CurrentFolder(), install, "the launcher is in the install folder");
    CheckEqual(ReadLink(desktop + "\\Quillmere STALVO-16.lnk").path, own, "launcher shortcut");
    CheckEqual(ReadLink(desktop + "\\Quillmere STALVO-32.lnk").path,
               install + "\\Exec\\Stalvo32.EXE", "viewer shortcut");
    // Moved away again, so the tick cannot lean on the current folder that FormCreate left behind.
    ChangeFolder(work);
    Check(form.Timer1Timer() == launcher::LauncherTimeline::Tick::kRunOn, "the start tick");
    // 64-bit Windows starts the viewer, 32-bit Windows the legacy program.
    const std::string program = IsWin64() ? "Stalvo32.EXE" : "Ombrix.EXE";
    Check(WaitFor([&] { return RecordLines(record).size() >= 3; }),
          "the launcher started " + program);
    const auto viewer = RecordLines(record);
    if (viewer.size() >= 3) {
        CheckEqual(viewer[0], program, "the launcher's choice of program");
        CheckEqual(viewer[1], install, "it runs in the install folder");
        CheckEqual(viewer[2], "", "it gets no arguments");
    }
    Check(form.Timer1Timer() == launcher::LauncherTimeline::Tick::kEnd, "the next tick ends");
    // The folder's name contains "Stalvo16" too, so this shows that only the file name at the end
    // is changed, not the first match in the path.
    CheckEqual(launcher::DeriveViewerPath("C:\\Users\\ann\\Stalvo16.old\\Stalvo16.EXE"),
               "C:\\Users\\ann\\Stalvo16.old\\Stalvo32.EXE", "a Stalvo16.old folder is left alone");
}

// Runs the groups in a fixed order on one thread and returns the exit code. The order matters: the
// launcher group uses the desktop value that the shortcut group sets.
int RunChecks(const std::string& work) {
    if (FAILED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        // Printed in the same form as the normal summary, so whoever reads the output finds a
        // count in this case too.
        std::printf("FAILED: COM\n0 passed, 1 failed\n");
        return 1;
    }
    // Load the shell before the checks point the desktop anywhere: it refreshes its folders
    // once, when it loads.
    IShellLinkA* warmUp = nullptr;
    if (SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IShellLinkA, reinterpret_cast<void**>(&warmUp)))) {
        warmUp->Release();
    }
    const std::pair<const char*, std::function<void()>> groups[] = {
        {"environment", [] { CheckEnvironment(); }},
        {"folders", [&] { CheckFolders(work); }},
        {"files", [&] { CheckFiles(work); }},
        {"shortcuts", [&] { CheckShortcuts(work); }},
        {"lock", [] { CheckLock(); }},
        {"start and launcher", [&] { CheckStartAndLauncher(work); }},
    };
    for (const auto& [name, group] : groups) {
        // An exception costs the rest of its own group and counts as one failure; the groups after
        // it still run.
        try {
            group();
        } catch (const std::exception& error) {
            Check(false, std::string(name) + ": " + error.what());
        }
    }
    ::CoUninitialize();
    std::printf("%d passed, %d failed\n", passed, failed);
    std::fflush(stdout);
    return failed == 0 ? 0 : 1;
}

// Appends three lines to the record: file name, current folder and arguments. Without a record to
// write to it ends with 2.
int StandIn(int argc, char** argv) {
    const auto record = EnvironmentValue("STALVO_STANDIN_RECORD");
    if (!record) {
        return 2;
    }
    std::string arguments;
    for (int i = 1; i < argc; ++i) {
        // The bar goes before each argument but the first, so "one two" arrives as "one|two",
        // while a single argument containing a space would keep the space.
        arguments += (i > 1 ? "|" : "") + std::string(argv[i]);
    }
    const std::string own = OwnPath();
    // Should the path have no backslash, the position found is npos, and adding 1 wraps it to 0,
    // which keeps the whole path.
    std::ofstream(*record, std::ios::binary | std::ios::app)
        << own.substr(own.find_last_of('\\') + 1) << "\n"
        << CurrentFolder() << "\n"
        << arguments << "\n";
    return 0;
}

}  // namespace

// A command with the wrong number of arguments is not reported as an error: it falls through to
// StandIn like any other start.
int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "run" && argc == 3) {
        return RunChecks(argv[2]);
    }
    if (mode == "hold" && argc == 4) {
        // A wait of 0 takes the lock only if it is free at once. It is held until this block
        // returns, so the sleep below sets how long others are kept out.
        auto lock = AcquireInstanceLock(argv[2], 0);
        HANDLE held = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, kHeldEvent);
        // Signalled only with the lock in hand, so the waiting test can take the event as proof
        // that the lock is taken.
        if (lock && held) {
            ::SetEvent(held);
        }
        ::Sleep(static_cast<DWORD>(std::atoi(argv[3])));
        return lock ? 0 : 1;
    }
    if (mode == "abandon" && argc == 3) {
        // ExitProcess runs none of this function's destructors; an ordinary return would destroy
        // `lock` first, and nothing would be left abandoned.
        auto lock = AcquireInstanceLock(argv[2], 0);
        // Ends with the mutex still owned: the system marks it abandoned.
        ::ExitProcess(lock ? 0 : 1);
    }
    return StandIn(argc, argv);
}
