// The batch mode --merge: one card per record of a CSV or vCard file printed into a PDF file without a window.
#pragma once
#include "merge/MergePrint.h"
#include <QString>
#include <vector>

struct CommandLine;
class TGBusinessCardPanel32;

namespace BatchMerge {

// What a merge printed and what it met.
struct Outcome {
    int Records = 0;
    int Cards = 0;
    std::vector<MergeProblem> Problems;   // the source's problems, then those found while printing
    int ProblemCount = 0;
    int BlankRecords = 0;
    bool RecordsLeftOut() const;
};

// Prints the merge of `source` (every record `copies` times through `mapping`) for the card in `panel`
// on the positions of `base` into the PDF file `path`. Blank records and records too long for the card's
// QR code are left out before printing (the latter as problems). Nothing is written when no record is
// left. Throws std::runtime_error when the file cannot be written.
Outcome PrintMergeToPdf(TGBusinessCardPanel32& panel, const SheetJobSettings& base, MergeSource& source,
                        const MergeMapping& mapping, int copies, const QString& path);

// The ten personal values of the preferences' "Personal" section.
QStringList ReadPersonalValues();

// The mapping of a source with the --map FIELD=COLUMN choices applied (an empty COLUMN leaves the field
// empty). Choices naming columns of the first row make it the header. Throws std::runtime_error for a
// field or column that does not exist.
MergeMapping MappingWithChoices(MergeSource& source, const QStringList& choices);

// kestrion [--home DIR] --merge SOURCE --print-pdf OUT.pdf [--copies N] [--map FIELD=COLUMN]... FILE.QLF:
// every position of the document's layout, the preferences' nudges. One line names the columns left
// unused; each problem is one line on standard error with the source's line number; exit 0 when every
// record was printed, 1 when a record was left out (the PDF still holds the others) or a file cannot be
// read or written, 2 for bad arguments.
int RunMergePdf(const CommandLine& cl);

} // namespace BatchMerge
