// TMainScreen's "Print Merge..." command: one card per record of a CSV or vCard file, to the printer or a PDF file.
#include "window/MainWindow.h"
#include "window/JobSides.h"
#include "window/MergeDialog.h"
#include "platform/Dialogs.h"
#include "platform/Placement.h"
#include "printing/PrintStatusWindow.h"
#include "report/ReportPrinter.h"
#include "surface/CardPanel.h"
#include <QFileInfo>
#include <QScopeGuard>

namespace {

constexpr int kProblemsShown = 20;

// Tells the user what the merge met: records left out or read in part, codes that did not fit.
void ReportProblems(const MergeSource& source, const std::vector<MergeProblem>& late, QWidget* parent)
{
    std::vector<MergeProblem> all = source.Problems();
    all.insert(all.end(), late.begin(), late.end());
    if (all.empty())
        return;
    QStringList lines;
    for (size_t i = 0; i < all.size() && i < size_t(kProblemsShown); ++i)
        lines << MergeSource::Describe(all[i]);
    const int total = source.ProblemCount() + int(late.size());
    if (total > int(lines.size()))
        lines << QStringLiteral("... and %1 more").arg(total - int(lines.size()));
    Dialogs::Information(QStringLiteral("Some records could not be printed as they are:\r\n") + lines.join(QStringLiteral("\r\n")),
                         parent);
}

} // namespace

void TMainScreen::mnuPrintMergeClick()
{
    if (m_printJobRunning)
        return;
    BusinessCardPanel->SetPreviewing(false);
    const std::unique_ptr<TJobSides> sides = TJobSides::ForCommand(*this, QStringLiteral("Print Merge"));
    if (!sides)
        return;

    // The backs of a two-sided card print with their fronts, turned as the print dialog last said.
    SheetJobSettings base;
    base.Layout = Layout;
    base.Nudges = Nudges;
    base.Selection = CardSelection();
    base.BackgroundFile = sides->FrontBackground();
    base.ToPrinter = true;
    if (sides->Back()) {
        LoadDuplexPreferences();
        base.BackPanel = sides->Back();
        base.BackBackgroundFile = sides->BackBackground();
        base.Flip = Duplex.Flip;
        base.Offset = Duplex.Offset;
    }
    TPrintMergeDialog dialog(sides->Front(), base, this);
    dialog.adjustSize();   // its final size, so that it is centred on the window as it will be shown
    Placement::PlaceDialog(dialog);
    const int result = RunDialog(dialog);
    if ((result != TPrintMergeDialog::PrintResult && result != TPrintMergeDialog::PdfResult) || !dialog.Source())
        return;

    TReportPrinter& printer = ReportPrinter();
    const QString previousOutput = printer.OutputFileName;
    const auto restoreOutput = qScopeGuard([&printer, previousOutput] { printer.OutputFileName = previousOutput; });
    if (result == TPrintMergeDialog::PdfResult) {
        FileDialogOptions options;
        options.title = QStringLiteral("Print Merge to PDF");
        options.filter = QStringLiteral("PDF files (*.pdf)");
        options.defaultSuffix = QStringLiteral("pdf");
        options.fileName = QFileInfo(dialog.SourcePath()).completeBaseName() + QStringLiteral(".pdf");
        const std::optional<QString> path = Dialogs::Get().SaveFile(this, options);
        if (!path || path->isEmpty())
            return;
        printer.OutputFileName = *path;
    } else {
        printer.OutputFileName.clear();
    }
    printer.SetPaperSize(Layout.Papersize);
    printer.SetCopies(1);

    m_printJobRunning = true;
    const auto done = qScopeGuard([this] { m_printJobRunning = false; });
    const MergePrint::MergeJob merge = dialog.Job();
    std::vector<MergeProblem> late;
    {
        MergeBinding binding(sides->Front());
        MergeCards cards(*merge.Source, merge.Mapping, merge.Copies);
        // Kept for both runs of a manual job: the backs take the records their fronts took.
        std::optional<MergeBacks> backs;
        if (sides->Back())
            backs.emplace(*sides->Back());
        RunPrintJobs(sides->Front(), printer, MergePrint::Settings(base, merge), [&](SheetJob& job) {
            MergePrint::Connect(job, cards, binding, late, backs ? &*backs : nullptr);
        });
    }
    ReportProblems(*merge.Source, late, this);
}
