#include "viewer/main_form_features.h"

#include <algorithm>
#include <exception>

#include "viewer/legend.h"

namespace stalvo::viewer {

MainFormFeatures::MainFormFeatures(FeatureView& view, Horses& horses, std::string recentPath)
    : view_(view), horses_(horses), recent_(std::move(recentPath)) {}

void MainFormFeatures::Start() {
    recent_.Load();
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
            Guarded(&MainFormFeatures::Save);
            return true;
        case ViewerKey::kPrint:
            Guarded(&MainFormFeatures::Print);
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
        CompleteHorseNames(horses_, text, found_);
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
    if (const auto choice = view_.AskSaveReport()) {
        SaveReport(choice->path, report_, choice->form);
    }
}

void MainFormFeatures::Print() {
    view_.PrintReport(report_);
}

void MainFormFeatures::Guarded(void (MainFormFeatures::*step)()) {
    try {
        (this->*step)();
    } catch (const std::exception& error) {
        view_.ShowError(ErrorMessageFor(error));
    }
}

}  // namespace stalvo::viewer
