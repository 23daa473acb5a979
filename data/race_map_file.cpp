/*
 * Turns a RaceMap and the stamps of its data files into one string of bytes and back.
 * FormatRunnerMapFile passes every field through a Writer and ends with a sum over all the bytes
 * before it. ParseRunnerMapFile takes the same fields in the same order through a Reader, so the
 * two must change together. It checks the size and the sum before it reads a field, and each count
 * before it makes room or loops by it. The stamps are handed back as read; comparing them with the
 * files of the data set is left to the caller.
 */
#include "data/race_map_file.h"

#include <algorithm>

#include "data/charts.h"
#include "data/two_run_search.h"

namespace stalvo {

namespace {

constexpr std::size_t kStampBytes = 7 * 8;  // volume, id, size, modified and changed times
// The magic, the eight stamps, the counts' day, two zero bytes and the two counts.
constexpr std::size_t kFixedBytes =
    kRunnerMapMagic.size() + std::tuple_size_v<DataSetStamps> * kStampBytes + 2 + 2 + 4 + 4;
// 16 + 8 × 56 + 12 = 476, where the races begin. A longer magic or another number of stamps stops
// the build here instead of moving every later offset.
static_assert(kFixedBytes == 476);
constexpr std::size_t kRaceBytes = 16;
constexpr std::size_t kPersonBytes = 36;  // code, 2 zero bytes, 8 counts
constexpr std::size_t kCheckSumBytes = 8;
constexpr std::uint64_t kMostRaces = kTwoRunReach;
// An entry number fills the low five bits of a race key, so a race has at most 31 entries.
constexpr std::uint64_t kMostSlots = kTwoRunReach * 31;

class Writer {
  public:
    void U8(std::uint8_t v) { bytes_.push_back(static_cast<char>(v)); }
    void U16(std::uint16_t v) { Little(v, 2); }
    void U32(std::uint32_t v) { Little(v, 4); }
    void U64(std::uint64_t v) { Little(v, 8); }
    void Text(std::string_view text) { bytes_.append(text); }
    void Reserve(std::size_t n) { bytes_.reserve(n); }
    std::string& bytes() { return bytes_; }

  private:
    // Lowest byte first, whatever the machine's own order: 0x1234 with width 2 gives 0x34, 0x12.
    void Little(std::uint64_t v, int width) {
        for (int i = 0; i < width; ++i) {
            bytes_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    }
    std::string bytes_;
};

class Reader {
  public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    // at() throws std::out_of_range past the end. ParseRunnerMapFile compares sizes before it
    // reads, so a short file gives nullopt and not that exception.
    std::uint64_t Little(int width) {
        std::uint64_t v = 0;
        for (int i = 0; i < width; ++i) {
            v |= std::uint64_t{static_cast<unsigned char>(bytes_.at(at_ + i))} << (8 * i);
        }
        at_ += static_cast<std::size_t>(width);
        return v;
    }
    std::uint8_t U8() { return static_cast<std::uint8_t>(Little(1)); }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Little(2)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Little(4)); }
    std::uint64_t U64() { return Little(8); }
    // The view points into the bytes the Reader was given and lasts no longer than they do.
    std::string_view Text(std::size_t n) {
        const std::string_view text = bytes_.substr(at_, n);
        at_ += n;
        return text;
    }

  private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

void WriteCounts(Writer& out, const PlaceCounts& counts) {
    out.U32(counts.starts);
    out.U32(counts.wins);
    out.U32(counts.seconds);
    out.U32(counts.thirds);
}

PlaceCounts ReadCounts(Reader& in) {
    PlaceCounts counts;
    counts.starts = in.U32();
    counts.wins = in.U32();
    counts.seconds = in.U32();
    counts.thirds = in.U32();
    return counts;
}

// Added in 64 bits: in 32 bits, 4,294,967,295 wins and 1 second would wrap to 0 and pass.
bool Plausible(const PlaceCounts& counts) {
    return std::uint64_t{counts.wins} + counts.seconds + counts.thirds <= counts.starts;
}

bool Within(const PlaceCounts& part, const PlaceCounts& whole) {
    return part.starts <= whole.starts && part.wins <= whole.wins &&
           part.seconds <= whole.seconds && part.thirds <= whole.thirds;
}

// The people whose counts are not all zero: the only ones the file holds.
void WritePeople(Writer& out, const PeopleCounts& people, std::size_t counted) {
    // `counted` must equal the number of codes visited below, because ReadPeople takes exactly
    // that many records and whatever follows is read as the next field.
    out.U32(static_cast<std::uint32_t>(counted));
    people.ForEachCounted([&](std::size_t code, const PersonCounts& counts) {
        out.U16(static_cast<std::uint16_t>(code));
        out.U16(0);
        WriteCounts(out, counts.lastYear);
        WriteCounts(out, counts.whole);
    });
}

// `count` people, codes strictly ascending below the table's codes, none all zero.
bool ReadPeople(Reader& in, std::uint64_t count, PeopleCounts& people) {
    // Starting at −1 lets code 0 come first. After code 5, another 5 or a 3 is refused, so nobody
    // is stored twice.
    std::int64_t last = -1;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint16_t code = in.U16();
        const std::uint16_t zero = in.U16();
        PersonCounts person;
        person.lastYear = ReadCounts(in);
        person.whole = ReadCounts(in);
        // A 16-bit code can lie past the table, so it is tested before Change is given it. On
        // false, the people stored so far stay in `people`; ParseRunnerMapFile then drops the
        // whole map.
        if (zero != 0 || code <= last || code >= people.codes() || person == PeopleCounts::kNone ||
            !Plausible(person.lastYear) || !Plausible(person.whole) ||
            !Within(person.lastYear, person.whole)) {
            return false;
        }
        people.Change(code) = person;
        last = code;
    }
    return true;
}

}  // namespace

// One blank stamp rejects the whole set, since two blank stamps compare equal while saying nothing
// about the files.
bool StampsKnown(const DataSetStamps& stamps) {
    for (const platform::FileStamp& stamp : stamps) {
        if (stamp == platform::FileStamp{}) {
            return false;
        }
    }
    return true;
}

std::uint64_t RunnerMapCheckSum(std::string_view bytes) {
    // 64-bit FNV-1a over 8-byte words, then the bytes left: quick enough to check a file of
    // tens of megabytes within the time a start allows.
    constexpr std::uint64_t kPrime = 0x100000001B3ull;
    std::uint64_t sum = 0xCBF29CE484222325ull;
    std::size_t i = 0;
    // 20 bytes make two words and four single bytes. Each word is put together byte by byte, so
    // the sum does not depend on the machine's byte order.
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word = 0;
        for (std::size_t b = 0; b < 8; ++b) {
            word |= std::uint64_t{static_cast<unsigned char>(bytes[i + b])} << (8 * b);
        }
        sum = (sum ^ word) * kPrime;
        // Multiplying carries a change only towards the higher bits; this brings it back down, so
        // that a word's last bytes affect the low bits too.
        sum ^= sum >> 29;
    }
    for (; i < bytes.size(); ++i) {
        sum = (sum ^ static_cast<unsigned char>(bytes[i])) * kPrime;
    }
    return sum;
}

std::uint64_t LargestRunnerMapFile() {
    // The lone 8 stands for the two 4-byte counts, of jockeys and of trainers.
    return kFixedBytes + kMostRaces * kRaceBytes + kMostSlots * 4 + 8 +
           (kJockeyCodes + kTrainerCodes) * kPersonBytes + kCheckSumBytes;
}

std::string FormatRunnerMapFile(const RaceMap& map, const DataSetStamps& stamps) {
    const std::size_t jockeys = map.jockeys.Counted();
    const std::size_t trainers = map.trainers.Counted();
    Writer out;
    // The exact final size, so the string is not moved to larger room while it fills.
    out.Reserve(kFixedBytes + map.races.size() * kRaceBytes + map.horses.size() * 4 + 8 +
                (jockeys + trainers) * kPersonBytes + kCheckSumBytes);
    out.Text(kRunnerMapMagic);
    for (const platform::FileStamp& stamp : stamps) {
        out.U64(stamp.volume);
        out.U64(stamp.id);
        out.U64(stamp.size);
        // Negative values survive the casts: −1 is written as eight 0xFF bytes and read back as
        // −1.
        out.U64(static_cast<std::uint64_t>(stamp.modifiedSeconds));
        out.U64(static_cast<std::uint64_t>(stamp.modifiedNanoseconds));
        out.U64(static_cast<std::uint64_t>(stamp.changedSeconds));
        out.U64(static_cast<std::uint64_t>(stamp.changedNanoseconds));
    }
    out.U16(map.countsDay);
    out.U16(0);
    out.U32(static_cast<std::uint32_t>(map.races.size()));
    out.U32(static_cast<std::uint32_t>(map.horses.size()));
    for (const MappedRace& race : map.races) {
        out.U32(race.key);
        out.U32(race.record);
        out.U32(race.firstSlot);
        out.U8(race.entries);
        out.U8(0);
        out.U16(0);
    }
    for (const std::uint32_t horse : map.horses) {
        out.U32(horse);
    }
    WritePeople(out, map.jockeys, jockeys);
    WritePeople(out, map.trainers, trainers);
    // The sum is worked out before its own eight bytes are appended, so it does not cover itself.
    out.U64(RunnerMapCheckSum(out.bytes()));
    // bytes() returns a reference, so without the move the whole string would be copied.
    return std::move(out.bytes());
}

std::optional<SavedRunnerMap> ParseRunnerMapFile(std::string_view bytes) {
    // Must come first: the subtraction below would wrap for fewer than 8 bytes, and the upper
    // limit bounds the work of summing. The least size, 476 + 8 + 8 = 492, is a map without races,
    // slots or people.
    if (bytes.size() < kFixedBytes + 8 + kCheckSumBytes || bytes.size() > LargestRunnerMapFile()) {
        return std::nullopt;
    }
    const std::string_view body = bytes.substr(0, bytes.size() - kCheckSumBytes);
    Reader tail(bytes.substr(body.size()));
    if (tail.U64() != RunnerMapCheckSum(body)) {
        return std::nullopt;
    }
    Reader in(body);
    if (in.Text(kRunnerMapMagic.size()) != kRunnerMapMagic) {
        return std::nullopt;
    }
    SavedRunnerMap saved;
    for (platform::FileStamp& stamp : saved.stamps) {
        stamp.volume = in.U64();
        stamp.id = in.U64();
        stamp.size = in.U64();
        stamp.modifiedSeconds = static_cast<std::int64_t>(in.U64());
        stamp.modifiedNanoseconds = static_cast<std::int64_t>(in.U64());
        stamp.changedSeconds = static_cast<std::int64_t>(in.U64());
        stamp.changedNanoseconds = static_cast<std::int64_t>(in.U64());
    }
    RaceMap& map = saved.map;
    map.countsDay = in.U16();
    const std::uint16_t zero = in.U16();
    const std::uint64_t races = in.U32();
    const std::uint64_t slots = in.U32();
    // 2 races and 15 slots put the people at 476 + 32 + 60 = 568. In 64 bits no pair of 32-bit
    // counts can overflow this.
    const std::uint64_t peopleAt = kFixedBytes + races * kRaceBytes + slots * 4;
    // The bytes for both counts must be present before the resizes below, so a wrong count cannot
    // ask for memory the file does not account for.
    if (zero != 0 || races > kMostRaces || slots > kMostSlots || body.size() < peopleAt + 8) {
        return std::nullopt;
    }
    map.races.resize(races);
    for (std::size_t i = 0; i < races; ++i) {
        MappedRace& race = map.races[i];
        race.key = in.U32();
        race.record = in.U32();
        race.firstSlot = in.U32();
        race.entries = in.U8();
        // The two reads together take the three padding bytes. Their order does not matter, as the
        // result is only compared with zero.
        const std::uint32_t padding = in.U8() | (std::uint32_t{in.U16()} << 8);
        const bool ordered = i == 0 || map.races[i - 1].key < race.key;
        // A key must have its entry number cleared, as RaceKeyValue leaves it. The slot sum is
        // taken in 64 bits so that it cannot wrap: with 15 slots, first slot 8 and 7 entries just
        // fit, 8 entries do not.
        if (padding != 0 || !ordered || RaceKeyValue(race.key) != race.key || race.record < 1 ||
            race.record > kLastChartRecord || race.entries > 31 ||
            std::uint64_t{race.firstSlot} + race.entries > slots) {
            return std::nullopt;
        }
    }
    map.horses.resize(slots);
    for (std::uint32_t& horse : map.horses) {
        horse = in.U32();
        // 0 passes, being kNoHorse.
        if (horse > kTwoRunReach) {
            return std::nullopt;
        }
    }
    const std::uint64_t jockeys = in.U32();
    // Only a lower limit, since the trainers still follow; the 8 already includes their count.
    // ReadPeople stands last so that it runs only once the bytes are known to be there.
    if (jockeys > kJockeyCodes || body.size() < peopleAt + 8 + jockeys * kPersonBytes ||
        !ReadPeople(in, jockeys, map.jockeys)) {
        return std::nullopt;
    }
    const std::uint64_t trainers = in.U32();
    // Now every length is known, so the size must match exactly: one byte left over refuses the
    // file.
    if (trainers > kTrainerCodes ||
        body.size() != peopleAt + 8 + (jockeys + trainers) * kPersonBytes ||
        !ReadPeople(in, trainers, map.trainers)) {
        return std::nullopt;
    }
    return saved;
}

}  // namespace stalvo
