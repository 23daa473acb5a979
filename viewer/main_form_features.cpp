#include "viewer/main_form_features.h"

#include <algorithm>
#include <array>
#include <exception>

#include "common/text_out.h"
#include "data/horse_words.h"
#include "data/runner_map_job.h"
#include "viewer/design.h"
#include "viewer/legend.h"
#include "viewer/report_pdf.h"

namespace stalvo::viewer {

namespace {

// Where a window stands on the screen, its frame included.
Rect FrameOf(const WindowView& view) {
    const Point at = view.Position();
    const Size outer = view.OuterSize();
    return {at.x, at.y, outer.width, outer.height};
}

// The dialog's choice comes back as an index into this table, so the order of the rows is also the
// meaning of that index.
constexpr std::array<SaveType, 2> kSaveTypes = {{
    {"UTF-8 text", "*.txt", SaveForm::kUtf8Text},
    {"The report file's own bytes, code page 437", "*.txt", SaveForm::kReportBytes},
}};

// The field saves as text (the table, then every block) or as the table in CSV.
constexpr std::array<SaveType, 2> kFieldSaveTypes = {{
    {"UTF-8 text", "*.txt", SaveForm::kUtf8Text},
    {"CSV, comma-separated values (UTF-8)", "*.csv", SaveForm::kUtf8Text},
}};

// The folder `path` lies in, its separator kept.
std::string FolderOf(const std::string& path) {
    return path.substr(0, path.find_last_of("/\\") + 1);
}

}  // namespace

MainFormFeatures::MainFormFeatures(MainView& view, DataSet& data, std::string recentPath,
                                   std::string dataFolder, std::string documentsFolder, Runs runs)
    : view_(view),
      data_(data),
      horses_(data.horses),
      dataFolder_(std::move(dataFolder)),
      documentsFolder_(std::move(documentsFolder)),
      runs_(std::move(runs)),
      chart_(data),
      records_(data),
      field_(data, FolderOf(recentPath) + std::string(kFieldListFileName)),
      recent_(std::move(recentPath)) {
    if (documentsFolder_.empty()) {
        // No documents folder known: beside the history, in the exec folder with the report.
        const std::string& history = recent_.path();
        documentsFolder_ = history.substr(0, history.find_last_of("/\\") + 1);
    }
}

void MainFormFeatures::Start() {
    recent_.Load();
    field_.Load();
}

void MainFormFeatures::SetFieldWindow(FieldView* field) {
    fieldWindow_ = field;
    field_.SetView(field);
}

CalendarDate MainFormFeatures::Today() const {
    return runs_.today ? runs_.today() : LocalDateNow();
}

void MainFormFeatures::SetToolWindows(LegendView* legend, GraphView* graph, ChartView* chart,
                                      RecordsView* records) {
    legend_ = legend;
    graph_ = graph;
    chartWindow_ = chart;
    recordsWindow_ = records;
    // The logic objects send their lines to these views; the pointers kept above serve to open and
    // hide the windows and to ask whether they are open.
    chart_.SetView(chart);
    records_.SetView(records);
}

void MainFormFeatures::SetBackground(BackgroundWork* work) {
    background_ = work;
    if (background_ != nullptr) {
        // Without a worker the names are still completed, just without the word index, and
        // CurrentMap stays null.
        background_->StartWordIndex();
    }
}

void MainFormFeatures::OnWorkerWoke() {
    if (background_ == nullptr || !background_->Collect()) {
        return;
    }
    if (const auto error = background_->TakeRunnerError()) {
        // Shown once; the windows say so until F3 or F4 asks again.
        mapFailed_ = true;
        view_.ShowError(*error);
    }
    // A map made from files that changed meanwhile is asked for once more, no further.
    const bool retry = retryMap_ && !mapFailed_ && !background_->runnerBusy();
    const RaceMap* map = CurrentMap(retry);
    if (retry && background_->runnerBusy()) {
        retryMap_ = false;
    }
    const double progress = MapProgressNow();
    if (chartWindow_ != nullptr && chartWindow_->IsOpen()) {
        Guarded([&] { chart_.MapProgress(map, progress); });
    }
    if (recordsWindow_ != nullptr && recordsWindow_->IsOpen()) {
        Guarded([&] { records_.MapProgress(map, progress); });
    }
    if (fieldWindow_ != nullptr && fieldWindow_->IsOpen()) {
        const RaceMap* fieldMap = MapFor(field_.mapDay(), false);
        Guarded([&] { field_.MapProgress(fieldMap, progress); });
    }
}

double MainFormFeatures::MapProgressNow() const {
    if (mapFailed_) {
        return kMapFailed;
    }
    return background_ != nullptr ? background_->runnerProgress() : 0;
}

const RaceMap* MainFormFeatures::CurrentMap(bool ask) {
    if (races_.horseName.empty()) {
        return nullptr;
    }
    return MapFor(races_.madeFor, ask);
}

const RaceMap* MainFormFeatures::MapFor(DayNumber day, bool ask) {
    if (background_ == nullptr) {
        return nullptr;
    }
    // The files as the folder holds them now: a set replaced since the block was shown is
    // read from here on, and its map made (the block's starts are found in it again).
    const DataSetStamps now = FreshStampsOfOpenSet(data_);
    const RaceMap* map = background_->runnerMap();
    if (map != nullptr && background_->runnerStamps() == now && background_->runnerDay() == day) {
        return map;
    }
    // Not made yet, made from files that have changed since, or for another day.
    // Files that cannot be read now are asked for too: the worker's error says why.
    if (ask && !background_->runnerBusy()) {
        background_->RequestRunnerMap(day, now);
    }
    return nullptr;
}

void MainFormFeatures::OpenLines(LinesWindowLogic& logic, LinesView* window, Size& wanted) {
    if (window == nullptr) {
        return;
    }
    // Both flags are set before Open: MapProgressNow would otherwise still answer kMapFailed from
    // the last attempt. This is how F3 or F4 tries again after an error.
    mapFailed_ = false;
    retryMap_ = true;
    Guarded([&] { logic.Open(races_, CurrentMap(true), MapProgressNow()); });
    OpenBeside(*window, wanted);
}

void MainFormFeatures::LinePressed(ViewerWindow where, int line) {
    if (where == ViewerWindow::kChart) {
        chart_.LinePressed(line);
    } else if (where == ViewerWindow::kRecords) {
        records_.LinePressed(line);
    }
}

void MainFormFeatures::LinesCommand(LinesWindowLogic& logic, LinesView* window, Command command,
                                    const char* what) {
    WindowAction action;
    Guarded([&] { action = logic.Key(command); });
    switch (action.kind) {
        case WindowAction::Kind::kShowHorse:
            ShowHorse(action.horseName);
            return;
        case WindowAction::Kind::kClose:
            if (window != nullptr) {
                window->Close();
            }
            return;
        case WindowAction::Kind::kCopy:
            CopyText(logic.text());
            return;
        case WindowAction::Kind::kSave:
            Guarded([&] { SaveText(logic.text(), what); });
            return;
        case WindowAction::Kind::kPrint:
            Guarded([&] { PrintText(logic.text(), what); });
            return;
        case WindowAction::Kind::kOpenChart:
            OpenLines(chart_, chartWindow_, chartSize_);
            return;
        case WindowAction::Kind::kOpenRecords:
            OpenLines(records_, recordsWindow_, recordsSize_);
            return;
        case WindowAction::Kind::kOpenFile:  // the field's alone
        case WindowAction::Kind::kNone:
            return;
    }
}

void MainFormFeatures::SaveText(const std::string& text, const char* what) {
    std::string name = races_.horseName;
    // For a horse BELLA the chart is offered as "BELLA chart" and the main report, with a null
    // `what`, as "BELLA"; without a horse the chart is just "chart".
    if (what != nullptr) {
        name += name.empty() ? what : std::string(" ") + what;
    }
    SaveRequest request{std::string(kSaveTitle),
                        SuggestedFilePath(documentsFolder_, name, races_.madeFor, "txt"),
                        {},
                        std::string(kSaveExtension)};
    for (const SaveType& type : kSaveTypes) {
        request.types.push_back({std::string(type.label), std::string(type.pattern)});
    }
    if (const auto choice = view_.AskSavePath(request)) {
        // The index is brought into the table before it is used: with two types, -1 becomes 0 and
        // 5 becomes 1. A dialog left without a choice writes nothing.
        const auto type = static_cast<std::size_t>(
            std::clamp(choice->type, 0, static_cast<int>(kSaveTypes.size()) - 1));
        SaveReport(choice->path, text, kSaveTypes[type].form);
    }
}

void MainFormFeatures::PrintText(const std::string& text, const char* what) {
    std::string name = races_.horseName;
    if (what != nullptr) {
        name += name.empty() ? what : std::string(" ") + what;
    }
    Print(text, {races_.horseName.empty() ? std::string(kPrintDocument) : races_.horseName,
                 SuggestedFilePath(documentsFolder_, name, races_.madeFor, kPdfExtension),
                 PrintTitle{races_.horseName, races_.madeFor, dataFolder_}});
}

void MainFormFeatures::Print(const std::string& text, const PrintRequest& request) {
    const PrintAnswer answer = view_.PrintReport(text, request);
    if (answer.end == PrintEnd::kToPdf) {
        // The dialog chose the file: the PDF is the same as the one offered below.
        WriteReportPdf(answer.pdfPath, text, request.title);
        return;
    }
    if (answer.end != PrintEnd::kNoPrinter && answer.end != PrintEnd::kToFile) {
        return;
    }
    // Nothing to print on, or a file asked for: the report becomes the PDF file offered,
    // wherever the user puts it.
    const auto choice = view_.AskSavePath({std::string(kPdfSaveTitle),
                                           request.pdfPath,
                                           {{std::string(kPdfTypeLabel), std::string(kPdfPattern)}},
                                           std::string(kPdfExtension)});
    if (choice) {
        WriteReportPdf(choice->path, text, request.title);
    }
}

void MainFormFeatures::SaveField() {
    SaveRequest request{std::string(kSaveTitle),
                        SuggestedFilePath(documentsFolder_, field_.fileName(), field_.day(), "txt"),
                        {},
                        std::string(kSaveExtension)};
    for (const SaveType& type : kFieldSaveTypes) {
        request.types.push_back({std::string(type.label), std::string(type.pattern)});
    }
    if (const auto choice = view_.AskSavePath(request)) {
        if (choice->type == 1) {
            WriteFileBeside(choice->path, field_.Csv());
        } else {
            SaveReport(choice->path, field_.Text(), SaveForm::kUtf8Text);
        }
    }
}

void MainFormFeatures::PrintField() {
    Print(field_.PrintText(),
          {field_.fileName(),
           SuggestedFilePath(documentsFolder_, field_.fileName(), field_.day(), kPdfExtension),
           PrintTitle{field_.fileName(), field_.day(), dataFolder_}});
}

void MainFormFeatures::OpenField() {
    if (fieldWindow_ != nullptr) {
        OpenFieldOn(nullptr);
    }
}

void MainFormFeatures::ReplayField() {
    const auto start = chart_.ShownStart();
    if (fieldWindow_ == nullptr || !start) {
        OpenField();
        return;
    }
    OpenFieldOn(&*start);
}

void MainFormFeatures::OpenFieldOn(const RaceEntry* replay) {
    const CalendarDate today = Today();
    mapFailed_ = false;
    retryMap_ = true;
    const RaceMap* map = MapFor(DateToDayNumber(today.year, today.month, today.day), true);
    const double progress = MapProgressNow();
    Guarded([&] {
        if (replay != nullptr) {
            field_.OpenReplay(*replay, today, map, progress);
        } else {
            field_.Open(today, map, progress);
        }
    });
    OpenBeside(*fieldWindow_, fieldSize_);
}

void MainFormFeatures::ShowHorse(const std::string& name) {
    // As if the name were typed into the box and Enter pressed.
    CloseSuggestions();
    if (runs_.typedName) {
        runs_.typedName(name);
    }
}

void MainFormFeatures::CopyText(const std::string& text) {
    view_.CopyToClipboard(ReportAsUtf8(text, LineEnds::kLineFeeds));
}

void MainFormFeatures::FieldCommand(Command command, bool inBox) {
    FieldAction action;
    Guarded([&] { action = field_.Key(command, inBox); });
    switch (action.kind) {
        case FieldAction::Kind::kShowHorse:
            ShowHorse(action.horseName);
            return;
        case FieldAction::Kind::kClose:
            fieldWindow_->Close();
            return;
        case FieldAction::Kind::kCopy:
            CopyText(field_.TableText());
            return;
        case FieldAction::Kind::kSave:
            Guarded([this] { SaveField(); });
            break;
        case FieldAction::Kind::kPrint:
            Guarded([this] { PrintField(); });
            break;
        case FieldAction::Kind::kOpenFile: {
            const SaveRequest request{"Read the names of a field",
                                      SuggestedFilePath(documentsFolder_, {}, 0, "txt"),
                                      {{"Text, one name a line", "*.txt"}, {"Any file", "*"}},
                                      "txt"};
            const auto path = fieldWindow_->AskOpenPath(request);
            if (path) {
                Guarded([&] { field_.ReadFile(*path); });
            }
            break;
        }
        case FieldAction::Kind::kOpenChart:  // the chart's and the records' alone
        case FieldAction::Kind::kOpenRecords:
        case FieldAction::Kind::kNone:
            return;
    }
    // The keyboard back with the field once its dialog has closed, wherever the system gave it.
    if (fieldWindow_->IsOpen()) {
        fieldWindow_->Open(FrameOf(*fieldWindow_));
    }
}

std::vector<std::string> MainFormFeatures::Suggest(const std::string& text) {
    std::vector<std::string> names;
    try {
        // Names are offered from the files as they are now, as the next lookup will read them:
        // each completion is a run of its own over the horse files.
        data_.files.StartRun();
        data_.files.PollChanges();
        // The word index answers only for the horse file it was made from; another file in
        // its place (the set replaced) gets one of its own, made again on the worker.
        const HorseWords* words = background_ != nullptr ? background_->words() : nullptr;
        if (words != nullptr && words->stamp() != horses_.indexFile().FileStamp()) {
            words = nullptr;
        }
        CompleteHorseNames(horses_, text, found_, words);
        if (background_ != nullptr && words == nullptr) {
            background_->RequestWordIndex(horses_.indexFile().FileStamp());
        }
        const auto shown = std::min<std::size_t>(
            found_.size(), static_cast<std::size_t>(MainDesign(kDesignDpi).suggestions.rows));
        for (std::size_t i = 0; i < shown; ++i) {
            names.emplace_back(found_[i]);
        }
    } catch (const std::exception&) {
        // A data file that cannot be read gives no suggestions; Enter reports the error.
        names.clear();
    }
    return names;
}

void MainFormFeatures::OnFieldNameEdited(const std::string& text) {
    field_.BoxEdited(text, text.empty() ? std::vector<std::string>{} : Suggest(text));
}

void MainFormFeatures::OnFieldSuggestionClicked(int index) {
    Guarded([&] { field_.OnSuggestionClicked(index); });
}

void MainFormFeatures::OnFieldLineClicked(int line, int column) {
    Guarded([&] { field_.LineClicked(line, column); });
}

KeyAnswer MainFormFeatures::Do(Command command, ViewerWindow where) {
    const bool tool = command == Command::kLegend || command == Command::kGraph ||
                      command == Command::kField || command == Command::kChart ||
                      command == Command::kRecords;
    if (where == ViewerWindow::kField || where == ViewerWindow::kFieldBox) {
        if (!tool) {
            FieldCommand(command, where == ViewerWindow::kFieldBox);
            return KeyAnswer::kHandled;
        }
        if (command == Command::kField) {
            OpenField();
            return KeyAnswer::kHandled;
        }
    }
    // The chart's and the records' keys are theirs, F1, F2 and F5 aside.
    if ((where == ViewerWindow::kChart || where == ViewerWindow::kRecords) &&
        command != Command::kLegend && command != Command::kGraph && command != Command::kField) {
        if (where == ViewerWindow::kChart) {
            LinesCommand(chart_, chartWindow_, command, "chart");
        } else {
            LinesCommand(records_, recordsWindow_, command, "records");
        }
        return KeyAnswer::kHandled;
    }
    switch (command) {
        case Command::kRun:
            // A chosen suggestion goes into the box, which then runs as it always does.
            if (selected_ >= 0) {
                ShowName(suggestions_[static_cast<std::size_t>(selected_)]);
            }
            CloseSuggestions();
            return KeyAnswer::kPass;
        case Command::kClose:
            if (suggestions_.empty()) {
                return KeyAnswer::kPass;
            }
            CloseSuggestions();
            return KeyAnswer::kHandled;
        case Command::kUp:
        case Command::kDown:
            return SuggestionKey(command) || HistoryKey(command) ? KeyAnswer::kHandled
                                                                 : KeyAnswer::kPass;
        case Command::kLegend:
            if (legend_ != nullptr) {
                legend_->SetText(LegendText());
                OpenBeside(*legend_, legendSize_);
            }
            return KeyAnswer::kHandled;
        case Command::kGraph:
            if (graph_ != nullptr) {
                graph_->SetGraph(ShownGraph());
                OpenBeside(*graph_, graphSize_);
            }
            return KeyAnswer::kHandled;
        case Command::kCopy:
            view_.CopyToClipboard(ReportAsUtf8(report_, LineEnds::kLineFeeds));
            return KeyAnswer::kHandled;
        case Command::kSave:
            Guarded([this] { SaveText(report_, nullptr); });
            return KeyAnswer::kHandled;
        case Command::kPrint:
            Guarded([this] { PrintText(report_, nullptr); });
            return KeyAnswer::kHandled;
        case Command::kChart:
            OpenLines(chart_, chartWindow_, chartSize_);
            return KeyAnswer::kHandled;
        case Command::kRecords:
            OpenLines(records_, recordsWindow_, recordsSize_);
            return KeyAnswer::kHandled;
        case Command::kField:
            // From the chart: its race, as the field stood that morning.
            if (where == ViewerWindow::kChart) {
                ReplayField();
            } else {
                OpenField();
            }
            return KeyAnswer::kHandled;
        case Command::kNewer:
        case Command::kOlder:
        case Command::kNothing:
        case Command::kPaste:
        case Command::kOpen:
        case Command::kRemove:
        case Command::kSortPrevious:
        case Command::kSortNext:
        case Command::kSwitch:
            return KeyAnswer::kPass;
    }
    return KeyAnswer::kPass;
}

bool MainFormFeatures::SuggestionKey(Command command) {
    if (suggestions_.empty()) {
        return false;
    }
    const int last = static_cast<int>(suggestions_.size()) - 1;
    if (command == Command::kDown) {
        // Stops at the ends without wrapping: with three lines Down goes from -1 to 0, 1, 2 and
        // stays at 2. The key counts as taken there too.
        selected_ = std::min(selected_ + 1, last);
    } else {
        // Up from the first line goes back to the typed text, no line chosen.
        selected_ = std::max(selected_ - 1, -1);
    }
    view_.ShowSuggestions(suggestions_, selected_);
    return true;
}

bool MainFormFeatures::HistoryKey(Command command) {
    // Only in the empty box, or while stepping through the history.
    if (!boxText_.empty() && !cursor_.stepping()) {
        return false;
    }
    const auto& names = recent_.names();
    // ShowName leaves the cursor as it is, where NameTextEdited would reset it. That keeps
    // stepping() true, so the next arrow works although the box now holds a name.
    ShowName(command == Command::kUp ? cursor_.Older(names) : cursor_.Newer(names));
    return true;
}

void MainFormFeatures::ShowName(std::string_view name) {
    // HistoryKey judges by boxText_ and not by the box, so a text set from here has to be noted as
    // well.
    boxText_ = std::string(name);
    view_.SetNameText(boxText_);
}

void MainFormFeatures::OnNameEdited(const std::string& text) {
    boxText_ = text;
    cursor_.Reset();
    selected_ = -1;
    suggestions_ = Suggest(text);
    view_.ShowSuggestions(suggestions_, selected_);
}

void MainFormFeatures::OnSuggestionClicked(int index) {
    if (index < 0 || index >= static_cast<int>(suggestions_.size())) {
        return;
    }
    const std::string name = suggestions_[static_cast<std::size_t>(index)];
    CloseSuggestions();
    ShowName(name);
    if (runs_.nameInBox) {
        runs_.nameInBox();
    }
}

void MainFormFeatures::NameBoxLeft() {
    CloseSuggestions();
}

void MainFormFeatures::OnWindowsRescaled() {
    legendSize_ = graphSize_ = chartSize_ = recordsSize_ = fieldSize_ = Size{};
}

void MainFormFeatures::CloseSuggestions() {
    // Enter closes the list and leaving the box then asks for it again; the view is told only the
    // first time.
    const bool shown = !suggestions_.empty();
    suggestions_.clear();
    selected_ = -1;
    if (shown) {
        view_.ShowSuggestions(suggestions_, selected_);
    }
}

FigureGraph MainFormFeatures::ShownGraph() const {
    FigureGraph graph = FigureGraphOf(races_.table, races_.count);
    if (!races_.horseName.empty()) {
        graph.horseName = races_.horseName;
    }
    return graph;
}

void MainFormFeatures::ReportShown(std::string_view report, const ShownRaces* races) {
    report_ = std::string(report);
    races_ = races != nullptr ? *races : ShownRaces{};
    cursor_.Reset();
    boxText_.clear();
    if (!races_.horseName.empty()) {
        recent_.Add(races_.horseName);
    }
    // An open graph, chart and records window follow every report shown, however it came: the
    // chart on the newest start of the new block.
    if (graph_ != nullptr && graph_->IsOpen()) {
        graph_->SetGraph(ShownGraph());
    }
    const bool chartOpen = chartWindow_ != nullptr && chartWindow_->IsOpen();
    const bool recordsOpen = recordsWindow_ != nullptr && recordsWindow_->IsOpen();
    if (chartOpen || recordsOpen) {
        // Asked anew, as F3 or F4 would ask.
        mapFailed_ = false;
        retryMap_ = true;
        const RaceMap* map = CurrentMap(true);
        const double progress = MapProgressNow();
        if (chartOpen) {
            Guarded([&] { chart_.Open(races_, map, progress); });
        }
        if (recordsOpen) {
            Guarded([&] { records_.Open(races_, map, progress); });
        }
    }
}

void MainFormFeatures::OpenBeside(ToolWindowView& window, Size& wanted) {
    if (window.IsOpen()) {
        window.Open(FrameOf(window));
        return;
    }
    if (wanted == Size{}) {
        wanted = window.OuterSize();
    }
    const ScreenInfo screen = view_.Screen();
    const Rect main = FrameOf(view_);
    const Point at{main.left, main.top};
    const MainWindowDesign design = MainDesign(screen.layoutDpi);
    // The client area sits in the frame's middle, under its title bar.
    const int border = std::max(0, (main.width - design.client.width) / 2);
    const int clientTop = std::max(0, main.height - design.client.height - border);
    const Rect nameBox{at.x + border + design.nameBox.left, at.y + clientTop + design.nameBox.top,
                       design.nameBox.width, design.nameBox.height};
    // The main window steps aside only while no other window stands beside it.
    std::vector<Rect> others;
    for (const ToolWindowView* other : opened_) {
        if (other != &window && other->IsOpen()) {
            others.push_back(FrameOf(*other));
        }
    }
    std::erase(opened_, &window);
    opened_.push_back(&window);
    const Placement place = PlaceBeside(wanted, main, nameBox, screen.workArea, others.empty());
    if (!place.beside) {
        // No room beside it: in front of the others, each of which keeps its title bar and
        // half of itself in sight where the screen allows.
        window.Open(CascadeOver(wanted, others, nameBox, screen.workArea,
                                Scaled(kCascadeStep, screen.layoutDpi)));
        return;
    }
    if (place.main != at) {
        view_.MoveTo(place.main);
    }
    window.Open(ClearOf(place.window, others, main, nameBox, screen.workArea,
                        Scaled(kCascadeStep, screen.layoutDpi)));
}

void MainFormFeatures::Guarded(const std::function<void()>& step) {
    try {
        // An error ends the step where it stands and what it did until then remains; the caller
        // goes on after Guarded either way. Only exceptions derived from std::exception are held
        // here.
        step();
    } catch (const std::exception& error) {
        view_.ShowError(ErrorMessageFor(error));
    }
}

}  // namespace stalvo::viewer
