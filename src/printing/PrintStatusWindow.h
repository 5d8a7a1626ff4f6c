// TLabelPrinter: the print status window that runs one sheet job and shows its progress and outcome.
#pragma once
#include "printing/SheetJob.h"
#include <QDialog>
#include <memory>

class QFrame;
class QLabel;
class QPushButton;
class TBaseReport;
class TGBusinessCardPanel32;

class TLabelPrinter : public QDialog {
    Q_OBJECT
public:
    // `report` is the active report: the printer (or PDF) when printing, a filer when previewing.
    TLabelPrinter(TGBusinessCardPanel32& panel, TBaseReport& report, SheetJobSettings settings,
                  QWidget* parent = nullptr);
    ~TLabelPrinter() override;

    // Runs the job the first time the window is activated; later activations (a question box closing
    // over it) do nothing.
    void FormActivate();
    void CancelButtonClick();

    bool JobStarted() const { return m_started; }
    bool JobFinished() const { return m_finished; }
    bool Aborted() const;
    // True when the job ended with an error (told in an error box; the status says it failed).
    bool Failed() const { return m_failed; }
    SheetJob& Job() { return *m_job; }

    QFrame* RStatusPanel;
    QLabel* RStatusLabel;
    QLabel* Extralabel;
    QPushButton* CancelButton;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void ShowFinalStatus();

    TGBusinessCardPanel32& m_panel;
    // The PDF file the job writes, or empty when it goes to a printer or a preview.
    QString PdfPath() const;
    TBaseReport& m_report;
    std::unique_ptr<SheetJob> m_job;
    bool m_started = false;
    bool m_finished = false;
    bool m_failed = false;
};
