// TMainScreen's sheet printing commands: print, print to PDF, preview, outline test page, printer setup and fine tuning.
#include "window/MainWindow.h"
#include "window/JobSides.h"
#include "platform/Dialogs.h"
#include "platform/Placement.h"
#include "printing/PreviewWindow.h"
#include "printing/FineTuneDialog.h"
#include "printing/PrintStatusWindow.h"
#include "printing/PositionChooser.h"
#include "printing/SheetGeometry.h"
#include "printing/BottomMarginWarning.h"
#include "report/FilePreview.h"
#include "report/ReportFiler.h"
#include "report/ReportPrinter.h"
#include "surface/CardPanel.h"
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QFileInfo>
#include <QScopeGuard>
#include <exception>
#include <memory>

TReportPrinter& TMainScreen::ReportPrinter()
{
    if (!m_reportPrinter) {
        m_reportPrinter = new TReportPrinter(this);
        m_reportPrinter->Title = QStringLiteral("Kestrion");
        m_reportPrinter->SetPaperSize(Layout.Papersize);
    }
    return *m_reportPrinter;
}

PositionSelection TMainScreen::CardSelection() const
{
    PositionSelection selection(int(SelectedCards.size()), false);
    for (int i = 0; i < int(SelectedCards.size()); ++i)
        selection.Set(i, SelectedCards[size_t(i)]);
    selection.Resize(SheetGeometry(Layout).PositionCount());
    return selection;
}

bool TMainScreen::DoPageSetup(bool backOptions)
{
    PositionSelection selection = CardSelection();
    TSelectSpecificLabels chooser(Layout, selection, &ReportPrinter(), this);
    chooser.SetCropMarks(PrintCropMarks);
    if (backOptions || HasBack()) {
        LoadDuplexPreferences();
        DuplexChoice choice = Duplex;
        choice.PrintBacks = true;   // on whenever the card has a back
        chooser.ShowBackOptions(choice);
    }
    Placement::PlaceDialog(chooser);
    if (RunDialog(chooser) != QDialog::Accepted)
        return false;
    PrintCropMarks = chooser.CropMarks();
    if (chooser.BackOptionsShown()) {
        Duplex = chooser.BackChoice();
        WritePreferences([this] { SaveDuplexPreferences(); });
    }
    // The chooser sets the report's copies and orientation itself; the chosen positions come back here.
    // Positions beyond this layout's keep the user's earlier choice for a later layout that has them.
    selection = chooser.Selection();
    if (SelectedCards.size() < size_t(selection.Count()))
        SelectedCards.resize(size_t(selection.Count()), true);
    for (int i = 0; i < selection.Count(); ++i)
        SelectedCards[size_t(i)] = selection.IsSelected(i);
    return true;
}

void TMainScreen::mnuPrintClick()
{
    if (!RefreshPrinterState()) {
        PrintWithoutPrinter();
        return;
    }
    PrintToPrinter = true;
    ReportPrinter().OutputFileName.clear();
    ReportPrinter().SetPaperSize(Layout.Papersize);
    BusinessCardPanel->SetPreviewing(false);
    OutlineOnly = false;
    if (!DoPageSetup())
        return;
    QApplication::processEvents();
    const double bottom = ReportPrinter().BottomWaste();
    const bool backs = HasBack() && Duplex.PrintBacks;
    const bool warn = backs ? NeedsBottomMarginWarning(Layout, CardSelection(), bottom, Duplex.Flip)
                            : NeedsBottomMarginWarning(Layout, CardSelection(), bottom);
    if (ShowBottomMarginWarning && warn) {
        TWarnBottomMargin warning(this);
        Placement::PlaceDialog(warning);
        warning.SetMargins(bottom, bottom - 0.5);
        const bool goOn = RunDialog(warning) == QDialog::Accepted;
        if (warning.DontShowCheck->isChecked()) {
            ShowBottomMarginWarning = false;
            WritePreferences([this] { SavePreferences(); });
        }
        if (!goOn)
            return;
    }
    DoPrint();
}

void TMainScreen::mnuPrintToPdfClick()
{
    PrintToPrinter = true;
    BusinessCardPanel->SetPreviewing(false);
    OutlineOnly = false;
    if (!DoPageSetup())
        return;
    const std::optional<QString> path = ChoosePdfFile();
    if (!path) {
        ReportPrinter().SetCopies(1);
        return;
    }
    PrintToPdf(*path);
}

// With no printer the print command makes a PDF: the same positions and sheets, into a file.
void TMainScreen::PrintWithoutPrinter()
{
    ShowStatusMessage(QStringLiteral("No printer installed: printing to a PDF file"));
    mnuPrintToPdfClick();
}

std::optional<QString> TMainScreen::ChoosePdfFile()
{
    FileDialogOptions options;
    options.title = QStringLiteral("Print to PDF");
    options.filter = QStringLiteral("PDF files (*.pdf)");
    options.defaultSuffix = QStringLiteral("pdf");
    options.fileName = CurrentFileName.isEmpty() ? QStringLiteral("BusinessCards.pdf")
                                                 : QFileInfo(CurrentFileName).completeBaseName() + QStringLiteral(".pdf");
    std::optional<QString> path = Dialogs::Get().SaveFile(this, options);
    if (path && path->isEmpty())
        path.reset();
    return path;
}

void TMainScreen::PrintToPdf(const QString& path)
{
    // A PDF job is the printer job on a report whose output is the file: sheets come from the chooser.
    TReportPrinter& printer = ReportPrinter();
    const QString previous = printer.OutputFileName;
    printer.OutputFileName = path;
    const auto restore = qScopeGuard([&printer, previous] { printer.OutputFileName = previous; });
    PrintToPrinter = true;
    LastJobFinished = false;
    DoPrint();
    if (LastJobFinished)
        ShowStatusMessage(QStringLiteral("Saved as PDF: ") + path);
}

void TMainScreen::mnuPreviewClick()
{
    PrintToPrinter = false;
    ReportPrinter().SetPaperSize(Layout.Papersize);
    BusinessCardPanel->SetPreviewing(true);
    OutlineOnly = false;
    DoPrint();
    BusinessCardPanel->SetPreviewing(false);
}

void TMainScreen::mnuPrintOutlineClick()
{
    if (!RefreshPrinterState()) {
        OutlineOnly = true;
        if (const auto path = ChoosePdfFile())
            PrintToPdf(*path);
        OutlineOnly = false;
        return;
    }
    PrintToPrinter = true;
    OutlineOnly = true;
    BusinessCardPanel->SetPreviewing(false);
    TReportPrinter& printer = ReportPrinter();
    printer.OutputFileName.clear();
    printer.SetPaperSize(Layout.Papersize);
    const bool confirmed = PrintDialogRunner ? PrintDialogRunner(printer) : printer.PrintDialog(this);
    if (confirmed)
        DoPrint();
    OutlineOnly = false;
}

// A front and a back sheet with a crosshair at every card's centre and rulers, to read the back offset off.
void TMainScreen::mnuPrintAlignmentTestClick()
{
    const bool printer = RefreshPrinterState();
    PrintToPrinter = true;
    OutlineOnly = false;
    BusinessCardPanel->SetPreviewing(false);
    ReportPrinter().OutputFileName.clear();
    ReportPrinter().SetPaperSize(Layout.Papersize);
    if (!DoPageSetup(true))
        return;
    AlignmentTestOnly = true;
    const auto done = qScopeGuard([this] { AlignmentTestOnly = false; });
    if (printer) {
        DoPrint();
    } else if (const auto path = ChoosePdfFile()) {
        PrintToPdf(*path);
    }
    ReportPrinter().SetCopies(1);
}

void TMainScreen::mnuPrinterSetupClick()
{
    if (!RefreshPrinterState())
        return;
    ReportPrinter().SetPaperSize(Layout.Papersize);
    ReportPrinter().PrinterSetupDialog(this);
}

void TMainScreen::mnuPrinterFineTuningClick()
{
    TPrintFineTune dialog(Nudges, this);
    Placement::PlaceDialog(dialog);
    if (RunDialog(dialog) != QDialog::Accepted)
        return;
    Nudges = dialog.Values();
    WritePreferences([this] { SavePreferences(); });
}

namespace {

// What a print, preview, outline or alignment job of the window's card prints.
SheetJobSettings JobSettings(TMainScreen& window, const TJobSides& sides)
{
    SheetJobSettings settings;
    settings.Layout = window.Layout;
    settings.Nudges = window.Nudges;
    settings.Selection = window.CardSelection();
    settings.BackgroundFile = sides.FrontBackground();
    settings.Sheets = window.ReportPrinter().Copies();
    settings.ToPrinter = window.PrintToPrinter;
    settings.OutlineOnly = window.OutlineOnly;
    settings.AlignmentTest = window.AlignmentTestOnly;
    settings.CropMarks = window.PrintCropMarks && !window.OutlineOnly && !window.AlignmentTestOnly;
    settings.Flip = window.Duplex.Flip;
    settings.Offset = window.Duplex.Offset;
    if (sides.Back() && window.Duplex.PrintBacks) {
        settings.BackPanel = sides.Back();
        settings.BackBackgroundFile = sides.BackBackground();
    }
    return settings;
}

const QString kReinsertText = QStringLiteral(
    "The fronts are printed. Take the printed sheets out, turn the stack over on its long edge and put it back "
    "into the printer top edge first, as it came out. Then choose Print Backs.");

} // namespace

// One run of the status window; false when it was stopped or failed.
bool TMainScreen::RunPrintJob(TGBusinessCardPanel32& front, TBaseReport& report, const SheetJobSettings& settings,
                              const JobHook& connect)
{
    TLabelPrinter status(front, report, settings);
    if (connect)
        connect(status.Job());
    Placement::Centre(status);
    RunDialog(status);
    return !(status.Aborted() || !status.JobFinished() || status.Failed());
}

// A manual two-sided job runs twice: the fronts, then, once the user has put the sheets back, the backs.
// A PDF file or a preview has no sheets to turn, so its pages alternate as with a duplex printer.
bool TMainScreen::RunPrintJobs(TGBusinessCardPanel32& front, TBaseReport& report, SheetJobSettings settings,
                               const JobHook& connect)
{
    const bool sheetsTurnByHand = settings.Flip == DuplexFlip::Manual && (settings.TwoSided() || settings.AlignmentTest)
                                  && settings.ToPrinter && ReportPrinter().OutputFileName.isEmpty();
    if (!sheetsTurnByHand)
        return RunPrintJob(front, report, settings, connect);
    settings.Sides = SheetSides::FrontsOnly;
    if (!RunPrintJob(front, report, settings, connect))
        return false;
    const int answer = Dialogs::AskChoice(kReinsertText, QStringLiteral("Print Backs"),
                                          {QStringLiteral("Print Backs"), QStringLiteral("Cancel")}, 0, 1, this);
    if (answer != 0)
        return false;
    settings.Sides = SheetSides::BacksOnly;
    return RunPrintJob(front, report, settings, connect);
}

void TMainScreen::DoPrint()
{
    // Pending events run while cards print, so a second print command could arrive: one job at a time.
    if (m_printJobRunning)
        return;
    m_printJobRunning = true;
    const auto done = qScopeGuard([this] { m_printJobRunning = false; });
    std::unique_ptr<TJobSides> sides = TJobSides::ForCommand(*this, QStringLiteral("Print"));
    if (!sides)
        return;
    const SheetJobSettings settings = JobSettings(*this, *sides);
    ReportPrinter().SetCopies(1);

    QByteArray recorded;
    QBuffer stream(&recorded);
    TReportFiler filer;
    filer.Title = QStringLiteral("Kestrion");
    if (!PrintToPrinter) {
        stream.open(QIODevice::WriteOnly);
        filer.Stream = &stream;
    }
    TBaseReport& report = PrintToPrinter ? static_cast<TBaseReport&>(ReportPrinter()) : filer;

    const bool aborted = !RunPrintJobs(sides->Front(), report, settings);
    sides.reset();   // the job is done: the card is back at its zoom behind the preview
    LastJobFinished = !aborted;
    if (PrintToPrinter || aborted)
        return;

    stream.close();
    LastPreviewStream = recorded;
    TPreviewForm preview(this);
    Placement::PlaceDialog(preview);
    try {
        preview.SetSource(recorded);
    } catch (const std::exception& e) {
        Dialogs::Error(QString::fromLocal8Bit(e.what()), QStringLiteral("Error"), this);
        return;
    }
    preview.setWindowTitle(QStringLiteral("Preview Business Cards"));
    preview.SetTwoSided(settings.TwoSided() || settings.AlignmentTest);
    LastPreviewPages = preview.FilePreview1->Pages();
    RunDialog(preview);
}
