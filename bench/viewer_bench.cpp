// The viewer as a user feels it: a name typed into the main window's name box, Enter pressed,
// and the time until the text pane has the new report painted. Runs the real windows on the
// offscreen platform, driven with Qt Test key clicks.
//
//   QT_QPA_PLATFORM=offscreen stalvo_bench_viewer --data=DIR [--names=N] [benchmark flags]
//
// Each iteration types the next name (not timed), then times Enter → report shown and painted.
// Viewer/chart_replay times F5 in the chart window → the field window showing the chart's race
// replayed, painted, and reads the resident size before the first and after each.
// Besides the mean, the median, 90th percentile and largest time of one Enter are reported, and
// the process's peak resident size after the runs.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <QApplication>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_data.h"
#include "bench/bench_main.h"
#include "bench/bench_support.h"
#include "bench/sqlite_peer.h"
#include "viewer/qt/viewer_start.h"

namespace stalvo::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class CountingErrorBox final : public viewer::ErrorBox {
  public:
    void Show(const ErrorMessage& message) override {
        ++shown;
        std::fprintf(stderr, "error box: %s\n", message.text.c_str());
    }
    int shown = 0;
};

struct Viewer {
    fs::path profile;
    CountingErrorBox box;
    viewer::ViewerWindows windows;
    std::vector<std::string> names;  // typed forms of horses with a full report
    std::size_t next = 0;            // the name to type next, kept from one run to the next
};

Viewer* current = nullptr;

double Percentile(std::vector<double> samples, double p) {
    if (samples.empty()) {
        return 0;
    }
    std::sort(samples.begin(), samples.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[std::min(i, samples.size() - 1)];
}

// The block's top line shows the first 20 characters of the horse's name.
constexpr std::size_t kShownNameLength = 20;

std::string ShownName(const std::string& name) {
    return name.substr(0, std::min(name.size(), kShownNameLength));
}

// The pane holds the report for `shown` once its text changed from `before` and the horse's
// name, as the block shows it, is in it. Two names measured in a row may begin alike, so the
// name alone does not tell the new report from the previous one. With one name only, the
// report does not change, and the name is all there is to look for.
bool PaneShows(viewer::Glass* glass, const std::string* before, const std::string& shown) {
    const std::string now = glass->grid().Text();
    return (before == nullptr || now != *before) && now.find(shown) != std::string::npos;
}

void EnterToGlass(benchmark::State& state) {
    Viewer& v = *current;
    viewer::TMainForm& form = *v.windows.MainForm;
    viewer::NameEdit* edit = form.nameEdit();
    viewer::Glass* glass = form.glass();
    std::vector<double> samples;
    // The framework calls this more than once; going on with the next name keeps every name
    // different from the one before it.
    std::size_t& i = v.next;
    std::int64_t missed = 0;
    for (auto _ : state) {
        const std::string& name = v.names[i];
        const std::string shown = ShownName(name);
        i = i + 1 == v.names.size() ? 0 : i + 1;
        QTest::keyClicks(edit, QString::fromLatin1(name.c_str()));
        const std::string text = glass->grid().Text();
        const std::string* before = v.names.size() > 1 ? &text : nullptr;
        const auto start = Clock::now();
        QTest::keyClick(edit, Qt::Key_Return);
        // The exit handler runs inside the key press; wait for the pane only if it did not.
        const auto deadline = start + std::chrono::seconds(5);
        while (!PaneShows(glass, before, shown) && Clock::now() < deadline) {
            QCoreApplication::processEvents();
        }
        glass->repaint();
        const auto end = Clock::now();
        if (!PaneShows(glass, before, shown)) {
            ++missed;
        }
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1e6);
    }
    state.counters["median_us"] = Percentile(samples, 0.5);
    state.counters["p90_us"] = Percentile(samples, 0.9);
    state.counters["max_us"] = Percentile(samples, 1.0);
    state.counters["not_shown"] = static_cast<double>(missed);
    state.counters["errors"] = v.box.shown;
    state.counters["peak_rss_kb"] = static_cast<double>(ProcStatusKb("/proc/self/status", "VmHWM"));
}

// Handles the windows' events until `done` holds or `most` passes; whether it held.
bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds most) {
    const auto deadline = Clock::now() + most;
    while (!done()) {
        if (Clock::now() >= deadline) {
            return false;
        }
        QCoreApplication::processEvents();
    }
    return true;
}

// The field window shows a replayed race's table: its head ends with the finish column.
bool ShowsReplay(const viewer::FieldWindow& field) {
    const std::vector<std::string> lines = field.ShownLines();
    return field.isVisible() && lines.size() > 1 && lines.front().ends_with("RACE FIN");
}

// F5 in the chart window: the time until the field window shows the chart's race replayed as
// its field stood that morning, painted. Each iteration (untimed) shows the next name's block,
// which the open chart follows to its newest start, and closes the field window; the first
// makes the runner map. The resident size is read once the chart is first shown (before any
// field) and after each replay. Without `replay`, the same steps with no F5: what the blocks and
// charts alone add to the resident size.
void ChartReplay(benchmark::State& state, bool replay) {
    Viewer& v = *current;
    viewer::TMainForm& form = *v.windows.MainForm;
    viewer::NameEdit* edit = form.nameEdit();
    viewer::LinesWindow& chart = *form.chartWindow();
    viewer::FieldWindow& field = *form.fieldWindow();
    std::vector<double> samples;
    std::size_t& i = v.next;
    std::int64_t missed = 0;
    long before = -1;
    long most = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string& name = v.names[i];
        i = i + 1 == v.names.size() ? 0 : i + 1;
        field.close();
        // The offscreen platform gives the keyboard back to no window by itself.
        QApplication::setActiveWindow(&form);
        edit->setFocus();
        QTest::keyClicks(edit, QString::fromLatin1(name.c_str()));
        QTest::keyClick(edit, Qt::Key_Return);
        if (!chart.isVisible()) {
            QTest::keyClick(edit, Qt::Key_F3);
        }
        const bool charted = WaitUntil(
            [&] {
                const auto lines = chart.ShownLines();
                return lines.size() > 6 && lines.front().find(ShownName(name)) != std::string::npos;
            },
            std::chrono::seconds(60));
        if (!charted) {
            state.SkipWithError("the chart did not show the block's race");
            return;
        }
        if (before < 0) {
            before = ProcStatusKb("/proc/self/status", "VmRSS");
        }
        state.ResumeTiming();
        const auto start = Clock::now();
        if (replay) {
            QTest::keyClick(chart.list(), Qt::Key_F5);
            if (!WaitUntil([&] { return ShowsReplay(field); }, std::chrono::seconds(5))) {
                ++missed;
            }
        }
        field.list()->repaint();
        const auto end = Clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1e6);
        most = std::max(most, ProcStatusKb("/proc/self/status", "VmRSS"));
    }
    state.counters["median_us"] = Percentile(samples, 0.5);
    state.counters["p90_us"] = Percentile(samples, 0.9);
    state.counters["max_us"] = Percentile(samples, 1.0);
    state.counters["not_shown"] = static_cast<double>(missed);
    state.counters["errors"] = v.box.shown;
    state.counters["rss_before_field_kb"] = static_cast<double>(before);
    state.counters["rss_growth_kb"] = static_cast<double>(most - before);
    state.counters["peak_rss_kb"] = static_cast<double>(ProcStatusKb("/proc/self/status", "VmHWM"));
}

struct Options {
    std::string data;
    std::size_t names = 10;
};

Options ParseOptions(int& argc, char** argv) {
    Options options;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with("--data=")) {
            options.data = arg.substr(7);
        } else if (arg.starts_with("--names=")) {
            options.names = std::max<std::size_t>(1, std::stoul(std::string(arg.substr(8))));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    return options;
}

// A profile folder whose data folder links to the data set's files.
fs::path MakeProfile(const std::string& dataFolder) {
    const fs::path profile =
        fs::temp_directory_path() / ("stalvo-viewer-bench-" + std::to_string(::getpid()));
    const fs::path data = profile / "QuillmereData" / "Stalvo" / "Data";
    fs::create_directories(data);
    fs::create_directories(profile / "QuillmereData" / "Stalvo" / "Exec");
    for (const auto& file : fs::directory_iterator(dataFolder)) {
        if (file.is_regular_file()) {
            fs::create_symlink(fs::absolute(file.path()), data / file.path().filename());
        }
    }
    return profile;
}

int Main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    if (!StartBenchmarks(argc, argv, options.data, "stalvo_bench_viewer")) {
        return 2;
    }
    int qtArgc = 1;
    QApplication app(qtArgc, argv);

    Viewer v;
    current = &v;
    {
        DataSet data;
        data.OpenAll(DataFolderPath(options.data));
        for (const std::string& name : PickSamples(data, options.names).sevenRaceHorses) {
            v.names.push_back(PeerName(name));
        }
    }
    if (v.names.empty()) {
        std::fprintf(stderr, "stalvo_bench_viewer: no horse with a full report in %s\n",
                     options.data.c_str());
        return 1;
    }
    v.profile = MakeProfile(options.data);
    viewer::ViewerSetup setup;
    setup.profile = v.profile.string();
    setup.ownPath = fs::read_symlink("/proc/self/exe").string();
    setup.createShortcut = [](const std::string&, const std::string&) {};
    setup.today = [] { return LocalDateNow(); };
    v.windows = viewer::CreateViewerWindows(setup, v.box);
    viewer::TMainForm& form = *v.windows.MainForm;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "stalvo_bench_viewer: the main window was not shown\n");
        return 1;
    }
    QApplication::setActiveWindow(&form);
    form.nameEdit()->setFocus();

    benchmark::RegisterBenchmark("Viewer/enter_to_glass", EnterToGlass)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Viewer/chart_replay",
                                 [](benchmark::State& state) { ChartReplay(state, true); })
        ->Iterations(200)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Viewer/chart_without_replay",
                                 [](benchmark::State& state) { ChartReplay(state, false); })
        ->Iterations(200)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    form.close();
    v.windows = {};
    current = nullptr;
    fs::remove_all(v.profile);
    return v.box.shown == 0 ? 0 : 1;
}

}  // namespace
}  // namespace stalvo::bench

int main(int argc, char** argv) {
    try {
        return stalvo::bench::Main(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "stalvo_bench_viewer: %s\n", e.what());
        return 1;
    }
}
