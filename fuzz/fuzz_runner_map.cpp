// Any bytes as the runner map file ("Runners.map" in the exec folder): the reader refuses them
// or gives a map whose every lookup stays inside it, and never fails in another way.
//
// The input is the file without its closing check sum, which is added before the file is read,
// so that the fuzzer reaches the rules behind it; the input as it is, unsealed, is read too. A
// file the reader takes must be the very bytes the writer makes of what it read (every field
// has one form), and each of its races must answer for its own entries only.
#include <cstdint>
#include <string>
#include <string_view>

#include "data/race_map_file.h"
#include "fuzz/fuzz_input.h"

namespace {

[[noreturn]] void Finding(const std::string& what) {
    stalvo::fuzz::ReportFinding("runner map", what);
}

std::string Sealed(std::string_view body) {
    std::string bytes(body);
    const std::uint64_t sum = stalvo::RunnerMapCheckSum(bytes);
    for (int i = 0; i < 8; ++i) {
        bytes.push_back(static_cast<char>((sum >> (8 * i)) & 0xFF));
    }
    return bytes;
}

void CheckMap(const stalvo::SavedRunnerMap& saved, const std::string& bytes) {
    using namespace stalvo;
    const RaceMap& map = saved.map;
    if (FormatRunnerMapFile(map, saved.stamps) != bytes) {
        Finding("the map read does not write back as the same bytes");
    }
    for (const MappedRace& race : map.races) {
        if (map.FindRaceByKey(race.key) != &race) {
            Finding("a race is not found by its own key");
        }
        for (unsigned k = 0; k <= 32; ++k) {
            const std::uint32_t horse = map.HorseOf(race.key | k, race.record, k);
            const bool inside = k >= 1 && k <= race.entries;
            if (!inside && horse != RaceMap::kNoHorse) {
                Finding("a horse for entry " + std::to_string(k) + " of a race of " +
                        std::to_string(race.entries));
            }
            if (inside && horse != map.horses.at(race.firstSlot + k - 1)) {
                Finding("entry " + std::to_string(k) + " is not its slot's horse");
            }
        }
        if (map.HorseOf(race.key, race.record + 1, 1) != RaceMap::kNoHorse) {
            Finding("a race answers for another race record");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace stalvo;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (const auto raw = ParseRunnerMapFile(input)) {
        CheckMap(*raw, std::string(input));
    }
    const std::string sealed = Sealed(input);
    if (const auto saved = ParseRunnerMapFile(sealed)) {
        CheckMap(*saved, sealed);
    }
    return 0;
}
