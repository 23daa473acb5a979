// Any bytes as the words file ("Words.idx" in the exec folder) of any HORSE.IDX: opening it and
// searching it by later words never fails in another way than the input/output error, and never
// gives a name that does not hold the typed letters at the start of a later word.
//
// The input is a byte of choices, then HORSE.IDX and the words file's bytes, each as a 4-byte
// little-endian length and that many bytes (a length past the end takes what is left), then the
// letters typed, one line each. The choices' lowest two bits say what the words file is:
//   0  the bytes as they are;
//   1  the bytes as entries, framed by the header of this HORSE.IDX and their count, so that
//      the reader takes them;
//   2  the file the program makes of this HORSE.IDX: its answers are exactly the plain scan's
//      (every name of the records searched in which a later word begins with the letters);
//   3  that file, then changed in place under the open index as the bytes say (cut first when
//      the first byte is odd, to the length of the next two; then each three bytes an offset of
//      two and a byte written there) and searched again, then opened again.
// The next three bits pick how many entries a pass of the making sorts. HORSE.IDX is cut to
// its first 192 horses.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/bytes.h"
#include "common/io_error.h"
#include "common/platform/memory_files.h"
#include "data/horse_record.h"
#include "data/horse_words.h"
#include "data/name_completion.h"
#include "data/names.h"
#include "data/two_run_search.h"
#include "fuzz/fuzz_input.h"

namespace {

using namespace stalvo;

[[noreturn]] void Finding(const std::string& what) {
    fuzz::ReportFinding("word index", what);
}

constexpr const char* kHorsePath = "/fuzz/Data/HORSE.IDX";
constexpr const char* kMemoryWordsPath = "/fuzz/Exec/Words.idx";
constexpr std::size_t kMostHorses = 193;  // records, with the header record

std::uint32_t Le32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4 && at + i < bytes.size(); ++i) {
        value |= std::uint32_t{static_cast<std::uint8_t>(bytes[at + i])} << (8 * i);
    }
    return value;
}

// Takes a length-prefixed part off the front of `rest`.
std::string TakePart(std::string_view& rest) {
    const std::uint32_t length = Le32(rest, 0);
    rest.remove_prefix(std::min<std::size_t>(4, rest.size()));
    const std::size_t n = std::min<std::size_t>(length, rest.size());
    std::string part(rest.substr(0, n));
    rest.remove_prefix(n);
    return part;
}

void Put64(std::string& out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// The words file's frame as the program writes it: mark, version, entry size, the stamp.
std::string Framed(const platform::FileStamp& stamp, std::string_view entries) {
    std::string bytes = "STLVWORD";
    bytes += std::string("\x01\0\0\0\x10\0\0\0", 8);
    for (const std::uint64_t field :
         {stamp.volume, stamp.id, stamp.size, static_cast<std::uint64_t>(stamp.modifiedSeconds),
          static_cast<std::uint64_t>(stamp.modifiedNanoseconds),
          static_cast<std::uint64_t>(stamp.changedSeconds),
          static_cast<std::uint64_t>(stamp.changedNanoseconds)}) {
        Put64(bytes, field);
    }
    bytes.resize(HorseWords::kHeaderSize, '\0');
    const std::size_t count = entries.size() / HorseWords::kEntrySize;
    bytes += entries.substr(0, count * HorseWords::kEntrySize);
    Put64(bytes, count);
    return bytes;
}

std::string KeyOf(std::string_view typed) {
    std::string key(typed.substr(0, std::min(typed.size(), kHorseNameLength)));
    for (char& c : key) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return key;
}

bool BeginsWith(const std::string& name, const std::string& key) {
    return name.compare(0, key.size(), key) == 0;
}

// True when a word of `name` after its first begins with `key` (a word begins after a blank or
// a hyphen).
bool LaterWordBegins(const std::string& name, const std::string& key) {
    for (std::size_t j = 1; j + key.size() <= name.size(); ++j) {
        const bool starts = name[j] != ' ' && (name[j - 1] == ' ' || name[j - 1] == '-');
        if (starts && name.compare(j, key.size(), key) == 0) {
            return true;
        }
    }
    return false;
}

// The names (24 characters) of records 1 … `last` of HORSE.IDX, whole records only.
std::set<std::string> NamesOf(const std::string& index, std::uint64_t last) {
    std::set<std::string> names;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(index.data());
    for (std::uint64_t m = 1; m <= last && (m + 1) * kHorseRecordSize <= index.size(); ++m) {
        names.insert(
            UnpackName(Bytes(bytes + m * kHorseRecordSize, kHorseRecordSize), kHorseNameLength));
    }
    return names;
}

std::vector<std::string> Shown(const NameCompletions& got) {
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < got.size(); ++i) {
        shown.emplace_back(got.Padded(i));
    }
    return shown;
}

// The names the viewer holds before the later words are asked for: the first that begin with
// the letters, in order.
NameCompletions Prefilled(const std::vector<std::string>& begin) {
    NameCompletions out;
    for (const std::string& name : begin) {
        out.Add(name);
    }
    return out;
}

struct Searched {
    std::set<std::string> names;     // the names the index was made of
    std::vector<std::string> begin;  // the first of them that begin with the key
};

// Searches for `key` twice, once with nothing held and once after the names that begin with
// it; checks what any file must give, and with `exact` that the answers are the plain scan's.
void SearchAndCheck(const HorseWords& words, const std::string& typed, const Searched& searched,
                    bool exact) {
    const std::string key = KeyOf(typed);
    std::vector<std::string> scan;
    for (const std::string& name : searched.names) {
        if (!key.empty() && LaterWordBegins(name, key) && !BeginsWith(name, key)) {
            scan.push_back(name);
        }
    }
    for (const bool held : {false, true}) {
        NameCompletions got = held ? Prefilled(searched.begin) : NameCompletions();
        const std::size_t before = got.size();
        words.AddLaterWordMatches(typed, got);
        const std::vector<std::string> shown = Shown(got);
        for (std::size_t i = 0; i < before; ++i) {
            if (shown[i] != searched.begin[i]) {
                Finding("a name held before the search was changed");
            }
        }
        for (std::size_t i = before; i < shown.size(); ++i) {
            const std::string& name = shown[i];
            if (!LaterWordBegins(name, key) || BeginsWith(name, key)) {
                Finding("\"" + name + "\" has no later word that begins with \"" + key + "\"");
            }
            if (i > before && !(shown[i - 1] < name)) {
                Finding("\"" + name + "\" is out of order or twice");
            }
            if (std::find(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(before),
                          name) != shown.begin() + static_cast<std::ptrdiff_t>(before)) {
                Finding("\"" + name + "\" is named twice");
            }
            if (exact && searched.names.count(name) == 0) {
                Finding("\"" + name + "\" is no name of HORSE.IDX");
            }
        }
        if (!exact) {
            continue;
        }
        std::vector<std::string> expected = held ? searched.begin : std::vector<std::string>();
        for (const std::string& name : scan) {
            if (expected.size() < kCompletionLimit) {
                expected.push_back(name);
            }
        }
        if (shown != expected) {
            Finding("for \"" + key + "\" " + std::to_string(shown.size() - before) +
                    " later-word names, the plain scan finds " +
                    std::to_string(expected.size() - before));
        }
    }
}

// Cuts and overwrites the file at `path` in place, as `edits` say.
void ChangeInPlace(const std::string& path, std::string_view edits) {
    if (edits.empty()) {
        return;
    }
    if (static_cast<std::uint8_t>(edits[0]) % 2 == 1 && edits.size() >= 3) {
        const std::uint64_t size = std::filesystem::file_size(path);
        const std::uint64_t cut = Le32(std::string(edits.substr(1, 2)) + std::string(2, '\0'), 0);
        std::filesystem::resize_file(path, std::min(size, cut));
        edits.remove_prefix(3);
    } else {
        edits.remove_prefix(1);
    }
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    const std::uint64_t size = std::filesystem::file_size(path);
    for (std::size_t i = 0; i + 3 <= edits.size(); i += 3) {
        const std::uint64_t at = Le32(std::string(edits.substr(i, 2)) + std::string(2, '\0'), 0);
        if (at < size) {
            file.seekp(static_cast<std::streamoff>(at));
            file.put(edits[i + 2]);
        }
    }
}

fuzz::ScratchFolder& Scratch() {
    static fuzz::ScratchFolder scratch;
    return scratch;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    if (rest.empty()) {
        return 0;
    }
    const auto choices = static_cast<std::uint8_t>(rest[0]);
    rest.remove_prefix(1);
    // A small HORSE.IDX: enough names for several samples of the words file, few enough that
    // making it in passes of one entry stays quick.
    const std::string index = TakePart(rest).substr(0, kMostHorses * kHorseRecordSize);
    const std::string wordsBytes = TakePart(rest);
    std::vector<std::string> typed = fuzz::SplitLines(rest);
    typed.resize(std::min<std::size_t>(typed.size(), 4));
    const unsigned mode = choices & 3u;
    constexpr std::size_t kPassEntries[] = {4,  8,   16,   32,
                                            64, 256, 4096, HorseWords::kDefaultPassEntries};
    const std::size_t passEntries = kPassEntries[(choices >> 2) & 7u];

    platform::MemoryFiles files;
    files.MakeFolder("/fuzz/Exec/");
    files.Put(kHorsePath, index);
    try {
        const auto horseFile = files.OpenInput(kHorsePath);
        std::uint64_t last = 0;
        if (index.size() >= kHorseRecordSize) {
            last = std::min<std::uint64_t>(
                std::uint64_t{Le32(index, kHeaderN1Offset)} + Le32(index, kHeaderN2Offset),
                kTwoRunReach);
        }
        Searched searched;
        searched.names = NamesOf(index, last);
        if (mode < 2) {
            files.Put(kMemoryWordsPath,
                      mode == 0 ? wordsBytes : Framed(horseFile->Stamp(), wordsBytes));
            std::optional<HorseWords> words;
            try {
                // A file the reader refuses is made again, on disk beside it: here no folder
                // exists there, so that is the input/output error.
                words.emplace(
                    HorseWords::Open(files, *horseFile, kMemoryWordsPath, nullptr, passEntries));
            } catch (const IoError&) {
                return 0;
            }
            if (words->made()) {
                Finding("a words file was made where none can be written");
            }
            for (const std::string& line : typed) {
                SearchAndCheck(*words, line, searched, false);
            }
            return 0;
        }
        const std::string path = Scratch().root() + "/exec/Words.idx";
        std::filesystem::remove(path);
        std::filesystem::create_directories(Scratch().root() + "/exec");
        for (const std::string& line : typed) {
            const std::string key = KeyOf(line);
            for (const std::string& name : searched.names) {
                if (!key.empty() && BeginsWith(name, key) &&
                    searched.begin.size() < kCompletionLimit) {
                    searched.begin.push_back(name);
                }
            }
            break;  // the names held are those of the first line's letters
        }
        HorseWords words =
            HorseWords::Open(platform::DiskFiles(), *horseFile, path, nullptr, passEntries);
        if (!words.made()) {
            Finding("no words file was made where there was none");
        }
        const auto exactFor = [&](const std::string& line) {
            Searched one = searched;
            if (&line != &typed.front()) {
                one.begin.clear();
            }
            return one;
        };
        for (const std::string& line : typed) {
            SearchAndCheck(words, line, exactFor(line), true);
        }
        if (mode == 3) {
            ChangeInPlace(path, wordsBytes);
            for (const std::string& line : typed) {
                SearchAndCheck(words, line, exactFor(line), false);
            }
            HorseWords again =
                HorseWords::Open(platform::DiskFiles(), *horseFile, path, nullptr, passEntries);
            for (const std::string& line : typed) {
                SearchAndCheck(again, line, exactFor(line), again.made());
            }
        }
    } catch (const IoError&) {
    } catch (const std::exception& e) {
        Finding(std::string("exception other than the input/output error: ") + e.what());
    }
    return 0;
}
