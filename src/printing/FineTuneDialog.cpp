// TPrintFineTune: four panels moving the printer nudges in 1/32 inch steps within -8 .. +8.
#include "printing/FineTuneDialog.h"
#include "platform/Help.h"
#include "platform/Placement.h"
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One row per panel: the title, the object names given to the spinner and the value label, the
// explanation text, and a pointer to the PrinterNudges field the panel edits. Step and
// RefreshLabels reach that field only through this pointer.
struct PanelSpec {
    const char* title;
    const char* spinnerName;
    const char* labelName;
    const char* explanation;
    int PrinterNudges::*value;
};

// The order matters: panel i goes to grid row i / 2 and column i % 2, and the constructor reads
// the spinner names and labels back by index 0 to 3 into the named members.
const PanelSpec kPanels[] = {
    {"Top Margin nudge", "TopMarginSpinner", "lTopMarginNudge",
     "Increase or decrease to adjust where vertical printing starts. ", &PrinterNudges::TopMarginNudge},
    {"Left Margin nudge", "LeftMarginSpinner", "LLeftMarginNudge",
     "Increase or decrease to adjust where horizontal printing starts. ", &PrinterNudges::LeftMarginNudge},
    {"Vertical Spacing", "VerticalSpacingSpinner", "LVerticalSpacing",
     "Increase or decrease to adjust vertical spacing between cards.( You may need to adjust this if printing "
     "\"creeps\" between the top and bottom cards.)",
     &PrinterNudges::VerticalSpacing},
    {"Horizontal Spacing", "HorizontalSpacingSpinner", "LHorizontalSpacing",
     "Increase or decrease to adjust horizontal spacing between cards ", &PrinterNudges::HorizontalSpacing},
};

// Every spinner uses these same two names, so UpButton and DownButton must search inside one
// spinner, not the whole dialog.
const QString kUpName = QStringLiteral("Up");
const QString kDownName = QStringLiteral("Down");

QToolButton* ArrowButton(Qt::ArrowType arrow, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setObjectName(name);
    button->setFixedSize(22, 16);
    // With auto-repeat, holding an arrow keeps emitting clicked, and each click steps the value by
    // one.
    button->setAutoRepeat(true);
    return button;
}

// A title bar in the active window caption's colours.
QLabel* TitleBar(const QString& text)
{
    auto* title = new QLabel(text);
    // Without autoFillBackground the label does not paint the Window colour set below, and the bar
    // stays transparent.
    title->setAutoFillBackground(true);
    QPalette palette = title->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Active, QPalette::HighlightedText));
    title->setPalette(palette);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setContentsMargins(4, 2, 4, 2);
    return title;
}

} // namespace

// m_values is the working copy. The caller's nudges change only when Execute returns after Ok.
TPrintFineTune::TPrintFineTune(const PrinterNudges& nudges, QWidget* parent) : QDialog(parent), m_values(nudges)
{
    setWindowTitle(QStringLiteral("Printer Fine-Tuning"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* grid = new QGridLayout;
    // CreatePanel fills m_nudges[i] as it goes, so this loop must run before the labels are read
    // from m_nudges below.
    for (int i = 0; i < 4; ++i)
        grid->addWidget(CreatePanel(i), i / 2, i % 2);
    // findChild searches recursively through the panels, which are children of this dialog. Each
    // spinner name is used once, so each lookup finds its own panel's spinner.
    TopMarginSpinner = findChild<QWidget*>(QLatin1String(kPanels[0].spinnerName));
    LeftMarginSpinner = findChild<QWidget*>(QLatin1String(kPanels[1].spinnerName));
    VerticalSpacingSpinner = findChild<QWidget*>(QLatin1String(kPanels[2].spinnerName));
    HorizontalSpacingSpinner = findChild<QWidget*>(QLatin1String(kPanels[3].spinnerName));
    lTopMarginNudge = m_nudges[0].label;
    LLeftMarginNudge = m_nudges[1].label;
    LVerticalSpacing = m_nudges[2].label;
    LHorizontalSpacing = m_nudges[3].label;

    auto* main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addWidget(CreateButtonBar());
    // The height comes from the layout's size hint. The width is that hint or 460, whichever is
    // larger.
    setFixedSize(sizeHint().expandedTo(QSize(460, 0)));
    // The labels stay empty until this first refresh shows the starting values.
    RefreshLabels();
}

// The caller's nudges are overwritten only on Accepted. Cancel or closing the window returns false
// and leaves them as they were.
bool TPrintFineTune::Execute(PrinterNudges& nudges, QWidget* parent)
{
    TPrintFineTune dialog(nudges, parent);
    Placement::PlaceDialog(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    nudges = dialog.Values();
    return true;
}

// index must be 0 to 3, because kPanels and m_nudges both hold four entries.
QWidget* TPrintFineTune::CreatePanel(int index)
{
    const PanelSpec& spec = kPanels[index];
    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);

    auto* spinner = new QWidget(panel);
    spinner->setObjectName(QLatin1String(spec.spinnerName));
    auto* arrows = new QVBoxLayout(spinner);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    QToolButton* up = ArrowButton(Qt::UpArrow, kUpName, spinner);
    QToolButton* down = ArrowButton(Qt::DownArrow, kDownName, spinner);
    arrows->addWidget(up);
    arrows->addWidget(down);
    // "Up" moves printing up (or left): the nudge decreases.
    connect(up, &QToolButton::clicked, this, [this, index] { Step(index, -1); });
    // "Down" moves printing down (or right), so the nudge increases.
    connect(down, &QToolButton::clicked, this, [this, index] { Step(index, +1); });

    auto* value = new QLabel(panel);
    value->setObjectName(QLatin1String(spec.labelName));
    value->setMinimumWidth(120);
    auto* explanation = new QLabel(QString::fromLatin1(spec.explanation), panel);
    explanation->setWordWrap(true);
    explanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* row = new QHBoxLayout;
    row->addWidget(spinner);
    row->addWidget(value, 1);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 6);
    column->addWidget(TitleBar(QString::fromLatin1(spec.title)));
    auto* body = new QVBoxLayout;
    body->setContentsMargins(6, 0, 6, 0);
    body->addLayout(row);
    body->addWidget(explanation, 1);
    column->addLayout(body, 1);

    // This records which field and which label belong to this panel, for Step and RefreshLabels.
    m_nudges[size_t(index)] = Nudge{spec.value, value};
    return panel;
}

QWidget* TPrintFineTune::CreateButtonBar()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    OkButton = new QPushButton(QStringLiteral("Ok"), bar);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), bar);
    RestoreDefaultButton = new QPushButton(QStringLiteral("Restore Default"), bar);
    HelpButton = new QPushButton(QStringLiteral("Help"), bar);
    OkButton->setDefault(true);
    row->addStretch();
    for (QPushButton* b : {OkButton, CancelButton, RestoreDefaultButton, HelpButton})
        row->addWidget(b);
    // Restore Default only resets the working values and leaves the dialog open. Ok and Cancel
    // close it through accept and reject.
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(RestoreDefaultButton, &QPushButton::clicked, this, &TPrintFineTune::RestoreDefaultClick);
    connect(HelpButton, &QPushButton::clicked, this, [] { Help::ShowTopic(HelpTopic); });
    return bar;
}

// findChild returns null when the given widget has no child named "Up".
QToolButton* TPrintFineTune::UpButton(QWidget* spinner) { return spinner->findChild<QToolButton*>(kUpName); }

QToolButton* TPrintFineTune::DownButton(QWidget* spinner) { return spinner->findChild<QToolButton*>(kDownName); }

// 0 is tested first and gives "None". Inside the range, -3 gives "Decrease by 3/32"" and 5 gives
// "Increase by 5/32"". A value outside Min .. Max, such as 12 read from the preferences, gives an
// empty label.
QString TPrintFineTune::NudgeText(int nudge)
{
    if (nudge == 0)
        return QStringLiteral("None");
    if (nudge < PrinterNudges::Min || nudge > PrinterNudges::Max)
        return QString();
    const QString verb = nudge > 0 ? QStringLiteral("Increase by ") : QStringLiteral("Decrease by ");
    return verb + QString::number(qAbs(nudge)) + QStringLiteral("/32\"");
}

void TPrintFineTune::Step(int index, int delta)
{
    // The member pointer gives a reference into m_values, so the change below lands in the working
    // copy. Only the sign of delta is used.
    int& value = m_values.*(m_nudges[size_t(index)].value);
    // Values read out of range from the preferences only move back toward the range.
    if (delta < 0 && value >= PrinterNudges::Min + 1)
        --value;
    else if (delta > 0 && value < PrinterNudges::Max)
        ++value;
    RefreshLabels();
}

void TPrintFineTune::RestoreDefaultClick()
{
    // All four working values go back to a default-constructed PrinterNudges. The caller sees this
    // only if Ok follows.
    m_values = PrinterNudges();
    RefreshLabels();
}

void TPrintFineTune::RefreshLabels()
{
    // Every label is rewritten from m_values. This needs m_nudges to be filled, or the labels are
    // null.
    for (const Nudge& n : m_nudges)
        n.label->setText(NudgeText(m_values.*n.value));
}
