// The batch mode --merge: one card per record of a CSV or vCard file printed into a PDF file without a window.
#include "app/BatchMerge.h"
#include "app/BatchChecks.h"
#include "app/BatchPrint.h"
#include "document/CardDocument.h"
#include "app/CommandLine.h"
#include "merge/ColumnNames.h"
#include "objects/qrcode/PersonalFields.h"
#include "platform/Profile.h"
#include "platform/ProgramFolder.h"
#include "printing/SheetGeometry.h"
#include "surface/CardPanel.h"
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>
#include <stdexcept>

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitBadArguments = 2;

void PrintError(const QString& message) { std::fprintf(stderr, "kestrion: %s\n", qPrintable(message)); }

// A --map choice that names no field or column.
struct BadArgument : std::runtime_error {
    // A separate type so that RunMergePdf can catch it first and exit with 2 (bad arguments),
    // while every other exception exits with 1.
    explicit BadArgument(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The field a --map choice names by its key or label ("Phone1", "Phone 1", "email").
int FieldNamed(const QString& name)
{
    // Both sides go through ColumnNames::Key, so the name matches a field's key or its label under
    // the same normalisation; the lowest matching field index wins, and -1 means no merge field
    // has that name.
    const QString key = ColumnNames::Key(name);
    for (int f = 0; f < PersonalFields::kMergeCount; ++f)
        if (key == ColumnNames::Key(PersonalFields::Key(f)) || key == ColumnNames::Key(PersonalFields::Label(f)))
            return f;
    return -1;
}

// The merge fields' keys in index order, listed in the error for an unknown --map field.
QStringList FieldKeys()
{
    QStringList keys;
    for (int f = 0; f < PersonalFields::kMergeCount; ++f)
        keys << PersonalFields::Key(f);
    return keys;
}

} // namespace

namespace BatchMerge {

bool Outcome::RecordsLeftOut() const
{
    // True as soon as one problem left a record out; an empty problem list gives false.
    for (const MergeProblem& problem : Problems)
        if (problem.RecordLeftOut)
            return true;
    return false;
}

Outcome PrintMergeToPdf(TGBusinessCardPanel32& panel, const SheetJobSettings& base, MergeSource& source,
                        const MergeMapping& mapping, int copies, const QString& path)
{
    Outcome outcome;
    // The mapping is set on the source before the too-long search and the record count, which both
    // read the source.
    source.SetMapping(mapping);
    std::vector<MergeProblem> late;
    {
        // The inner block ends the binding and the backs at its closing brace, before the outcome
        // is filled from the source.
        MergeBinding binding(panel);
        // The back of each card shows its front's record.
        std::optional<MergeBacks> backs;
        if (base.BackPanel)
            backs.emplace(*base.BackPanel);
        // Records with values too long for their objects are found before printing and handed to
        // LeaveOut; they also seed late, so they are reported after the source's own problems.
        const std::vector<MergeProblem> tooLong =
            MergePrint::FindTooLong(source, mapping, binding, backs ? &backs->Binding() : nullptr);
        MergePrint::LeaveOut(source, tooLong);
        MergePrint::MergeJob merge;
        merge.Source = &source;
        merge.Mapping = mapping;
        merge.Copies = copies;
        merge.Records = outcome.Records = source.CountRecords();
        late = tooLong;
        // With no record left, no sheet job runs, no PDF is written, and Cards keeps its default.
        if (outcome.Records > 0) {
            MergeCards cards(source, mapping, copies);
            BatchPrint::PrintSheetsToPdf(panel, MergePrint::Settings(base, merge), path,
                                         [&](SheetJob& job) {
                                             // late is captured by reference, so anything Connect
                                             // adds to it during the job reaches the outcome.
                                             MergePrint::Connect(job, cards, binding, late, backs ? &*backs : nullptr);
                                         });
            outcome.Cards = cards.CardsTaken();
        }
    }
    outcome.Problems = source.Problems();
    // The count is the source's own count plus late, and it can exceed the list the source keeps;
    // RunMergePdf prints the difference as "more problems".
    outcome.ProblemCount = source.ProblemCount() + int(late.size());
    outcome.Problems.insert(outcome.Problems.end(), late.begin(), late.end());
    outcome.BlankRecords = source.BlankRecords();
    return outcome;
}

QStringList ReadPersonalValues()
{
    // One string per personal field from the Personal section of the preferences, in field index
    // order.
    const Profile ini(ProgramFolder::PreferencesFile());
    QStringList values;
    for (int f = 0; f < PersonalFields::kPersonalCount; ++f)
        values << ini.ReadString(QStringLiteral("Personal"), PersonalFields::Key(f));
    return values;
}

MergeMapping MappingWithChoices(MergeSource& source, const QStringList& choices)
{
    // Names are compared trimmed and without regard to case; the first match is returned, and -1
    // when there is none.
    auto find = [](const QStringList& names, const QString& name) {
        for (int i = 0; i < names.size(); ++i)
            if (names[i].trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    // Columns named in the choices settle whether the first row names the columns: "Column 2" that the first
    // row does not hold makes it data.
    static const QRegularExpression numbered(QStringLiteral("^\\s*column\\s+\\d+\\s*$"), QRegularExpression::CaseInsensitiveOption);
    // With no choices this stays false, so the source's own first-row setting is left alone.
    // Choices that all name first-row columns make the first row names (false is passed); one
    // "Column 2" the first row lacks makes it data (true is passed); any other mix leaves the
    // setting unchanged.
    bool allInFirstRow = !choices.isEmpty();
    bool numberedColumn = false;
    for (const QString& choice : choices) {
        // Everything after the first '=' (further '=' included), empty when the choice has no '='.
        const QString column = choice.section(QLatin1Char('='), 1);
        // A choice with no column, such as "Phone1=", does not count against the first row.
        const bool inFirstRow = column.isEmpty() || find(source.FirstRow(), column) >= 0;
        allInFirstRow = allInFirstRow && inFirstRow;
        numberedColumn = numberedColumn || (!inFirstRow && numbered.match(column).hasMatch());
    }
    if (allInFirstRow || numberedColumn)
        source.SetFirstRowIsData(numberedColumn);
    // Each choice then overrides one field of the default mapping; a later choice for the same
    // field replaces an earlier one.
    MergeMapping mapping = source.DefaultMapping();
    for (const QString& choice : choices) {
        const QString fieldName = choice.section(QLatin1Char('='), 0, 0);
        const QString column = choice.section(QLatin1Char('='), 1);
        const int field = FieldNamed(fieldName);
        if (field < 0)
            throw BadArgument(QStringLiteral("--map %1: no field is named %2 (fields: %3)")
                                  .arg(choice, fieldName, FieldKeys().join(QStringLiteral(", "))));
        // An empty column passes -1 for the field instead of failing.
        const int index = column.isEmpty() ? -1 : find(source.Columns(), column);
        if (!column.isEmpty() && index < 0)
            throw BadArgument(QStringLiteral("--map %1: no column is named %2 (columns: %3)")
                                  .arg(choice, column, source.Columns().join(QStringLiteral(", "))));
        mapping.SetColumn(field, index);
    }
    return mapping;
}

int RunMergePdf(const CommandLine& cl)
{
    // The suffix is compared without regard to case, so "cards.PDF" is accepted.
    if (QFileInfo(cl.output).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0) {
        PrintError(QStringLiteral("%1: the output must end in .pdf").arg(cl.output));
        return kExitBadArguments;
    }
    try {
        BatchChecks::OutputFolder(cl.output);
        std::unique_ptr<MergeSource> source = MergeSource::Open(cl.merge);
        // The mapping is settled before the card document is read, so a --map mistake exits with 2
        // without touching the document.
        const MergeMapping mapping = MappingWithChoices(*source, cl.maps);
        if (!mapping.AnyField()) {
            PrintError(QStringLiteral("%1: no column names a personal field (columns: %2); name them with --map FIELD=COLUMN")
                           .arg(cl.merge, source->Columns().join(QStringLiteral(", "))));
            return kExitFailed;
        }
        // Columns no field uses only get a warning line and do not stop the run.
        QStringList unused;
        for (int column : mapping.UnusedColumns(int(source->Columns().size())))
            unused << source->Columns()[column];
        if (!unused.isEmpty())
            PrintError(QStringLiteral("%1: columns not used: %2").arg(cl.merge, unused.join(QStringLiteral(", "))));
        BatchChecks::CardDocument(cl.document);
        CardDocument::LoadedCard card = CardDocument::Load(cl.document);
        card.panel->SetPersonalInformation(ReadPersonalValues());
        // The back shows the same personal values as the front.
        if (card.back)
            card.back->SetPersonalInformation(card.panel->PersonalInformation());
        const SheetJobSettings settings = BatchPrint::CardSettings(card, cl);
        const Outcome outcome = PrintMergeToPdf(*card.panel, settings, *source, mapping, cl.copies, cl.output);
        for (const MergeProblem& problem : outcome.Problems)
            PrintError(cl.merge + QStringLiteral(": ") + MergeSource::Describe(problem));
        if (outcome.ProblemCount > int(outcome.Problems.size()))
            PrintError(QStringLiteral("%1: %2 more problems").arg(cl.merge).arg(outcome.ProblemCount - int(outcome.Problems.size())));
        if (outcome.BlankRecords > 0)
            PrintError(QStringLiteral("%1: blank records skipped: %2").arg(cl.merge).arg(outcome.BlankRecords));
        // Warnings are printed first; then no record at all, or any record left out, gives exit
        // code 1.
        if (outcome.Records == 0) {
            PrintError(QStringLiteral("%1: no record to print").arg(cl.merge));
            return kExitFailed;
        }
        return outcome.RecordsLeftOut() ? kExitFailed : 0;
    } catch (const BadArgument& e) {
        PrintError(QString::fromStdString(e.what()));
        return kExitBadArguments;
    } catch (const std::exception& e) {
        PrintError(QString::fromStdString(e.what()));
        return kExitFailed;
    }
}

} // namespace BatchMerge
