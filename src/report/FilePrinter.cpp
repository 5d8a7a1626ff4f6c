// TFilePrinter: prints a recorded report job on a report printer (print queue or PDF).
#include "FilePrinter.h"
#include "ReportPrinter.h"
#include <QPainter>
#include <QScopeGuard>

TFilePrinter::TFilePrinter(QObject* parent) : QObject(parent) {}

bool TFilePrinter::Execute(const QByteArray& stream, TReportPrinter& printer)
{
    return Execute(TReportRecording::FromBytes(stream), printer);
}

bool TFilePrinter::Execute(const TReportRecording& recording, TReportPrinter& printer)
{
    // With the defaults, the range becomes 1 .. page count. An empty recording gives last < first,
    // and a busy printer also returns false, before anything on the printer changes.
    const int first = qMax(1, FirstPage);
    const int last = qMin(recording.PageCount(), LastPage);
    if (first > last || printer.Printing())
        return false;
    // The paper follows the first printed page; a wide page prints on landscape paper.
    const QSizeF inches = recording.Pages[size_t(first - 1)].PageInches;
    // A wide page, such as 11 x 8.5 inches, sets the paper to 8.5 x 11 in landscape orientation.
    const bool wide = inches.width() > inches.height();
    printer.SetPageSize(QPageSize(wide ? inches.transposed() : inches, QPageSize::Inch));
    printer.SetOrientation(wide ? poLandscape : poPortrait);
    // The printer's own OnPrint is moved aside, and the scope guard puts it back when Execute
    // returns or throws. The lambda captures locals by reference, which is only valid during
    // Execute.
    auto previous = std::move(printer.OnPrint);
    printer.OnPrint = [&](TBaseReport& report) {
        // An abort stops the loop between pages. NewPage is called only before the second and
        // later pages.
        for (int n = first; n <= last && !report.Aborted(); ++n) {
            if (n > first)
                report.NewPage();
            const TRecordedPage& page = recording.Pages[size_t(n - 1)];
            report.StretchDrawPicture(0, 0, page.PageInches.width(), page.PageInches.height(), page.Picture,
                                      page.DeviceSize());
        }
    };
    auto restore = qScopeGuard([&] { printer.OnPrint = std::move(previous); });
    return printer.Execute();
}
