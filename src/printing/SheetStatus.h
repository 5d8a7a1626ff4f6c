// Texts of a running sheet job: window caption, the report's status format while printing and the final status.
#pragma once
#include <QString>

// "\r" in these texts breaks the status line, as the report's status label shows it.
namespace SheetStatus {

// Caption of the status window while the job runs: "Print Status " or "Preview Status".
QString Caption(bool toPrinter);
// The report's status format while cards are drawn ("%p" page, "%0" and "%1" the status lines).
QString ProgressFormat(bool toPrinter);
// Shown while a stopped preview winds down.
QString CancellingFormat();
// The final status: cancelled, or done with a note when the card holds effect objects (RurevArara,
// SuperText) that take the printer or previewer longer.
QString Final(bool toPrinter, bool aborted, bool hasEffectObjects, const QString& pdfPath = {});
// The final status of a job that failed (the device did not start, or an error stopped the walk).
QString Failed(bool toPrinter);

} // namespace SheetStatus
