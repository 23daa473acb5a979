// A corpus of data sets broken on purpose, one fault class each: `check` names the fault with
// its file and record, and the viewer's report run meets it the way the table below says (an
// input/output error, a name it cannot find, or a block with what the data gives it).
// docs/RELIABILITY.md carries the same table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "common/io_error.h"
#include "data/data_set.h"
#include "fuzz/fuzz_input.h"
#include "tests/support/scratch_folder.h"
#include "tools/datatool/check.h"
#include "tools/datatool/raw_set.h"
#include "tools/datatool/writer.h"
#include "tools/reportcli/report_cli.h"
#include "viewer/run/run_report.h"

namespace stalvo {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The fixture's files, as the writer lays them out:
// CHART.IDX  race 1 (2018-01-06, 3 entries) 1–5, race 2 (2018-03-17, 3) 6–10,
//            race 3 (2018-06-09, 4) 11–16, race 4 (2018-09-22, 2) 17–20
// CHART.MAP  N1 = 2, N2 = 2: records 1 race 1, 2 race 3, 3 race 2, 4 race 4
// HORSE.IDX  N1 = 4, N2 = 1: MIDNIGHT RUN, OLD TIMER, RESTLESS, SILVER DAWN | BLUE NOTE
// jockey.MAP codes 0–5, jockey.IDX 3 names; trainer.MAP codes 0–3, trainer.IDX 2 names
json Fixture() {
    // Parsed anew on each call, so an edit made for one case cannot reach the next. The path
    // starts from the source folder, which makes the test independent of the working directory.
    std::ifstream in(std::string(STALVO_SOURCE_DIR) + "/tests/reliability/fixtures/faults.json");
    return json::parse(in);
}

using Edit = std::function<void(json&)>;
using Patch = std::function<void(const std::string& folder)>;

// Folder and file name are joined as they stand, so the folder must end in a slash. value() throws
// if the file could not be read, so a patch on an absent file fails its test instead of passing
// unnoticed.
std::string FileBytes(const std::string& folder, const std::string& file) {
    return fuzz::ReadWholeFile(folder + file).value();
}

// Reads the whole file, lets `write` change a window of `width` bytes at `at`, and writes
// everything back, so the length stays the same. The writer sees the window alone and counts from
// its start, which is why the callers below write at 0. The window must lie inside the file.
void Put(const std::string& folder, const std::string& file, std::size_t at,
         std::function<void(MutableBytes)> write, std::size_t width) {
    std::string bytes = FileBytes(folder, file);
    auto* data = reinterpret_cast<std::uint8_t*>(bytes.data());
    write(MutableBytes(data, bytes.size()).subspan(at, width));
    fuzz::WriteWholeFile(folder + file, bytes);
}

// Does nothing yet: it returns a patch that BuildBrokenSet runs once the files exist. The values
// are captured by copy, but `file` is a bare pointer, so it has to outlive the patch, as the
// string literals in the table do. Offsets are in bytes from the start of the file.
Patch Put32(const char* file, std::size_t at, std::uint32_t value) {
    return [=](const std::string& folder) {
        Put(
            folder, file, at, [&](MutableBytes b) { PutLittleEndian32(b, 0, value); }, 4);
    };
}
Patch Put16(const char* file, std::size_t at, std::uint16_t value) {
    return [=](const std::string& folder) {
        Put(
            folder, file, at, [&](MutableBytes b) { PutLittleEndian16(b, 0, value); }, 2);
    };
}
Patch PutByteAt(const char* file, std::size_t at, std::uint8_t value) {
    return [=](const std::string& folder) {
        Put(
            folder, file, at, [&](MutableBytes b) { PutByte(b, 0, value); }, 1);
    };
}
Patch Remove(const char* file) {
    return [=](const std::string& folder) { fs::remove(folder + file); };
}
// `size` is the length that remains, not the length cut off: 20 * 32 + 16 leaves records 0 to 19
// whole and 16 bytes of record 20.
Patch Truncate(const char* file, std::size_t size) {
    return [=](const std::string& folder) { fs::resize_file(folder + file, size); };
}
// `size` is the length of one record, and the numbers count the header as record 0. `a` and `b`
// must differ, since swap_ranges needs ranges that do not overlap, and both records must be whole
// in the file.
Patch SwapRecords(const char* file, std::size_t size, std::size_t a, std::size_t b) {
    return [=](const std::string& folder) {
        std::string bytes = FileBytes(folder, file);
        std::swap_ranges(bytes.begin() + static_cast<std::ptrdiff_t>(a * size),
                         bytes.begin() + static_cast<std::ptrdiff_t>((a + 1) * size),
                         bytes.begin() + static_cast<std::ptrdiff_t>(b * size));
        fuzz::WriteWholeFile(folder + file, bytes);
    };
}

// HORSE.IDX grown to 524,288 records: its second run is BLUE NOTE moved to the last record,
// after 524,282 blank names, so that the run stays sorted but ends past the search's reach.
void HorseBeyondReach(const std::string& folder) {
    std::string bytes = FileBytes(folder, "HORSE.IDX");
    // Saved before the cut below. Record 5 is the fixture's last, behind the header and the four
    // names of the first run.
    const std::string blueNote = bytes.substr(5 * 32, 32);
    const std::size_t records = 524289;
    // Cut first and then grown: growing alone would leave the old BLUE NOTE in record 5, and the
    // name would stand in the file twice.
    bytes.resize(5 * 32);
    bytes.resize(records * 32, '\0');
    bytes.replace((records - 1) * 32, 32, blueNote);
    fuzz::WriteWholeFile(folder + "HORSE.IDX", bytes);
    // The header has to match the new length. N2 becomes 524,289 - 1 - 4 = 524,284, which covers
    // records 5 to 524,288, while N1 stays 4. The patch is made and run at once, after the write
    // it changes.
    Put32("HORSE.IDX", 4, static_cast<std::uint32_t>(records - 1 - 4))(folder);
}

// What the viewer makes of the set: the main window opens the pairs (an error is shown and the
// window runs on), then a report run for `name`.
std::string ViewerSees(const std::string& folder, const std::string& report,
                       const std::string& name) {
    // Thrown by the picker to leave RunReport as soon as it opens, since there is nobody to choose
    // a name. Being a type of its own, it cannot be mistaken for an input/output error.
    struct PickerOpened {};
    class Picker final : public stalvo::Picker {
        std::string Pick(NeighbourData&) override { throw PickerOpened{}; }
    } picker;
    std::string seen;
    auto set = std::make_unique<DataSet>();
    try {
        set->OpenAll(folder);
    } catch (const IoError& e) {
        // The error is kept as the start of the answer and the run goes on with whatever OpenAll
        // managed to open. That is how one missing file yields two messages, "File not found" at
        // the start and "I/O error 103" from the report.
        seen = std::string("at start \"") + e.what() + "\"; ";
    }
    NeighbourData neighbours;
    try {
        RunReport(*set, name, CalendarDate{2018, 10, 20}, report, picker, neighbours);
    } catch (const IoError& e) {
        return seen + "\"" + e.what() + "\"";
    } catch (const PickerOpened&) {
        return seen + "picker";
    }
    // A report that was not written reads the same as an empty one.
    const std::string text = fuzz::ReadWholeFile(report).value_or("");
    if (text.empty()) {
        return seen + "empty report";
    }
    int races = 0;
    // Walks from one line end to the next and cuts out the line before it by searching backwards
    // for the previous line end.
    for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2) {
        const std::size_t start = text.rfind("\r\n", at - 1);
        const std::string line = text.substr(start == std::string::npos ? 0 : start + 2,
                                             at - (start == std::string::npos ? 0 : start + 2));
        // A race line is told by its shape: at least 80 characters with something other than a
        // blank in the fifth. Headings, trainer lines and layoff lines are not meant to count.
        races += line.size() >= 80 && line[4] != ' ' ? 1 : 0;
    }
    return seen + "block, " + std::to_string(races) + " races";
}

// One row of the table. Each row sets either `edit` or `patch` and leaves the other null;
// BuildBrokenSet tests both before calling.
struct FaultCase {
    const char* fault;
    Edit edit;              // on the JSON source, before the build
    Patch patch;            // on the built files
    const char* checkSays;  // part of one line of check's report
    const char* name;       // typed in the viewer
    const char* viewerSees;
};

// Built on the first call and shared by the tests. Byte offsets read as record * record size +
// field: 17 * 32 + 28 is the number of entries in CHART.IDX record 17, the race with 2 entries in
// records 17 to 20. Raised to 5, its entries and closing record would need records up to 23, past
// the end of the file. The name typed matters too, as it has to be a horse whose report passes the
// broken spot.
const std::vector<FaultCase>& Cases() {
    static const std::vector<FaultCase> cases = {
        {"file missing", nullptr, Remove("HORSE.MAP"), "HORSE.MAP: the file is missing",
         "SILVER DAWN", "at start \"File not found\"; \"I/O error 103\""},
        {"file without its header record", nullptr, Truncate("jockey.MAP", 1),
         "jockey.MAP: the file holds no header record", "SILVER DAWN",
         "at start \"Read beyond end of file\"; \"I/O error 103\""},
        {"file cut inside a record", nullptr, Truncate("CHART.IDX", 20 * 32 + 16),
         "CHART.IDX record 20: the file ends in a partial record of 16 bytes", "SILVER DAWN",
         "\"Read beyond end of file\""},
        {"horse counts overrun the file", nullptr, Put32("HORSE.IDX", 0, 40),
         "HORSE.IDX record 0: the counts N1 = 40 and N2 = 1", "SILVER DAWN",
         "\"Read beyond end of file\""},
        {"chart counts overrun the file", nullptr, Put32("CHART.MAP", 4, 9),
         "CHART.MAP record 0: the counts N1 = 2 and N2 = 9", "SILVER DAWN",
         "\"Read beyond end of file\""},
        {"horse run out of order", nullptr, SwapRecords("HORSE.IDX", 32, 1, 4),
         "HORSE.IDX record 4: the name", "SILVER DAWN", "picker"},
        {"chart run out of order", nullptr, SwapRecords("CHART.MAP", 8, 3, 4),
         "CHART.MAP record 4: the key", "SILVER DAWN", "block, 0 races"},
        {"records beyond the search's reach", nullptr, HorseBeyondReach,
         "HORSE.IDX record 524288: records 524288 to 524288", "BLUE NOTE", "picker"},
        {"map record number 0", nullptr, Put32("CHART.MAP", 2 * 8 + 4, 0),
         "CHART.MAP record 2: the record number 0 is outside 1…4,194,303", "OLD TIMER",
         "block, 0 races"},
        {"map record number past CHART.IDX", nullptr, Put32("CHART.MAP", 2 * 8 + 4, 500),
         "CHART.MAP record 2: the record number 500 is past the end of CHART.IDX", "OLD TIMER",
         "\"Read beyond end of file\""},
        {"map record number at another race's record", nullptr, Put32("CHART.MAP", 2 * 8 + 4, 6),
         "CHART.MAP record 2: the key race 2018-06-09 track 5 race 10 entry 0 leads to CHART.IDX "
         "record 6",
         "OLD TIMER", "block, 2 races"},
        {"entries and closing record overrun CHART.IDX", nullptr,
         PutByteAt("CHART.IDX", 17 * 32 + 28, 5),
         "CHART.IDX record 17: the race's 5 entries and closing record", "SILVER DAWN",
         "\"Read beyond end of file\""},
        {"entry key does not match its race", nullptr, PutByteAt("CHART.IDX", 18 * 32 + 1, 0x11),
         "CHART.IDX record 18: the entry key", "SILVER DAWN", "block, 4 races"},
        {"chain link to a race not in CHART.MAP", [](json& j) { j["races"][1]["in_map"] = false; },
         nullptr, "is a race not in CHART.MAP", "SILVER DAWN", "block, 2 races"},
        {"chain link to a later race",
         [](json& j) {
             // Race 3, run on 2018-06-09, gets race 4 as its previous start, 105 days after its
             // own day. The link leads to a race that exists, so the viewer follows it and shows 5
             // races where the sound fixture gives 4.
             j["races"][2]["entries"][1]["previous"] = {
                 {"date", "2018-09-22"}, {"track", 30}, {"race", 1}, {"entry", 1}};
         },
         nullptr, "is not earlier than this start", "SILVER DAWN", "block, 5 races"},
        {"chain link to an entry the race does not have",
         [](json& j) {
             // The race named is there but has 4 entries, so the link fails at the entry and not
             // at the race. The viewer shows 2 races and reports no error.
             j["races"][3]["entries"][0]["previous"] = {
                 {"date", "2018-06-09"}, {"track", 5}, {"race", 10}, {"entry", 9}};
         },
         nullptr, "names entry 9 of a race with 4 entries", "SILVER DAWN", "block, 2 races"},
        {"latest start not in CHART.MAP",
         [](json& j) {
             // The fixture has no race on this day, so the chain breaks at its very first link and
             // the block comes out without races.
             j["horses"][2]["latest"] = {
                 {"date", "2018-07-01"}, {"track", 5}, {"race", 1}, {"entry", 1}};
         },
         nullptr, "is a race not in CHART.MAP", "OLD TIMER", "block, 0 races"},
        {"jockey map value past jockey.IDX", nullptr, Put16("jockey.MAP", 1 * 2, 99),
         "jockey.MAP record 1: the value 99 is past the end of jockey.IDX", "SILVER DAWN",
         "\"Read beyond end of file\""},
        {"jockey code past jockey.MAP", nullptr, Put16("CHART.IDX", 18 * 32 + 14, 300),
         "the jockey code 300 is past the end of jockey.MAP", "SILVER DAWN",
         "\"Read beyond end of file\""},
        {"trainer code past trainer.MAP", nullptr, Put16("HORSE.IDX", 4 * 32 + 24, 77),
         "HORSE.IDX record 4: the trainer code 77 is past the end of trainer.MAP", "SILVER DAWN",
         "\"Read beyond end of file\""},
    };
    return cases;
}

// The fixture with the case's fault, built into `folder`.
void BuildBrokenSet(const FaultCase& c, const std::string& folder) {
    // The order matters. An edit goes into the source before the build, so the writer lays out a
    // set that carries the fault and is otherwise in step with itself. A patch comes after, since
    // it needs the built files and the build would write over its bytes.
    json source = Fixture();
    if (c.edit) {
        c.edit(source);
    }
    datatool::BuildDataSet(source.dump(), folder);
    if (c.patch) {
        c.patch(folder);
    }
}

// Joins both streams, so the tests need not care which one a message went to. The exit codes seen
// below are 0 for a sound set, 1 for faults and 2 for a folder that cannot be read.
std::string CheckReport(const std::string& folder, int& exitCode) {
    std::ostringstream out, err;
    exitCode = datatool::RunCheck(folder, out, err);
    return out.str() + err.str();
}

TEST(FaultCorpus, TheFixtureIsCleanAndReadsWhole) {
    test::ScratchFolder scratch("stalvo-faults");
    datatool::BuildDataSet(Fixture().dump(), scratch.path() + "Data/");
    // A value that none of the tests expects, so a code left unset would show.
    int code = -1;
    const std::string report = CheckReport(scratch.path() + "Data/", code);
    // rfind from position 0 can match only at the very start, which makes this a test of how the
    // report begins. The text after the bracket is left open.
    EXPECT_EQ(report.rfind(scratch.path() + "Data/: no faults found in 8 files, 1,152 bytes (", 0),
              0u)
        << report;
    EXPECT_EQ(code, 0);
    // The report file goes beside Data/ and not into it, so the folder keeps the data files alone.
    // These two counts are the measure for the broken sets below: 4 races for SILVER DAWN and 2
    // for OLD TIMER.
    EXPECT_EQ(ViewerSees(scratch.path() + "Data/", scratch.path() + "F1Memo.txt", "SILVER DAWN"),
              "block, 4 races");
    EXPECT_EQ(ViewerSees(scratch.path() + "Data/", scratch.path() + "F1Memo.txt", "OLD TIMER"),
              "block, 2 races");
}

TEST(FaultCorpus, CheckNamesEveryFaultAndTheViewerMeetsItAsTheTableSays) {
    for (const FaultCase& c : Cases()) {
        SCOPED_TRACE(c.fault);
        // A new folder for each case, removed before the next, so faults cannot add up.
        test::ScratchFolder scratch("stalvo-faults");
        const std::string folder = scratch.path() + "Data/";
        BuildBrokenSet(c, folder);
        int code = -1;
        const std::string report = CheckReport(folder, code);
        EXPECT_EQ(code, 1) << report;
        EXPECT_NE(report.find(c.checkSays), std::string::npos) << report;
        // Runs on the same files that check has just read, so both verdicts are about the same
        // fault.
        EXPECT_EQ(ViewerSees(folder, scratch.path() + "F1Memo.txt", c.name), c.viewerSees);
    }
}

// stalvo-report's chart, records and JSON on every broken set: an input/output error is one
// line and exit code 2 (the runner map reads all eight files, so it may meet a fault the block
// did not), a name the run cannot find or a start it cannot show exit code 1, and whatever is
// written is the JSON of the schema or the windows' text.
TEST(FaultCorpus, TheChartRecordsAndJsonOfTheToolMeetEveryFault) {
    for (const FaultCase& c : Cases()) {
        SCOPED_TRACE(c.fault);
        test::ScratchFolder scratch("stalvo-faults");
        const std::string folder = scratch.path() + "Data/";
        BuildBrokenSet(c, folder);
        // The field of the name and of one not on file, as of today and as of a past day.
        const std::string list = scratch.path() + "list.txt";
        // The stream is a temporary and closes at the end of the statement, so the list is
        // complete before the tool reads it. Binary mode keeps the line ends as written on Windows
        // too.
        std::ofstream(list, std::ios::binary) << c.name << "\nNOT ON FILE\n";
        const std::vector<std::vector<std::string>> runs = {
            {"--json", "--chart", "--records"},
            {"--json"},
            {"--chart", "2"},
            {"--records"},
            {"--as-of", "2018-09-01"},
            {"--as-of", "2018-09-01", "--json", "--records"},
            {"--field", list},
            {"--as-of", "2018-09-01", "--json", "--field", list},
            {"--as-of", "2018-09-01", "--csv", "--field", list}};
        for (const std::vector<std::string>& options : runs) {
            // A run that begins with --as-of brings its own day, the others get --today. Its first
            // two options are placed here already, so the insert below skips them. {"--as-of",
            // "2018-09-01", "--json", "--records"} thus ends as --as-of 2018-09-01 --json
            // --records and the name.
            const bool asOf = options.front() == "--as-of";
            std::vector<std::string> args = {"stalvo-report", "--data", folder,
                                             asOf ? "--as-of" : "--today",
                                             asOf ? "2018-09-01" : "2018-10-20"};
            args.insert(args.end(), options.begin() + (asOf ? 2 : 0), options.end());
            const bool field = std::find(args.begin(), args.end(), "--field") != args.end();
            // With --field the names come from the list, so none is added at the end.
            if (!field) {
                args.push_back(c.name);
            }
            // Holds pointers into the strings of `args`, so it is filled once nothing more is
            // added there. Growing `args` afterwards could move the strings and leave the pointers
            // dangling.
            std::vector<const char*> argv;
            for (const std::string& arg : args) {
                argv.push_back(arg.c_str());
            }
            std::ostringstream out, err;
            const int code =
                reportcli::Main(static_cast<int>(argv.size()), argv.data(), out, err, "", false);
            // A label for the failure messages, since one fault goes through nine sets of options.
            std::string what;
            for (const std::string& option : options) {
                what += option + " ";
            }
            const bool asJson = std::find(args.begin(), args.end(), "--json") != args.end();
            const bool csv = std::find(args.begin(), args.end(), "--csv") != args.end();
            if (code == 0) {
                EXPECT_EQ(err.str(), "") << what;
                if (asJson && field) {
                    std::istringstream lines(out.str());
                    int objects = 0;
                    // A field is written as one JSON object to a line. The name that is not on
                    // file gets an object too, hence 2 for the list of two names.
                    for (std::string line; std::getline(lines, line); ++objects) {
                        EXPECT_EQ(json::parse(line).at("format"), "stalvo-report") << what;
                    }
                    EXPECT_EQ(objects, 2) << what;
                } else if (csv) {
                    const std::string table = out.str();
                    // Three lines for two names: the table has one line more than the list.
                    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 3) << what;
                } else if (asJson) {
                    const json report = json::parse(out.str());
                    EXPECT_EQ(report.at("format"), "stalvo-report") << what;
                    // The chart may appear in the first run alone, the one with both --json and
                    // --chart. The size is tested before options[1] is read because the second run
                    // has a single option.
                    EXPECT_EQ(report.contains("chart"), options.front() == "--json" &&
                                                            options.size() > 1 &&
                                                            options[1] == "--chart")
                        << what;
                } else if (asOf && out.str().empty()) {
                    // No start before the day: found without a block.
                } else {
                    EXPECT_EQ(out.str().substr(out.str().size() - 2), "\r\n") << what;
                }
            } else {
                EXPECT_TRUE(code == 1 || code == 2) << what << ": " << code << " " << err.str();
                // A failed run leaves the output empty, so whoever reads it never gets half a
                // report.
                EXPECT_EQ(out.str(), "") << what;
                EXPECT_EQ(err.str().rfind("stalvo-report: ", 0), 0u) << what << ": " << err.str();
                if (code == 2) {
                    // The first line feed is also the last character, which means exactly one
                    // line.
                    EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << what;
                }
            }
        }
    }
}

// Folders that cannot be read at all are not faults of a data set: exit code 2 and a message.
TEST(FaultCorpus, UnreadableFoldersAreToldApart) {
    test::ScratchFolder scratch("stalvo-faults");
    int code = -1;
    const std::string missing = CheckReport(scratch.path() + "nowhere/", code);
    EXPECT_EQ(code, 2) << missing;
    // The message names the folder without the slash it was given with.
    EXPECT_NE(missing.find("stalvo-data: " + scratch.path() + "nowhere: the folder is missing"),
              std::string::npos)
        << missing;

    // Puts a folder where the file HORSE.IDX belongs, and makes Data/ on the way.
    fs::create_directories(scratch.path() + "Data/HORSE.IDX");
    datatool::BuildDataSet(Fixture().dump(), scratch.path() + "Other/");
    // The other files come from a sound build, so the folder in place of HORSE.IDX is the one
    // thing wrong. The real HORSE.IDX is left out because its name is already taken.
    for (const auto& f : fs::directory_iterator(scratch.path() + "Other/")) {
        if (f.path().filename() != "HORSE.IDX") {
            fs::copy(f.path(), scratch.path() + "Data/" + f.path().filename().string());
        }
    }
    const std::string folderFile = CheckReport(scratch.path() + "Data/", code);
    // 2 and not 1: an entry that cannot be read as a file is kept apart from a fault in the data.
    EXPECT_EQ(code, 2) << folderFile;
    EXPECT_NE(folderFile.find("HORSE.IDX: a folder, not a file"), std::string::npos) << folderFile;
}

}  // namespace
}  // namespace stalvo
