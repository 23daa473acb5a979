// The names looked up before, newest first, kept across starts in the exec folder.
//
// The file "Recent.txt" is plain bytes:
//
//   line 1   the header "STALVO RECENT 1"
//   line 2…  one name per line, newest first, at most 50 lines
//
// Every line ends with carriage return and line feed (13, 10). A name is 1 to 30 bytes, as the
// name box holds; each byte is a blank (32), a printable character from 33 to 127 other than a
// digit or a lower-case letter, or a byte from 128 to 255 (the name box's 8-bit text). Reading
// takes the names in order up to the first line that breaks a rule (or the end, or the 50th
// name) and ignores the rest; a name already taken is skipped. A missing file, or one whose
// first line is not the header, is an empty history. So any bytes give an empty or a partial
// history, never an error.
//
// The file is written whole or not at all: to "Recent.txt.new", flushed, then renamed over the
// old one. A write that fails keeps the old file and is not reported: the history is a
// convenience, not the user's data.
//
// The flush to the disk takes a millisecond or more, so the file is rewritten by a writer thread
// of the history's own, never on the way from Enter to the painted report. The writer always
// writes the newest list (a list replaced before its turn came is not written at all), and the
// history writes what is still waiting before it goes: a name looked up just before the program
// ends is in the file.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace stalvo::viewer {

inline constexpr std::size_t kRecentLimit = 50;
inline constexpr std::size_t kRecentNameCapacity = 30;
inline constexpr std::string_view kRecentHeader = "STALVO RECENT 1";
inline constexpr std::string_view kRecentFileName = "Recent.txt";

// Where the history of the profile `profile` is kept: "Recent.txt" in its exec folder.
std::string RecentLookupsPath(const std::string& profile);

// The names a file's bytes hold, newest first (the rules above).
std::vector<std::string> ParseRecentLookups(std::string_view bytes);
// The bytes of the file for `names` (the first 50 that follow the rules).
std::string FormatRecentLookups(const std::vector<std::string>& names);

class RecentLookups {
  public:
    // The history kept in `path`; nothing is read until Load().
    explicit RecentLookups(std::string path);
    // Waits for the file to be written with the newest list, then ends the writer.
    ~RecentLookups();
    RecentLookups(const RecentLookups&) = delete;
    RecentLookups& operator=(const RecentLookups&) = delete;

    // Reads the file; a missing or damaged one gives an empty or partial history.
    void Load();
    // `name` becomes the newest (an older copy of it goes), the oldest past 50 drop off, and the
    // writer is given the file to rewrite; Add() does not wait for it. A name that breaks the
    // rules (empty, too long, a digit) is not kept.
    void Add(std::string_view name);
    // Waits until the file has been rewritten with the list as it is now (or the write failed).
    void Flush();

    const std::vector<std::string>& names() const { return names_; }
    const std::string& path() const { return path_; }

  private:
    class Writer;

    std::string path_;
    std::vector<std::string> names_;
    std::unique_ptr<Writer> writer_;  // started by the first Add()
};

// Stepping through the history in the empty name box: Up goes to an older name, Down to a
// newer one and, past the newest, back to the empty box.
class RecentCursor {
  public:
    // The name to show after Up: the next older one; at the oldest, the oldest again (the empty
    // text when there is no history).
    std::string_view Older(const std::vector<std::string>& names);
    // The name to show after Down (newer); the empty text past the newest.
    std::string_view Newer(const std::vector<std::string>& names);
    // Back before the newest name: the next Up shows the newest.
    void Reset() { position_ = -1; }
    bool stepping() const { return position_ >= 0; }

  private:
    int position_ = -1;  // -1: the empty box; i: names[i] is shown
};

}  // namespace stalvo::viewer
