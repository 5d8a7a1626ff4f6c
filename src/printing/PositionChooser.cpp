// TSelectSpecificLabels: the position chooser shown before printing.
#include "printing/PositionChooser.h"
#include "platform/Printers.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/Placement.h"
#include "printing/SheetMiniature.h"
#include "report/ReportPrinter.h"
#include <QFrame>
#include <QGroupBox>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Builds the modal "Print Cards" dialog. The left column holds a sheet miniature where card
// positions are clicked on and off. The right column holds All/None buttons, the printer name and
// setup button, the page count, crop marks and a back-options group that starts hidden, with Ok,
// Cancel and Help below. Execute builds the dialog, places it, runs it and copies the miniature's
// selection back only on Ok. The report pointer feeds the printer label and setup button, and Ok
// writes portrait orientation and the page count into it. The remaining settings are read through
// the getters while the dialog object still exists.
constexpr QSize kClientSize(461, 404);

// Makes all six push buttons of the dialog; the parent passed in owns and deletes the button.
QPushButton* Button(const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    // Enter always means Ok, whichever button has the focus.
    button->setAutoDefault(false);
    return button;
}
} // namespace

// The columns are built before anything else, because they create PaintBox1 and PrinterLabel,
// which SetSelection and ShowPrinterName use further down.
TSelectSpecificLabels::TSelectSpecificLabels(const TCardLayout& layout, const PositionSelection& selection,
                                             TReportPrinter* report, QWidget* parent)
    : QDialog(parent), m_report(report)
{
    setWindowTitle(QStringLiteral("Print Cards"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* columns = new QHBoxLayout;
    columns->addWidget(CreateSheetColumn(layout));
    // Stretch factor 1 lets the side column take any extra width, while the sheet column keeps its
    // natural width.
    columns->addWidget(CreateSideColumn(), 1);
    auto* main = new QVBoxLayout(this);
    main->addLayout(columns, 1);
    main->addWidget(CreateButtonBar());

    // The caller's selection is handed to the miniature, and Selection() later reads it back from
    // there.
    PaintBox1->SetSelection(selection);
    ShowPrinterName();
    // Larger only when the screen's pixels per inch make the miniature larger.
    setFixedSize(kClientSize.expandedTo(sizeHint()));
}

// The dialog lives on the stack, so getters such as Sheets or CropMarks cannot be read after
// Execute returns; on Cancel, `selection` is left untouched.
bool TSelectSpecificLabels::Execute(const TCardLayout& layout, PositionSelection& selection, TReportPrinter* report,
                                    QWidget* parent)
{
    TSelectSpecificLabels dialog(layout, selection, report, parent);
    Placement::PlaceDialog(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Copied out before the dialog is destroyed, because Selection() returns a reference into the
    // miniature.
    selection = dialog.Selection();
    return true;
}

QWidget* TSelectSpecificLabels::CreateSheetColumn(const TCardLayout& layout)
{
    auto* column = new QWidget(this);
    auto* box = new QVBoxLayout(column);
    box->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(QStringLiteral(" Select Cards To Print"), column);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* frame = new QFrame(column);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* inFrame = new QVBoxLayout(frame);
    inFrame->setContentsMargins(1, 1, 1, 1);
    PaintBox1 = new SheetMiniature(layout, frame);
    inFrame->addWidget(PaintBox1);
    auto* explanation = new QLabel(
        QStringLiteral("Click on individual cards to select or unselect them for printing. (red=selected)"), column);
    explanation->setWordWrap(true);
    // Fixing the label to the frame's width makes word wrap break the text at the miniature's
    // width instead of widening the column.
    explanation->setFixedWidth(frame->sizeHint().width());
    box->addWidget(title);
    box->addWidget(frame);
    box->addWidget(explanation);
    box->addStretch();
    return column;
}

QWidget* TSelectSpecificLabels::CreateSideColumn()
{
    auto* column = new QWidget(this);
    auto* box = new QVBoxLayout(column);
    box->setContentsMargins(0, 0, 0, 0);

    auto* selectRow = new QHBoxLayout;
    SelectAll = Button(QStringLiteral("&All"), column);
    Selectnone = Button(QStringLiteral("&None"), column);
    selectRow->addWidget(SelectAll);
    selectRow->addWidget(Selectnone);
    connect(SelectAll, &QPushButton::clicked, this, &TSelectSpecificLabels::SelectAllClick);
    connect(Selectnone, &QPushButton::clicked, this, &TSelectSpecificLabels::SelectnoneClick);

    auto* printer = new QGroupBox(QStringLiteral("Printer"), column);
    auto* printerBox = new QVBoxLayout(printer);
    PrinterLabel = new QLabel(printer);
    PrinterLabel->setWordWrap(true);
    // Example: with a null report, or a report whose OutputFileName is set, the button starts
    // disabled.
    PrinterSetupButton = Button(QStringLiteral("Print &Setup"), printer);
    // The printer's settings exist only for a job that goes to an installed printer, not to a PDF file.
    PrinterSetupButton->setEnabled(m_report != nullptr && m_report->OutputFileName.isEmpty()
                                   && Printers::Check(Printers::InstalledOrNone()) == Printers::Status::Available);
    printerBox->addWidget(PrinterLabel);
    printerBox->addWidget(PrinterSetupButton, 0, Qt::AlignLeft);
    connect(PrinterSetupButton, &QPushButton::clicked, this, &TSelectSpecificLabels::PrinterSetupButtonClick);

    auto* sheets = new QGroupBox(QStringLiteral("Pages"), column);
    auto* sheetsRow = new QHBoxLayout(sheets);
    pages = new QSpinBox(sheets);
    pages->setObjectName(QStringLiteral("pages"));
    // The range starts at 1, so Sheets() always returns between 1 and 99 and the report never gets
    // 0 copies.
    pages->setRange(1, MaxSheets);
    pages->setValue(1);
    auto* pagesLabel = new QLabel(QStringLiteral("Number of &pages:"), sheets);
    pagesLabel->setBuddy(pages);
    sheetsRow->addWidget(pagesLabel);
    sheetsRow->addWidget(pages);
    CropMarksCheck = new QCheckBox(QStringLiteral("C&rop marks"), column);
    CropMarksCheck->setObjectName(QStringLiteral("CropMarks"));
    CropMarksCheck->setToolTip(QStringLiteral("Marks in the sheet's margins at every cut line, for cutting plain paper"));

    box->addSpacing(20);
    box->addLayout(selectRow);
    box->addSpacing(12);
    box->addWidget(printer);
    box->addWidget(sheets);
    box->addWidget(CropMarksCheck);
    // Hidden until ShowBackOptions; while it is hidden, BackChoice reports no backs whatever the
    // box holds.
    BackOptions = new TBackOptionsBox(column);
    BackOptions->hide();
    box->addWidget(BackOptions);
    box->addStretch();
    return column;
}

QWidget* TSelectSpecificLabels::CreateButtonBar()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    OKButton = Button(QStringLiteral("Ok"), bar);
    Cancelbutton = Button(QStringLiteral("Cancel"), bar);
    Helpbutton = Button(QStringLiteral("Help"), bar);
    // With autoDefault off on every button, this makes Ok the one button that Enter presses.
    OKButton->setDefault(true);
    row->addStretch();
    for (QPushButton* b : {OKButton, Cancelbutton, Helpbutton})
        row->addWidget(b);
    connect(OKButton, &QPushButton::clicked, this, &TSelectSpecificLabels::OKButtonClick);
    // Cancel rejects directly; the report has not been touched at that point.
    connect(Cancelbutton, &QPushButton::clicked, this, &QDialog::reject);
    connect(Helpbutton, &QPushButton::clicked, this, [] { Help::ShowTopic(HelpTopic); });
    return bar;
}

// A reference into the miniature, valid only while the dialog exists.
const PositionSelection& TSelectSpecificLabels::Selection() const { return PaintBox1->Selection(); }

// The spin box's value becomes the report's copy count in OKButtonClick.
int TSelectSpecificLabels::Sheets() const { return pages->value(); }

bool TSelectSpecificLabels::CropMarks() const { return CropMarksCheck->isChecked(); }

void TSelectSpecificLabels::SetCropMarks(bool marks) { CropMarksCheck->setChecked(marks); }

void TSelectSpecificLabels::ShowBackOptions(const DuplexChoice& choice)
{
    BackOptions->SetChoice(choice);
    BackOptions->show();
    // The dialog grows to hold the group: the layout is brought up to date before it is measured.
    BackOptions->parentWidget()->layout()->invalidate();
    BackOptions->parentWidget()->updateGeometry();
    layout()->invalidate();
    layout()->activate();
    // totalSizeHint is read after activate(), so it already includes the newly shown group.
    setFixedSize(kClientSize.expandedTo(layout()->totalSizeHint()));
}

bool TSelectSpecificLabels::BackOptionsShown() const { return !BackOptions->isHidden(); }

DuplexChoice TSelectSpecificLabels::BackChoice() const
{
    DuplexChoice choice = BackOptions->Choice();
    // Example: a stored choice with PrintBacks true but the group never shown gives PrintBacks
    // false.
    choice.PrintBacks = choice.PrintBacks && BackOptionsShown();
    return choice;
}

// With no report the label stays empty.
void TSelectSpecificLabels::ShowPrinterName() { PrinterLabel->setText(m_report ? m_report->PrinterName() : QString()); }

void TSelectSpecificLabels::OKButtonClick()
{
    // The report is written before the selection is checked, so a refused Ok has already set
    // orientation and copies, and a later Ok writes them again.
    if (m_report) {
        m_report->SetOrientation(poPortrait);
        m_report->SetCopies(Sheets());
    }
    // With nothing selected the dialog stays open after the message.
    if (!Selection().Any()) {
        Dialogs::Information(QStringLiteral("You must select at least one card to print"), this);
        return;
    }
    accept();
}

void TSelectSpecificLabels::SelectAllClick() { PaintBox1->SelectAll(); }

void TSelectSpecificLabels::SelectnoneClick() { PaintBox1->SelectNone(); }

void TSelectSpecificLabels::PrinterSetupButtonClick()
{
    if (!m_report)
        return;
    m_report->PrinterSetupDialog(this);
    // The label is refreshed because the setup dialog may have changed the printer.
    ShowPrinterName();
}
