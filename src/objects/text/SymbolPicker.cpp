// TGetSymbol: the "Symbol Selector" dialog, a grid of the characters 32 to 255 of a symbol font.
#include "objects/text/SymbolPicker.h"
#include "objects/text/TextLayout.h"
#include "objects/text/TextObjects.h"
#include "objects/text/TextObjectsUi.h"
#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Minimum cell height in pixels for the grid. ApplyColumns uses the larger of this and the font's
// line height plus padding.
constexpr int kItemHeight = 30;
// Extra pixels added both to the widest glyph's width and to the font's line height, so
// neighbouring glyphs keep a gap between them.
constexpr int kCellPadding = 4;
}

TGetSymbol::TGetSymbol(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Symbol Selector"));
    setFont(TextObjectsUi::DialogFont());
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("&Font"), this);
    Fontbutton = new QPushButton(this);
    Fontbutton->setFixedWidth(217);
    // With auto-default off, pressing Enter while this button has focus does not open the font
    // dialog; it goes to the dialog's default button instead.
    Fontbutton->setAutoDefault(false);
    Label1->setBuddy(Fontbutton);
    // Created hidden and laid out nowhere; the selected font is kept in m_selectedFont rather than
    // on this label's font.
    SelectedChar = new QLabel(QStringLiteral("["), this);
    SelectedChar->hide();
    top->addWidget(Label1);
    top->addWidget(Fontbutton);
    top->addStretch();
    layout->addLayout(top);

    SymbolList = new QListWidget(this);
    // Items fill a column from top to bottom and then wrap into the next one. Adjust re-lays them
    // out whenever the list is resized.
    SymbolList->setFlow(QListView::TopToBottom);
    SymbolList->setWrapping(true);
    SymbolList->setResizeMode(QListView::Adjust);
    SymbolList->setUniformItemSizes(true);
    // One item per code from 32 to 255, since FirstCode is 32 and 32 + 224 is 256. Row r holds
    // code r + 32, which is why callers add or subtract 32 to go between index and character. Each
    // item keeps its code in UserRole; its text is set later by ApplyGridFont.
    for (int code = FirstCode; code < FirstCode + SymbolCount; ++code) {
        auto* item = new QListWidgetItem(SymbolList);
        item->setData(Qt::UserRole, code);
        item->setTextAlignment(Qt::AlignCenter);
    }
    layout->addWidget(SymbolList, 1);

    const auto bar = TextObjectsUi::AddButtonBar(*this, *layout, true, HelpTopic);
    OKButton = bar.ok;
    Helpbutton = bar.help;
    Cancelbutton = bar.cancel;
    connect(Fontbutton, &QPushButton::clicked, this, &TGetSymbol::FontbuttonClick);
    // A double-click on a symbol ends the dialog as if OK had been pressed.
    connect(SymbolList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    // Designed fonts: the grid in Wingdings 27 pixels high, black; SelectedChar in Wingdings bold.
    m_gridFont.SetName(QStringLiteral("Wingdings"));
    m_gridFont.SetHeight(-27);
    m_gridFont.SetColor(clBlack);
    m_selectedFont.SetName(QStringLiteral("Wingdings"));
    m_selectedFont.SetStyle({fsBold});
    setFixedSize(474, 327);
    QApplication::restoreOverrideCursor();
    // ApplyGridFont must run before FormActivate, because FormActivate's ApplyColumns measures the
    // item texts that ApplyGridFont fills in.
    ApplyGridFont();
    FormActivate();
}

// The grid copies only the name and style and keeps its own 27-pixel height and black colour. As a
// result, the glyphs in the grid stay one size whatever point size the object uses.
void TGetSymbol::SetFromObjectFont(const TFont& font)
{
    m_selectedFont.Assign(font);
    m_gridFont.SetName(font.Name());
    m_gridFont.SetStyle(font.Style());
    ApplyGridFont();
    FormActivate();
}

// currentRow is -1 when no row is current; SymbolSelectorClick then leaves the caption as it is.
int TGetSymbol::SelectedIndex() const
{
    return SymbolList->currentRow();
}

void TGetSymbol::SetSelectedIndex(int index)
{
    // An index outside 0 to 223, such as -1 or 224, is ignored and the current row stays where it
    // was.
    if (index >= 0 && index < SymbolCount)
        SymbolList->setCurrentRow(index);
}

void TGetSymbol::ApplyGridFont()
{
    SymbolList->setFont(m_gridFont.ToQFont());
    QPalette palette = SymbolList->palette();
    palette.setColor(QPalette::Text, ColorToQColor(m_gridFont.Color()));
    SymbolList->setPalette(palette);
    // Every item's text is rebuilt from its stored code, because the display text depends on the
    // font name passed to SymbolDisplayText.
    for (int row = 0; row < SymbolList->count(); ++row) {
        QListWidgetItem* item = SymbolList->item(row);
        const QString code(TextObjects::SymbolChar(item->data(Qt::UserRole).toInt()));
        item->setText(TextObjects::SymbolDisplayText(m_gridFont.Name(), code));
    }
}

// The columns share the list's width, but a cell is never smaller than the widest glyph and the font's
// line height, so no glyph reaches into its neighbour (the list scrolls instead).
void TGetSymbol::ApplyColumns()
{
    // Example: a 448-pixel viewport with 8 columns gives 56-pixel cells. If the widest glyph is 60
    // pixels, cells become 64 pixels instead, and the list scrolls.
    const int width = SymbolList->viewport()->width();
    const QFontMetrics metrics(SymbolList->font());
    int widest = 0;
    for (int row = 0; row < SymbolList->count(); ++row)
        widest = std::max(widest, metrics.boundingRect(SymbolList->item(row)->text()).width());
    // std::max(1, m_columns) keeps the division defined when the column count is zero or negative.
    const int cellWidth = std::max(width / std::max(1, m_columns), widest + kCellPadding);
    const int cellHeight = std::max(kItemHeight, metrics.height() + kCellPadding);
    SymbolList->setGridSize(QSize(std::max(1, cellWidth), cellHeight));
}

void TGetSymbol::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Cell width depends on the viewport width, so the grid is recomputed after every resize.
    ApplyColumns();
}

void TGetSymbol::FormActivate()
{
    // The column count follows the grid font's size, so it must be recomputed whenever that font
    // changes.
    m_columns = TextLayout::SymbolGridColumns(m_gridFont.Size());
    ApplyColumns();
    Fontbutton->setText(TextLayout::SymbolFontButtonCaption(m_gridFont.Name(), m_gridFont.Size(),
                                                            m_gridFont.Style().Contains(fsBold),
                                                            m_gridFont.Style().Contains(fsItalic)));
}

void TGetSymbol::FontbuttonClick()
{
    // The font dialog starts from the selected font and offers scalable fonts only. Cancelling
    // returns nothing and leaves both fonts untouched.
    const auto chosen = Dialogs::Get().ChooseFont(this, ScalableOnly(ToFontChoice(m_selectedFont)));
    if (!chosen)
        return;
    ApplyFontChoice(m_selectedFont, *chosen);
    // The grid takes name, colour and style but keeps its own height, so the cell sizing stays the
    // same.
    m_gridFont.SetName(m_selectedFont.Name());
    m_gridFont.SetColor(m_selectedFont.Color());
    m_gridFont.SetStyle(m_selectedFont.Style());
    ApplyGridFont();
    FormActivate();
}
