// Horse names found by a later word: typing BANNER finds AMERICAN BANNER.
//
// The index is a file kept beside the runner map (kWordsFileName): one 16-byte entry for each
// word of a distinct name of HORSE.IDX after its first (a word begins after a blank or a
// hyphen), the name's 15 bytes of packed codes as HORSE.IDX holds them and the word's place in
// it, sorted by the name's text from that word on, then by the name. The entries whose text
// begins with the typed letters are one range of that order, found by two halving searches:
// over every 256th entry, kept in memory, then over the 256 entries between two of them, read
// at once; the names they belong to are then taken in name order. The viewer holds only the
// open file and those samples (61 kB at 500,000 horses; the system's file cache holds the
// file's 15 MB, where the index took 15.2 MB of the viewer's own memory when it was kept in
// memory).
//
// The file carries the stamp of the HORSE.IDX it was made from and is used only for that file;
// otherwise it is made afresh on the worker (written beside and renamed over), a few passes
// over HORSE.IDX that each sort the entries of a few leading letters, so that the making holds
// at most about a megabyte of them at a time. A words file that is cut or damaged never leads
// a read astray: a short file is made again, a read past its end finds nothing, and an entry
// damaged in a file whose frame is whole gives its name only when the name's word at the
// entry's place begins with the typed letters.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform/file.h"
#include "data/name_completion.h"
#include "data/race_map.h"

namespace stalvo {

inline constexpr std::string_view kWordsFileName = "Words.idx";

class HorseWords {
  public:
    // The entries one pass of the making sorts at most (more only for one pair of leading
    // letters that alone has more).
    static constexpr std::size_t kDefaultPassEntries = 32768;

    HorseWords() = default;
    HorseWords(HorseWords&&) noexcept = default;
    HorseWords& operator=(HorseWords&&) noexcept = default;
    ~HorseWords();

    // The index of `horseIndex` (records 1 … N1 + N2, cut to the search's reach) from the file
    // at `wordsPath`, made there first unless it was made from this HORSE.IDX. A failed read of
    // HORSE.IDX, or a words file that cannot be written or opened, throws IoError; a
    // WorkProgress that says stop throws WorkStopped.
    static HorseWords Open(platform::FileOpener& opener, platform::InputFile& horseIndex,
                           const std::string& wordsPath, const WorkProgress& progress,
                           std::size_t passEntries = kDefaultPassEntries);

    // Adds to `out`, until it is full, the names in which a later word begins with `typed`
    // (letters upper-cased, cut to 24 characters) but that do not begin with it themselves, in
    // name order, leaving out names `out` holds already. A words file that cannot be read
    // adds none.
    void AddLaterWordMatches(std::string_view typed, NameCompletions& out) const;

    // HORSE.IDX as it was when the index was made: the index answers for that file only.
    const platform::FileStamp& stamp() const { return stamp_; }
    std::uint64_t entryCount() const { return entries_; }
    // True when Open made the file, false when it found it made.
    bool made() const { return made_; }

    static constexpr std::size_t kEntrySize = 16;
    static constexpr std::size_t kHeaderSize = 80;

  private:
    struct Entry {
        std::array<std::uint8_t, kEntrySize> bytes;
    };
    // Takes the file when it is a sound words file of the HORSE.IDX with stamp_ (its samples
    // read); otherwise closes it. A failed read throws IoError.
    bool TakeFile(std::unique_ptr<platform::InputFile> file);
    bool ReadEntries(std::uint64_t first, std::span<Entry> into) const;
    // The first entry for which `test` (true for the entries up to some place, false after)
    // is false; nullopt when the file cannot be read.
    template <typename Test>
    std::optional<std::uint64_t> FirstNot(const Test& test) const;

    // Every kSampleEvery-th entry, from the first: the top of both searches.
    static constexpr std::size_t kSampleEvery = 256;
    std::vector<Entry> samples_;

    std::unique_ptr<platform::InputFile> file_;
    std::uint64_t entries_ = 0;
    platform::FileStamp stamp_{};
    bool made_ = false;
};

}  // namespace stalvo
