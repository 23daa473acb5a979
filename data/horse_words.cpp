#include "data/horse_words.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <compare>
#include <exception>
#include <optional>
#include <vector>

#include "common/bytes.h"
#include "common/platform/process.h"
#include "data/horse_record.h"
#include "data/names.h"
#include "data/two_run_search.h"

namespace stalvo {

namespace {

// The words file: the header (the mark, its version, the entry size, the stamp of the
// HORSE.IDX it was made from), the entries, and the count of entries last, so that a file cut
// anywhere is known for one.
constexpr std::array<std::uint8_t, 8> kMark = {'S', 'T', 'L', 'V', 'W', 'O', 'R', 'D'};
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kTrailerSize = 8;
constexpr std::size_t kPackedBytes = 15;  // 24 codes of 5 bits
constexpr std::size_t kPlaceByte = 15;
constexpr std::size_t kChunkRecords = 4096;
constexpr std::size_t kScanEntries = 256;
constexpr std::size_t kPairs = 1024;

using Name = std::array<char, kHorseNameLength>;
using Packed = std::array<std::uint8_t, kPackedBytes>;

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A name's 24 codes of 5 bits, highest first, as two numbers: the first 64 bits and the
// remaining 56 above 8 zero bits. Numbers in this form compare as the names' texts do (the
// codes' order is their characters', and the blank's code is 0).
struct Codes {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    friend auto operator<=>(const Codes&, const Codes&) = default;
};

Codes CodesOf(Bytes packed) {
    Codes codes;
    for (std::size_t i = 0; i < 8; ++i) {
        codes.high = codes.high << 8 | Byte(packed, i);
    }
    for (std::size_t i = 8; i < kPackedBytes; ++i) {
        codes.low = codes.low << 8 | Byte(packed, i);
    }
    codes.low <<= 8;
    return codes;
}

unsigned CodeAt(const Codes& codes, std::size_t j) {
    const std::size_t bit = 5 * j;
    if (bit + 5 <= 64) {
        return static_cast<unsigned>(codes.high >> (59 - bit)) & 0x1Fu;
    }
    if (bit >= 64) {
        return static_cast<unsigned>(codes.low >> (59 - (bit - 64))) & 0x1Fu;
    }
    return static_cast<unsigned>(codes.high << (bit - 59) | codes.low >> (64 - (bit - 59))) & 0x1Fu;
}

// The codes from code `at` on, moved to the front, blanks after them.
Codes From(const Codes& codes, std::size_t at) {
    const std::size_t shift = 5 * at;
    if (shift == 0) {
        return codes;
    }
    if (shift < 64) {
        return {codes.high << shift | codes.low >> (64 - shift), codes.low << shift};
    }
    return {codes.low << (shift - 64), 0};
}

constexpr unsigned kBlankCode = 0;
constexpr unsigned kHyphenCode = 2;

// Calls take(i) for each code i that begins a word after the first.
template <typename Take>
void EachLaterWord(const Codes& codes, Take&& take) {
    unsigned before = CodeAt(codes, 0);
    for (std::size_t i = 1; i < kHorseNameLength; ++i) {
        const unsigned code = CodeAt(codes, i);
        if (code != kBlankCode && (before == kBlankCode || before == kHyphenCode)) {
            take(i);
        }
        before = code;
    }
}

// The entries sort by their first two codes first; this is their place in that order.
std::size_t PairOf(const Codes& from) {
    return static_cast<std::size_t>(from.high >> 54);
}

Name Decode(Bytes packed) {
    const Codes codes = CodesOf(packed);
    Name name{};
    for (std::size_t j = 0; j < kHorseNameLength; ++j) {
        name[j] = DecodePackedCode(CodeAt(codes, j));
    }
    return name;
}

void Put64(MutableBytes bytes, std::size_t offset, std::uint64_t value) {
    PutLittleEndian32(bytes, offset, static_cast<std::uint32_t>(value));
    PutLittleEndian32(bytes, offset + 4, static_cast<std::uint32_t>(value >> 32));
}

std::uint64_t Get64(Bytes bytes, std::size_t offset) {
    return LittleEndian32(bytes, offset) | std::uint64_t{LittleEndian32(bytes, offset + 4)} << 32;
}

using Header = std::array<std::uint8_t, HorseWords::kHeaderSize>;

Header HeaderFor(const platform::FileStamp& stamp) {
    Header header{};
    std::copy(kMark.begin(), kMark.end(), header.begin());
    PutLittleEndian32(header, 8, kVersion);
    PutLittleEndian32(header, 12, HorseWords::kEntrySize);
    const std::uint64_t fields[] = {stamp.volume,
                                    stamp.id,
                                    stamp.size,
                                    static_cast<std::uint64_t>(stamp.modifiedSeconds),
                                    static_cast<std::uint64_t>(stamp.modifiedNanoseconds),
                                    static_cast<std::uint64_t>(stamp.changedSeconds),
                                    static_cast<std::uint64_t>(stamp.changedNanoseconds)};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        Put64(header, 16 + 8 * i, fields[i]);
    }
    return header;
}

// The count of entries of a words file made from the HORSE.IDX with `stamp`; nullopt when the
// file is another's, of another version, cut or extended.
std::optional<std::uint64_t> EntriesOf(platform::InputFile& file,
                                       const platform::FileStamp& stamp) {
    const std::uint64_t size = file.Size();
    constexpr std::uint64_t kFrame = HorseWords::kHeaderSize + kTrailerSize;
    if (size < kFrame || (size - kFrame) % HorseWords::kEntrySize != 0) {
        return std::nullopt;
    }
    Header header{};
    std::array<std::uint8_t, kTrailerSize> trailer{};
    if (file.ReadAt(0, header) != header.size() ||
        file.ReadAt(size - kTrailerSize, trailer) != trailer.size() || header != HeaderFor(stamp)) {
        return std::nullopt;
    }
    const std::uint64_t entries = (size - kFrame) / HorseWords::kEntrySize;
    if (Get64(trailer, 0) != entries) {
        return std::nullopt;
    }
    return entries;
}

// HORSE.IDX's names, read from start to end a chunk at a time into `chunk` (a whole number of
// records, at least one).
template <typename Take>
void EachName(platform::InputFile& horseIndex, std::uint64_t horses,
              std::vector<std::uint8_t>& chunk, Take&& take) {
    const std::size_t chunkRecords = chunk.size() / kHorseRecordSize;
    for (std::uint64_t n = 1; n <= horses;) {
        const std::uint64_t want = std::min<std::uint64_t>(chunkRecords, horses + 1 - n);
        const std::size_t got = horseIndex.ReadAt(
            n * kHorseRecordSize, std::span<std::uint8_t>(chunk.data(), want * kHorseRecordSize));
        const std::size_t whole = got / kHorseRecordSize;
        for (std::size_t i = 0; i < whole; ++i) {
            take(Bytes(chunk.data() + i * kHorseRecordSize, kHorseRecordSize));
        }
        if (whole < want) {
            break;
        }
        n += whole;
    }
}

struct Made {
    Codes text;  // the codes from the word on
    Packed packed;
    std::uint8_t at;
    // In the order of the texts from the word on (a text that is another's start, blanks
    // after it, comes first), then of the names.
    friend bool operator<(const Made& a, const Made& b) {
        if (a.text != b.text) {
            return a.text < b.text;
        }
        if (a.at != b.at) {
            return a.at > b.at;
        }
        return a.packed < b.packed;
    }
};

// Writes the words file of `horseIndex` at `path`: each pass takes the entries whose first
// two characters fall in its share of the pairs, sorts them and writes them after the last.
void MakeWordsFile(platform::InputFile& horseIndex, const platform::FileStamp& stamp,
                   const std::string& path, const WorkProgress& progress, std::size_t passEntries) {
    HorseRecord first{};
    std::uint64_t horses = 0;
    if (horseIndex.ReadAt(0, first) == first.size()) {
        horses = std::min<std::uint64_t>(std::uint64_t{LittleEndian32(first, kHeaderN1Offset)} +
                                             LittleEndian32(first, kHeaderN2Offset),
                                         kTwoRunReach);
    }
    // One chunk for every pass (a small index reads into a small one).
    std::vector<std::uint8_t> chunk(
        static_cast<std::size_t>(std::clamp<std::uint64_t>(horses, 1, kChunkRecords)) *
        kHorseRecordSize);
    std::vector<std::uint32_t> counts(kPairs);
    EachName(horseIndex, horses, chunk, [&](Bytes record) {
        const Codes codes = CodesOf(record);
        EachLaterWord(codes, [&](std::size_t at) { ++counts[PairOf(From(codes, at))]; });
    });
    // The passes: runs of pairs of at most passEntries entries (a pair that alone has more is
    // a pass of its own).
    std::vector<std::pair<std::size_t, std::size_t>> passes;
    std::size_t from = 0;
    std::uint64_t inPass = 0;
    std::uint64_t largest = 0;
    for (std::size_t pair = 0; pair < kPairs; ++pair) {
        if (inPass > 0 && inPass + counts[pair] > passEntries) {
            passes.emplace_back(from, pair);
            from = pair;
            inPass = 0;
        }
        inPass += counts[pair];
        largest = std::max(largest, inPass);
    }
    if (inPass > 0) {
        passes.emplace_back(from, kPairs);
    }
    counts = {};

    platform::OutputFile out(path);
    out.Write(HeaderFor(stamp));
    std::uint64_t written = 0;
    std::vector<Made> made;
    made.reserve(static_cast<std::size_t>(largest));
    std::vector<std::uint8_t> bytes;
    for (std::size_t p = 0; p < passes.size(); ++p) {
        if (progress && !progress(static_cast<double>(p) / static_cast<double>(passes.size()))) {
            throw WorkStopped{};
        }
        // Named copies: clang 14 lets no lambda take a structured binding.
        const std::size_t low = passes[p].first;
        const std::size_t high = passes[p].second;
        made.clear();
        EachName(horseIndex, horses, chunk, [&](Bytes record) {
            const Codes codes = CodesOf(record);
            EachLaterWord(codes, [&](std::size_t at) {
                const Codes text = From(codes, at);
                const std::size_t pair = PairOf(text);
                if (pair >= low && pair < high) {
                    Made& entry = made.emplace_back();
                    entry.text = text;
                    std::copy_n(record.begin(), kPackedBytes, entry.packed.begin());
                    entry.at = static_cast<std::uint8_t>(at);
                }
            });
        });
        std::sort(made.begin(), made.end());
        // A name in both runs counts once.
        made.erase(std::unique(made.begin(), made.end(),
                               [](const Made& a, const Made& b) {
                                   return a.at == b.at && a.packed == b.packed;
                               }),
                   made.end());
        bytes.resize(made.size() * HorseWords::kEntrySize);
        for (std::size_t i = 0; i < made.size(); ++i) {
            std::copy(made[i].packed.begin(), made[i].packed.end(),
                      bytes.begin() + static_cast<std::ptrdiff_t>(i * HorseWords::kEntrySize));
            bytes[i * HorseWords::kEntrySize + kPlaceByte] = made[i].at;
        }
        out.Write(bytes);
        written += made.size();
    }
    made = {};
    bytes = {};
    std::array<std::uint8_t, kTrailerSize> trailer{};
    Put64(trailer, 0, written);
    out.Write(trailer);
    out.Close();
}

// Renames the words file just made over the one at `path`. Windows renames no file over one that
// is held open, as the window thread holds the words file it searches while the next is made:
// the held file is then moved aside under a name of its own first, and removed (at once, or when
// its last holder lets go of it).
void PutInPlace(const std::string& fresh, const std::string& path) {
    try {
        platform::MoveFileOverPath(fresh, path);
        return;
    } catch (const IoError&) {
        // Held open, or the rename cannot be made at all: then the one aside fails too.
    }
    static std::atomic<std::uint64_t> asides{0};
    const std::string aside =
        path + ".old-" + std::to_string(platform::ProcessId()) + "-" + std::to_string(++asides);
    platform::MoveFileOverPath(path, aside);
    try {
        platform::MoveFileOverPath(fresh, path);
    } catch (const IoError&) {
        try {
            platform::MoveFileOverPath(aside, path);
        } catch (const IoError&) {
            // The old file stays aside; the next start makes the index again.
        }
        throw;
    }
    platform::RemoveFileQuietly(aside);
}

}  // namespace

HorseWords::~HorseWords() {
    if (file_) {
        try {
            file_->Close();
        } catch (const std::exception&) {
            // Only read from: nothing is lost by a failed close.
        }
    }
}

bool HorseWords::TakeFile(std::unique_ptr<platform::InputFile> file) {
    file_ = std::move(file);
    samples_.clear();
    entries_ = 0;
    if (const auto entries = EntriesOf(*file_, stamp_)) {
        entries_ = *entries;
        samples_.resize(static_cast<std::size_t>((entries_ + kSampleEvery - 1) / kSampleEvery));
        bool read = true;
        for (std::size_t i = 0; i < samples_.size() && read; ++i) {
            read = ReadEntries(i * kSampleEvery, {&samples_[i], 1});
        }
        if (read) {
            return true;
        }
        samples_.clear();
        entries_ = 0;
    }
    file_->Close();
    file_.reset();
    return false;
}

HorseWords HorseWords::Open(platform::FileOpener& opener, platform::InputFile& horseIndex,
                            const std::string& wordsPath, const WorkProgress& progress,
                            std::size_t passEntries) {
    HorseWords index;
    index.stamp_ = horseIndex.Stamp();
    // True when the file at the path is sound and this HORSE.IDX's; a file that cannot be
    // opened or read is as good as missing.
    const auto openMade = [&]() -> bool {
        try {
            return index.TakeFile(opener.OpenInput(wordsPath));
        } catch (const IoError&) {
            index.file_.reset();
            index.samples_.clear();
            index.entries_ = 0;
            return false;
        }
    };
    if (openMade()) {
        return index;
    }
    const std::string fresh = wordsPath + ".new";
    try {
        MakeWordsFile(horseIndex, index.stamp_, fresh, progress, passEntries);
        PutInPlace(fresh, wordsPath);
    } catch (...) {
        platform::RemoveFileQuietly(fresh);
        throw;
    }
    index.made_ = true;
    if (!openMade()) {
        throw IoError(0, wordsPath, IoOperation::kOpen, "the words file just made is not sound");
    }
    return index;
}

bool HorseWords::ReadEntries(std::uint64_t first, std::span<Entry> into) const {
    static_assert(sizeof(Entry) == kEntrySize);
    if (first > entries_ || into.size() > entries_ - first) {
        return false;
    }
    const std::span<std::uint8_t> bytes(reinterpret_cast<std::uint8_t*>(into.data()),
                                        into.size() * kEntrySize);
    return file_->ReadAt(kHeaderSize + first * kEntrySize, bytes) == bytes.size();
}

template <typename Test>
std::optional<std::uint64_t> HorseWords::FirstNot(const Test& test) const {
    // The samples in memory narrow it to one window of entries, read at once.
    const auto sample = std::partition_point(samples_.begin(), samples_.end(), test);
    const std::size_t j = static_cast<std::size_t>(sample - samples_.begin());
    if (j == 0) {
        return 0;
    }
    const std::uint64_t from = (j - 1) * std::uint64_t{kSampleEvery} + 1;
    const std::uint64_t to = std::min<std::uint64_t>(j * std::uint64_t{kSampleEvery}, entries_);
    std::array<Entry, kSampleEvery> window{};
    const std::size_t n = static_cast<std::size_t>(to - from);
    if (!ReadEntries(from, {window.data(), n})) {
        return std::nullopt;
    }
    return from +
           static_cast<std::uint64_t>(
               std::partition_point(window.begin(), window.begin() + n, test) - window.begin());
}

void HorseWords::AddLaterWordMatches(std::string_view typed, NameCompletions& out) const {
    std::array<char, kHorseNameLength> keyText{};
    const std::size_t length = std::min(typed.size(), kHorseNameLength);
    std::transform(typed.begin(), typed.begin() + static_cast<std::ptrdiff_t>(length),
                   keyText.begin(), Upper);
    const std::string_view key(keyText.data(), length);
    if (key.empty() || out.full() || !file_ || entries_ == 0) {
        return;
    }
    // The entry's text from its word on.
    Name name{};
    const auto textOf = [&name](const Entry& entry) {
        name = Decode(entry.bytes);
        const std::size_t at = std::min<std::size_t>(entry.bytes[kPlaceByte], name.size() - 1);
        return std::string_view(name.data() + at, name.size() - at);
    };
    try {
        // The entries whose text begins with the key: from the first not below it to the first
        // whose text, cut to the key's length, is above it.
        const auto below = [&](const Entry& entry) { return textOf(entry) < key; };
        const auto notAbove = [&](const Entry& entry) {
            return !(key < textOf(entry).substr(0, key.size()));
        };
        std::optional<std::uint64_t> found = FirstNot(below);
        if (!found) {
            return;
        }
        const std::uint64_t first = *found;
        found = FirstNot(notAbove);
        if (!found) {
            return;
        }
        const std::uint64_t last = std::max(first, *found);

        // The first names of the range in name order (the packed codes' order is their
        // characters'), as many as `out` has room for.
        const std::size_t room = kCompletionLimit - out.size();
        std::array<Packed, kCompletionLimit> best{};
        std::size_t kept = 0;
        std::array<Entry, kScanEntries> chunk{};
        for (std::uint64_t at = first; at < last;) {
            const std::size_t n =
                static_cast<std::size_t>(std::min<std::uint64_t>(kScanEntries, last - at));
            if (!ReadEntries(at, {chunk.data(), n})) {
                return;
            }
            at += n;
            for (std::size_t i = 0; i < n; ++i) {
                Packed packed{};
                std::copy_n(chunk[i].bytes.begin(), kPackedBytes, packed.begin());
                if (kept == room && !(packed < best[kept - 1])) {
                    continue;
                }
                const auto place = std::lower_bound(best.begin(), best.begin() + kept, packed);
                if (place != best.begin() + kept && *place == packed) {
                    continue;  // two words of one name
                }
                const Name text = Decode(packed);
                const std::string_view name(text.data(), text.size());
                if (name.substr(0, key.size()) == key) {
                    continue;  // among the names that begin with the key
                }
                // A file damaged where its frame is whole may hold any entry in the range: only
                // a later word that begins with the key names its name.
                const std::size_t word = chunk[i].bytes[kPlaceByte];
                if (word == 0 || word >= name.size() || name[word] == ' ' ||
                    (name[word - 1] != ' ' && name[word - 1] != '-') ||
                    name.substr(word, key.size()) != key) {
                    continue;
                }
                if (kept < room) {
                    ++kept;
                }
                std::copy_backward(place, best.begin() + kept - 1, best.begin() + kept);
                *place = packed;
            }
        }
        for (std::size_t i = 0; i < kept; ++i) {
            const Name found = Decode(best[i]);
            const std::string_view text(found.data(), found.size());
            bool listed = false;
            for (std::size_t j = 0; j < out.size(); ++j) {
                listed = listed || out.Padded(j) == text;
            }
            if (!listed) {
                out.Add(text);
            }
        }
    } catch (const std::exception&) {
        // A words file that cannot be read: the names that begin with the typed letters alone.
    }
}

}  // namespace stalvo
