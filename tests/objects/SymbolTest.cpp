// Symbol label: default glyph, fit to the glyph, the 9-point limit, ApplyFont, menu and the symbol selector.
#include "LabelTestSupport.h"
#include "objects/SymbolPicker.h"
#include "objects/SymbolLabel.h"
#include <QFontInfo>
#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>

using SymbolTest = TextObjectTest;

namespace {

// The fit is 11/10 of the measured text size, with integer division: a width of 25 gives 27 and a
// width of 30 gives 33.
QSize ExpectedFit(const TGSymbolLabel& symbol)
{
    TCanvas measure;
    measure.Font().Assign(symbol.Font());
    // Measures the caption as DisplayText gives it for the symbol's font, not the raw caption.
    const QString text = DisplayText(measure.Font(), symbol.Caption());
    return {(11 * measure.TextWidth(text)) / 10, (11 * measure.TextHeight(text)) / 10};
}

} // namespace

TEST_F(SymbolTest, NewSymbolShowsARealGlyphAndFitsIt)
{
    auto* symbol = Make<TGSymbolLabel>();
    EXPECT_EQ(symbol->Caption(), "[");
    EXPECT_EQ(symbol->Font().Name(), "WingDings");
    EXPECT_EQ(symbol->Font().Size(), 24);
    const QFont font = symbol->Font().ToQFont();
    const QString text = DisplayText(symbol->Font(), symbol->Caption());
    // On failure, the message shows the family Qt actually matched for WingDings.
    EXPECT_TRUE(QFontMetrics(font).inFontUcs4(text.at(0).unicode())) << QFontInfo(font).family().toStdString();
    EXPECT_EQ(QSize(symbol->Width(), symbol->Height()), ExpectedFit(*symbol));
}

TEST_F(SymbolTest, SmallerFontShrinksTheBoxUntilNinePoints)
{
    auto* symbol = Make<TGSymbolLabel>();
    const QSize at24(symbol->Width(), symbol->Height());
    symbol->Font().SetSize(12);
    // After the font change, the box is read only once SetLayoutNeeded and Fit have run.
    symbol->SetLayoutNeeded();
    symbol->Fit();
    const QSize at12(symbol->Width(), symbol->Height());
    EXPECT_LT(at12.width(), at24.width());
    EXPECT_EQ(at12, ExpectedFit(*symbol));
    symbol->Font().SetSize(9);
    // At 9 points, bounds set explicitly stay as set: the box is expected to remain 80 × 80, not
    // the fitted size.
    symbol->SetBounds(symbol->Left(), symbol->Top(), 80, 80);
    EXPECT_EQ(QSize(symbol->Width(), symbol->Height()), QSize(80, 80));
}

TEST_F(SymbolTest, ApplyFontLeavesTheSymbolAlone)
{
    auto* symbol = Make<TGSymbolLabel>();
    TFont arial;
    arial.SetName("Arial");
    arial.SetSize(10);
    symbol->ApplyFont(arial);
    EXPECT_EQ(symbol->Font().Name(), "WingDings");
    EXPECT_EQ(symbol->Font().Size(), 24);
}

TEST_F(SymbolTest, MenuDropsFontAndAlignment)
{
    auto* symbol = Make<TGSymbolLabel>();
    // Skips the first twelve captions and checks the tail, where neither a font item nor alignment
    // items appear.
    EXPECT_EQ(Captions(symbol->PopupMenu()).mid(12),
              QStringList({"-", "3D Effects", "Transparent", "Background Color", "Border", "-", "Symbol Selector"}));
}

TEST_F(SymbolTest, SelectorGridColumnsCaptionAndChoice)
{
    TGetSymbol dialog;
    EXPECT_EQ(dialog.windowTitle(), "Symbol Selector");
    // Codes 32 through 255 give 224 entries. A code's index is the code minus 32, so '[' (91) is
    // at 59 and 0x29 is at 9.
    EXPECT_EQ(dialog.SymbolList->count(), 224);
    EXPECT_EQ(dialog.GridFont().Size(), 20);
    EXPECT_EQ(dialog.Columns(), 10);
    EXPECT_EQ(dialog.Fontbutton->text(), "Wingdings, 20pt ");

    auto* symbol = Make<TGSymbolLabel>();
    // The runner stands in for showing the dialog; TearDown clears it. Returning Accepted lets the
    // click apply the chosen index.
    TextObjectsUi::SetDialogRunner([](QDialog& d) {
        auto& selector = dynamic_cast<TGetSymbol&>(d);
        EXPECT_EQ(selector.SelectedIndex(), '[' - 32);
        selector.SetSelectedIndex(0x29 - 32);
        return int(QDialog::Accepted);
    });
    // After acceptance, the caption is the single chosen character and the box is fitted to it
    // again.
    EXPECT_TRUE(symbol->SymbolSelectorClick());
    EXPECT_EQ(symbol->Caption(), QString(QChar(0x29)));
    EXPECT_EQ(QSize(symbol->Width(), symbol->Height()), ExpectedFit(*symbol));
}

// Every cell of the selector's grid holds its glyph whole, so no glyph overlaps a neighbour, for large
// and small fonts alike.
TEST(SymbolSelector, CellsFitTheirGlyphs)
{
    TGetSymbol dialog;
    for (const char* name : {"Wingdings", "Symbol", "Arial"}) {
        TFont font;
        font.SetName(QString::fromLatin1(name));
        dialog.SetFromObjectFont(font);
        // The metrics come from the list's own font after SetFromObjectFont, so they measure what
        // the grid shows.
        const QFontMetrics metrics(dialog.SymbolList->font());
        const QSize cell = dialog.SymbolList->gridSize();
        EXPECT_GE(cell.height(), metrics.height()) << name;
        for (int row = 0; row < dialog.SymbolList->count(); ++row)
            ASSERT_LE(metrics.boundingRect(dialog.SymbolList->item(row)->text()).width(), cell.width()) << name << " " << row;
    }
}
