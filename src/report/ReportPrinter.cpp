// TReportPrinter: a report printed through a system print queue or written to a PDF file.
#include "ReportPrinter.h"
#include <QFile>
#include <QPrintDialog>
#include <QPushButton>
#include <QDialogButtonBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <stdexcept>

namespace {

// Marks the end of an unbounded page range. It is the dialog's highest page, the ToPage for "all
// pages", and the copy limit when the queue can print several copies.
constexpr int kAllPagesLast = 9999;

} // namespace

// In high resolution mode, resolution() reports the printer's own dots per inch rather than the
// screen's.
TReportPrinter::TReportPrinter(QObject* parent)
    : TBaseReport(parent), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
}

TReportPrinter::~TReportPrinter()
{
    if (Painter().isActive())
        Painter().end();
}

QString TReportPrinter::PrinterName() const { return m_printer->printerName(); }

void TReportPrinter::SetPrinterName(const QString& name) { m_printer->setPrinterName(name); }

bool TReportPrinter::PrinterAvailable() const
{
    // A PDF file needs no queue, so an output file name alone is enough.
    return !OutputFileName.isEmpty() || !QPrinterInfo::availablePrinterNames().isEmpty();
}

// Const, yet it reconfigures the printer through the pointer. XDPI, DeviceMargins, the dialogs and
// DeviceBegin call it first, so each sees the report's current page size, orientation and copies.
void TReportPrinter::ApplySettings() const
{
    QPrinter& p = *m_printer;
    if (!OutputFileName.isEmpty()) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(OutputFileName);
    } else if (p.outputFormat() == QPrinter::PdfFormat) {
        p.setOutputFileName(QString());
        p.setOutputFormat(QPrinter::NativeFormat);
    }
    // Full page with zero margins puts the drawing origin at the paper's corner; the queue's real
    // limits come from DeviceMargins instead.
    p.setFullPage(true);
    p.setPageSize(PageSize());
    p.setPageOrientation(Orientation() == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    p.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Inch);
    p.setCopyCount(Copies());
    p.setDocName(Title);
}

double TReportPrinter::XDPI() const
{
    // During a job the resolution is cached, because the running printer must not be reconfigured.
    if (m_jobDpi > 0)
        return m_jobDpi;
    ApplySettings();
    return m_printer->resolution();
}

double TReportPrinter::YDPI() const { return XDPI(); }

int TReportPrinter::MaxCopies() const
{
    if (!OutputFileName.isEmpty())
        return 1;
    return m_printer->supportsMultipleCopies() ? kAllPagesLast : 1;
}

QMarginsF TReportPrinter::DeviceMargins() const
{
    // A PDF has no unprintable margins.
    if (!OutputFileName.isEmpty())
        return {};
    // A running job's printer cannot be reconfigured; its layout is already the job's.
    if (m_jobDpi == 0)
        ApplySettings();
    QPageLayout layout = m_printer->pageLayout();
    // Minimum margins come back in the layout's units, so the layout is switched to inches first.
    layout.setUnits(QPageLayout::Inch);
    return layout.minimumMargins();
}

void TReportPrinter::DeviceBegin()
{
    ApplySettings();
    // With native output and no printer name, the job fails here, before the painter starts.
    if (OutputFileName.isEmpty() && m_printer->printerName().isEmpty())
        throw std::runtime_error("No printer is available.");
    if (!Painter().begin(m_printer.get())) {
        const QString where = OutputFileName.isEmpty() ? m_printer->printerName() : OutputFileName;
        throw std::runtime_error(QStringLiteral("The print job could not be started on %1.").arg(where).toStdString());
    }
    // Cached only after begin succeeds, so a failed start leaves XDPI and DeviceMargins
    // reconfiguring as before.
    m_jobDpi = m_printer->resolution();
}

void TReportPrinter::DeviceNewPage()
{
    if (!m_printer->newPage())
        throw std::runtime_error("The printer refused a new page.");
}

void TReportPrinter::DeviceEnd(bool aborted)
{
    // Cleared first, so that queries after the job apply settings again.
    m_jobDpi = 0;
    if (aborted)
        m_printer->abort();
    Painter().end();
    // A cancelled PDF would be a broken file: take it away.
    if (aborted && !OutputFileName.isEmpty())
        QFile::remove(OutputFileName);
}

bool TReportPrinter::PrintDialog(QWidget* parent)
{
    ApplySettings();
    QPrintDialog dialog(m_printer.get(), parent);
    dialog.setMinMax(1, kAllPagesLast);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // "All pages" becomes 1 to 9999 instead of whatever range the printer holds.
    if (m_printer->printRange() == QPrinter::AllPages) {
        FromPage = 1;
        ToPage = kAllPagesLast;
    } else {
        FromPage = m_printer->fromPage();
        ToPage = m_printer->toPage();
    }
    // The copy count chosen in the dialog flows back into the report.
    SetCopies(m_printer->copyCount());
    return true;
}

bool TReportPrinter::PrinterSetupDialog(QWidget* parent)
{
    ApplySettings();
    QPrintDialog dialog(m_printer.get(), parent);
    // With file output and page range hidden, only the printer and its settings can be chosen.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setWindowTitle(QStringLiteral("Printer Setup"));
    // Qt's print dialog calls its accept button "Print"; here it only keeps the chosen settings.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    return dialog.exec() == QDialog::Accepted;
}
