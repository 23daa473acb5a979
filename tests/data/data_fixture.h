// Test-side writers of the data files, byte by byte.
//
// These do not use the data library's own key, field or name helpers, so that a mistake in
// those cannot hide itself in both the fixture and the reader.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/open_handles.h"
#include "tests/support/scratch_folder.h"

namespace stalvo::testing {

using ByteVec = std::vector<std::uint8_t>;

inline void WriteBytes(const std::string& path, const ByteVec& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

inline void Set16LE(ByteVec& r, std::size_t at, unsigned v) {
    r.at(at) = static_cast<std::uint8_t>(v & 0xFF);
    r.at(at + 1) = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}
inline void Set32LE(ByteVec& r, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) {
        r.at(at + i) = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
    }
}

// A chart key: big-endian day, then track (6 bits), race (5), entry (5) in a big-endian word.
struct Key {
    unsigned day = 0;
    unsigned track = 0;
    unsigned race = 0;
    unsigned entry = 0;

    ByteVec Bytes4() const {
        const unsigned word = (track << 10) | (race << 5) | entry;
        return {static_cast<std::uint8_t>(day >> 8), static_cast<std::uint8_t>(day & 0xFF),
                static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word & 0xFF)};
    }
    Key WithEntry(unsigned e) const { return Key{day, track, race, e}; }
};

inline const ByteVec kNoKey = {0xFF, 0xFF, 0xFF, 0xFF};

inline void SetKey(ByteVec& r, std::size_t at, const ByteVec& key) {
    std::copy(key.begin(), key.end(), r.begin() + static_cast<std::ptrdiff_t>(at));
}

// The 5-bit code of a name character: blank ' - . @ A…Z and 127.
inline unsigned CodeOf(char c) {
    switch (c) {
        case ' ':
            return 0;
        case '\'':
            return 1;
        case '-':
            return 2;
        case '.':
            return 3;
        case '@':
            return 4;
        case 127:
            return 31;
        default:
            if (c >= 'A' && c <= 'Z') {
                return static_cast<unsigned>(c - 'A' + 5);
            }
            throw std::invalid_argument("no packed code for this character");
    }
}

// Packs `name` (blank-filled to `codes`) into the record from byte `at`, most significant bit
// first.
inline void SetPackedName(ByteVec& r, std::size_t at, const std::string& name, std::size_t codes) {
    std::string text = name;
    text.resize(codes, ' ');
    for (std::size_t j = 0; j < codes; ++j) {
        const unsigned code = CodeOf(text[j]);
        for (std::size_t bit = 0; bit < 5; ++bit) {
            const std::size_t position = 5 * j + bit;
            if ((code >> (4 - bit)) & 1u) {
                r.at(at + position / 8) |= static_cast<std::uint8_t>(0x80u >> (position % 8));
            }
        }
    }
}

// Record 0 of a two-run index: N1 and N2 little-endian, the rest filled with `fill`.
inline ByteVec TwoRunHeader(std::size_t size, std::uint32_t n1, std::uint32_t n2,
                            std::uint8_t fill = 0) {
    ByteVec r(size, fill);
    Set32LE(r, 0, n1);
    Set32LE(r, 4, n2);
    return r;
}

inline void Append(ByteVec& file, const ByteVec& record) {
    file.insert(file.end(), record.begin(), record.end());
}

// --- horses ---

struct Horse {
    std::string name;
    ByteVec latest = {0, 0, 0, 0};
    unsigned trainerWord = 0;
    std::uint8_t byte26 = 0;
    std::uint8_t byte27 = 0;
    std::uint8_t byte31 = 0;
};

inline ByteVec HorseRecord(const Horse& h) {
    ByteVec r(32, 0);
    SetPackedName(r, 0, h.name, 24);
    r[15] = 0x5A;  // not part of the name
    r[16] = 0x11;
    SetKey(r, 20, h.latest);
    Set16LE(r, 24, h.trainerWord);
    r[26] = h.byte26;
    r[27] = h.byte27;
    r[28] = 0x33;
    r[31] = h.byte31;
    return r;
}

// Writes HORSE.IDX (runs as given, each already sorted by the caller) and a HORSE.MAP of its
// header record only.
inline void WriteHorses(const std::string& folder, const std::vector<Horse>& first,
                        const std::vector<Horse>& second = {}) {
    ByteVec idx = TwoRunHeader(32, static_cast<std::uint32_t>(first.size()),
                               static_cast<std::uint32_t>(second.size()), 0x77);
    for (const Horse& h : first) {
        Append(idx, HorseRecord(h));
    }
    for (const Horse& h : second) {
        Append(idx, HorseRecord(h));
    }
    WriteBytes(folder + "HORSE.IDX", idx);
    WriteBytes(folder + "HORSE.MAP", ByteVec(4, 0x99));
}

// --- charts ---

struct Entry {
    ByteVec previous = kNoKey;
    unsigned trainerWord = 0;
    unsigned jockeyWord = 0;
    std::uint8_t margin = 0;
    std::uint8_t value4 = 120;
    // The entry record's own key when it should not be the race key with its finishing place.
    std::optional<ByteVec> ownKey;
};

struct Race {
    Key key;
    unsigned distance = 1320;
    std::uint8_t course = 0;
    std::uint8_t values[3] = {120, 120, 120};
    std::vector<Entry> entries;
    std::uint8_t classByte = 0x48;
    unsigned amountWord = 0x64;
    // False: the race is in CHART.IDX but not in CHART.MAP.
    bool inMap = true;
    // The record number CHART.MAP gives for it; 0 means its real one.
    std::optional<std::uint32_t> mapRecordNumber;
    int run = 1;
};

// Bytes 8–15 of a race record carry filler that the race history must replace.
inline constexpr std::uint8_t kRaceFiller = 0xEE;

inline ByteVec RaceRecord(const Race& race) {
    ByteVec r(32, 0);
    SetKey(r, 0, race.key.WithEntry(0).Bytes4());
    Set16LE(r, 4, race.distance);
    r[6] = race.course;
    std::fill(r.begin() + 8, r.begin() + 16, kRaceFiller);
    r[20] = 0x44;
    r[28] = static_cast<std::uint8_t>(race.entries.size());
    r[29] = race.values[0];
    r[30] = race.values[1];
    r[31] = race.values[2];
    return r;
}

inline ByteVec EntryRecord(const Race& race, std::size_t k) {
    const Entry& e = race.entries.at(k - 1);
    ByteVec r(32, 0);
    SetKey(r, 0, e.ownKey ? *e.ownKey : race.key.WithEntry(static_cast<unsigned>(k)).Bytes4());
    SetKey(r, 4, e.previous);
    r[8] = static_cast<std::uint8_t>(k);
    Set16LE(r, 12, e.trainerWord);
    Set16LE(r, 14, e.jockeyWord);
    r[20] = static_cast<std::uint8_t>(0x80 + k);
    r[27] = e.margin;
    r[31] = e.value4;
    return r;
}

inline ByteVec ClosingRecord(const Race& race) {
    ByteVec r(32, 0xCC);
    r[8] = race.classByte;
    r[9] = 0x09;
    Set16LE(r, 10, race.amountWord);
    r[12] = 0x12;
    r[15] = 0x15;
    return r;
}

// The chart pair of a list of races: CHART.IDX in the given order from record 1, CHART.MAP
// sorted by key within each run. Returns each race's race-record number.
inline std::vector<std::uint32_t> WriteCharts(const std::string& folder,
                                              const std::vector<Race>& races) {
    ByteVec idx(32, 0x5C);
    std::vector<std::uint32_t> numbers;
    std::uint32_t next = 1;
    for (const Race& race : races) {
        numbers.push_back(next);
        Append(idx, RaceRecord(race));
        for (std::size_t k = 1; k <= race.entries.size(); ++k) {
            Append(idx, EntryRecord(race, k));
        }
        Append(idx, ClosingRecord(race));
        next += static_cast<std::uint32_t>(race.entries.size() + 2);
    }
    std::vector<std::pair<ByteVec, std::uint32_t>> runs[2];
    for (std::size_t i = 0; i < races.size(); ++i) {
        if (races[i].inMap) {
            const std::uint32_t number = races[i].mapRecordNumber.value_or(numbers[i]);
            runs[races[i].run == 2 ? 1 : 0].emplace_back(races[i].key.WithEntry(0).Bytes4(),
                                                         number);
        }
    }
    ByteVec map = TwoRunHeader(8, static_cast<std::uint32_t>(runs[0].size()),
                               static_cast<std::uint32_t>(runs[1].size()));
    for (auto& run : runs) {
        // Keys are 4 bytes; comparing them one by one keeps GCC 12 from a false
        // -Wstringop-overread on the vectors' own comparison at -O3.
        std::sort(run.begin(), run.end(), [](const auto& a, const auto& b) {
            for (std::size_t i = 0; i < 4; ++i) {
                if (a.first.at(i) != b.first.at(i)) {
                    return a.first.at(i) < b.first.at(i);
                }
            }
            return a.second < b.second;
        });
        for (const auto& [key, number] : run) {
            ByteVec r(8, 0);
            SetKey(r, 0, key);
            Set32LE(r, 4, number);
            Append(map, r);
        }
    }
    WriteBytes(folder + "CHART.IDX", idx);
    WriteBytes(folder + "CHART.MAP", map);
    return numbers;
}

// --- jockeys and trainers ---

// <stem>.IDX with the given names from record 1 and <stem>.MAP with record c holding map[c]
// (map[0] is the header record's value).
inline void WritePeople(const std::string& folder, const std::string& stem,
                        const std::vector<std::string>& names,
                        const std::vector<std::uint16_t>& map) {
    ByteVec idx(32, 0x3C);
    for (const std::string& name : names) {
        ByteVec r(32, 0);
        SetPackedName(r, 0, name, 48);
        r[30] = 0x7E;
        r[31] = 0x7E;
        Append(idx, r);
    }
    ByteVec mapFile;
    for (std::uint16_t value : map) {
        ByteVec r(2, 0);
        Set16LE(r, 0, value);
        Append(mapFile, r);
    }
    WriteBytes(folder + stem + ".IDX", idx);
    WriteBytes(folder + stem + ".MAP", mapFile);
}

// A small complete data set: one race of one horse, one jockey, one trainer.
inline void WriteSmallDataSet(const std::string& folder) {
    Race race;
    race.key = Key{16000, 5, 7, 0};
    Entry entry;
    entry.trainerWord = 1;
    entry.jockeyWord = 1;
    entry.margin = 9;
    entry.value4 = 132;
    race.entries = {entry};
    WriteCharts(folder, {race});
    WriteHorses(folder, {Horse{"SILVER DAWN", race.key.WithEntry(1).Bytes4(), 1, 0, 0, 34}});
    WritePeople(folder, "jockey", {"SMITH JOHN"}, {0, 1});
    WritePeople(folder, "trainer", {"JONES ANN"}, {0, 1});
}

using test::kCountsOpenFiles;
using test::OpenDescriptorCount;
using test::RunningAsRoot;

}  // namespace stalvo::testing
