// TReportPrinter: a report printed through a system print queue or written to a PDF file.
#pragma once
#include "BaseReport.h"
#include <memory>

class QPrinter;
class QWidget;

// Prints through QPrinter. With OutputFileName set the job becomes a PDF file instead. Page size,
// orientation and copies are applied to the printer when the job starts; drawing always addresses the
// whole paper, and the queue's unprintable margins are reported through LeftWaste() and friends.
class TReportPrinter : public TBaseReport {
    Q_OBJECT
public:
    explicit TReportPrinter(QObject* parent = nullptr);
    ~TReportPrinter() override;

    QString OutputFileName;   // PDF output when not empty

    QPrinter& Printer() { return *m_printer; }
    QString PrinterName() const;
    void SetPrinterName(const QString& name);
    bool PrinterAvailable() const;

    double XDPI() const override;
    double YDPI() const override;
    int MaxCopies() const override;

    // The system's print dialog: copies and page range. "All pages" gives the range 1 to 9999.
    bool PrintDialog(QWidget* parent);
    // The system's printer setup: the chosen printer and its settings apply to later jobs.
    bool PrinterSetupDialog(QWidget* parent);
    int FromPage = 1;
    int ToPage = 9999;

protected:
    void DeviceBegin() override;
    void DeviceNewPage() override;
    void DeviceEnd(bool aborted) override;
    QMarginsF DeviceMargins() const override;

private:
    void ApplySettings() const;

    std::unique_ptr<QPrinter> m_printer;
    int m_jobDpi = 0;   // the printer's resolution while a job runs
};
