// The batch mode --print-pdf: loads a card document offscreen and prints its sheets into a PDF file.
#include "app/BatchPrint.h"
#include "app/BatchChecks.h"
#include "app/BatchExport.h"
#include "document/CardDocument.h"
#include "app/CommandLine.h"
#include "platform/Profile.h"
#include "platform/ProgramFolder.h"
#include "printing/SheetGeometry.h"
#include "report/ReportPrinter.h"
#include "surface/CardPanel.h"
#include <QFileInfo>
#include <cstdio>
#include <stdexcept>

namespace {

// Exit code for a run whose arguments were accepted but whose output folder, document or PDF file
// failed; bad arguments get kExitBadArguments instead.
constexpr int kExitFailed = 1;
constexpr int kExitBadArguments = 2;

// Writes exactly one line to standard error, prefixed "kestrion: ", as the batch modes promise for
// every failure.
void PrintError(const QString& message) { std::fprintf(stderr, "kestrion: %s\n", qPrintable(message)); }

} // namespace

namespace BatchPrint {

// The report printer is aimed at `path` before the job exists, the job's background is loaded
// next, and the panel is set to zoom 1.0 before `prepare` and Run, so any zoom the panel had does
// not carry into the job.
void PrintSheetsToPdf(TGBasePanel& panel, const SheetJobSettings& settings, const QString& path,
                      const std::function<void(SheetJob&)>& prepare)
{
    TReportPrinter pdf;
    pdf.Title = QStringLiteral("Kestrion");
    pdf.OutputFileName = path;
    SheetJob job(panel, settings);
    job.LoadBackGround();
    panel.SetZoom(1.0f);
    if (prepare)
        prepare(job);
    job.Run(pdf);
    // A missing or empty file after Run counts as a write failure even when the printer itself
    // reported nothing, so the caller always gets the runtime_error.
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0)
        throw std::runtime_error(QStringLiteral("cannot write %1").arg(path).toStdString());
}

SheetJobSettings CardSettings(const CardDocument::LoadedCard& card, const CommandLine& cl)
{
    const Profile preferences(ProgramFolder::PreferencesFile());
    SheetJobSettings settings;
    settings.Layout = card.layout;
    settings.Nudges = PrinterNudges::Read(preferences);
    // Every position the layout's sheet geometry has is selected, so the PDF fills whole sheets.
    settings.Selection = PositionSelection(SheetGeometry(card.layout).PositionCount(), true);
    settings.BackgroundFile = card.backgroundFileName;
    settings.ToPrinter = true;
    settings.CropMarks = cl.cropMarks;
    if (card.back) {
        // Only a pointer into `card.back` is stored, so the card must outlive the settings and the
        // job that uses them.
        settings.BackPanel = card.back.get();
        settings.BackBackgroundFile = card.backBackgroundFileName;
        // Duplex::None, meaning --duplex was not given, falls to the long edge, like "long".
        settings.Flip = cl.duplex == CommandLine::Duplex::ShortEdge ? DuplexFlip::ShortEdge : DuplexFlip::LongEdge;
        settings.Offset = BackOffset::Read(preferences, QString());
    }
    return settings;
}

int RunPrintPdf(const CommandLine& cl)
{
    // The suffix is compared without case: "OUT.PDF" passes, while "out" or "out.pd" returns 2
    // before any file is checked or touched.
    if (QFileInfo(cl.output).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0) {
        PrintError(QStringLiteral("%1: the output must end in .pdf").arg(cl.output));
        return kExitBadArguments;
    }
    // Every failure from the checks, the load or the printing ends here as exit code 1 with its
    // message.
    try {
        BatchChecks::OutputFolder(cl.output);
        BatchChecks::CardDocument(cl.document);
        CardDocument::LoadedCard card = CardDocument::Load(cl.document);
        SheetJobSettings settings = CardSettings(card, cl);
        // --sheets and --outline are set after CardSettings, which knows nothing of them.
        settings.Sheets = cl.sheets;
        settings.OutlineOnly = cl.outline;
        PrintSheetsToPdf(*card.panel, settings, cl.output);
    } catch (const std::exception& e) {
        PrintError(QString::fromStdString(e.what()));
        return kExitFailed;
    }
    return 0;
}

} // namespace BatchPrint
