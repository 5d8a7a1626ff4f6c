// TLabelPrinter: the print status window running one print, preview or outline job.
#include "printing/PrintStatusWindow.h"
#include "report/ReportPrinter.h"
#include "platform/Dialogs.h"
#include "printing/SheetStatus.h"
#include "report/BaseReport.h"
#include "surface/CardPanel.h"
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

namespace {
// Shows a fixed-size status window while one sheet job runs against a TBaseReport. The constructor
// builds the job from the card panel and settings. The first show queues FormActivate with a
// zero-delay timer, so the show event finishes before the job runs. FormActivate lends
// RStatusLabel to the report, runs the job, turns the button into OK and writes the final status.
// While the job runs, OnCard and processEvents keep the labels current and the Cancel/Stop button
// responsive. m_started and m_finished decide whether the button and Escape close the window or
// cancel the job.
constexpr QSize kClientSize(364, 227);
constexpr QSize kButtonSize(90, 34);
const QString kCancelCaption = QStringLiteral("Cancel");
const QString kStopCaption = QStringLiteral("Stop");
const QString kOkCaption = QStringLiteral("OK");
} // namespace

// CustomizeWindowHint with only a title hint leaves the title bar without a close button, so
// closing goes through the button or Escape.
TLabelPrinter::TLabelPrinter(TGBusinessCardPanel32& panel, TBaseReport& report, SheetJobSettings settings,
                             QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_panel(panel),
      m_report(report),
      m_job(std::make_unique<SheetJob>(panel, std::move(settings)))
{
    setObjectName(QStringLiteral("LabelPrinter"));
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(8);
    setFont(f);
    setFixedSize(kClientSize);
    const bool toPrinter = m_job->Settings().ToPrinter;
    setWindowTitle(toPrinter ? QStringLiteral("Print Status") : QStringLiteral("Preview Status"));

    RStatusPanel = new QFrame(this);
    RStatusPanel->setObjectName(QStringLiteral("RStatusPanel"));
    RStatusPanel->setFrameShape(QFrame::StyledPanel);
    RStatusPanel->setFrameShadow(QFrame::Sunken);
    RStatusLabel = new QLabel(RStatusPanel);
    RStatusLabel->setObjectName(QStringLiteral("RStatusLabel"));
    RStatusLabel->setAlignment(Qt::AlignCenter);
    Extralabel = new QLabel(RStatusPanel);
    Extralabel->setObjectName(QStringLiteral("Extralabel"));
    Extralabel->setAlignment(Qt::AlignCenter);
    auto* panelLayout = new QVBoxLayout(RStatusPanel);
    panelLayout->addWidget(RStatusLabel, 1);
    panelLayout->addWidget(Extralabel);

    // "Cancel" for a printer job, "Stop" for a preview job.
    CancelButton = new QPushButton(toPrinter ? kCancelCaption : kStopCaption, this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setFixedSize(kButtonSize);
    connect(CancelButton, &QPushButton::clicked, this, &TLabelPrinter::CancelButtonClick);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CancelButton);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RStatusPanel, 1);
    layout->addLayout(buttons);

    // Called for each card with its status text; processEvents repaints and lets clicks on the
    // button through in the middle of the job.
    m_job->OnCard = [this](const QString& status) {
        Extralabel->setText(status);
        QApplication::processEvents();
    };
}

TLabelPrinter::~TLabelPrinter()
{
    // Cleared only if the report still points at this window's label, so the report is never left
    // holding a deleted widget.
    if (m_report.StatusLabel == RStatusLabel)
        m_report.StatusLabel = nullptr;
}

// True when either the report was aborted or the job was stopped.
bool TLabelPrinter::Aborted() const { return m_report.Aborted() || m_job->Stopped(); }

void TLabelPrinter::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    QTimer::singleShot(0, this, &TLabelPrinter::FormActivate);
}

void TLabelPrinter::FormActivate()
{
    // Later activations must not run the job a second time.
    if (m_started)
        return;
    m_started = true;
    const bool toPrinter = m_job->Settings().ToPrinter;
    setWindowTitle(SheetStatus::Caption(toPrinter));
    m_report.StatusLabel = RStatusLabel;
    m_job->LoadBackGround();
    QString failure;
    try {
        // A throwing job is caught so the window still reaches its finished state.
        m_job->Run(m_report);
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    }
    // Pending events are handled before the labels switch to the final state.
    QApplication::processEvents();
    Extralabel->clear();
    CancelButton->setText(kOkCaption);
    m_finished = true;
    m_failed = !failure.isEmpty();
    ShowFinalStatus();
    // The job's error is told after the window shows how the job ended.
    if (!failure.isEmpty())
        Dialogs::Error(failure, QStringLiteral("Error"), this);
}

void TLabelPrinter::ShowFinalStatus()
{
    const bool toPrinter = m_job->Settings().ToPrinter;
    // Example: a failed job shows the failure text even if it was also aborted.
    m_report.StatusFormat = m_failed ? SheetStatus::Failed(toPrinter)
                                     : SheetStatus::Final(toPrinter, Aborted(), m_panel.HasEffectObjects(), PdfPath());
    m_report.UpdateStatus();
}

QString TLabelPrinter::PdfPath() const
{
    // A path exists only when the report is a TReportPrinter with an output file name.
    const auto* printer = dynamic_cast<const TReportPrinter*>(&m_report);
    return printer ? printer->OutputFileName : QString();
}

void TLabelPrinter::CancelButtonClick()
{
    // Before the job starts or after it ends, the button just closes the window.
    if (m_finished || !m_started) {
        accept();
        return;
    }
    if (m_job->Settings().ToPrinter) {
        // For a printer job, the report is aborted only after confirmation, and the job itself is
        // not stopped.
        if (Dialogs::Question(QStringLiteral("Cancel Business Card Printing?"), QStringLiteral("Confirm"), this))
            m_report.Abort();
        return;
    }
    // For a preview, the job stops without asking and the status shows it is cancelling.
    m_job->Stop();
    m_report.Abort();
    m_report.StatusFormat = SheetStatus::CancellingFormat();
    m_report.UpdateStatus();
    QApplication::processEvents();
}

void TLabelPrinter::reject()
{
    // Escape and the window's close ask to cancel a running job instead of leaving it behind.
    if (m_started && !m_finished) {
        CancelButtonClick();
        return;
    }
    QDialog::reject();
}
