// TPrintShopOptions: the options of "Export for Print Shop...": the bleed in millimetres and crop marks.
#include "window/PrintShopDialog.h"
#include "platform/Dialogs.h"
#include "report/PrintReadyPage.h"
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

// The dialog keeps no copy of its options: callers set them with SetBleedMm and SetCropMarks
// before exec() and read them back through the getters, which read the two widgets directly.
TPrintShopOptions::TPrintShopOptions(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Print Shop Options"));
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(QStringLiteral("A print shop trims the printed sheet at the card's edge. The background "
                                           "continues into the bleed so that no white shows after cutting."),
                            this);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* form = new QFormLayout;
    m_bleed = new QDoubleSpinBox(this);
    m_bleed->setObjectName(QStringLiteral("BleedEdit"));
    // The range is set before the default value, so setValue clamps against these limits;
    // SetBleedMm with a value above kMaxBleedMm or below 0 is clamped to that end.
    m_bleed->setRange(0.0, PrintReadyPage::kMaxBleedMm);
    // The spin box rounds every value to three places, so BleedMm returns the rounded figure, not
    // the one passed to SetBleedMm.
    m_bleed->setDecimals(3);
    m_bleed->setSingleStep(0.5);
    m_bleed->setSuffix(QStringLiteral(" mm"));
    m_bleed->setValue(PrintReadyPage::kDefaultBleedMm);
    // The '&' gives the row an Alt+B mnemonic; QFormLayout makes the spin box the label's buddy,
    // so the shortcut focuses it.
    form->addRow(QStringLiteral("&Bleed on every side:"), m_bleed);
    layout->addLayout(form);
    m_cropMarks = new QCheckBox(QStringLiteral("&Crop marks outside the bleed"), this);
    m_cropMarks->setObjectName(QStringLiteral("CropMarksCheck"));
    layout->addWidget(m_cropMarks);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    FitTitle(*this);
}

double TPrintShopOptions::BleedMm() const { return m_bleed->value(); }

void TPrintShopOptions::SetBleedMm(double mm) { m_bleed->setValue(mm); }

bool TPrintShopOptions::CropMarks() const { return m_cropMarks->isChecked(); }

void TPrintShopOptions::SetCropMarks(bool marks) { m_cropMarks->setChecked(marks); }
