#include "data/horses.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "data/names.h"
#include "data/two_run_search.h"

namespace stalvo {

namespace {

// The character that packed code j of `packed` decodes to, decoded in place so that a search
// allocates nothing.
unsigned char DecodedCharAt(Bytes packed, std::size_t j) {
    return static_cast<unsigned char>(DecodePackedCode(PackedCodeAt(packed, j)));
}

// Compared as unsigned, so that codes above 127 sort after the letters whether or not char is
// signed.
unsigned char UpperChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

}  // namespace

ProbeOrder CompareHorseName(Bytes record, std::string_view name) {
    const std::size_t length = name.size();
    const std::size_t common = std::min(length, kHorseNameLength);
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char stored = DecodedCharAt(record, i);
        const unsigned char wanted = UpperChar(name[i]);
        if (stored != wanted) {
            return stored < wanted ? ProbeOrder::kBelow : ProbeOrder::kAbove;
        }
    }
    // Reached with unequal lengths only when the name is longer than 24 characters: the stored
    // name is then a mere prefix of it and sorts below.
    return common < length ? ProbeOrder::kBelow : ProbeOrder::kMatch;
}

// The 24 codes of a name fill the first 15 bytes of a record, highest bit first; a code's order
// is its character's order, so two such names compare as those bytes do.
static_assert(kPackedHorseKeyBytes <= kHorsePackedNameBytes && kHorseNameLength * 5 % 8 == 0);

bool PackHorseKey(std::string_view name, PackedHorseKey& key) {
    if (name.size() != kHorseNameLength) {
        return false;
    }
    key.fill(0);
    for (std::size_t j = 0; j < kHorseNameLength; ++j) {
        const std::optional<std::uint8_t> code = PackedCode(static_cast<char>(UpperChar(name[j])));
        if (!code) {
            return false;
        }
        for (std::size_t bit = 0; bit < 5; ++bit) {
            if ((*code >> (4 - bit)) & 1u) {
                const std::size_t position = 5 * j + bit;
                key[position / 8] |= static_cast<std::uint8_t>(0x80u >> (position % 8));
            }
        }
    }
    return true;
}

ProbeOrder ComparePackedHorseName(Bytes record, const PackedHorseKey& key) {
    CheckRange(record.size(), 0, kPackedHorseKeyBytes);
    const int order = std::memcmp(record.data(), key.data(), kPackedHorseKeyBytes);
    return order < 0 ? ProbeOrder::kBelow : order > 0 ? ProbeOrder::kAbove : ProbeOrder::kMatch;
}

void Horses::OpenHorseFiles(const std::string& folder) {
    pair_.Open(folder);
}

void Horses::OpenSteps(RecordFile& index, RecordFile& map) {
    index.Open(pair_.folder() + "HORSE.IDX", kHorseRecordSize);
    map.Open(pair_.folder() + "HORSE.MAP", kHorseMapRecordSize);
    CheckMapHeader();
    TakeCounts();
}

void Horses::CheckMapHeader() {
    // Noted only once the header was read: a failed read is made again at the next use.
    const std::uint64_t version = pair_.mapFile().Version();
    Record<kHorseMapRecordSize> mapHeader{};
    pair_.mapFile().Read(0, mapHeader);
    mapVersion_ = version;
}

void Horses::Recheck() {
    pair_.Ready();
    if (!pair_.isOpen()) {
        return;
    }
    if (pair_.indexFile().Version() != countsVersion_) {
        TakeCounts();
    }
    if (pair_.mapFile().Version() != mapVersion_) {
        CheckMapHeader();
    }
}

void Horses::TakeCounts() {
    n1_ = 0;
    n2_ = 0;
    const std::uint64_t version = pair_.indexFile().Version();
    pair_.indexFile().Read(0, horseRecord_);
    n1_ = LittleEndian32(horseRecord_, kHeaderN1Offset);
    n2_ = LittleEndian32(horseRecord_, kHeaderN2Offset);
    countsVersion_ = version;
}

void Horses::CloseHorseFiles() {
    pair_.Close();
}

void Horses::ReadHorseRecord(std::int64_t n, MutableBytes buffer) {
    Recheck();
    pair_.indexFile().Read(n, buffer);
}

std::int32_t Horses::FindHorse(const std::string& name) {
    Recheck();
    // A name of 24 characters that all have codes is compared packed, as the file holds it;
    // any other by its characters.
    PackedHorseKey key{};
    const bool packed = PackHorseKey(name, key);
    const auto probe = [&](std::int64_t m) {
        pair_.indexFile().Read(m, horseRecord_);
        return packed ? ComparePackedHorseName(horseRecord_, key)
                      : CompareHorseName(horseRecord_, name);
    };
    // The deep steps of a search over a large index land in memory the processor has not
    // seen lately: both records the next step may read are asked for while this one compares.
    const auto ahead = [&](std::int64_t below, std::int64_t above) {
        pair_.indexFile().Prefetch(below);
        pair_.indexFile().Prefetch(above);
    };
    const RunOutcome first =
        SearchRunOf(kHorseSearchStart, FirstRun(n1_, EmptyRun::kLoAboveHi), probe, ahead);
    if (first.matched) {
        return static_cast<std::int32_t>(first.position);
    }
    const RunOutcome second =
        SearchRunOf(kHorseSearchStart, SecondRun(n1_, n2_, EmptyRun::kLoAboveHi), probe, ahead);
    if (second.matched) {
        return static_cast<std::int32_t>(second.position);
    }
    return static_cast<std::int32_t>(-first.position);
}

}  // namespace stalvo
