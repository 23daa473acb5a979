#include "data/horses.h"

#include <algorithm>

#include "data/names.h"
#include "data/two_run_search.h"

namespace stalvo {

namespace {

constexpr std::size_t kHeaderN1Offset = 0;
constexpr std::size_t kHeaderN2Offset = 4;

// The character that packed code j of `packed` decodes to, decoded in place so that a search
// allocates nothing.
unsigned char DecodedCharAt(Bytes packed, std::size_t j) {
    return static_cast<unsigned char>(DecodePackedCode(PackedCodeAt(packed, j)));
}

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
    return common < length ? ProbeOrder::kBelow : ProbeOrder::kMatch;
}

void Horses::OpenHorseFiles(const std::string& folder) {
    const std::string cut = CutFolder(folder);
    CloseHorseFiles();
    folder_ = cut;
    try {
        index_.Open(folder_ + "HORSE.IDX", kHorseRecordSize);
        map_.Open(folder_ + "HORSE.MAP", kHorseMapRecordSize);
        Record<kHorseMapRecordSize> mapHeader{};
        map_.Read(0, mapHeader);
        index_.Read(0, horseRecord_);
    } catch (...) {
        index_.Discard();
        map_.Discard();
        throw;
    }
    n1_ = LittleEndian32(horseRecord_, kHeaderN1Offset);
    n2_ = LittleEndian32(horseRecord_, kHeaderN2Offset);
    open_ = true;
}

void Horses::CloseHorseFiles() {
    if (!open_) {
        return;
    }
    open_ = false;
    CloseBoth(index_, map_);
}

void Horses::ReadHorseRecord(std::int64_t n, MutableBytes buffer) {
    index_.Read(n, buffer);
}

void Horses::ReadHorseMap(std::int64_t n, MutableBytes buffer) {
    map_.Read(n, buffer);
}

std::int32_t Horses::FindHorse(const std::string& name) {
    const auto probe = [&](std::int64_t m) {
        index_.Read(m, horseRecord_);
        return CompareHorseName(horseRecord_, name);
    };
    const RunOutcome first =
        SearchRunOf(kHorseSearchStart, FirstRun(n1_, EmptyRun::kLoAboveHi), probe);
    if (first.matched) {
        return static_cast<std::int32_t>(first.position);
    }
    const RunOutcome second =
        SearchRunOf(kHorseSearchStart, SecondRun(n1_, n2_, EmptyRun::kLoAboveHi), probe);
    if (second.matched) {
        return static_cast<std::int32_t>(second.position);
    }
    return static_cast<std::int32_t>(-first.position);
}

}  // namespace stalvo
