// TWarnBottomMargin: warns that the printer's bottom margin may cut off the lowest cards.
#include "printing/BottomMarginWarning.h"
#include "platform/Help.h"
#include "platform/Placement.h"
#include "printing/CardLayout.h"
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The dialog has a fixed size, so the four word-wrapped messages, the checkbox and the buttons
// must all fit in 498 by 273.
constexpr QSize kClientSize(498, 273);

QLabel* Message(const QString& text, QWidget* parent)
{
    // Word wrap lets each long sentence break across lines within the fixed width.
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    // All four messages share this font, and top-left alignment keeps short text from floating in
    // the middle of its space.
    label->setFont(QFont(QStringLiteral("Arial"), 10));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// The leading space separates the figure from the colon that ends the label text.
QString InchesText(double inches) { return QLatin1Char(' ') + FormatFixed(inches, 3) + QStringLiteral(" inches"); }
} // namespace

TWarnBottomMargin::TWarnBottomMargin(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("ALERT"));
    // CustomizeWindowHint with only WindowTitleHint keeps the title bar but shows no close,
    // minimise or maximise buttons. The dialog then ends through its buttons or Escape, which
    // QDialog maps to reject.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(kClientSize);

    BotMarg = Message(QStringLiteral("Business Cards need to print to within 0.5 inches of the bottom, but the current "
                                     "printer has a bottom margin setting of :"),
                      this);
    Difference = Message(QStringLiteral("This could result in the bottom of the last two business cards being cut off "
                                        "by approximately:"),
                         this);
    Label3 = Message(QStringLiteral("If your printer driver supports it, you could change the bottom margin to 0.5 "
                                    "inches. Otherwise, you should design your cards so that the bottom portion of "
                                    "the cards is not used."),
                     this);
    Label1 = Message(QStringLiteral("(Note: some printers, including some of the HP Deskjet series, cannot print "
                                    "beyond a 0.66 inch bottom margin)"),
                     this);
    QFont italic = Label1->font();
    italic.setItalic(true);
    Label1->setFont(italic);
    DontShowCheck = new QCheckBox(QStringLiteral("Don't show this warning again"), this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    for (QWidget* w : {static_cast<QWidget*>(BotMarg), static_cast<QWidget*>(Difference),
                       static_cast<QWidget*>(Label3), static_cast<QWidget*>(Label1)})
        column->addWidget(w);
    // The stretch pushes the checkbox and the button bar to the bottom of the dialog.
    column->addStretch();
    column->addWidget(DontShowCheck);
    column->addWidget(CreateButtonBar());
}

QWidget* TWarnBottomMargin::CreateButtonBar()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    ContinueButton = new QPushButton(QStringLiteral("Continue"), bar);
    HelpButton = new QPushButton(QStringLiteral("Help"), bar);
    CancelButton = new QPushButton(QStringLiteral("Cancel Printing"), bar);
    // Continue is the default button, so Enter accepts the dialog and printing goes on.
    ContinueButton->setDefault(true);
    row->addStretch();
    for (QPushButton* b : {ContinueButton, HelpButton, CancelButton})
        row->addWidget(b);
    connect(ContinueButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // The lambda captures nothing, since HelpTopic is a compile-time constant. Showing help does
    // not close the dialog.
    connect(HelpButton, &QPushButton::clicked, this, [] { Help::ShowTopic(HelpTopic); });
    return bar;
}

void TWarnBottomMargin::SetMargins(double bottomMargin, double cutOff)
{
    // The figures are appended rather than replacing the text, so each call adds another one.
    // Confirm calls this once on a fresh dialog.
    BotMarg->setText(BotMarg->text() + InchesText(bottomMargin));
    Difference->setText(Difference->text() + InchesText(cutOff));
}

bool TWarnBottomMargin::Confirm(double bottomMargin, double cutOff, bool& showWarning, QWidget* parent)
{
    TWarnBottomMargin dialog(parent);
    // Placement happens before the texts grow and before exec shows the dialog.
    Placement::PlaceDialog(dialog);
    dialog.SetMargins(bottomMargin, cutOff);
    const bool goOn = dialog.exec() == QDialog::Accepted;
    // The checkbox is read whichever button closed the dialog, so "don't show again" holds even
    // after Cancel Printing. showWarning is only ever cleared here, never set.
    if (dialog.DontShowCheck->isChecked())
        showWarning = false;
    return goOn;
}
