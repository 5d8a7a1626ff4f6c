// Texts of a running sheet job.
#include "printing/SheetStatus.h"

namespace SheetStatus {

QString Caption(bool toPrinter)
{
    return toPrinter ? QStringLiteral("Print Status ") : QStringLiteral("Preview Status");
}

QString ProgressFormat(bool toPrinter)
{
    // StatusString replaces "%p" with the page number and "%0" and "%1" with the report's first
    // two status texts. Each "\r" becomes a line break in the label.
    return toPrinter ? QStringLiteral("Printing Page %p\r%0\r%1") : QStringLiteral("Preparing Preview Page %p\r%0\r%1");
}

// This text has no placeholders, so the label shows the same text whatever the page.
QString CancellingFormat() { return QStringLiteral("\rCancelling...!"); }

// The checks run in order. The PDF text needs a finished printer job, so an aborted job reports
// cancellation even when a path is given, and a preview ignores the path.
QString Final(bool toPrinter, bool aborted, bool hasEffectObjects, const QString& pdfPath)
{
    // A job into a PDF file went to no printer: the status names the file instead.
    if (toPrinter && !aborted && !pdfPath.isEmpty())
        return QStringLiteral("Saved as PDF: ") + pdfPath;
    if (aborted)
        return toPrinter ? QStringLiteral("\rBusiness Card Print Canceled!")
                         : QStringLiteral("\rBusiness Card Preview Canceled!");
    // The longer-wait note is added only to a finished job, never to a cancelled one.
    if (hasEffectObjects)
        return toPrinter ? QStringLiteral("Print job completed and sent to printer!\r\rNote: this design contains "
                                          "complex shapes or text.\rPlease be patient while the printer produces "
                                          "its\routput...")
                         : QStringLiteral("Business Card preview ready to view!\r\rNote: To save time, only a single "
                                          "card is previewed\r\r** This design contains complex shapes or "
                                          "text.\rPlease be patient while the previewer prepares\rthe viewing page");
    return toPrinter ? QStringLiteral("Print job completed and sent to printer!")
                     : QStringLiteral("\rBusiness Card preview ready!\r\rNote: To save time, only a single card is "
                                      "previewed");
}

QString Failed(bool toPrinter)
{
    // The same two texts are used whichever way the job failed.
    return toPrinter ? QStringLiteral("\rBusiness Card Print Failed!") : QStringLiteral("\rBusiness Card Preview Failed!");
}

} // namespace SheetStatus
