/*
 * Adds the suggestion list, the legend, graph, chart and records windows, the save and print
 * dialogs and the function shortcuts to a main form that already exists. Shortcuts, keys in the
 * chart and records windows and picked suggestions go to features_, which answers through the
 * methods here; these in turn use the windows, the name box or the main logic. The form's logic
 * and its name box each get a pointer to features_, set in the constructor and cleared in the
 * destructor. The worker's wake-ups are queued to this object's thread.
 */
#include "viewer/qt/main_form_extras.h"

#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QShortcut>

#include <QMetaObject>

#include "common/layout.h"
#include "data/race_map_file.h"
#include "viewer/qt/display_text.h"
#include "viewer/qt/feature_keys.h"
#include "viewer/qt/report_printing.h"
#include "viewer/recent_lookups.h"

namespace stalvo::viewer {
namespace {

// The order counts: AskSaveReport takes the entry at index 1 for the report's own bytes.
const QStringList& SaveFilters() {
    static const QStringList filters = {
        QStringLiteral("UTF-8 text (*.txt)"),
        QStringLiteral("The report file's own bytes, code page 437 (*.txt)"),
    };
    return filters;
}

}  // namespace

// `form` becomes the parent of the windows made here, so Qt deletes them with it. `box`, `errors`
// and `logic` are kept by reference or pointer and must outlive this object, whose destructor
// still calls the box and the logic.
MainFormExtras::MainFormExtras(QWidget* form, NameEdit* box, ErrorBox& errors, MainFormLogic& logic)
    : form_(form),
      box_(box),
      errors_(errors),
      logic_(logic),
      features_(*this, logic.data(), RecentLookupsPath(logic.setup().profile),
                DataFolder(logic.setup().profile), logic.setup().documentsFolder),
      list_(new SuggestionList(box, form)),
      legend_(new LegendWindow(form)),
      graph_(new GraphWindow(form)),
      chart_(new ChartWindow(form)),
      records_(new RecordsWindow(form)),
      background_(std::make_unique<BackgroundWork>(
          DataFolder(logic.setup().profile),
          ExecFolder(logic.setup().profile) + std::string(kRunnerMapFileName), *this)) {
    // Started in the body, when the list and the windows that features_ may call on all exist.
    features_.Start();
    features_.SetBackground(background_.get());
    // The chart and records windows know nothing of features_; they report keys and their closing
    // through these handlers.
    chart_->SetKeyHandler([this](WindowKey key) { features_.ChartKey(key); });
    chart_->SetClosedHandler([this] { features_.ChartClosed(); });
    records_->SetKeyHandler([this](WindowKey key) { features_.RecordsKey(key); });
    records_->SetClosedHandler([this] { features_.RecordsClosed(); });
    // Both hold a bare pointer to a member of this object, which is why the destructor has to take
    // it back.
    logic.SetFeatures(&features_);
    box->setFeatures(&features_);
    connect(list_, &SuggestionList::picked, this,
            [this](int row) { features_.SuggestionClicked(row); });
    for (ViewerKey key :
         {ViewerKey::kLegend, ViewerKey::kGraph, ViewerKey::kChart, ViewerKey::kRecords,
          ViewerKey::kCopy, ViewerKey::kSave, ViewerKey::kPrint}) {
        // The shortcut belongs to the form, but its connection below has this object as context,
        // so it ends with whichever goes first and cannot call features_ afterwards.
        auto* shortcut = new QShortcut(SequenceOf(key), form);
        // The legend, the graph, the chart and the records also come up from each other's
        // windows; copy, save and print belong to each window (Ctrl+C in the legend copies
        // the legend's text, in the chart the chart's).
        const bool anyWindow = key == ViewerKey::kLegend || key == ViewerKey::kGraph ||
                               key == ViewerKey::kChart || key == ViewerKey::kRecords;
        shortcut->setContext(anyWindow ? Qt::ApplicationShortcut : Qt::WindowShortcut);
        // `key` is captured by value, since the loop variable is gone by the time a shortcut
        // fires.
        connect(shortcut, &QShortcut::activated, this, [this, key] { features_.KeyDown(key); });
    }
}

// The worker goes first, as it holds a reference to this object for its wake-ups. Then the box and
// the logic drop their pointers, before features_ itself is destroyed.
MainFormExtras::~MainFormExtras() {
    background_.reset();
    box_->setFeatures(nullptr);
    logic_.SetFeatures(nullptr);
}

void MainFormExtras::ShowSuggestions(const std::vector<std::string>& names, int selected) {
    list_->ShowNames(names, selected);
}

void MainFormExtras::HideSuggestions() {
    list_->hide();
}

void MainFormExtras::SetNameText(const std::string& text) {
    box_->setText(Latin1Text(text));
}

void MainFormExtras::RunNameInBox() {
    // As Enter in the box: the focus moves to the pane, and leaving the box runs the name.
    logic_.NameEditKeyPress('\r');
}

// Gives the caller's name straight to the logic, where RunNameInBox acts as Enter in the box and
// uses what stands there.
void MainFormExtras::RunName(const std::string& name) {
    logic_.RunTypedName(name);
}

void MainFormExtras::ShowLegend(const std::string& text) {
    legend_->ShowText(text);
}

void MainFormExtras::ShowGraph(const FigureGraph& graph) {
    graph_->ShowGraph(graph);
}

void MainFormExtras::CopyToClipboard(const std::string& utf8) {
    QGuiApplication::clipboard()->setText(
        QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

// Returns nullopt when the user cancels. The dialog runs its own event loop, so queued wake-ups
// are still handled while it is open.
std::optional<SaveChoice> MainFormExtras::AskSaveReport(const std::string& suggested) {
    QFileDialog dialog(form_, QStringLiteral("Save the report"));
    dialog.setObjectName(QStringLiteral("SaveReport"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(SaveFilters());
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    // The folder first, then the name in it: a whole path given at once is applied only once
    // the dialog has read the folder, and may then replace a name chosen meanwhile.
    const QFileInfo offer(LocalText(suggested));
    dialog.setDirectory(offer.absolutePath());
    dialog.selectFile(offer.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    // The filter chosen decides the form of the file, not the extension: both filters end in .txt.
    // Anything but the second filter means UTF-8 text.
    const bool bytes = dialog.selectedNameFilter() == SaveFilters().at(1);
    return SaveChoice{dialog.selectedFiles().front().toLocal8Bit().toStdString(),
                      bytes ? SaveForm::kReportBytes : SaveForm::kUtf8Text};
}

void MainFormExtras::PrintReport(std::string_view report, const PrintTitle& title,
                                 const std::string& pdfPath) {
    QPrinter printer(QPrinter::HighResolution);
    // Without a printer chosen in the dialog the report goes to the PDF file offered.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(LocalText(pdfPath));
    // The document is named after the horse; with an empty horse name it is called "Stalvo
    // report".
    printer.setDocName(
        Latin1Text(title.horseName.empty() ? std::string("Stalvo report") : title.horseName));
    QPrintDialog dialog(&printer, form_);
    dialog.setObjectName(QStringLiteral("PrintReport"));
    // Cancelling ends here without a word to the caller, as the method returns nothing.
    if (dialog.exec() == QDialog::Accepted) {
        PrintReportOn(printer, report, title);
    }
}

void MainFormExtras::ShowChart(const std::vector<std::string>& lines, int selected, bool activate) {
    chart_->ShowLines(lines, selected, activate);
}

// The records have no marked line, so the index passed is -1, which no line has.
void MainFormExtras::ShowRecords(const std::vector<std::string>& lines, bool activate) {
    records_->ShowLines(lines, -1, activate);
}

// Hiding keeps the window object, so the next ShowChart uses the same one.
void MainFormExtras::CloseChart() {
    chart_->hide();
}

void MainFormExtras::CloseRecords() {
    records_->hide();
}

// Runs on the worker's thread; the queued call moves the work to the thread this object lives in,
// where features_ may use the widgets. A call still waiting when this object is destroyed is
// dropped by Qt.
void MainFormExtras::WakeWindowThread() {
    QMetaObject::invokeMethod(
        this, [this] { features_.WorkerWoke(); }, Qt::QueuedConnection);
}

void MainFormExtras::ShowError(const ErrorMessage& message) {
    errors_.Show(message);
}

}  // namespace stalvo::viewer
