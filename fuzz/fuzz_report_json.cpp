// stalvo-report's --json, --chart and --records over any data set: the inputs of fuzz_data_set
// written into a folder, and the tool's whole program run on it in process for each typed name
// (the picker closing on its middle line), the runner map made in memory. Whatever the files
// hold, the run ends with 0 and one JSON object of the schema (valid UTF-8, its members of
// the right kinds), or with 1 or 2 and a message on standard error and nothing on standard
// output; the text forms end their lines with CR LF.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <exception>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/data_set_runs.h"
#include "fuzz/fuzz_input.h"
#include "report/date_text.h"
#include "tools/reportcli/report_cli.h"
#include "tools/reportcli/report_json.h"

namespace {

using Json = nlohmann::json;

[[noreturn]] void Finding(const std::string& what) {
    stalvo::fuzz::ReportFinding("report json", what);
}

struct Ran {
    int code = -1;
    std::string out;
    std::string err;
};

Ran Run(const std::vector<std::string>& args) {
    std::vector<const char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(arg.c_str());
    }
    std::ostringstream out, err;
    Ran ran;
    ran.code =
        stalvo::reportcli::Main(static_cast<int>(argv.size()), argv.data(), out, err, "", false);
    ran.out = out.str();
    ran.err = err.str();
    return ran;
}

bool IsoDate(const Json& value) {
    if (!value.is_string()) {
        return false;
    }
    const std::string text = value.get<std::string>();
    return text.size() == 10 && text[4] == '-' && text[7] == '-';
}

bool NullOr(const Json& value, bool (Json::*is)() const) {
    return value.is_null() || (value.*is)();
}

// What is wrong with the JSON of a run that asked for the chart of start `start` and the
// records, or "".
std::string SchemaFault(const Json& report, int start) {
    if (report.at("format") != stalvo::reportcli::kJsonFormat ||
        report.at("version") != stalvo::reportcli::kJsonVersion) {
        return "format or version";
    }
    if (!IsoDate(report.at("today")) || !NullOr(report.at("horse"), &Json::is_string)) {
        return "today or horse";
    }
    const Json& block = report.at("block");
    if (!block.is_null()) {
        const Json& starts = block.at("starts");
        if (!starts.is_array() || starts.size() > 7) {
            return "the block's starts";
        }
        for (const Json& race : starts) {
            if (!IsoDate(race.at("date")) || !NullOr(race.at("jockey"), &Json::is_string) ||
                !NullOr(race.at("figure"), &Json::is_number_integer) ||
                !race.at("furlongs").is_number()) {
                return "a start of the block";
            }
        }
    }
    if (report.contains("chart")) {
        const Json& chart = report.at("chart");
        if (chart.at("start") != start || !chart.at("runners").is_array() ||
            chart.at("runners").size() > 31) {
            return "the chart";
        }
        for (const Json& runner : chart.at("runners")) {
            if (!NullOr(runner.at("horse"), &Json::is_string) ||
                !NullOr(runner.at("trainer"), &Json::is_string)) {
                return "a runner of the chart";
            }
        }
    }
    if (report.contains("records")) {
        for (const Json& person : report.at("records").at("people")) {
            // One not on file has neither a code nor counts.
            const bool named = person.at("name").is_string();
            if ((!named && !person.at("name").is_null()) ||
                (named ? !person.at("whole").at("starts").is_number_unsigned()
                       : !person.at("whole").is_null() || !person.at("code").is_null())) {
                return "a person of the records";
            }
        }
    }
    return "";
}

// A run that did not end with 0 ends with 1 or 2, says why on standard error, writes nothing.
void CheckRefusal(const Ran& ran, const std::string& what) {
    if (ran.code != 1 && ran.code != 2) {
        Finding(what + ": exit code " + std::to_string(ran.code) + ": " + ran.err);
    }
    if (!ran.out.empty() || ran.err.rfind("stalvo-report: ", 0) != 0) {
        Finding(what + ": exit code " + std::to_string(ran.code) + " with output \"" + ran.out +
                "\" and message \"" + ran.err + "\"");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace stalvo;
    static fuzz::ScratchFolder scratch;
    const auto input = fuzz::SplitDataSet(data, size);
    scratch.WriteDataSet(input);
    const auto script = fuzz::ScriptFrom(input.tail);
    const int start = 1 + static_cast<int>(input.tail.size() % 3);
    const std::string today =
        IsoDateText(DateToDayNumber(script.today.year, script.today.month, script.today.day));

    try {
        for (const std::string& name : script.names) {
            if (name.find('\0') != std::string::npos) {
                continue;  // no command line holds one
            }
            const std::vector<std::string> run = {
                "stalvo-report", "--data", scratch.DataFolder(), "--today", today, "--pick", "7",
                "--pick",        "7"};
            const auto with = [&](std::vector<std::string> options) {
                std::vector<std::string> args = run;
                args.insert(args.end(), options.begin(), options.end());
                args.push_back("--");
                args.push_back(name);
                return Run(args);
            };
            const Ran json = with({"--json", "--chart", std::to_string(start), "--records"});
            if (json.code == 0) {
                if (!json.err.empty() || json.out.empty() || json.out.back() != '\n') {
                    Finding("JSON with a message or without its line end: " + json.err);
                }
                Json report;
                try {
                    report = Json::parse(json.out);
                } catch (const Json::exception& e) {
                    Finding(std::string("not JSON: ") + e.what() + "\n" + json.out);
                }
                try {
                    if (const std::string fault = SchemaFault(report, start); !fault.empty()) {
                        Finding("the JSON breaks the schema at " + fault + ":\n" + json.out);
                    }
                } catch (const Json::exception& e) {
                    Finding(std::string("a member is missing: ") + e.what() + "\n" + json.out);
                }
            } else {
                CheckRefusal(json, "--json");
            }
            for (const auto& options : {std::vector<std::string>{"--chart", std::to_string(start)},
                                        std::vector<std::string>{"--records"}}) {
                const Ran text = with(options);
                if (text.code == 0) {
                    if (text.out.size() < 2 || text.out.substr(text.out.size() - 2) != "\r\n") {
                        Finding(options.front() + ": the text does not end with CR LF");
                    }
                } else {
                    CheckRefusal(text, options.front());
                }
            }
        }
    } catch (const std::exception& e) {
        Finding(std::string("exception out of the program: ") + e.what());
    }
    return 0;
}
