// Any race table and any today into the block formatter; every block must keep its shape.
//
// Input: 2 bytes today's day number (little-endian), 1,024 bytes of race table (zero bytes
// fill a short input), then name material: 20 packed bytes per person name. The horse's name
// bytes in slot 0 are brought into the packed alphabet first, since a report run only ever
// puts a name decoded from HORSE.IDX there; slot 0 bytes 32–63 repeat bytes 0–31 as the race
// history writes them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "common/bytes.h"
#include "common/day_number.h"
#include "common/io_error.h"
#include "common/text_out.h"
#include "data/names.h"
#include "fuzz/block_invariants.h"
#include "fuzz/fuzz_input.h"
#include "report/block.h"

namespace {

using namespace stalvo;

constexpr std::size_t kNameBytes = 20;

// 48 characters as the jockey and trainer files give them: 32 decoded and 16 zero bytes, or
// 48 × 0x7F for a code without a name.
std::string PersonText(const std::string& pool, std::uint16_t code) {
    const std::size_t names = pool.size() / kNameBytes;
    if (code == 0 || names == 0 || code % 7 == 0) {
        return UnknownPersonText();
    }
    const std::size_t at = (code % names) * kNameBytes;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(pool.data() + at);
    return UnpackName(Bytes(bytes, kNameBytes), 32) + std::string(16, '\0');
}

[[noreturn]] void Finding(const std::string& what) {
    stalvo::fuzz::ReportFinding("block", what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const DayNumber today = static_cast<DayNumber>(data[0] | (data[1] << 8));
    data += 2;
    size -= 2;

    RaceTable table;
    std::size_t at = 0;
    for (std::size_t slot = 0; slot < kRaceTableSlots; ++slot) {
        for (std::size_t i = 0; i < kRaceEntrySize && at < size; ++i, ++at) {
            table.Slot(slot)[i] = data[at];
        }
    }
    const std::string pool(reinterpret_cast<const char*>(data) + at, size - at);

    RaceEntry& horse = table.Slot(0);
    const std::string name = UnpackName(Bytes(horse.data(), 20), 32);
    for (std::size_t i = 0; i < 20; ++i) {
        horse[i] = static_cast<std::uint8_t>(name[i]);
    }
    CopyBytes(horse, 0, horse, kEntryHalf, kEntryHalf);

    const std::uint16_t thisYear = DayNumberToDate(today).year;
    FunctionPersonNames names([&pool](std::uint16_t c) { return PersonText(pool, c); },
                              [&pool](std::uint16_t c) { return PersonText(pool, c ^ 0x55); });
    StringOut out;
    try {
        WritePastPerformanceBlock(table, RaceLimit, BlockContext{today, thisYear, names, out});
    } catch (const std::exception& e) {
        Finding(std::string("exception: ") + e.what());
    }
    const std::string error =
        stalvo::fuzz::CheckBlock(out.text(), stalvo::fuzz::ExpectBlock(table, RaceLimit, thisYear));
    if (!error.empty()) {
        Finding(error);
    }
    return 0;
}
