// TEditCardLayout: the card layout dialog with predefined layouts, inch/millimetre switching and validation.
#include "printing/LayoutDialog.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/Placement.h"
#include "printing/LengthEdit.h"
#include "printing/PredefinedLayouts.h"
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <functional>

namespace {
// The dialog is locked to this size by setFixedSize.
constexpr QSize kClientSize(435, 362);
// These are the decimals the length edits show in each unit. MMButtonClick and InchesbuttonClick
// switch between them.
constexpr int kInchDecimals = 3;
constexpr int kMillimetreDecimals = 2;
constexpr int kVisibleLayoutRows = 21;
// Only index 0 (Letter) and index 1 (A4) map to a paper value. Index 2 maps to none, so
// FillEditsFromValues and OkButtonClick leave Papersize unchanged there.
const char* const kPaperItems[] = {"Letter (8.5 x 11\")", "A4 (210 x 297mm)", ""};

// A dotted outline picturing a card in one orientation.
class DottedOutline : public QWidget {
public:
    DottedOutline(QSize outline, QWidget* parent) : QWidget(parent), m_outline(outline) { setFixedSize(outline); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        // The rectangle is shrunk by one pixel so that its right and bottom lines fall inside the
        // widget.
        p.drawRect(QRect(QPoint(0, 0), m_outline - QSize(1, 1)));
    }

private:
    QSize m_outline;
};

// One validation rule of the record and the message shown when it fails.
struct ValidationRule {
    // Returns true when the record breaks this rule.
    std::function<bool(const TCardLayout&)> fails;
    const char* message;
};

// The rules are checked in this order, and only the first failure is reported. The thresholds are
// in inches, because OkButtonClick converts the record to inches before ValidCard runs. The pitch
// rules apply only with two or more cards in that direction: Across 1 with HPitch 0 passes, while
// Across 3 with HPitch 1.9 and Width 2 fails.
const ValidationRule kRules[] = {
    {[](const TCardLayout& l) { return l.Height < 0.3f; }, "Card Height must be at least .3 inches (or 7mm)"},
    {[](const TCardLayout& l) { return l.Width < 0.5f; }, "Card Width must be at least .5 inch (or 13mm)"},
    {[](const TCardLayout& l) { return l.Across >= 2 && l.HPitch < l.Width; },
     "Horizontal Pitch must be at least = Card Width"},
    {[](const TCardLayout& l) { return l.Down >= 2 && l.VPitch < l.Height; },
     "Vertical Pitch must be at least = Card Height"},
};

QLabel* Caption(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}
} // namespace

// The controls must exist before the tab order and connections use their pointers. Adding the
// items after the connections fires currentIndexChanged, which PredefinedLayoutsChange ignores
// while m_initialising is still true.
TEditCardLayout::TEditCardLayout(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Business Card Layout"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 8));
    setFixedSize(kClientSize);
    CreateControls();
    SetTabOrder();
    ConnectHandlers();
    PredefinedLayouts->addItems(PredefinedLayouts::DisplayNames());
}

bool TEditCardLayout::Execute(TCardLayout& layout, QWidget* parent)
{
    TEditCardLayout dialog(parent);
    Placement::PlaceDialog(dialog);
    // The record is set before exec, but the edits are filled only when the dialog is first shown
    // (showEvent, then FormActivate).
    dialog.SetLayout(layout);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    layout = dialog.Result();
    return true;
}

TCardLayout TEditCardLayout::Result() const
{
    TCardLayout result = m_record;
    // UseMM and UsePortrait come from the controls. The lengths in m_record are already inches,
    // converted by OkButtonClick.
    result.UseMM = MMButton->isChecked();
    result.UsePortrait = Rotated();
    return result;
}

void TEditCardLayout::SetLayout(const TCardLayout& layout)
{
    // Checking MMButton runs MMButtonClick through toggled. That reads the still-empty edits and
    // writes 0 into the record's lengths, so the record must be assigned after this line.
    if (layout.UseMM)
        MMButton->setChecked(true);
    m_record = layout;
}

bool TEditCardLayout::Rotated() const { return ePortrait->isChecked(); }

// ---- building the form

void TEditCardLayout::CreateControls()
{
    PredefinedLayouts = new QComboBox;
    PredefinedLayouts->setMaxVisibleItems(kVisibleLayoutRows);
    PredefinedLayouts->setObjectName(QStringLiteral("PredefinedLayouts"));

    auto* top = new QVBoxLayout;
    top->addWidget(Caption(QStringLiteral("Predefined Layouts"), PredefinedLayouts));
    top->addWidget(PredefinedLayouts);

    auto* middle = new QHBoxLayout;
    middle->addWidget(CreateGeometryBox(), 1);
    auto* side = new QVBoxLayout;
    side->addWidget(CreateUnitsBox());
    side->addWidget(CreateOrientationBox());
    side->addStretch();
    middle->addLayout(side);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(8, 8, 8, 8);
    main->addLayout(top);
    main->addLayout(middle, 1);
    main->addWidget(CreateButtonBar());
}

QWidget* TEditCardLayout::CreateGeometryBox()
{
    auto* box = new QGroupBox;
    auto* grid = new QGridLayout(box);
    // Every length edit starts at the inch decimals, and MMButtonClick switches them later.
    auto length = [box](const char* name) {
        auto* edit = new LengthEdit(box);
        edit->setObjectName(QLatin1String(name));
        edit->SetDecimals(kInchDecimals);
        edit->setFixedWidth(80);
        return edit;
    };
    auto count = [box](const char* name, int maximum) {
        auto* spin = new QSpinBox(box);
        spin->setObjectName(QLatin1String(name));
        // The counts start at 1, so a layout always has at least one card in each direction.
        spin->setRange(1, maximum);
        spin->setFixedWidth(80);
        return spin;
    };
    eCardwidth = length("eCardwidth");
    eCardHeight = length("eCardHeight");
    eHorizPitch = length("eHorizPitch");
    eVertPitch = length("eVertPitch");
    enbracross = count("enbracross", MaxAcross);
    enbrdown = count("enbrdown", MaxDown);
    eleftmarg = length("eleftmarg");
    etopmarg = length("etopmarg");
    epapersize = new QComboBox(box);
    epapersize->setObjectName(QStringLiteral("epapersize"));
    for (const char* item : kPaperItems)
        epapersize->addItem(QString::fromUtf8(item));

    const std::pair<const char*, QWidget*> rows[][2] = {
        {{"Card Width", eCardwidth}, {"Card Height", eCardHeight}},
        {{"Horizontal Pitch", eHorizPitch}, {"Vertical Pitch", eVertPitch}},
        {{"# across", enbracross}, {"# down", enbrdown}},
        {{"Left Margin", eleftmarg}, {"Top Margin", etopmarg}},
    };
    // Each caption stands above its edit, two edits to a row.
    int row = 0;
    // Pair k puts its captions in row 2k and its edits in row 2k + 1. After four pairs row is 8,
    // so the paper caption goes in row 8 and the combo box in row 9, spanning both columns.
    for (const auto& pair : rows) {
        for (int side = 0; side < 2; ++side) {
            grid->addWidget(Caption(QLatin1String(pair[side].first), pair[side].second), row, side);
            grid->addWidget(pair[side].second, row + 1, side);
        }
        row += 2;
    }
    grid->addWidget(Caption(QStringLiteral("Paper size"), epapersize), row, 0);
    grid->addWidget(epapersize, row + 1, 0, 1, 2);
    grid->setHorizontalSpacing(24);
    return box;
}

QWidget* TEditCardLayout::CreateUnitsBox()
{
    auto* box = new QGroupBox;
    auto* column = new QVBoxLayout(box);
    Inchesbutton = new QRadioButton(QStringLiteral("Use &Inches"), box);
    MMButton = new QRadioButton(QStringLiteral("Use &Millimeters"), box);
    Inchesbutton->setObjectName(QStringLiteral("Inchesbutton"));
    MMButton->setObjectName(QStringLiteral("MMButton"));
    // The radio buttons share the box, so checking one unchecks the other. Inches is the starting
    // unit.
    Inchesbutton->setChecked(true);
    column->addWidget(Inchesbutton);
    column->addWidget(MMButton);
    return box;
}

QWidget* TEditCardLayout::CreateOrientationBox()
{
    auto* box = new QGroupBox(QStringLiteral("Orientation"));
    auto* grid = new QGridLayout(box);
    // "Normal" is eLandscape and "Rotated" is ePortrait. The outlines beside them are 35x20 and
    // 20x35.
    eLandscape = new QRadioButton(QStringLiteral("Normal"), box);
    ePortrait = new QRadioButton(QStringLiteral("Rotated"), box);
    eLandscape->setObjectName(QStringLiteral("eLandscape"));
    ePortrait->setObjectName(QStringLiteral("ePortrait"));
    eLandscape->setChecked(true);
    grid->addWidget(eLandscape, 0, 0);
    grid->addWidget(new DottedOutline(QSize(35, 20), box), 0, 1, Qt::AlignCenter);
    grid->addWidget(ePortrait, 1, 0);
    grid->addWidget(new DottedOutline(QSize(20, 35), box), 1, 1, Qt::AlignCenter);
    return box;
}

QWidget* TEditCardLayout::CreateButtonBar()
{
    // The bar has no parent here and is adopted by the main layout in CreateControls.
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    OKButton = new QPushButton(QStringLiteral("Ok"), bar);
    Cancelbutton = new QPushButton(QStringLiteral("Cancel"), bar);
    Helpbutton = new QPushButton(QStringLiteral("Help"), bar);
    OKButton->setDefault(true);
    row->addStretch();
    for (QPushButton* b : {OKButton, Cancelbutton, Helpbutton})
        row->addWidget(b);
    return bar;
}

void TEditCardLayout::SetTabOrder()
{
    // Tab moves from each widget to the next one in this list, whatever their places in the
    // layout.
    QWidget* const order[] = {eCardwidth, eCardHeight, eHorizPitch, eVertPitch, enbracross, enbrdown,
                              eleftmarg,  etopmarg,    epapersize,  OKButton,   Cancelbutton, Helpbutton,
                              Inchesbutton, MMButton,  PredefinedLayouts, eLandscape, ePortrait};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TEditCardLayout::ConnectHandlers()
{
    connect(PredefinedLayouts, &QComboBox::currentIndexChanged, this, &TEditCardLayout::PredefinedLayoutsChange);
    // toggled fires for the button being checked and for the one being unchecked. Only the newly
    // checked one converts, so each switch converts once.
    connect(Inchesbutton, &QRadioButton::toggled, this, [this](bool on) { if (on) InchesbuttonClick(); });
    connect(MMButton, &QRadioButton::toggled, this, [this](bool on) { if (on) MMButtonClick(); });
    connect(eCardwidth, &LengthEdit::Exited, this, &TEditCardLayout::eCardwidthExit);
    connect(eCardHeight, &LengthEdit::Exited, this, &TEditCardLayout::eCardHeightExit);
    connect(OKButton, &QPushButton::clicked, this, &TEditCardLayout::OkButtonClick);
    connect(Cancelbutton, &QPushButton::clicked, this, &TEditCardLayout::CancelbuttonClick);
    connect(Helpbutton, &QPushButton::clicked, this, &TEditCardLayout::HelpButtonClick);
}

// Every loop walks the edits in this same order. A fresh array is built on each call.
std::array<TEditCardLayout::LengthBinding, 6> TEditCardLayout::LengthFields() const
{
    return {{{eCardHeight, &TCardLayout::Height},
             {eCardwidth, &TCardLayout::Width},
             {etopmarg, &TCardLayout::TopMargin},
             {eleftmarg, &TCardLayout::LeftMargin},
             {eHorizPitch, &TCardLayout::HPitch},
             {eVertPitch, &TCardLayout::VPitch}}};
}

// ---- handlers

void TEditCardLayout::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // showEvent runs on every show, but the edits are filled only the first time.
    if (m_initialising)
        FormActivate();
}

void TEditCardLayout::FormActivate()
{
    if (!m_initialising)
        return;
    // m_initialising is still true here, so the index change is ignored by PredefinedLayoutsChange
    // and does not overwrite the record with a preset. Clearing the flag afterwards lets later
    // choices apply.
    PredefinedLayouts->setCurrentIndex(PredefinedLayouts::LayoutToDisplay(m_record.PredefLayout));
    FillEditsFromValues();
    m_initialising = false;
}

void TEditCardLayout::FillEditsFromValues()
{
    // The edits are filled in inches first. If millimetres are shown, MMButtonClick then reads
    // them back exactly and converts: a 2.0 inch width becomes 50.8.
    for (const LengthBinding& b : LengthFields())
        b.edit->SetValue(m_record.*b.field);
    enbracross->setValue(m_record.Across);
    enbrdown->setValue(m_record.Down);
    // Only the Rotated button is set here. Normal stays as it was when UsePortrait is false.
    if (m_record.UsePortrait)
        ePortrait->setChecked(true);
    if (m_record.Papersize == PaperLetter)
        epapersize->setCurrentIndex(0);
    else if (m_record.Papersize == PaperA4)
        epapersize->setCurrentIndex(1);
    if (MMButton->isChecked())
        MMButtonClick();
}

void TEditCardLayout::PredefinedLayoutsChange()
{
    if (m_initialising)
        return;
    // The edits are refilled only when Apply returns true.
    if (PredefinedLayouts::Apply(m_record, PredefinedLayouts::DisplayToLayout(PredefinedLayouts->currentIndex())))
        FillEditsFromValues();
}

// This assumes the edits hold inches. It reads them into m_record, then shows them times
// MillimetresPerInch at two decimals: 3.5 becomes 88.9. Value returns what SetValue was given
// while the text is unchanged, so switching units back and forth does not pile up rounding.
void TEditCardLayout::MMButtonClick()
{
    for (const LengthBinding& b : LengthFields()) {
        m_record.*b.field = float(b.edit->Value());
        b.edit->clear();
    }
    SetLengthDecimals(kMillimetreDecimals);
    for (const LengthBinding& b : LengthFields())
        b.edit->SetValue(double(m_record.*b.field) * MillimetresPerInch);
}

// The inverse of MMButtonClick. It assumes the edits hold millimetres and stores and shows inches
// at three decimals.
void TEditCardLayout::InchesbuttonClick()
{
    for (const LengthBinding& b : LengthFields()) {
        m_record.*b.field = float(b.edit->Value() * InchesPerMillimetre);
        b.edit->clear();
    }
    SetLengthDecimals(kInchDecimals);
    for (const LengthBinding& b : LengthFields())
        b.edit->SetValue(m_record.*b.field);
}

void TEditCardLayout::SetLengthDecimals(int decimals)
{
    for (const LengthBinding& b : LengthFields())
        b.edit->SetDecimals(decimals);
}

// This keeps the pitch at least the card width in whatever unit is shown. A width of 2.5 with a
// pitch of 2.0 raises the pitch to 2.5.
void TEditCardLayout::eCardwidthExit()
{
    if (eCardwidth->Value() > eHorizPitch->Value())
        eHorizPitch->SetValue(eCardwidth->Value());
}

void TEditCardLayout::eCardHeightExit()
{
    if (eCardHeight->Value() > eVertPitch->Value())
        eVertPitch->SetValue(eCardHeight->Value());
}

// Only the width and height edits have exit handlers. Any other widget, or null, does nothing.
void TEditCardLayout::RunExitHandler(QWidget* edit)
{
    if (edit == eCardwidth)
        eCardwidthExit();
    else if (edit == eCardHeight)
        eCardHeightExit();
}

float TEditCardLayout::MillimetresToInches(double millimetres)
{
    // The inches are formatted to three decimals and read back, so 50 mm (1.9685… in) becomes
    // 1.969.
    return FormatFixed(millimetres * InchesPerMillimetre, 3).toFloat();
}

void TEditCardLayout::OkButtonClick()
{
    // Leaving a length edit may raise a pitch: let that happen before the values are taken. Without an
    // active window no focus-out arrives, so the handler of the edit that had the focus runs directly
    // (running it twice changes nothing).
    QWidget* previous = focusWidget();
    // Moving the focus away from a length edit sends it a focus-out. processEvents delivers that
    // now, so its Exited handler can raise a pitch first.
    enbrdown->setFocus();
    QCoreApplication::processEvents();
    RunExitHandler(previous);

    m_record.Down = enbrdown->value();
    m_record.Across = enbracross->value();
    m_record.PredefLayout = PredefinedLayouts::DisplayToLayout(PredefinedLayouts->currentIndex());
    m_record.UsePortrait = ePortrait->isChecked();
    const bool inches = Inchesbutton->isChecked();
    for (const LengthBinding& b : LengthFields())
        m_record.*b.field = inches ? float(b.edit->Value()) : MillimetresToInches(b.edit->Value());
    if (epapersize->currentIndex() == 0)
        m_record.Papersize = PaperLetter;
    else if (epapersize->currentIndex() == 1)
        m_record.Papersize = PaperA4;
    // On failure the dialog stays open, and m_record already holds the entered values in inches.
    if (ValidCard())
        accept();
}

void TEditCardLayout::CancelbuttonClick() { reject(); }

void TEditCardLayout::HelpButtonClick() { Help::ShowTopic(HelpTopic); }

// Shows the message of the first rule that fails, in kRules order, and reports whether all rules
// passed.
bool TEditCardLayout::ValidCard()
{
    for (const ValidationRule& rule : kRules) {
        if (rule.fails(m_record)) {
            Dialogs::Information(QString::fromLatin1(rule.message), this);
            return false;
        }
    }
    return true;
}
