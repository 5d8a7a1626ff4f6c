// The batch mode --merge: one card per record of a CSV or vCard file printed into a PDF file without a window.
#include "app/BatchMerge.h"
#include "app/BatchPrint.h"
#include "document/CardDocument.h"
#include "app/CommandLine.h"
#include "objects/qrcode/PersonalFields.h"
#include "platform/Profile.h"
#include "platform/ProgramFolder.h"
#include "printing/SheetGeometry.h"
#include "surface/CardPanel.h"
#include <QFileInfo>
#include <cstdio>
#include <stdexcept>

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitBadArguments = 2;

void PrintError(const QString& message) { std::fprintf(stderr, "kestrion: %s\n", qPrintable(message)); }

} // namespace

namespace BatchMerge {

bool Outcome::RecordsLeftOut() const
{
    for (const MergeProblem& problem : Problems)
        if (problem.RecordLeftOut)
            return true;
    return false;
}

Outcome PrintMergeToPdf(TGBusinessCardPanel32& panel, const SheetJobSettings& base, MergeSource& source,
                        const MergeMapping& mapping, int copies, const QString& path)
{
    Outcome outcome;
    MergePrint::MergeJob merge;
    merge.Source = &source;
    merge.Mapping = mapping;
    merge.Copies = copies;
    merge.Records = outcome.Records = source.CountRecords();
    std::vector<MergeProblem> late;
    {
        MergeBinding binding(panel);
        MergeCards cards(source, mapping, copies);
        BatchPrint::PrintSheetsToPdf(panel, MergePrint::Settings(base, merge), path,
                                     [&](SheetJob& job) { MergePrint::Connect(job, cards, binding, late); });
        outcome.Cards = cards.CardsTaken();
    }
    outcome.Problems = source.Problems();
    outcome.ProblemCount = source.ProblemCount() + int(late.size());
    outcome.Problems.insert(outcome.Problems.end(), late.begin(), late.end());
    return outcome;
}

QStringList ReadPersonalValues()
{
    const Profile ini(ProgramFolder::PreferencesFile());
    QStringList values;
    for (int f = 0; f < PersonalFields::kPersonalCount; ++f)
        values << ini.ReadString(QStringLiteral("Personal"), PersonalFields::Key(f));
    return values;
}

int RunMergePdf(const CommandLine& cl)
{
    if (QFileInfo(cl.output).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0) {
        PrintError(QStringLiteral("%1: the output must end in .pdf").arg(cl.output));
        return kExitBadArguments;
    }
    try {
        std::unique_ptr<MergeSource> source = MergeSource::Open(cl.merge);
        const MergeMapping mapping = MergeMapping::FromColumns(source->Columns());
        if (!mapping.AnyField()) {
            PrintError(QStringLiteral("%1: no column names a personal field (columns: %2)")
                           .arg(cl.merge, source->Columns().join(QStringLiteral(", "))));
            return kExitFailed;
        }
        CardDocument::LoadedCard card = CardDocument::Load(cl.document);
        card.panel->SetPersonalInformation(ReadPersonalValues());
        SheetJobSettings settings;
        settings.Layout = card.layout;
        settings.Nudges = PrinterNudges::Read(Profile(ProgramFolder::PreferencesFile()));
        settings.Selection = PositionSelection(SheetGeometry(card.layout).PositionCount(), true);
        settings.BackgroundFile = card.backgroundFileName;
        settings.ToPrinter = true;
        settings.CropMarks = cl.cropMarks;
        if (source->CountRecords() == 0) {
            for (const MergeProblem& problem : source->Problems())
                PrintError(cl.merge + QStringLiteral(": ") + MergeSource::Describe(problem));
            PrintError(QStringLiteral("%1: no record to print").arg(cl.merge));
            return kExitFailed;
        }
        const Outcome outcome = PrintMergeToPdf(*card.panel, settings, *source, mapping, cl.copies, cl.output);
        for (const MergeProblem& problem : outcome.Problems)
            PrintError(cl.merge + QStringLiteral(": ") + MergeSource::Describe(problem));
        if (outcome.ProblemCount > int(outcome.Problems.size()))
            PrintError(QStringLiteral("%1: %2 more problems").arg(cl.merge).arg(outcome.ProblemCount - int(outcome.Problems.size())));
        return outcome.RecordsLeftOut() ? kExitFailed : 0;
    } catch (const std::exception& e) {
        PrintError(QString::fromStdString(e.what()));
        return kExitFailed;
    }
}

} // namespace BatchMerge
