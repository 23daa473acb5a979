// Makes the seed corpora of the fuzzers from JSON data-set sources:
//   fuzz_seeds OUT_DIR SOURCE.json...
// writes OUT_DIR/fuzz_build/ (the sources themselves), OUT_DIR/fuzz_data_set/,
// OUT_DIR/fuzz_check/, OUT_DIR/fuzz_data_set_files/ and OUT_DIR/fuzz_report_json/ (each source
// built into its eight files, with names and picks),
// OUT_DIR/fuzz_block/ (the race table of every horse of every source, with today and names),
// OUT_DIR/fuzz_messages/ (the horses' names in a message), OUT_DIR/fuzz_name_list/ (them as a
// field's list, in UTF-8 and in Windows-1252), OUT_DIR/fuzz_recent/ (a recent-lookups
// file of the source's horses and a name to add), OUT_DIR/fuzz_complete/ (the horse pair and first
// letters of its names), OUT_DIR/fuzz_grid/ (the report files of its first horses),
// OUT_DIR/fuzz_runner_map/ (its runner map file without the check sum, which that fuzzer adds) and
// OUT_DIR/fuzz_runner_build/ (its files), OUT_DIR/fuzz_words/ (its HORSE.IDX, a words file of
// each kind and later words of its names).
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/day_number.h"
#include "data/data_set.h"
#include "data/horse_words.h"
#include "data/lookup.h"
#include "data/runner_map_job.h"
#include "fuzz/fuzz_input.h"
#include "tools/datatool/source.h"
#include "tools/datatool/writer.h"
#include "viewer/recent_lookups.h"
#include "viewer/run/run_report.h"

namespace {

namespace fs = std::filesystem;
using namespace stalvo;

std::string TodayLine(DayNumber day) {
    const CalendarDate d = DayNumberToDate(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u", d.year, d.month, d.day);
    return text;
}

// 20 packed bytes per record of a person index file, from record 1.
std::string NamePool(const std::optional<std::string>& indexFile) {
    std::string pool;
    if (!indexFile) {
        return pool;
    }
    for (std::size_t at = 32; at + 32 <= indexFile->size(); at += 32) {
        pool += indexFile->substr(at, 20);
    }
    return pool;
}

void BlockSeeds(const datatool::Source& source, const fuzz::DataSetInput& files,
                const std::string& folder, DayNumber today, const fs::path& out,
                const std::string& stem) {
    auto set = std::make_unique<DataSet>();
    set->OpenAll(folder);
    const std::string pool = NamePool(files.files[4]) + NamePool(files.files[6]);
    int n = 0;
    for (const auto& horse : source.horses) {
        ReportRun run;
        run.CurrentName = horse.name;
        run.StartDay = set->charts.firstChartDay();
        run.TodayDay = today;
        LookupHorse(set->horses, run);
        if (run.LookupResult <= 0) {
            continue;
        }
        GatherRaces(set->charts, run, RaceLimit);
        std::string seed;
        seed.push_back(static_cast<char>(today & 0xFF));
        seed.push_back(static_cast<char>(today >> 8));
        for (const auto& slot : run.Table.entries) {
            seed.append(reinterpret_cast<const char*>(slot.data()), slot.size());
        }
        seed += pool;
        fuzz::WriteWholeFile((out / (stem + "-" + std::to_string(++n))).string(), seed);
    }
    set->CloseAll();
}

// Gives up at once: a name not on file gives no report seed.
class NoPicker final : public Picker {
  public:
    struct GaveUp {};
    std::string Pick(NeighbourData&) override { throw GaveUp{}; }
};

// The report files of the source's first horses, as the pane gets them.
void ReportSeeds(const datatool::Source& source, const std::string& folder, DayNumber today,
                 const fs::path& out, const std::string& stem) {
    auto set = std::make_unique<DataSet>();
    set->OpenAll(folder);
    int n = 0;
    for (const auto& horse : source.horses) {
        if (n == 3) {
            break;
        }
        MemoryReportTarget report;
        NoPicker picker;
        NeighbourData neighbours;
        try {
            RunReport(*set, horse.name, DayNumberToDate(today), report, picker, neighbours);
        } catch (const NoPicker::GaveUp&) {
            continue;
        }
        fuzz::WriteWholeFile((out / (stem + "-" + std::to_string(++n))).string(), report.text());
    }
    set->CloseAll();
}

void SeedsFrom(const std::string& jsonPath, const fs::path& out) {
    const std::string stem = fs::path(jsonPath).stem().string();
    const auto json = fuzz::ReadWholeFile(jsonPath);
    if (!json) {
        std::fprintf(stderr, "fuzz_seeds: cannot read %s\n", jsonPath.c_str());
        return;
    }
    fuzz::WriteWholeFile((out / "fuzz_build" / (stem + ".json")).string(), *json);

    fuzz::ScratchFolder scratch;
    datatool::Source source;
    try {
        source = datatool::ParseSource(*json);
        datatool::WriteDataSet(source, scratch.DataFolder());
    } catch (const std::exception& e) {
        // Sources of bad data are seeds of the build fuzzer only.
        return;
    }
    auto input = fuzz::ScratchFolder::ReadDataSet(scratch.DataFolder());

    DayNumber last = 0;
    for (const auto& race : source.races) {
        last = std::max(last, race.day);
    }
    const DayNumber today = static_cast<DayNumber>(last + 21);
    input.tail = TodayLine(today) + "\n";
    std::size_t names = 0;
    for (const auto& horse : source.horses) {
        if (names++ < 2) {
            input.tail += horse.name + "\n";
        }
    }
    input.tail += "NOT ON FILE AT ALL\n#7\n#3,2\n#14,-8\n#0\n";
    const std::string joined = fuzz::JoinDataSet(input);
    fuzz::WriteWholeFile((out / "fuzz_data_set" / stem).string(), joined);
    fuzz::WriteWholeFile((out / "fuzz_check" / stem).string(), joined);
    fuzz::WriteWholeFile((out / "fuzz_data_set_files" / stem).string(), joined);
    fuzz::WriteWholeFile((out / "fuzz_report_json" / stem).string(), joined);
    fuzz::WriteWholeFile((out / "fuzz_runner_build" / stem).string(), joined);

    // The horse pair alone, with first letters of its names typed in both cases.
    fuzz::DataSetInput horsePair;
    horsePair.files[2] = input.files[2];
    horsePair.files[3] = input.files[3];
    for (const auto& horse : source.horses) {
        std::string lower = horse.name.substr(0, 2);
        for (char& c : lower) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        horsePair.tail += horse.name.substr(0, 1) + "\n" + lower + "\n";
    }
    fuzz::WriteWholeFile((out / "fuzz_complete" / stem).string(), fuzz::JoinDataSet(horsePair));

    // HORSE.IDX and the later words of its names typed, as each kind of words file: no bytes,
    // the bytes of the file the program makes (as they are, and as entries framed anew), the
    // file made, and it made and then cut and changed under the index.
    if (input.files[2]) {
        std::string laterWords;
        for (const auto& horse : source.horses) {
            const std::size_t blank = horse.name.find_first_of(" -");
            if (blank != std::string::npos && blank + 1 < horse.name.size()) {
                laterWords += horse.name.substr(blank + 1, 3) + "\n";
            }
        }
        laterWords += "a\n";
        const std::string wordsPath = scratch.root() + "/exec/Words.idx";
        std::string made;
        try {
            const auto horseIndex =
                platform::DiskFiles().OpenInput(scratch.DataFolder() + "HORSE.IDX");
            HorseWords::Open(platform::DiskFiles(), *horseIndex, wordsPath, nullptr);
            made = fuzz::ReadWholeFile(wordsPath).value_or("");
        } catch (const std::exception&) {
        }
        const std::string entries =
            made.size() > HorseWords::kHeaderSize + 8
                ? made.substr(HorseWords::kHeaderSize, made.size() - HorseWords::kHeaderSize - 8)
                : std::string();
        const auto part = [](const std::string& bytes) {
            std::string framed;
            const auto length = static_cast<std::uint32_t>(bytes.size());
            for (int i = 0; i < 4; ++i) {
                framed.push_back(static_cast<char>((length >> (8 * i)) & 0xFF));
            }
            return framed + bytes;
        };
        const std::string cut = std::string("\x01\x70\x00") + "\x60\x00\xFF" + "\x5F\x00\x00";
        const std::pair<char, std::string> kinds[] = {
            {'\x00', made}, {'\x01', entries}, {'\x02', ""}, {'\x0E', ""}, {'\x03', cut}};
        int n = 0;
        for (const auto& kind : kinds) {
            fuzz::WriteWholeFile((out / "fuzz_words" / (stem + "-" + std::to_string(++n))).string(),
                                 std::string(1, kind.first) + part(*input.files[2]) +
                                     part(kind.second) + laterWords);
        }
    }

    // The history of a user who looked up every horse of the source, and the next lookup.
    std::vector<std::string> looked;
    for (const auto& horse : source.horses) {
        looked.push_back(horse.name);
    }
    // The names as a message would carry them, with an escape sequence and a TAB.
    std::string message = "stalvo-data: " + jsonPath + ": \x1b[2J\t";
    for (const std::string& name : looked) {
        message += "horse \"" + name + "\" ";
    }
    fuzz::WriteWholeFile((out / "fuzz_messages" / stem).string(), message);

    // The horses of the source as a field's list: CR LF, blank lines and spaces around the
    // names, a byte order mark; a second copy in Windows-1252 with an accented letter.
    std::string nameList = "\xEF\xBB\xBF";
    for (const std::string& name : looked) {
        nameList += "  " + name + " \r\n\r\n";
    }
    fuzz::WriteWholeFile((out / "fuzz_name_list" / stem).string(), nameList);
    fuzz::WriteWholeFile((out / "fuzz_name_list" / (stem + "-1252")).string(),
                         nameList.substr(3) + "caf\xE9\n\x80");

    std::string recent = viewer::FormatRecentLookups(looked);
    recent.push_back('\0');
    recent += looked.empty() ? std::string("SILVER DAWN") : looked.back();
    fuzz::WriteWholeFile((out / "fuzz_recent" / stem).string(), recent);

    try {
        const std::string mapPath = scratch.root() + "/exec/Runners.map";
        LoadOrBuildRunnerMap(platform::DiskFiles(), scratch.DataFolder(), mapPath, today, nullptr);
        if (const auto map = fuzz::ReadWholeFile(mapPath); map && map->size() > 8) {
            fuzz::WriteWholeFile((out / "fuzz_runner_map" / stem).string(),
                                 map->substr(0, map->size() - 8));
        }
        ReportSeeds(source, scratch.DataFolder(), today, out / "fuzz_grid", stem);
        BlockSeeds(source, input, scratch.DataFolder(), today, out / "fuzz_block", stem);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fuzz_seeds: %s: no block seeds: %s\n", jsonPath.c_str(), e.what());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: fuzz_seeds OUT_DIR SOURCE.json...\n");
        return 2;
    }
    const fs::path out = argv[1];
    for (const char* sub :
         {"fuzz_build", "fuzz_data_set", "fuzz_check", "fuzz_block", "fuzz_recent", "fuzz_complete",
          "fuzz_grid", "fuzz_data_set_files", "fuzz_runner_map", "fuzz_runner_build",
          "fuzz_report_json", "fuzz_messages", "fuzz_name_list", "fuzz_words"}) {
        fs::create_directories(out / sub);
    }
    for (int i = 2; i < argc; ++i) {
        SeedsFrom(argv[i], out);
    }
    return 0;
}
