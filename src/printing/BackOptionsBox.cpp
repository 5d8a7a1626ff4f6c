// TBackOptionsBox: print the backs, the printer's way of turning the sheet, and the back offset in 1/32 inch.
#include "printing/BackOptionsBox.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
QSpinBox* OffsetEdit(const QString& name, QWidget* parent)
{
    auto* edit = new QSpinBox(parent);
    edit->setObjectName(name);
    // QSpinBox clamps any value outside Min..Max, so SetChoice can never show an offset beyond
    // that range.
    edit->setRange(BackOffset::Min, BackOffset::Max);
    edit->setSuffix(QStringLiteral("/32 in"));
    // Both offset boxes share range, suffix and tooltip, and only their object names tell them
    // apart.
    edit->setToolTip(QStringLiteral("Moves every card on the back of the sheet, in 1/32 inch, to match a printer "
                                    "that does not print the back exactly behind the front (see Print Alignment Test)"));
    return edit;
}
} // namespace

TBackOptionsBox::TBackOptionsBox(QWidget* parent) : QGroupBox(QStringLiteral("Backs"), parent)
{
    setObjectName(QStringLiteral("BackOptions"));
    PrintBacksCheck = new QCheckBox(QStringLiteral("Print &backs"), this);
    PrintBacksCheck->setObjectName(QStringLiteral("PrintBacks"));
    LongEdgeRadio = new QRadioButton(QStringLiteral("Flip on &long edge"), this);
    ShortEdgeRadio = new QRadioButton(QStringLiteral("Flip on s&hort edge"), this);
    ManualRadio = new QRadioButton(QStringLiteral("&Manual: print the backs after reinserting the sheets"), this);
    LongEdgeRadio->setObjectName(QStringLiteral("FlipLongEdge"));
    ShortEdgeRadio->setObjectName(QStringLiteral("FlipShortEdge"));
    ManualRadio->setObjectName(QStringLiteral("FlipManual"));
    // QButtonGroup is exclusive by default, so checking one flip radio clears the other two. The
    // group is parented to the box.
    auto* flips = new QButtonGroup(this);
    for (QRadioButton* radio : {LongEdgeRadio, ShortEdgeRadio, ManualRadio})
        flips->addButton(radio);
    HorizontalOffset = OffsetEdit(QStringLiteral("BackOffsetHorizontal"), this);
    VerticalOffset = OffsetEdit(QStringLiteral("BackOffsetVertical"), this);

    auto* offsets = new QGridLayout;
    auto* title = new QLabel(QStringLiteral("Back offset:"), this);
    auto* across = new QLabel(QStringLiteral("&Across"), this);
    auto* down = new QLabel(QStringLiteral("&Down"), this);
    // The buddies make the Alt+A and Alt+D mnemonics of "&Across" and "&Down" move focus to their
    // spin boxes.
    across->setBuddy(HorizontalOffset);
    down->setBuddy(VerticalOffset);
    offsets->addWidget(title, 0, 0, 1, 2);
    offsets->addWidget(across, 1, 0);
    offsets->addWidget(HorizontalOffset, 1, 1);
    offsets->addWidget(down, 2, 0);
    offsets->addWidget(VerticalOffset, 2, 1);

    auto* box = new QVBoxLayout(this);
    box->addWidget(PrintBacksCheck);
    for (QRadioButton* radio : {LongEdgeRadio, ShortEdgeRadio, ManualRadio})
        box->addWidget(radio);
    box->addLayout(offsets);
    // toggled is emitted only when the check state actually changes, so SetChoice calls
    // EnableChoices itself rather than relying on this connection.
    connect(PrintBacksCheck, &QCheckBox::toggled, this, &TBackOptionsBox::EnableChoices);
    // The default choice checks "Print backs" and the long-edge radio and sets the default offset,
    // so the box never starts with no flip radio checked.
    SetChoice(DuplexChoice());
}

void TBackOptionsBox::SetChoice(const DuplexChoice& choice)
{
    PrintBacksCheck->setChecked(choice.PrintBacks);
    LongEdgeRadio->setChecked(choice.Flip == DuplexFlip::LongEdge);
    ShortEdgeRadio->setChecked(choice.Flip == DuplexFlip::ShortEdge);
    ManualRadio->setChecked(choice.Flip == DuplexFlip::Manual);
    HorizontalOffset->setValue(choice.Offset.Horizontal);
    VerticalOffset->setValue(choice.Offset.Vertical);
    EnableChoices();
}

DuplexChoice TBackOptionsBox::Choice() const
{
    DuplexChoice choice;
    choice.PrintBacks = PrintBacksCheck->isChecked();
    // ShortEdge and Manual are tested first, and anything else, including no radio checked, reads
    // as LongEdge.
    choice.Flip = ShortEdgeRadio->isChecked() ? DuplexFlip::ShortEdge
                  : ManualRadio->isChecked()  ? DuplexFlip::Manual
                                              : DuplexFlip::LongEdge;
    choice.Offset.Horizontal = HorizontalOffset->value();
    choice.Offset.Vertical = VerticalOffset->value();
    return choice;
}

void TBackOptionsBox::EnableChoices()
{
    const bool on = PrintBacksCheck->isChecked();
    // An explicit initializer_list is needed because the list mixes radio-button and spin-box
    // pointers. The "Print backs" box itself is left enabled so it can be turned back on.
    for (QWidget* w : std::initializer_list<QWidget*>{LongEdgeRadio, ShortEdgeRadio, ManualRadio, HorizontalOffset, VerticalOffset})
        w->setEnabled(on);
}
