/*
 * Joins the widgets of the main window to the logic, in both directions. Signals, line presses and
 * keys are forwarded to `logic_`, which acts on the window through the view methods here. Keys
 * come through one filter on the whole application, except those of the name box, whose own key
 * handler asks the logic. The constructor wires everything up before it calls FormCreate; the
 * destructor stops the worker first and cuts the links to the logic before the logic is destroyed.
 */
#include "viewer/qt/main_form.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMetaObject>
#include <QPrintDialog>
#include <QPrinter>

#include "viewer/qt/display_text.h"
#include "viewer/qt/report_printing.h"
#include "viewer/qt/style.h"

namespace stalvo::viewer {
namespace {

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// The members are made in the order the header declares them. The widgets come before `logic_`,
// which gets this window as its view, and `background_` follows the logic that makes it. Widgets
// given `this` as parent are deleted by Qt, so their pointers here are plain ones.
TMainForm::TMainForm(ViewerSetup setup, ErrorBox& box)
    : QtWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                            Qt::WindowCloseButtonHint),
      design_(MainDesign(kDesignDpi)),
      box_(box),
      nameEdit_(new NameEdit(this)),
      glass_(new Glass(this, design_.paneColours)),
      labels_{},
      suggestions_(new SuggestionList(nameEdit_, this, design_.suggestions)),
      legend_(new LegendWindow(this)),
      graph_(new GraphWindow(this)),
      chart_(new LinesWindow(this, ChartDesignAt(kDesignDpi))),
      records_(new LinesWindow(this, RecordsDesignAt(kDesignDpi))),
      field_(new FieldWindow(this, FieldDesignAt(kDesignDpi))),
      logic_(std::make_unique<MainFormLogic>(*this, std::move(setup))),
      background_(logic_->MakeBackgroundWork(*this)) {
    setObjectName(QStringLiteral("MainForm"));
    setFixedSize(ToQSize(design_.client));
    SetWindowColour(this, design_.background);

    nameEdit_->setObjectName(QStringLiteral("NameEdit"));
    nameEdit_->setGeometry(ToQRect(design_.nameBox));
    nameEdit_->setTextMargins(design_.nameTextMargin, 0, design_.nameTextMargin, 0);
    FontDesign nameFont = design_.nameFont;
    nameFont.height = NameFontHeight(design_, MeasureOf(nameFont));
    nameEdit_->setFont(FontOf(nameFont));
    nameEdit_->SetLogic(logic_.get());

    glass_->setObjectName(QStringLiteral("GLASS"));
    glass_->setGeometry(ToQRect(design_.pane));
    setCursor(CursorOf(kPointers.mainWindow));
    setTabOrder(nameEdit_, glass_);

    for (std::size_t i = 0; i < labels_.size(); ++i) {
        const LabelDesign& label = design_.labels[i];
        labels_[i] =
            new ClickLabel(Text(label.caption), this, design_.labelFont, design_.labelColours);
        labels_[i]->setObjectName(Text(label.id));
        labels_[i]->setGeometry(ToQRect(label.place));
        labels_[i]->setCursor(CursorOf(kPointers.labels));
    }

    connect(glass_, &Glass::clicked, this, [this] { logic_->GLASSClick(); });
    connect(glass_, &Glass::doubleClicked, this, [this] { logic_->GLASSDblClick(); });
    // The indexes follow the order of design_.labels; label 0 has no click handler.
    connect(labels_[1], &ClickLabel::clicked, this, [this] { logic_->TrainerLabelClick(); });
    connect(labels_[2], &ClickLabel::clicked, this, [this] { logic_->JockeyLabelClick(); });
    connect(suggestions_, &SuggestionList::picked, this,
            [this](int row) { logic_->OnSuggestionClicked(row); });
    // Both windows are of one class and report just a row, so each callback adds which window it
    // came from.
    chart_->onLinePress = [this](int line) { logic_->OnLinePressed(ViewerWindow::kChart, line); };
    records_->onLinePress = [this](int line) {
        logic_->OnLinePressed(ViewerWindow::kRecords, line);
    };
    field_->SetFeatures(&logic_->features());
    // Every key of the program passes the key table first; the name box asks for its own.
    qApp->installEventFilter(this);
    // This comes last because the logic may call any view method from here on, and those need the
    // widgets in place.
    logic_->FormCreate();
}

TMainForm::~TMainForm() {
    // The worker is stopped while the logic and the window are still whole, so no wake can reach a
    // half-destroyed object.
    background_.reset();
    qApp->removeEventFilter(this);
    field_->SetFeatures(nullptr);
    // closeEvent calls this too, so a window that is closed and then destroyed runs FormClose
    // twice.
    logic_->FormClose();
    // The name box is a child widget and is deleted by the QWidget destructor, after `logic_` is
    // gone. Without this, an event reaching it in between would use a dangling pointer; the same
    // goes for the features taken from `field_` above.
    nameEdit_->SetLogic(nullptr);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    // A filter on the application sees the events of every object in this thread, including window
    // objects that are not widgets, and the cast below holds for widgets only. The name box is
    // left out because its keyPressEvent asks the logic itself; otherwise a stroke would be judged
    // twice.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || watched == nameEdit_) {
        return false;
    }
    const QWidget* window = static_cast<QWidget*>(watched)->window();
    // The key arrives at the focused widget, so its top-level window is compared: a key in the
    // chart's list has chart_ as its window() and counts as kChart. Only the field window is split
    // further, by whether its box has the key.
    const ViewerWindow where =
        window == this       ? ViewerWindow::kMain
        : window == legend_  ? ViewerWindow::kLegend
        : window == graph_   ? ViewerWindow::kGraph
        : window == chart_   ? ViewerWindow::kChart
        : window == records_ ? ViewerWindow::kRecords
        : window == field_
            ? (watched == field_->box() ? ViewerWindow::kFieldBox : ViewerWindow::kField)
            : ViewerWindow::kOther;
    // The save and print dialogs are windows of their own although this window is their parent, so
    // they end up here and keep their keys.
    if (where == ViewerWindow::kOther) {
        return false;
    }
    // Any answer but kPass returns true, which keeps the key from the widget.
    return logic_->OnKeyDown(where, StrokeOf(*static_cast<QKeyEvent*>(event))) != KeyAnswer::kPass;
}

void TMainForm::SetTitle(const std::string& title) {
    setWindowTitle(LocalText(title));
}

std::string TMainForm::NameText() const {
    return NameBytes(nameEdit_->text());
}

void TMainForm::SetNameText(const std::string& text) {
    nameEdit_->setText(Latin1Text(text));
}

void TMainForm::SelectNameText() {
    nameEdit_->selectAll();
}

void TMainForm::SetNameBackground(Rgb colour) {
    // Only the background varies; the text colour is set again from the design because both go in
    // together.
    SetTextColours(nameEdit_, colour, design_.nameText);
}

void TMainForm::ShowNameCaret(Size size) {
    nameEdit_->ShowBlockCaret(ToQSize(size));
}

void TMainForm::FocusNameBox() {
    nameEdit_->setFocus(Qt::OtherFocusReason);
}

void TMainForm::FocusPane() {
    glass_->setFocus(Qt::OtherFocusReason);
}

void TMainForm::ShowPane(const TextGrid& grid) {
    glass_->ShowGrid(grid);
}

void TMainForm::ShowError(const ErrorMessage& message) {
    box_.Show(message);
}

void TMainForm::ShowSuggestions(const std::vector<std::string>& names, int selected) {
    suggestions_->ShowNames(names, selected);
}

void TMainForm::CopyToClipboard(const std::string& utf8) {
    QGuiApplication::clipboard()->setText(Text(utf8));
}

std::optional<SaveChoice> TMainForm::AskSavePath(const SaveRequest& request) {
    QFileDialog dialog(this, LocalText(request.title));
    dialog.setObjectName(QStringLiteral("SaveReport"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QStringList filters = FiltersOf(request.types);
    dialog.setNameFilters(filters);
    // Qt appends this only to a chosen name that has no suffix of its own.
    dialog.setDefaultSuffix(LocalText(request.extension));
    // The folder first, then the name in it: a whole path given at once is applied only once
    // the dialog has read the folder, and may then replace a name chosen meanwhile.
    const QFileInfo offer(LocalText(request.path));
    dialog.setDirectory(offer.absolutePath());
    dialog.selectFile(offer.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    // The index is a place in `filters`, the list made from request.types; it is -1 if the dialog
    // names a filter that is not in that list.
    return SaveChoice{dialog.selectedFiles().front().toLocal8Bit().toStdString(),
                      static_cast<int>(filters.indexOf(dialog.selectedNameFilter()))};
}

PrintAnswer TMainForm::PrintReport(std::string_view report, const PrintRequest& request) {
    QPrinter printer(QPrinter::HighResolution);
    // Without a printer chosen in the dialog the report goes to the PDF file offered, which the
    // logic writes.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(LocalText(request.pdfPath));
    printer.setDocName(LocalText(request.document));
    // The dialog works on `printer` directly, so after exec() the printer's output format tells
    // whether a real printer was picked.
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintReport"));
    if (dialog.exec() != QDialog::Accepted) {
        return PrintEnd::kCancelled;
    }
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        // Nothing is printed in this case. The path is read back from the printer rather than from
        // the request, since the dialog may have changed it.
        return {PrintEnd::kToPdf, printer.outputFileName().toLocal8Bit().toStdString()};
    }
    PrintReportOn(printer, report, request.title);
    return PrintEnd::kPrinted;
}

void TMainForm::WakeWindowThread() {
    // The queued call returns at once to the worker and runs later in this window's event loop.
    // With `this` as its context, Qt drops a call still waiting when the window is destroyed.
    QMetaObject::invokeMethod(
        this, [this] { logic_->features().OnWorkerWoke(); }, Qt::QueuedConnection);
}

void TMainForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt also sends a show event when a minimised window is restored, so FormShow can run more
    // than once.
    logic_->FormShow();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // The logic closes first, while the window is still up and its view methods can be used.
    logic_->FormClose();
    QWidget::closeEvent(event);
}

}  // namespace stalvo::viewer
