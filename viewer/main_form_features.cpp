#include "viewer/main_form_features.h"

#include <algorithm>
#include <exception>

#include "data/horse_words.h"
#include "data/runner_map_job.h"
#include "viewer/legend.h"

namespace stalvo::viewer {

MainFormFeatures::MainFormFeatures(FeatureView& view, DataSet& data, std::string recentPath,
                                   std::string dataFolder, std::string documentsFolder)
    : view_(view),
      data_(data),
      horses_(data.horses),
      dataFolder_(std::move(dataFolder)),
      documentsFolder_(std::move(documentsFolder)),
      chart_(*this, data),
      records_(*this, data),
      recent_(std::move(recentPath)) {
    if (documentsFolder_.empty()) {
        // No documents folder known: beside the history, in the exec folder with the report.
        const std::string& history = recent_.path();
        documentsFolder_ = history.substr(0, history.find_last_of("/\\") + 1);
    }
}

void MainFormFeatures::Start() {
    recent_.Load();
}

void MainFormFeatures::SetBackground(BackgroundWork* work) {
    background_ = work;
    if (background_ != nullptr) {
        background_->StartWordIndex();
    }
}

void MainFormFeatures::WorkerWoke() {
    if (background_ == nullptr || !background_->Collect()) {
        return;
    }
    if (const auto error = background_->TakeRunnerError()) {
        // Shown once; the windows say so until F3 or F4 asks again.
        mapFailed_ = true;
        view_.ShowError(*error);
    }
    // A map made from files that changed meanwhile is asked for once more, no further.
    const bool retry = retryMap_ && !mapFailed_ && !background_->runner_busy();
    const RaceMap* map = CurrentMap(retry);
    if (retry && background_->runner_busy()) {
        retryMap_ = false;
    }
    const double progress = MapProgressNow();
    if (chartOpen_) {
        Guarded([&] { chart_.MapProgress(map, progress); });
    }
    if (recordsOpen_) {
        Guarded([&] { records_.MapProgress(map, progress); });
    }
}

double MainFormFeatures::MapProgressNow() const {
    if (mapFailed_) {
        return kMapFailed;
    }
    return background_ != nullptr ? background_->runner_progress() : 0;
}

const RaceMap* MainFormFeatures::CurrentMap(bool ask) {
    if (background_ == nullptr || races_.horseName.empty()) {
        return nullptr;
    }
    const DataSetStamps now = StampsOfOpenSet(data_);
    const RaceMap* map = background_->runner_map();
    if (map != nullptr && background_->runner_stamps() == now &&
        background_->runner_day() == races_.madeFor) {
        return map;
    }
    // Not made yet, made from files that have changed since, or for another day.
    if (ask && StampsKnown(now) && !background_->runner_busy()) {
        background_->RequestRunnerMap(races_.madeFor, now);
    }
    return nullptr;
}

void MainFormFeatures::OpenChart() {
    chartOpen_ = true;
    mapFailed_ = false;
    retryMap_ = true;
    activate_ = true;
    Guarded([&] { chart_.Open(races_, CurrentMap(true), MapProgressNow()); });
    activate_ = false;
}

void MainFormFeatures::OpenRecords() {
    recordsOpen_ = true;
    mapFailed_ = false;
    retryMap_ = true;
    activate_ = true;
    Guarded([&] { records_.Open(races_, CurrentMap(true), MapProgressNow()); });
    activate_ = false;
}

void MainFormFeatures::ShowChartLines(const std::vector<std::string>& lines, int selected) {
    if (chartOpen_) {
        view_.ShowChart(lines, selected, activate_);
    }
}

void MainFormFeatures::ShowRecordsLines(const std::vector<std::string>& lines) {
    if (recordsOpen_) {
        view_.ShowRecords(lines, activate_);
    }
}

void MainFormFeatures::ChartKey(WindowKey key) {
    WindowAction action;
    Guarded([&] { action = chart_.Key(key); });
    if (action.kind == WindowAction::Kind::kClose) {
        chartOpen_ = false;
        view_.CloseChart();
        return;
    }
    Perform(action, chart_.text(), "chart");
}

void MainFormFeatures::RecordsKey(WindowKey key) {
    const WindowAction action = records_.Key(key);
    if (action.kind == WindowAction::Kind::kClose) {
        recordsOpen_ = false;
        view_.CloseRecords();
        return;
    }
    Perform(action, records_.text(), "records");
}

void MainFormFeatures::Perform(const WindowAction& action, const std::string& text,
                               const char* what) {
    switch (action.kind) {
        case WindowAction::Kind::kShowHorse:
            // As if the name were typed into the box and Enter pressed.
            CloseSuggestions();
            view_.RunName(action.horseName);
            return;
        case WindowAction::Kind::kCopy:
            view_.CopyToClipboard(ReportAsUtf8(text, LineEnds::kLineFeeds));
            return;
        case WindowAction::Kind::kSave:
            Guarded([&] { SaveText(text, what); });
            return;
        case WindowAction::Kind::kPrint:
            Guarded([&] { PrintText(text, what); });
            return;
        case WindowAction::Kind::kOpenChart:
            OpenChart();
            return;
        case WindowAction::Kind::kOpenRecords:
            OpenRecords();
            return;
        case WindowAction::Kind::kNone:
        case WindowAction::Kind::kClose:
            return;
    }
}

void MainFormFeatures::SaveText(const std::string& text, const char* what) {
    std::string name = races_.horseName;
    if (what != nullptr) {
        name += name.empty() ? what : std::string(" ") + what;
    }
    const std::string offer = SuggestedFilePath(documentsFolder_, name, races_.madeFor, "txt");
    if (const auto choice = view_.AskSaveReport(offer)) {
        SaveReport(choice->path, text, choice->form);
    }
}

void MainFormFeatures::PrintText(const std::string& text, const char* what) {
    std::string name = races_.horseName;
    if (what != nullptr) {
        name += name.empty() ? what : std::string(" ") + what;
    }
    view_.PrintReport(text, PrintTitle{races_.horseName, races_.madeFor, dataFolder_},
                      SuggestedFilePath(documentsFolder_, name, races_.madeFor, "pdf"));
}

bool MainFormFeatures::KeyDown(ViewerKey key) {
    switch (key) {
        case ViewerKey::kEnter:
            // A chosen suggestion goes into the box; the box's own Enter then runs it. Without
            // one, Enter runs the typed text as it always does.
            if (selected_ >= 0) {
                view_.SetNameText(suggestions_[static_cast<std::size_t>(selected_)]);
            }
            CloseSuggestions();
            return false;
        case ViewerKey::kEscape:
            if (suggestions_.empty()) {
                return false;
            }
            CloseSuggestions();
            return true;
        case ViewerKey::kUp:
        case ViewerKey::kDown:
            return SuggestionKey(key) || HistoryKey(key);
        case ViewerKey::kLegend:
            view_.ShowLegend(LegendText());
            return true;
        case ViewerKey::kGraph: {
            FigureGraph graph = FigureGraphOf(races_.table, races_.count);
            if (!races_.horseName.empty()) {
                graph.horseName = races_.horseName;
            }
            view_.ShowGraph(graph);
            return true;
        }
        case ViewerKey::kCopy:
            view_.CopyToClipboard(ReportAsUtf8(report_, LineEnds::kLineFeeds));
            return true;
        case ViewerKey::kSave:
            Guarded([this] { Save(); });
            return true;
        case ViewerKey::kPrint:
            Guarded([this] { Print(); });
            return true;
        case ViewerKey::kChart:
            OpenChart();
            return true;
        case ViewerKey::kRecords:
            OpenRecords();
            return true;
    }
    return false;
}

bool MainFormFeatures::SuggestionKey(ViewerKey key) {
    if (suggestions_.empty()) {
        return false;
    }
    const int last = static_cast<int>(suggestions_.size()) - 1;
    if (key == ViewerKey::kDown) {
        selected_ = std::min(selected_ + 1, last);
    } else {
        // Up from the first line goes back to the typed text, no line chosen.
        selected_ = std::max(selected_ - 1, -1);
    }
    view_.ShowSuggestions(suggestions_, selected_);
    return true;
}

bool MainFormFeatures::HistoryKey(ViewerKey key) {
    // Only in the empty box, or while stepping through the history.
    if (!boxText_.empty() && !cursor_.stepping()) {
        return false;
    }
    const auto& names = recent_.names();
    ShowName(key == ViewerKey::kUp ? cursor_.Older(names) : cursor_.Newer(names));
    return true;
}

void MainFormFeatures::ShowName(std::string_view name) {
    boxText_ = std::string(name);
    view_.SetNameText(boxText_);
}

void MainFormFeatures::NameTextChanged(const std::string& text) {
    boxText_ = text;
    cursor_.Reset();
    selected_ = -1;
    suggestions_.clear();
    try {
        // The word index answers only for the horse file it was made from.
        const HorseWords* words = background_ != nullptr ? background_->words() : nullptr;
        if (words != nullptr && words->stamp() != horses_.index_file().FileStamp()) {
            words = nullptr;
        }
        CompleteHorseNames(horses_, text, found_, words);
        for (std::size_t i = 0; i < found_.size(); ++i) {
            suggestions_.emplace_back(found_[i]);
        }
    } catch (const std::exception&) {
        // A data file that cannot be read gives no suggestions; Enter reports the error.
        suggestions_.clear();
    }
    if (suggestions_.empty()) {
        view_.HideSuggestions();
    } else {
        view_.ShowSuggestions(suggestions_, selected_);
    }
}

void MainFormFeatures::SuggestionClicked(int index) {
    if (index < 0 || index >= static_cast<int>(suggestions_.size())) {
        return;
    }
    const std::string name = suggestions_[static_cast<std::size_t>(index)];
    CloseSuggestions();
    ShowName(name);
    view_.RunNameInBox();
}

void MainFormFeatures::NameBoxLeft() {
    CloseSuggestions();
}

void MainFormFeatures::CloseSuggestions() {
    const bool shown = !suggestions_.empty();
    suggestions_.clear();
    selected_ = -1;
    if (shown) {
        view_.HideSuggestions();
    }
}

void MainFormFeatures::ReportShown(std::string_view report, const ShownRaces* races) {
    report_ = std::string(report);
    races_ = races != nullptr ? *races : ShownRaces{};
    cursor_.Reset();
    boxText_.clear();
    if (!races_.horseName.empty()) {
        recent_.Add(races_.horseName);
    }
}

void MainFormFeatures::Save() {
    SaveText(report_, nullptr);
}

void MainFormFeatures::Print() {
    PrintText(report_, nullptr);
}

void MainFormFeatures::Guarded(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& error) {
        view_.ShowError(ErrorMessageFor(error));
    }
}

}  // namespace stalvo::viewer
