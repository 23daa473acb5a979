// stalvo-report --field, --as-of and --csv against tests/fixtures/field.json: the field's table
// and blocks as the field's logic and the single report give them, its forms, its limits and
// its refusals.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "data/runner_map_job.h"
#include "tests/run/run_fixture.h"
#include "tests/support/scratch_folder.h"
#include "tools/datatool/writer.h"
#include "tools/reportcli/report_cli.h"
#include "viewer/lines/field.h"
#include "viewer/lines/lines_text.h"

namespace stalvo {
namespace {

using testing::ReadFile;
using testing::WriteFile;

// What one run of the tool gave. The code starts at -1, so a run that set none cannot pass for the
// expected 0.
struct Result {
    int code = -1;
    std::string out;
    std::string err;
};

// Gives each test a data set and a list file of its own in a scratch folder. A test gets its
// expected text either from the field logic on the same files (FieldOf) or from a single report by
// the tool, then compares it with what Run caught.
class ReportFieldTest : public ::testing::Test {
  protected:
    ReportFieldTest() {
        datatool::BuildDataSetFromFile(
            std::string(STALVO_SOURCE_DIR) + "/tests/fixtures/field.json", data());
        // The list mixes the forms a line may take: a CRLF end, an empty line, leading blanks and
        // lower case. It must still read as the four names of kNames, in this order.
        WriteFile(list(), "ace\r\nblank\n\n  nofig\nacf\n");
    }

    // Runs the tool in this process. The data folder goes in front of the given arguments, so even
    // an empty `args` reaches Main with --data set.
    Result Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"stalvo-report", "--data", data()});
        // The pointers lead into the strings of `args`, which therefore must not change or grow
        // until Main has returned.
        std::vector<const char*> argv;
        for (const std::string& arg : args) {
            argv.push_back(arg.c_str());
        }
        std::ostringstream out;
        std::ostringstream err;
        Result result;
        result.code =
            reportcli::Main(static_cast<int>(argv.size()), argv.data(), out, err, "", false);
        result.out = out.str();
        result.err = err.str();
        return result;
    }

    // The field the viewer's logic makes of `names`.
    viewer::Field FieldOf(const std::vector<std::string>& names, const CalendarDate& day,
                          bool asOf) {
        DataSet set;
        set.OpenAll(data());
        // The map is made for the same day as the field below; another day here would give the
        // expected text counts of another period.
        const RaceMap map =
            LoadOrBuildRunnerMap(platform::DiskFiles(), data(), "", DateToDayNumber(day), nullptr)
                .map;
        viewer::Field field;
        field.Make(set, map, names, {day, asOf});
        // The set is closed and the map goes away before the callers ask for TableLines or Csv, so
        // the field returned has to hold all it shows after Make.
        set.CloseAll();
        return field;
    }

    // Ends in a slash because file names are appended to it directly.
    std::string data() const { return folder_.path() + "Data/"; }
    std::string list() const { return folder_.path() + "list.txt"; }

    test::ScratchFolder folder_{"stalvo-field-cli"};
};

// The names the list file must come to: trimmed, in capitals, without the empty line.
const std::vector<std::string> kNames = {"ACE", "BLANK", "NOFIG", "ACF"};

TEST_F(ReportFieldTest, TheTableThenEveryBlockAsTheLogicAndTheSingleReportsGiveThem) {
    const Result field = Run({"--today", "2018-06-30", "--field", list()});
    ASSERT_EQ(field.code, 0) << field.err;
    // ACF is not on file, yet that is no error of the run: nothing is written to err and the exit
    // code stays 0.
    EXPECT_EQ(field.err, "");
    const viewer::Field logic = FieldOf(kNames, {2018, 6, 30}, false);
    std::string blocks;
    // Only these two add a block. BLANK and ACF appear in the table alone, so the expected text
    // has nothing for them after it.
    for (const char* name : {"ACE", "NOFIG"}) {
        blocks += Run({"--today", "2018-06-30", name}).out;
    }
    // Were both single runs to write nothing, the comparison below would check the table only.
    ASSERT_NE(blocks, "");
    EXPECT_EQ(field.out, viewer::LinesText(logic.TableLines()) + blocks);

    // With --csv the rows are the whole output; no block follows them.
    const Result csv = Run({"--today", "2018-06-30", "--csv", "--field", list()});
    ASSERT_EQ(csv.code, 0) << csv.err;
    EXPECT_EQ(csv.out, logic.Csv());
}

TEST_F(ReportFieldTest, AsOfADayEveryHorseAndASingleOne) {
    // ACE won on 2018-03-03: that morning its last start is that of 2018-01-06.
    const Result single = Run({"--as-of", "2018-03-03", "ACE"});
    ASSERT_EQ(single.code, 0) << single.err;
    EXPECT_EQ(single.out.find("03Mar18"), std::string::npos);
    EXPECT_NE(single.out.find("06Jan18"), std::string::npos);
    // The same day given as --today leaves the start of that day in the report, so it is --as-of
    // that drops it above.
    const Result plain = Run({"--today", "2018-03-03", "ACE"});
    EXPECT_NE(plain.out.find("03Mar18"), std::string::npos);

    const Result field = Run({"--as-of", "2018-03-03", "--csv", "--field", list()});
    ASSERT_EQ(field.code, 0) << field.err;
    EXPECT_EQ(field.out, FieldOf(kNames, {2018, 3, 3}, true).Csv());
    // 56 is the days from 6 January to 3 March: 25 left in January, 28 in February and 3 in March.
    // The leading line end ties the match to the start of a row.
    EXPECT_NE(field.out.find("\r\nACE,56,2018-01-06,"), std::string::npos) << field.out;

    // One JSON object a horse, a line each, the schema of a single report's.
    const Result json = Run({"--as-of", "2018-03-03", "--json", "--field", list()});
    ASSERT_EQ(json.code, 0) << json.err;
    std::istringstream lines(json.out);
    std::vector<nlohmann::json> objects;
    for (std::string line; std::getline(lines, line);) {
        // Parsing line by line also proves that no object is spread over several lines, since a
        // part of one would throw.
        objects.push_back(nlohmann::json::parse(line));
    }
    // One for each name, the one not on file included; the empty line of the list makes none.
    ASSERT_EQ(objects.size(), 4u);
    const Result singleJson = Run({"--as-of", "2018-03-03", "--json", "ACE"});
    const nlohmann::json one = nlohmann::json::parse(singleJson.out);
    EXPECT_EQ(one["asOf"], true);
    // The members a field's object shares with a single report's. Its "row" is held against the
    // fixture's values below.
    for (const char* member : {"format", "version", "today", "asOf", "horse", "block"}) {
        EXPECT_EQ(objects[0][member], one[member]) << member;
    }
    EXPECT_EQ(objects[0]["row"]["latestStart"], "2018-01-06");
    EXPECT_EQ(objects[0]["row"]["finish"], 2);
    EXPECT_EQ(objects[0]["row"]["trainer"], "JONES ANN");
    EXPECT_EQ(objects[0]["row"]["trainerChange"], false);
    EXPECT_EQ(objects[2]["horse"], "NOFIG");
    EXPECT_EQ(objects[2]["block"], nullptr);  // its first start came later
    // A name not on file keeps its place in the output: "horse" is null, "name" holds what was
    // asked and "nearest" a name that is on file.
    EXPECT_EQ(objects[3]["onFile"], false);
    EXPECT_EQ(objects[3]["horse"], nullptr);
    EXPECT_EQ(objects[3]["name"], "ACF");
    EXPECT_EQ(objects[3]["nearest"], "ACE");
    EXPECT_EQ(objects[3]["row"]["figure"], nullptr);
}

TEST_F(ReportFieldTest, LimitsAndRefusals) {
    std::string many;
    // AAA to ZZZ makes 26 names, two more than the 24 a field takes.
    for (char c = 'A'; c <= 'Z'; ++c) {
        many += std::string(3, c) + "\n";
    }
    WriteFile(folder_.path() + "many.txt", many);
    WriteFile(folder_.path() + "blank.txt", "\n   \r\n");
    // One byte past the limit, 1048577 in all. It holds line ends only, so the answer must be
    // about the length and not about a missing name.
    WriteFile(folder_.path() + "huge.txt", std::string((1 << 20) + 1, '\n'));
    // The exit codes expected are 1 for a list that is too long, empty or cut short, 2 for a path
    // that cannot be read as a file, and 64 for arguments that are wrong or do not go together.
    const struct {
        const char* what;
        std::vector<std::string> args;
        int code;
        std::string errHas;
    } cases[] = {
        {"26 names",
         {"--csv", "--field", folder_.path() + "many.txt"},
         1,
         "many.txt: 2 names past the 24th were left out"},
        {"no name", {"--field", folder_.path() + "blank.txt"}, 1, "blank.txt: no name in the list"},
        {"a list past 1 MiB",
         {"--field", folder_.path() + "huge.txt"},
         1,
         "huge.txt: the list is longer than 1 MiB"},
        {"missing list",
         {"--field", folder_.path() + "none.txt"},
         2,
         "none.txt: the file is missing"},
        {"a folder", {"--field", folder_.path() + "Data"}, 2, "Data: a folder, not a file"},
        {"a name too", {"--field", list(), "ACE"}, 64, "cannot be given with"},
        {"--csv alone", {"--csv", "ACE"}, 64, "--csv: only with --field"},
        {"--csv and --json", {"--csv", "--json", "--field", list()}, 64, "cannot be given with"},
        {"--chart", {"--chart", "--field", list()}, 64, "cannot be given with"},
        {"--records", {"--records", "--field", list()}, 64, "cannot be given with"},
        {"--pick", {"--pick", "7", "--field", list()}, 64, "cannot be given with"},
        {"--report",
         {"--report", folder_.path() + "r", "--field", list()},
         64,
         "cannot be given with"},
        {"--as-of and --today",
         {"--as-of", "2018-03-03", "--today", "2018-03-03", "ACE"},
         64,
         "cannot be given with"},
        {"--as-of not a date", {"--as-of", "2018-02-30", "ACE"}, 64, "--as-of: 2018-02-30"},
        {"nothing asked", {}, 64, "NAME: the argument is missing"},
    };
    for (const auto& c : cases) {
        const Result result = Run(c.args);
        EXPECT_EQ(result.code, c.code) << c.what << "\n" << result.err;
        EXPECT_NE(result.err.find(c.errHas), std::string::npos) << c.what << "\n" << result.err;
        // The first line end is the last character, so the message is a single line. An empty text
        // would pass here too, as npos equals size() - 1 for size 0, but the search above fails on
        // it.
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << c.what << "\n" << result.err;
        // The one case that writes a result despite its code: a heading line and 24 rows make the
        // 25 line ends.
        if (c.code == 1 && std::string(c.what) == "26 names") {
            // The 24 are written all the same.
            EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 25) << result.out;
        } else if (c.code != 0) {
            EXPECT_EQ(result.out, "") << c.what;
        }
    }
}

#ifndef _WIN32
// Goes through a shell and the built program, because Run has no way to feed standard input.
TEST_F(ReportFieldTest, TheListFromStandardInput) {
    const std::string out = folder_.path() + "out.csv";
    // The doubled backslashes leave the line ends for printf to make, and the quotes keep a path
    // with blanks in one piece.
    const std::string command = "printf 'ace\\nnofig\\n' | '" + std::string(STALVO_REPORT_TOOL) +
                                "' --data '" + data() + "' --today 2018-06-30 --csv --field - >'" +
                                out + "'";
    const int status = std::system(command.c_str());
    // A pipeline's status is that of its last command, here the tool. WEXITSTATUS has a meaning
    // only once WIFEXITED holds, hence the order.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadFile(out), FieldOf({"ACE", "NOFIG"}, {2018, 6, 30}, false).Csv());
}
#endif

}  // namespace
}  // namespace stalvo
