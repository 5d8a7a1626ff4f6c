// TSuperTextGetSymbol: the "Symbol Selector" of the effect text: a symbol font and one of its 224 characters.
#include "objects/effects/EffectTextSymbolPicker.h"
#include "objects/text/TextObjects.h"
#include "objects/text/TextObjectsUi.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Used only for the minimum width: 15 × (24 + 8) + 24 = 504 pixels.
constexpr int kColumns = 15;
constexpr int kGlyphPixels = 24;
} // namespace

TSuperTextGetSymbol::TSuperTextGetSymbol(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Symbol Selector"));
    setFont(TextObjectsUi::DialogFont());
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    SymbolSets = new QComboBox(this);
    SymbolSets->setToolTip(QStringLiteral("Select a symbol font set"));
    form->addRow(QStringLiteral("&Font"), SymbolSets);
    layout->addLayout(form);
    SymbolList = new QListWidget(this);
    SymbolList->setViewMode(QListView::IconMode);
    SymbolList->setFlow(QListView::LeftToRight);
    SymbolList->setWrapping(true);
    SymbolList->setResizeMode(QListView::Adjust);
    SymbolList->setGridSize(QSize(kGlyphPixels + 8, kGlyphPixels + 8));
    SymbolList->setMinimumWidth(kColumns * (kGlyphPixels + 8) + 24);
    // Row i holds code FirstCode + i, so the rows cover 0x20 through 0xFF. The text set here is
    // replaced by SymbolSetsChange once a font is chosen.
    for (int code = FirstCode; code < FirstCode + SymbolCount; ++code) {
        auto* item = new QListWidgetItem(QString(QChar(code)), SymbolList);
        item->setData(Qt::UserRole, code);
        item->setTextAlignment(Qt::AlignCenter);
    }
    layout->addWidget(SymbolList);
    auto* row = new QHBoxLayout;
    row->addStretch();
    CopyCharButton = new QPushButton(QStringLiteral("Ok"), this);
    CopyCharButton->setToolTip(QStringLiteral("Copy the selected symbol to the label"));
    OKButton = new QPushButton(QStringLiteral("Cancel"), this);
    row->addWidget(CopyCharButton);
    row->addWidget(OKButton);
    layout->addLayout(row);
    resize(530, 371);

    QStringList fonts = Fonts::SymbolFamilies();
    fonts.sort(Qt::CaseInsensitive);
    SymbolSets->addItems(fonts);
    // addItems ran before this connect, so its first index change reached no handler. That is why
    // SymbolSetsChange is called explicitly below.
    connect(SymbolSets, &QComboBox::currentIndexChanged, this, &TSuperTextGetSymbol::SymbolSetsChange);
    connect(SymbolList, &QListWidget::currentRowChanged, this, &TSuperTextGetSymbol::SymbolListClick);
    connect(SymbolList, &QListWidget::itemDoubleClicked, this, [this] { CopyCharButtonClick(); });
    connect(CopyCharButton, &QPushButton::clicked, this, &TSuperTextGetSymbol::CopyCharButtonClick);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::reject);
    // The dialog returns with an empty list and no font name. HasFonts then reports false.
    if (fonts.isEmpty()) {
        Dialogs::Information(QStringLiteral("No Symbol fonts installed"), this);
        return;
    }
    // Picks the first family whose upper-cased name contains WINGDING, otherwise the first family
    // in sorted order.
    int chosen = 0;
    for (int i = 0; i < fonts.size(); ++i)
        if (fonts[i].toUpper().contains(QStringLiteral("WINGDING"))) {
            chosen = i;
            break;
        }
    SymbolSets->setCurrentIndex(chosen);
    SymbolSetsChange(chosen);
    // This emits currentRowChanged, so the remembered character starts at 0x20.
    SymbolList->setCurrentRow(0);
}

bool TSuperTextGetSymbol::HasFonts() const { return SymbolSets->count() > 0; }

void TSuperTextGetSymbol::SymbolSetsChange(int index)
{
    // The combo reports -1 when it is empty.
    if (index < 0)
        return;
    m_fontName = SymbolSets->itemText(index);
    QFont font(Fonts::Resolve(m_fontName));
    font.setPixelSize(kGlyphPixels);
    SymbolList->setFont(font);
    // Only the item texts change; each item's data still holds its code.
    for (int i = 0; i < SymbolList->count(); ++i)
        SymbolList->item(i)->setText(
            TextObjects::SymbolDisplayText(m_fontName, QString(TextObjects::SymbolChar(FirstCode + i))));
}

void TSuperTextGetSymbol::SymbolListClick(int row)
{
    // Rows outside the 224 codes leave the remembered character unchanged.
    if (row >= 0 && row < SymbolCount)
        m_character = FirstCode + row;
}

void TSuperTextGetSymbol::CopyCharButtonClick()
{
    // Once the constructor has chosen a font, the font name is never empty, so this accepts from
    // then on.
    if (!m_fontName.isEmpty() || m_character != 0)
        accept();
}
