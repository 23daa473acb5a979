// Turns the results folder of scripts/bench.sh into the Markdown tables of the performance
// note: times by data-set size, read counts against the design's bounds, allocations, the
// SQLite peer, the viewer, start-up and memory, and stalvo-data's own cost.
//
//   stalvo_bench_tables RESULTS_DIR > tables.md
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The most records one search may read, both inclusive: BoundsSection marks 19 horse reads or 7
// map reads as met, and 20 or 8 as not.
constexpr int kHorseProbeBound = 19;
constexpr int kWarmMapReadBound = 7;

// Google Benchmark writes NaN and inf as bare words (a coefficient of variation of zeros, for
// one), which JSON does not have: they are read as null.
std::string WithoutBareNumbers(std::string text) {
    // Each pattern begins with the colon and blank that follow a JSON key, so a name that merely
    // contains "nan" or "inf" is left alone. `"cv": -nan` becomes `"cv": null`.
    for (const char* word : {": -nan", ": nan", ": NaN", ": -NaN", ": -inf", ": inf"}) {
        const std::string from = word;
        // The search resumes at the replacement itself. This ends because ": null" matches none of
        // the patterns.
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
            text.replace(at, from.size(), ": null");
        }
    }
    return text;
}

// A missing file is passed over in silence, while one that does not parse is also reported on
// standard error. Both give nullopt, so a broken file costs its own figures and not the whole
// report.
std::optional<json> Load(const fs::path& path) {
    std::ifstream in(path);
    if (!in) {
        return std::nullopt;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        return json::parse(WithoutBareNumbers(text));
    } catch (const json::exception& e) {
        std::cerr << path.string() << ": " << e.what() << "\n";
        return std::nullopt;
    }
}

// One benchmark's figures: the median of the repetitions when there are several.
struct Figures {
    double time = 0;  // real time in nanoseconds
    // The benchmark's remaining numeric fields by their JSON key, as ReadBenchmarks collects them.
    std::map<std::string, double> counters;
};

// Every section works in nanoseconds. A unit not listed here, "ns" among them, leaves the value as
// it is; 2.5 "ms" gives 2,500,000.
double ToNanoseconds(double value, const std::string& unit) {
    if (unit == "us") {
        return value * 1e3;
    }
    if (unit == "ms") {
        return value * 1e6;
    }
    if (unit == "s") {
        return value * 1e9;
    }
    return value;
}

// Reduces the JSON entries to one Figures for each benchmark name. A median aggregate wins over
// single repetitions whichever comes first; without one, the last repetition read is kept.
std::map<std::string, Figures> ReadBenchmarks(const json& results) {
    std::map<std::string, Figures> byName;
    // Records whether the figures held for a name came from a median, so that a repetition read
    // later does not replace them.
    std::map<std::string, bool> fromMedian;
    // Google Benchmark's own fields, which are not counters. "iterations" is left out of this list
    // on purpose of use: ViewerSection reads it from the counters as the number of runs.
    static const std::vector<std::string> skip = {"name",
                                                  "family_index",
                                                  "per_family_instance_index",
                                                  "run_name",
                                                  "run_type",
                                                  "repetitions",
                                                  "repetition_index",
                                                  "threads",
                                                  "real_time",
                                                  "cpu_time",
                                                  "time_unit",
                                                  "aggregate_name",
                                                  "aggregate_unit"};
    for (const json& b : results.value("benchmarks", json::array())) {
        const std::string runType = b.value("run_type", "iteration");
        const std::string aggregate = b.value("aggregate_name", "");
        // Mean, standard deviation and the other aggregates share the benchmark's run_name, so
        // letting them through would overwrite the median.
        if (runType == "aggregate" && aggregate != "median") {
            continue;
        }
        // run_name lacks the "_median" ending that an aggregate's name carries, so a median and
        // its repetitions meet under one key.
        std::string name = b.value("run_name", b.value("name", ""));
        // The timing mode is cut off because the sections look benchmarks up without it:
        // "Viewer/enter_to_glass/manual_time" is stored as "Viewer/enter_to_glass".
        for (const std::string suffix : {"/manual_time", "/real_time"}) {
            if (name.size() > suffix.size() && name.ends_with(suffix)) {
                name.resize(name.size() - suffix.size());
            }
        }
        if (runType != "aggregate" && fromMedian[name]) {
            continue;
        }
        Figures f;
        f.time = ToNanoseconds(b.value("real_time", 0.0), b.value("time_unit", "ns"));
        for (auto it = b.begin(); it != b.end(); ++it) {
            // A value read as null by way of WithoutBareNumbers is not a number, so that counter
            // is simply absent and shows as a dash.
            if (it->is_number() && std::find(skip.begin(), skip.end(), it.key()) == skip.end()) {
                f.counters[it.key()] = it->get<double>();
            }
        }
        byName[name] = f;
        fromMedian[name] = runType == "aggregate";
    }
    return byName;
}

// The unit follows from the size before rounding: 850 gives "850 ns", 1500 gives "1.50 µs" and
// 2,000,000 gives "2.00 ms". There is no larger unit, so two seconds read "2000.00 ms". TimeCell
// handles times that were not measured.
std::string Time(double ns) {
    char text[32];
    if (ns < 1e3) {
        std::snprintf(text, sizeof text, "%.0f ns", ns);
    } else if (ns < 1e6) {
        std::snprintf(text, sizeof text, "%.2f µs", ns / 1e3);
    } else {
        std::snprintf(text, sizeof text, "%.2f ms", ns / 1e6);
    }
    return text;
}

// Rounds to at most `decimals` places and drops what adds nothing: with two places 2.5 gives "2.5"
// and 3 gives "3".
std::string Number(double v, int decimals = 1) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    std::string s = text;
    // Zeros are trimmed behind a decimal point and nowhere else; without this test 100 at no
    // decimals would shrink to "1".
    if (s.find('.') != std::string::npos) {
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') {
            s.pop_back();
        }
    }
    return s;
}

std::string Thousands(long long v) {
    // The sign is set aside so that the grouping below counts digits alone.
    const std::string digits = std::to_string(v < 0 ? -v : v);
    std::string text = v < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits still to come are a multiple of three. For 1234567 that is
        // before the second digit (six left) and the fifth (three left), giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            text += ',';
        }
        text += digits[i];
    }
    return text;
}

// Gives -1 both when the benchmark is missing and when it lacks the counter; Cell turns that into
// a dash. This relies on the counters themselves being zero or more.
double Counter(const std::map<std::string, Figures>& set, const std::string& name,
               const std::string& counter) {
    const auto b = set.find(name);
    if (b == set.end()) {
        return -1;
    }
    const auto c = b->second.counters.find(counter);
    return c == b->second.counters.end() ? -1 : c->second;
}

// Negative stands for "not measured" throughout these tables, so zero is printed as a real figure.
std::string Cell(double v, int decimals = 1) {
    return v < 0 ? "–" : Number(v, decimals);
}

// "Elapsed (wall clock) time" and "Maximum resident set size" of /usr/bin/time -v.
struct TimeV {
    // Kept as text, since its form depends on the length of the run; WallSeconds converts it. It
    // stays empty when the line is absent, and ToolSection passes over such files.
    std::string wall;
    long long maxKb = -1;
};

std::optional<TimeV> ReadTimeV(const fs::path& path) {
    std::ifstream in(path);
    if (!in) {
        return std::nullopt;
    }
    TimeV t;
    std::string line;
    while (std::getline(in, line)) {
        // The split needs a colon with a blank after it. A time such as 1:02:03 has colons but no
        // blanks, so it stays whole.
        const auto colon = line.rfind(": ");
        if (colon == std::string::npos) {
            continue;
        }
        const std::string value = line.substr(colon + 2);
        if (line.find("Elapsed (wall clock) time") != std::string::npos) {
            t.wall = value;
        } else if (line.find("Maximum resident set size") != std::string::npos) {
            t.maxKb = std::stoll(value);
        }
    }
    return t;
}

void MachineSection(const fs::path& dir) {
    std::ifstream in(dir / "machine.txt");
    std::string line;
    std::cout << "### Machine\n\n";
    // With no machine.txt the loop does not run and the section is just its heading.
    while (std::getline(in, line)) {
        std::cout << "- " << line << "\n";
    }
    std::cout << "\n";
}

using Sets = std::map<long long, std::map<std::string, Figures>>;

void TimesSection(const Sets& sets) {
    // The union of the names over all sizes, in order of first appearance: those of the smallest
    // set come first, and names found in larger sets alone are added at the end.
    std::vector<std::string> names;
    for (const auto& [size, set] : sets) {
        for (const auto& [name, f] : set) {
            if (std::find(names.begin(), names.end(), name) == names.end()) {
                names.push_back(name);
            }
        }
    }
    std::cout << "### Time per call by data-set size (median of the repetitions)\n\n| Benchmark |";
    for (const auto& [size, set] : sets) {
        std::cout << " " << Thousands(size) << " horses |";
    }
    std::cout << "\n|---|";
    // Markdown needs one alignment cell for each column, so this follows the number of sizes,
    // after the one for the name.
    for (std::size_t i = 0; i < sets.size(); ++i) {
        std::cout << "---:|";
    }
    std::cout << "\n";
    for (const std::string& name : names) {
        std::cout << "| " << name << " |";
        for (const auto& [size, set] : sets) {
            // A benchmark not run at this size gets a dash, which keeps the row as wide as the
            // header.
            const auto b = set.find(name);
            std::cout << " " << (b == set.end() ? "–" : Time(b->second.time)) << " |";
        }
        std::cout << "\n";
    }
    std::cout << "\n";
}

void CountsSection(const Sets& sets) {
    // The map is ordered by size, so its last element is the largest set. On an empty map this
    // would be undefined; main calls the section with at least one set.
    const auto& [size, set] = *sets.rbegin();
    std::cout << "### Reads and allocations per call at " << Thousands(size) << " horses\n\n"
              << "| Benchmark | HORSE reads | CHART.MAP reads | CHART.IDX reads | jockey + trainer "
                 "reads | system reads | allocations |\n|---|---:|---:|---:|---:|---:|---:|\n";
    for (const auto& [name, f] : set) {
        // The name comes from this same set, so a dash here means that the benchmark does not
        // report that counter.
        std::cout << "| " << name << " | " << Cell(Counter(set, name, "horse_reads")) << " | "
                  << Cell(Counter(set, name, "map_reads")) << " | "
                  << Cell(Counter(set, name, "chart_reads")) << " | "
                  << Cell(Counter(set, name, "people_reads")) << " | "
                  << Cell(Counter(set, name, "system_reads")) << " | "
                  << Cell(Counter(set, name, "allocs")) << " |\n";
    }
    std::cout << "\n";
}

void BoundsSection(const Sets& sets) {
    std::cout << "### The most records one search read in each run, against the bounds\n\n"
              << "| Horses | FindHorse run 1 | FindHorse run 2 | bound | FindRace warm run 1 | "
                 "FindRace warm run 2 | bound | met |\n|---:|---:|---:|---:|---:|---:|---:|:---|\n";
    for (const auto& [size, set] : sets) {
        // The horse columns show the worst of three benchmarks. Starting from 0 lets std::max pass
        // over the -1 of a missing counter: 17, 19 and -1 give 19.
        double h1 = 0;
        double h2 = 0;
        for (const char* name :
             {"FindHorse/hit_first_run", "FindHorse/hit_second_run", "FindHorse/miss"}) {
            h1 = std::max(h1, Counter(set, name, "max_run1_reads"));
            h2 = std::max(h2, Counter(set, name, "max_run2_reads"));
        }
        const double c1 = Counter(set, "FindRace/warm_cache", "max_run1_reads");
        const double c2 = Counter(set, "FindRace/warm_cache", "max_run2_reads");
        const bool met = h1 <= kHorseProbeBound && h2 <= kHorseProbeBound &&
                         c1 <= kWarmMapReadBound && c2 <= kWarmMapReadBound;
        std::cout << "| " << Thousands(size) << " | " << Cell(h1, 0) << " | " << Cell(h2, 0)
                  << " | " << kHorseProbeBound << " | " << Cell(c1, 0) << " | " << Cell(c2, 0)
                  << " | " << kWarmMapReadBound << " | " << (met ? "yes" : "**no**") << " |\n";
    }
    std::cout << "\n";
}

// The time of `name` in `set`, or a negative value when it was not measured.
double TimeOf(const std::map<std::string, Figures>& set, const std::string& name) {
    // Uses find because the map is const; a lookup must not add an empty entry either, as
    // TimesSection would list it.
    const auto b = set.find(name);
    return b == set.end() ? -1 : b->second.time;
}

// Guards Time, which would print the marker -1 as "-1 ns".
std::string TimeCell(double ns) {
    return ns < 0 ? "–" : Time(ns);
}

// A missing numerator or a missing or zero denominator gives a dash, which also rules out dividing
// by zero. 600 against 1200 gives "0.5", and below 1 means that `a` was faster.
std::string Ratio(double a, double b) {
    return a < 0 || b <= 0 ? "–" : Number(a / b, 2);
}

void PeerSection(const Sets& sets) {
    std::cout << "### This horse's 7 latest starts with jockey and trainer names: data files "
                 "against SQLite, warm caches, side by side in one run\n\n"
              << "| Horses | data files | data files without the block cache | SQLite | "
                 "SQLite, naive schema | data files / SQLite | data files / naive SQLite | "
                 "without the cache / SQLite |\n"
                 "|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const auto& [size, set] : sets) {
        const double ours = TimeOf(set, "Lookup7/stalvo");
        const double straight = TimeOf(set, "Lookup7/stalvo_no_cache");
        const double theirs = TimeOf(set, "Lookup7/sqlite");
        const double naive = TimeOf(set, "Lookup7/sqlite_naive");
        // A row needs the two times behind the main ratio. The uncached and naive ones may be
        // missing and then show dashes in their time and ratio cells.
        if (ours < 0 || theirs < 0) {
            continue;
        }
        std::cout << "| " << Thousands(size) << " | " << TimeCell(ours) << " | "
                  << TimeCell(straight) << " | " << TimeCell(theirs) << " | " << TimeCell(naive)
                  << " | **" << Ratio(ours, theirs) << "** | " << Ratio(ours, naive) << " | "
                  << Ratio(straight, theirs) << " |\n";
    }
    std::cout << "\n";
}

// Lookup7 over the random names against every peer, and the goals' ratios.
void RandomPeerSection(const Sets& sets) {
    std::cout << "### Lookup7 over 20,000 random names (found and not found mixed, the watch "
                 "polled), side by side in one run\n\n"
              << "| Horses | data files | system reads | SQLite normalised | SQLite flat "
                 "(strongest) | flat, immutable=1 | LMDB (floor) | / flat (goal ≤ 0.5) | / "
                 "immutable | / LMDB (goal ≤ 2) |\n"
                 "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const auto& [size, set] : sets) {
        const double ours = TimeOf(set, "Lookup7Random/stalvo");
        // Only the data files' own time decides whether there is a row; a peer that was not
        // measured leaves dashes in its cells.
        if (ours < 0) {
            continue;
        }
        const double flat = TimeOf(set, "Lookup7Random/sqlite_flat");
        const double immutable = TimeOf(set, "Lookup7Random/sqlite_flat_immutable");
        const double lmdb = TimeOf(set, "Lookup7Random/lmdb");
        std::cout << "| " << Thousands(size) << " | " << TimeCell(ours) << " | "
                  << Cell(Counter(set, "Lookup7Random/stalvo", "system_reads")) << " | "
                  << TimeCell(TimeOf(set, "Lookup7Random/sqlite_normalised")) << " | "
                  << TimeCell(flat) << " | " << TimeCell(immutable) << " | " << TimeCell(lmdb)
                  << " | **" << Ratio(ours, flat) << "** | " << Ratio(ours, immutable) << " | **"
                  << Ratio(ours, lmdb) << "** |\n";
    }
    std::cout << "\n";
}

// stalvo_bench_process results: process-SIZE-PLACE.json, PLACE the folder the files went to.
void ProcessSection(const fs::path& dir) {
    // One result file's figures, the times in nanoseconds with -1 for a peer that was not
    // measured. `place` comes from the file name and serves the sort; the table prints `folder`,
    // which comes from the JSON context.
    struct Row {
        long long size;
        std::string place;
        std::string folder;
        double ours;
        double theirs;
        double flat;
        double immutable;
        double lmdb;
    };
    std::vector<Row> rows;
    for (const auto& file : fs::directory_iterator(dir)) {
        const std::string stem = file.path().stem().string();
        if (!stem.starts_with("process-") || file.path().extension() != ".json") {
            continue;
        }
        // 8 is the length of "process-". From "process-50000-tmp" this leaves "50000-tmp", and the
        // first dash splits it into size and place, so a place may contain dashes itself.
        const std::string rest = stem.substr(8);
        const auto dash = rest.find('-');
        if (dash == std::string::npos) {
            continue;
        }
        if (const auto results = Load(file.path())) {
            const auto set = ReadBenchmarks(*results);
            const std::string folder =
                results->value("context", json::object()).value("folder", std::string("?"));
            // The values fill Row in the order of its fields. The peers' times are all doubles, so
            // two swapped lines would still compile and put figures under the wrong heading.
            rows.push_back({std::stoll(rest.substr(0, dash)), rest.substr(dash + 1), folder,
                            TimeOf(set, "Process/stalvo_report"), TimeOf(set, "Process/sqlite_c"),
                            TimeOf(set, "Process/sqlite_flat_c"),
                            TimeOf(set, "Process/sqlite_immutable_c"),
                            TimeOf(set, "Process/lmdb_c")});
        }
    }
    if (rows.empty()) {
        return;
    }
    // A directory is listed in no set order; sorting by size and then place keeps the table the
    // same from run to run.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.size != b.size ? a.size < b.size : a.place < b.place;
    });
    std::cout << "### A whole fresh process writing one found horse's answer to a file: "
                 "stalvo-report against the same C program over each peer, linked as "
                 "stalvo-report is (side by side in one run)\n\n"
              << "| Horses | files written to | stalvo-report | C + SQLite normalised | C + "
                 "SQLite flat | C + flat immutable | C + LMDB | / normalised | / flat (goal ≤ "
                 "1.0) | / immutable | / LMDB (goal ≤ 1.3) |\n"
                 "|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const Row& r : rows) {
        std::cout << "| " << Thousands(r.size) << " | " << r.folder << " | " << TimeCell(r.ours)
                  << " | " << TimeCell(r.theirs) << " | " << TimeCell(r.flat) << " | "
                  << TimeCell(r.immutable) << " | " << TimeCell(r.lmdb) << " | "
                  << Ratio(r.ours, r.theirs) << " | **" << Ratio(r.ours, r.flat) << "** | "
                  << Ratio(r.ours, r.immutable) << " | **" << Ratio(r.ours, r.lmdb) << "** |\n";
    }
    std::cout << "\n";
}

void FloorSection(const Sets& sets) {
    std::cout << "### A report run against its floor: creating, writing and closing the report "
                 "file alone (same folder, same size)\n\n"
              << "| Horses | RunReport/found_7_races | without the block cache | "
                 "ReportFile/create_write_close | run / floor | report bytes |\n"
                 "|---:|---:|---:|---:|---:|---:|\n";
    for (const auto& [size, set] : sets) {
        const double run = TimeOf(set, "RunReport/found_7_races");
        const double floor = TimeOf(set, "ReportFile/create_write_close");
        // The ratio is the point of this table, so a size without both the run and its floor is
        // left out. A run of 150 µs over a floor of 100 µs gives 1.5.
        if (run < 0 || floor < 0) {
            continue;
        }
        std::cout << "| " << Thousands(size) << " | " << TimeCell(run) << " | "
                  << TimeCell(TimeOf(set, "RunReport/found_7_races_no_cache")) << " | "
                  << TimeCell(floor) << " | " << Ratio(run, floor) << " | "
                  << Cell(Counter(set, "ReportFile/create_write_close", "bytes"), 0) << " |\n";
    }
    std::cout << "\n";
}

void CacheSection(const std::map<long long, json>& contexts) {
    std::cout << "### The block cache after 1,000 different lookups (a freshly opened set)\n\n"
              << "| Horses | lookups | memory held | bound | hit rate | the same lookups again |\n"
                 "|---:|---:|---:|---:|---:|---:|\n";
    for (const auto& [size, context] : contexts) {
        // A context without this key holds no cache figures. When it is there, the capacity and
        // the two hit rates are expected too, since std::stod below throws on the dash that stands
        // for a missing key.
        if (!context.contains("cache_bytes_held")) {
            continue;
        }
        // Custom context entries are strings in the JSON, even for numbers, so they are fetched as
        // text and converted where arithmetic is needed.
        const auto value = [&](const char* key) { return context.value(key, std::string("–")); };
        const auto mib = [&](const char* key) {
            // Bytes to binary megabytes: "3145728" gives "3 MiB".
            return Number(std::stod(value(key)) / (1024.0 * 1024.0), 2) + " MiB";
        };
        const auto percent = [&](const char* key) {
            // The rate is stored as a fraction: "0.9876" gives "98.76 %".
            return Number(std::stod(value(key)) * 100.0, 2) + " %";
        };
        std::cout << "| " << Thousands(size) << " | " << value("cache_lookups") << " | "
                  << mib("cache_bytes_held") << " | " << mib("cache_capacity_bytes") << " | "
                  << percent("cache_hit_rate") << " | " << percent("cache_hit_rate_again")
                  << " |\n";
    }
    std::cout << "\n";
}

// The calls column of `strace -c` output, by system call.
std::map<std::string, double> ReadStraceCounts(const fs::path& path) {
    std::map<std::string, double> calls;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> words;
        std::size_t at = 0;
        // Columns are padded with a varying number of blanks, so the start of a word is sought
        // past all of them.
        while ((at = line.find_first_not_of(' ', at)) != std::string::npos) {
            // The last word has no blank after it; std::min turns the "not found" value into the
            // end of the line.
            const std::size_t end = std::min(line.find(' ', at), line.size());
            words.push_back(line.substr(at, end - at));
            at = end;
        }
        // Keeps the rows of the table proper: the heading starts with "%", the rule with dashes,
        // and the sum ends in "total".
        if (words.size() < 5 || words.back() == "total" ||
            words[0].find_first_not_of("0123456789.") != std::string::npos) {
            continue;
        }
        // The errors column is blank for calls that did not fail, so a row has five or six words.
        // The call count is the fourth either way, and the name is taken from the end.
        calls[words.back()] = std::stod(words[3]);
    }
    return calls;
}

// scripts/bench.sh runs the program's report runs under strace -c twice for each way of
// reading, with none and with `runs` of them: the difference is what the runs cost. The mode
// "floor" only wrote the report file as often: the calls that writing it takes.
void SyscallSection(const fs::path& dir) {
    for (const auto& file : fs::directory_iterator(dir)) {
        const std::string name = file.path().filename().string();
        // One file for each size serves as the starting point; the names of the others are built
        // from the size found in it.
        if (!name.starts_with("syscalls-") || !name.ends_with("-cache-0.strace") ||
            name.ends_with("no_cache-0.strace")) {
            continue;
        }
        // 9 is the length of "syscalls-" and 15 that of "-cache-0.strace", so
        // "syscalls-50000-cache-0.strace" leaves "50000".
        const std::string size = name.substr(9, name.size() - 9 - 15);
        std::ifstream runsFile(dir / ("syscalls-" + size + ".runs"));
        double runs = 0;
        runsFile >> runs;
        // A missing or unreadable count leaves `runs` at 0, and the size is skipped because the
        // costs below are divided by it.
        if (runs <= 0) {
            continue;
        }
        const std::vector<std::string> modes = {"cache", "no_cache", "floor"};
        std::map<std::string, std::array<double, 3>> perRun;  // by mode
        std::array<double, 3> all{};
        for (std::size_t m = 0; m < modes.size(); ++m) {
            const std::string prefix = "syscalls-" + size + "-" + modes[m];
            // A missing trace gives an empty map: without the zero-run trace nothing is
            // subtracted, and without the other one the mode's column is all zeros.
            const auto none = ReadStraceCounts(dir / (prefix + "-0.strace"));
            const auto many = ReadStraceCounts(dir / (prefix + "-runs.strace"));
            for (const auto& [call, count] : many) {
                const auto base = none.find(call);
                // Start-up calls occur in both traces and cancel out. With 20,050 calls in the
                // long trace, 50 in the empty one and 10,000 runs, one run costs 2.
                const double each = (count - (base == none.end() ? 0 : base->second)) / runs;
                // Drops differences too small to show at two decimals, and negative ones. They are
                // left out of the sum as well, so the last row agrees with the rows above it.
                if (each > 0.005) {
                    // A new entry starts with zeros for all three modes, so a call made in one
                    // mode alone prints 0 in the others.
                    perRun[call][m] = each;
                    all[m] += each;
                }
            }
        }
        std::cout << "### System calls per warm report run of a found horse at "
                  << Thousands(std::stoll(size)) << " horses (strace -c over "
                  << Thousands(static_cast<long long>(runs)) << " runs)\n\n"
                  << "| System call | with the block cache | without it | the report file alone "
                     "(floor) |\n|---|---:|---:|---:|\n";
        for (const auto& [call, counts] : perRun) {
            std::cout << "| " << call << " | " << Number(counts[0], 2) << " | "
                      << Number(counts[1], 2) << " | " << Number(counts[2], 2) << " |\n";
        }
        // The sentence below the table subtracts the floor's total from the cached one, which
        // leaves what the run does besides writing its file.
        std::cout << "| all | " << Number(all[0], 2) << " | " << Number(all[1], 2) << " | "
                  << Number(all[2], 2) << " |\n\n"
                  << "Beyond the report file's own calls a run with the block cache makes **"
                  << Number(all[0] - all[2], 2)
                  << "** (the goal: at most one poll of the data "
                     "folder's watch).\n\n";
    }
}

// scripts/bench.sh runs one fresh process of each program under strace -f -c:
// fresh-SIZE-PROGRAM.strace.
void FreshSyscallSection(const fs::path& dir) {
    // Counts by size, then program, then system call. Sizes come out in ascending order whatever
    // order the folder is listed in.
    std::map<long long, std::map<std::string, std::map<std::string, double>>> bySize;
    for (const auto& file : fs::directory_iterator(dir)) {
        const std::string stem = file.path().stem().string();
        if (!stem.starts_with("fresh-") || file.path().extension() != ".strace") {
            continue;
        }
        // 6 is the length of "fresh-"; "fresh-50000-sqlite_c" splits at the first dash into 50000
        // and "sqlite_c".
        const std::string rest = stem.substr(6);
        const auto dash = rest.find('-');
        if (dash == std::string::npos) {
            continue;
        }
        bySize[std::stoll(rest.substr(0, dash))][rest.substr(dash + 1)] =
            ReadStraceCounts(file.path());
    }
    // The columns and their order. These names must equal the PROGRAM part of the file names, or
    // the column shows dashes.
    const std::vector<std::string> programs = {"stalvo_report", "sqlite_c", "sqlite_flat_c",
                                               "sqlite_immutable_c", "lmdb_c"};
    for (const auto& [size, byProgram] : bySize) {
        // The programs make different calls, so the rows are the union of them all.
        std::set<std::string> calls;
        for (const auto& [program, counts] : byProgram) {
            for (const auto& [call, count] : counts) {
                calls.insert(call);
            }
        }
        std::cout << "### System calls of one fresh process at " << Thousands(size)
                  << " horses, from the exec on (strace -f -c)\n\n| System call |";
        for (const std::string& p : programs) {
            std::cout << " " << p << " |";
        }
        std::cout << "\n|---|";
        for (std::size_t i = 0; i < programs.size(); ++i) {
            std::cout << "---:|";
        }
        std::cout << "\n";
        std::map<std::string, double> all;
        for (const std::string& call : calls) {
            std::cout << "| " << call << " |";
            for (const std::string& p : programs) {
                // A program that was not traced and one that did not make this call both count as
                // 0 and show a dash.
                const auto b = byProgram.find(p);
                double n = 0;
                if (b != byProgram.end()) {
                    const auto c = b->second.find(call);
                    n = c == b->second.end() ? 0 : c->second;
                }
                // The totals grow while the rows are printed, so the closing row has to come after
                // this loop.
                all[p] += n;
                std::cout << " " << (n > 0 ? Number(n, 0) : "–") << " |";
            }
            std::cout << "\n";
        }
        std::cout << "| **all** (goal for stalvo-report ≤ 40) |";
        for (const std::string& p : programs) {
            std::cout << " **" << Number(all[p], 0) << "** |";
        }
        std::cout << "\n\n";
    }
}

void ViewerSection(const fs::path& dir) {
    std::vector<std::pair<long long, Figures>> rows;
    for (const auto& file : fs::directory_iterator(dir)) {
        const std::string stem = file.path().stem().string();
        if (!stem.starts_with("viewer-") || file.path().extension() != ".json") {
            continue;
        }
        if (const auto results = Load(file.path())) {
            const auto set = ReadBenchmarks(*results);
            const auto b = set.find("Viewer/enter_to_glass");
            if (b != set.end()) {
                // 7 is the length of "viewer-", and the rest of the name has to begin with the
                // size.
                rows.emplace_back(std::stoll(stem.substr(7)), b->second);
            }
        }
    }
    if (rows.empty()) {
        return;
    }
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::cout << "### Enter in the name box → report painted in GLASS (offscreen; goal well under "
                 "16 ms)\n\n| Horses | runs | median | 90th percentile | largest | report not "
                 "shown |\n|---:|---:|---:|---:|---:|---:|\n";
    for (const auto& [size, f] : rows) {
        // The viewer benchmark reports its spread as counters of its own, in microseconds; a
        // counter that is absent gives -1.
        const auto c = [&](const char* k) {
            const auto it = f.counters.find(k);
            return it == f.counters.end() ? -1.0 : it->second;
        };
        // Time expects nanoseconds, hence the factor 1e3: a median_us of 2500 becomes 2,500,000
        // and prints as "2.50 ms".
        std::cout << "| " << Thousands(size) << " | " << Cell(c("iterations"), 0) << " | "
                  << Time(c("median_us") * 1e3) << " | " << Time(c("p90_us") * 1e3) << " | "
                  << Time(c("max_us") * 1e3) << " | " << Cell(c("not_shown"), 0) << " |\n";
    }
    std::cout << "\n";
}

void StartSection(const fs::path& dir) {
    const auto empty = Load(dir / "start-empty.json");
    const auto viewer = Load(dir / "start-viewer.json");
    const auto memory = Load(dir / "memory-viewer.json");
    const auto text = Load(dir / "start-text.json");
    // The comparison needs both the empty window and the viewer. The window with text and the
    // memory run are optional and add their parts when their files are there.
    if (!empty || !viewer) {
        return;
    }
    // How many reports the viewer was driven through before its peak was read.
    std::string lookups = "ten";
    // Without the file the word "ten" stays; otherwise the first word in it takes its place in the
    // label and the sentence below.
    if (std::ifstream count(dir / "memory-viewer.lookups"); count) {
        count >> lookups;
    }
    std::cout << "### Start and memory under Xvfb (goals: shown in under 300 ms; peak memory at "
                 "most 1.6 × an empty window's, at start and after the reports)\n\n"
              << "| Program | process start → window shown (median) | runs | peak RSS |\n"
              << "|---|---:|---:|---:|\n";
    // The time and number of runs come from `start`. The memory comes from `peak` when one is
    // given, because the viewer's peak after the reports was measured in a separate run.
    const auto row = [](const char* what, const json& start, const json* peak) {
        std::cout << "| " << what << " | " << Number(start.value("median_ms", 0.0), 1) << " ms | "
                  << start.value("runs", 0) << " | "
                  << Thousands((peak != nullptr ? *peak : start).value("peak_rss_kb", -1LL))
                  << " kB |\n";
    };
    row("empty Qt Widgets window", *empty, nullptr);
    if (text) {
        row("the same window with one line edit of text", *text, nullptr);
    }
    // Held in a variable because `row` takes a plain character pointer, and the text must outlive
    // that call.
    const std::string label = "Stalvo32 (peak after " + lookups + " reports)";
    row(label.c_str(), *viewer, memory ? &*memory : nullptr);
    if (memory) {
        // A missing divisor counts as 1, which avoids dividing by zero. 90,000 kB against 60,000
        // kB gives 1.5.
        const double ratio = memory->value("peak_rss_kb", 0.0) / empty->value("peak_rss_kb", 1.0);
        std::cout << "\nPeak memory of the viewer after " << lookups
                  << " reports / the empty window's: **" << Number(ratio, 2) << " ×**";
        if (text) {
            std::cout << "; / the window with one line of text: **"
                      << Number(memory->value("peak_rss_kb", 0.0) / text->value("peak_rss_kb", 1.0),
                                2)
                      << " ×**";
        }
        // A nonzero status from the command that drove the reports is noted beside the ratio,
        // since the peak may then cover fewer reports than stated.
        if (memory->value("then_status", 0) != 0) {
            std::cout << " (the reports did not all complete)";
        }
        std::cout << "; at start / the empty window's: **"
                  << Number(viewer->value("peak_rss_kb", 0.0) / empty->value("peak_rss_kb", 1.0), 2)
                  << " ×**\n";
    }
    std::cout << "\n";
}

// stalvo_bench_completion results: completion-SIZE.json.
void CompletionSection(const fs::path& dir) {
    Sets sets;
    for (const auto& file : fs::directory_iterator(dir)) {
        const std::string stem = file.path().stem().string();
        if (stem.starts_with("completion-") && file.path().extension() == ".json") {
            if (const auto results = Load(file.path())) {
                // 11 is the length of "completion-". A sorted map puts the rows in order of size
                // without a separate sort.
                sets[std::stoll(stem.substr(11))] = ReadBenchmarks(*results);
            }
        }
    }
    if (sets.empty()) {
        return;
    }
    std::cout << "### Suggestions under the name box: one search per key (goal: under 2 ms)\n\n"
              << "| Horses | `per_key` | `one_letter` | HORSE.IDX reads per search (`per_key` / "
                 "`one_letter`) | names found (mean) | allocations |\n"
                 "|---:|---:|---:|---:|---:|---:|\n";
    for (const auto& [size, set] : sets) {
        // Each row joins two benchmarks. If one was not run, its halves of the shared cells show a
        // dash while the other's figures remain.
        const char* perKey = "CompleteHorseNames/per_key";
        const char* oneLetter = "CompleteHorseNames/one_letter";
        std::cout << "| " << Thousands(size) << " | " << TimeCell(TimeOf(set, perKey)) << " | "
                  << TimeCell(TimeOf(set, oneLetter)) << " | "
                  << Cell(Counter(set, perKey, "horse_reads")) << " / "
                  << Cell(Counter(set, oneLetter, "horse_reads")) << " | "
                  << Cell(Counter(set, perKey, "names")) << " / "
                  << Cell(Counter(set, oneLetter, "names")) << " | "
                  << Cell(Counter(set, perKey, "allocs"), 3) << " |\n";
    }
    std::cout << "\n";
}

// "h:mm:ss" or "m:ss.cc" of /usr/bin/time, in seconds.
double WallSeconds(const std::string& text) {
    // Each further part makes the sum so far sixty times larger, so both forms work: "1:02:03"
    // goes 1, 62, 3723 and "0:01.23" gives 1.23. The text must not be empty, as std::stod would
    // throw; ToolSection filters that out.
    double seconds = 0;
    std::size_t at = 0;
    while (at <= text.size()) {
        // The last part has no colon after it and runs to the end of the text; `at` then passes
        // the size and the loop stops.
        const std::size_t colon = std::min(text.find(':', at), text.size());
        seconds = seconds * 60 + std::stod(text.substr(at, colon - at));
        at = colon + 1;
    }
    return seconds;
}

// Takes its own copy to sort, so the caller's order is kept. An odd count gives the middle value,
// an even one the mean of the middle two: {1, 2, 3, 4} gives 2.5. No values give -1.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? -1 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// synth-SIZE-ROUND.time (rounds taken in turn) and check-SIZE.time.
void ToolSection(const fs::path& dir) {
    // The two synth maps get their entries together, one pair for each round, so a size found in
    // one is also in the other.
    std::map<long long, std::vector<double>> synthWall;
    std::map<long long, std::vector<double>> synthPeak;
    std::map<long long, TimeV> checks;
    for (const auto& file : fs::directory_iterator(dir)) {
        const std::string stem = file.path().stem().string();
        if (file.path().extension() != ".time") {
            continue;
        }
        const auto t = ReadTimeV(file.path());
        // A file without the elapsed time is left out here, before WallSeconds would throw on it.
        if (!t || t->wall.empty()) {
            continue;
        }
        if (stem.starts_with("synth-")) {
            // std::stoll stops at the first character that is not a digit, so "50000-2" reads as
            // 50000 and all rounds of a size gather under one key.
            const long long size = std::stoll(stem.substr(6));
            synthWall[size].push_back(WallSeconds(t->wall));
            synthPeak[size].push_back(static_cast<double>(t->maxKb));
        } else if (stem.starts_with("check-")) {
            checks[std::stoll(stem.substr(6))] = *t;
        }
    }
    if (synthWall.empty() && checks.empty()) {
        return;
    }
    std::cout << "### stalvo-data (synth: median of the rounds, taken in turn)\n\n"
                 "| Step | horses | rounds | wall time | peak RSS |\n|---|---:|---:|---:|---:|\n";
    for (const auto& [size, walls] : synthWall) {
        // Wall time and memory get separate medians, so the two figures may come from different
        // rounds.
        std::cout << "| synth | " << Thousands(size) << " | " << walls.size() << " | "
                  << Number(Median(walls), 2) << " s | "
                  << Thousands(static_cast<long long>(Median(synthPeak[size]))) << " kB |\n";
    }
    for (const auto& [size, t] : checks) {
        std::cout << "| check | " << Thousands(size) << " | 1 | " << Number(WallSeconds(t.wall), 2)
                  << " s | " << Thousands(t.maxKb) << " kB |\n";
    }
    // Growth needs two sizes; the map's order makes the first the smallest and the last the
    // largest. If 10 times the horses take 40 s against 4 s, both ratios read 10 and the cost is
    // in proportion.
    if (synthWall.size() >= 2) {
        const auto& [small, smallWalls] = *synthWall.begin();
        const auto& [large, largeWalls] = *synthWall.rbegin();
        std::cout << "\nsynth at " << Thousands(large) << " horses / at " << Thousands(small)
                  << ": **" << Number(Median(largeWalls) / Median(smallWalls), 2) << " ×** for "
                  << Number(static_cast<double>(large) / static_cast<double>(small), 2)
                  << " × the horses\n";
    }
    std::cout << "\n";
}

}  // namespace

// Exits with 2 for a wrong argument count or a path that is no folder. Result files that are
// missing or do not parse do not change the exit code of 0.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: stalvo_bench_tables RESULTS_DIR\n";
        return 2;
    }
    const fs::path dir = argv[1];
    if (!fs::is_directory(dir)) {
        std::cerr << "stalvo_bench_tables: no folder " << dir.string() << "\n";
        return 2;
    }
    Sets sets;
    std::map<long long, json> contexts;
    for (const auto& file : fs::directory_iterator(dir)) {
        const std::string stem = file.path().stem().string();
        if (stem.starts_with("core-") && file.path().extension() == ".json") {
            if (const auto results = Load(file.path())) {
                // Figures and context are stored together under the size in the file name, so
                // CacheSection covers the same sizes as the other core tables.
                sets[std::stoll(stem.substr(5))] = ReadBenchmarks(*results);
                contexts[std::stoll(stem.substr(5))] = results->value("context", json::object());
            }
        }
    }
    MachineSection(dir);
    // Holds back the sections built from the core results when there are none; CountsSection
    // depends on this, as it takes the last set.
    if (!sets.empty()) {
        TimesSection(sets);
        BoundsSection(sets);
        CountsSection(sets);
        PeerSection(sets);
        RandomPeerSection(sets);
        FloorSection(sets);
        CacheSection(contexts);
    }
    // From here on the sections look for their own files in the folder, so they can appear even
    // when no core results were found.
    ProcessSection(dir);
    SyscallSection(dir);
    FreshSyscallSection(dir);
    CompletionSection(dir);
    ViewerSection(dir);
    StartSection(dir);
    ToolSection(dir);
    return 0;
}
