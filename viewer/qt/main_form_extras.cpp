#include "viewer/qt/main_form_extras.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QShortcut>

#include "viewer/qt/display_text.h"
#include "viewer/qt/feature_keys.h"
#include "viewer/qt/report_printing.h"
#include "viewer/recent_lookups.h"

namespace stalvo::viewer {
namespace {

const QStringList& SaveFilters() {
    static const QStringList filters = {
        QStringLiteral("UTF-8 text (*.txt)"),
        QStringLiteral("The report file's own bytes, code page 437 (*.txt)"),
    };
    return filters;
}

// Next to the report file: where the user finds what the viewer writes.
QString BesideReport(const MainFormLogic& logic, const char* name) {
    const std::string& report = logic.reportPath();
    return LocalText(report.substr(0, report.find_last_of("/\\") + 1) + name);
}

}  // namespace

MainFormExtras::MainFormExtras(QWidget* form, NameEdit* box, ErrorBox& errors, MainFormLogic& logic)
    : form_(form),
      box_(box),
      errors_(errors),
      logic_(logic),
      features_(*this, logic.data().horses, RecentLookupsPath(logic.setup().profile)),
      list_(new SuggestionList(box, form)),
      legend_(new LegendWindow(form)),
      graph_(new GraphWindow(form)) {
    features_.Start();
    logic.SetFeatures(&features_);
    box->setFeatures(&features_);
    connect(list_, &SuggestionList::picked, this,
            [this](int row) { features_.SuggestionClicked(row); });
    for (ViewerKey key : {ViewerKey::kLegend, ViewerKey::kGraph, ViewerKey::kCopy, ViewerKey::kSave,
                          ViewerKey::kPrint}) {
        auto* shortcut = new QShortcut(SequenceOf(key), form);
        // The legend and the graph also come up from each other's windows; copy, save and
        // print belong to the main window (Ctrl+C in the legend copies the legend's text).
        const bool anyWindow = key == ViewerKey::kLegend || key == ViewerKey::kGraph;
        shortcut->setContext(anyWindow ? Qt::ApplicationShortcut : Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, key] { features_.KeyDown(key); });
    }
}

MainFormExtras::~MainFormExtras() {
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

std::optional<SaveChoice> MainFormExtras::AskSaveReport() {
    QFileDialog dialog(form_, QStringLiteral("Save the report"));
    dialog.setObjectName(QStringLiteral("SaveReport"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(SaveFilters());
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.selectFile(BesideReport(logic_, "report.txt"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const bool bytes = dialog.selectedNameFilter() == SaveFilters().at(1);
    return SaveChoice{dialog.selectedFiles().front().toLocal8Bit().toStdString(),
                      bytes ? SaveForm::kReportBytes : SaveForm::kUtf8Text};
}

void MainFormExtras::PrintReport(std::string_view report) {
    QPrinter printer(QPrinter::HighResolution);
    // Without a printer chosen in the dialog the report goes to a PDF file beside it.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(BesideReport(logic_, "F1Memo.pdf"));
    printer.setDocName(QStringLiteral("F1Memo"));
    QPrintDialog dialog(&printer, form_);
    dialog.setObjectName(QStringLiteral("PrintReport"));
    if (dialog.exec() == QDialog::Accepted) {
        PrintReportOn(printer, report);
    }
}

void MainFormExtras::ShowError(const ErrorMessage& message) {
    errors_.Show(message);
}

}  // namespace stalvo::viewer
