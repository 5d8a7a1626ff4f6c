// The batch mode --print-pdf: a card document's sheets printed into a PDF file without a window.
#pragma once
#include "printing/SheetJob.h"
#include <QString>
#include <functional>

struct CommandLine;
namespace CardDocument {
struct LoadedCard;
}

namespace BatchPrint {

// Prints `settings` for the card in `panel` into the PDF file `path` at the layout's paper size.
// Throws std::runtime_error when the file cannot be written. `prepare` may connect the job before it runs.
void PrintSheetsToPdf(TGBasePanel& panel, const SheetJobSettings& settings, const QString& path,
                      const std::function<void(SheetJob&)>& prepare = {});

// What a batch job prints of a card: its layout and background at every position with the preferences'
// nudges; a card with a back prints its backs, turned as --duplex says (long edge unless "short"), moved by
// the preferences' back offset for a PDF file.
SheetJobSettings CardSettings(const CardDocument::LoadedCard& card, const CommandLine& cl);

// kestrion [--home DIR] --print-pdf OUT.pdf [--sheets N] [--outline] FILE.QLF: the document with its
// companion layout and background, the preferences' nudges and every position. 0 on success, otherwise
// one line on standard error and a non-zero exit code.
int RunPrintPdf(const CommandLine& cl);

} // namespace BatchPrint
