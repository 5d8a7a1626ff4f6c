// Symbol label: default glyph, fit to the glyph, the 9-point limit, ApplyFont, menu and the symbol selector.
#include "objects/LabelTestSupport.h"
#include "objects/text/SymbolPicker.h"
#include "objects/text/SymbolLabel.h"
#include <QFontInfo>
#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>

using SymbolTest = TextObjectTest;

namespace {

QSize ExpectedFit(const TGSymbolLabel& symbol)
{
    TCanvas measure;
    measure.Font().Assign(symbol.Font());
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
    EXPECT_TRUE(QFontMetrics(font).inFontUcs4(text.at(0).unicode())) << QFontInfo(font).family().toStdString();
    EXPECT_EQ(QSize(symbol->Width(), symbol->Height()), ExpectedFit(*symbol));
}

TEST_F(SymbolTest, SmallerFontShrinksTheBoxUntilNinePoints)
{
    auto* symbol = Make<TGSymbolLabel>();
    const QSize at24(symbol->Width(), symbol->Height());
    symbol->Font().SetSize(12);
    symbol->SetLayoutNeeded();
    symbol->Fit();
    const QSize at12(symbol->Width(), symbol->Height());
    EXPECT_LT(at12.width(), at24.width());
    EXPECT_EQ(at12, ExpectedFit(*symbol));
    symbol->Font().SetSize(9);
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
    EXPECT_EQ(Captions(symbol->PopupMenu()).mid(12),
              QStringList({"-", "3D Effects", "Transparent", "Background Color", "Border", "-", "Symbol Selector"}));
}

TEST_F(SymbolTest, SelectorGridColumnsCaptionAndChoice)
{
    TGetSymbol dialog;
    EXPECT_EQ(dialog.windowTitle(), "Symbol Selector");
    EXPECT_EQ(dialog.SymbolList->count(), 224);
    EXPECT_EQ(dialog.GridFont().Size(), 20);
    EXPECT_EQ(dialog.Columns(), 10);
    EXPECT_EQ(dialog.Fontbutton->text(), "Wingdings, 20pt ");

    auto* symbol = Make<TGSymbolLabel>();
    TextObjectsUi::SetDialogRunner([](QDialog& d) {
        auto& selector = dynamic_cast<TGetSymbol&>(d);
        EXPECT_EQ(selector.SelectedIndex(), '[' - 32);
        selector.SetSelectedIndex(0x29 - 32);
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(symbol->SymbolSelectorClick());
    EXPECT_EQ(symbol->Caption(), QString(QChar(0x29)));
    EXPECT_EQ(QSize(symbol->Width(), symbol->Height()), ExpectedFit(*symbol));
}

// Ok on the symbol and font as they were is no edit: a stored box that the glyph would not give stays, and
// the card hears of no change. A symbol too small to follow its glyph still tells the card when it moves.
TEST_F(SymbolTest, UnchangedSelectorOkKeepsTheBoxAndMovesOfSmallSymbolsAreChanges)
{
    auto* symbol = Make<TGSymbolLabel>();
    symbol->SetState(csLoading, true);   // a box as a card may store it, not fitted
    symbol->SetBounds(20, 30, 90, 70);
    symbol->SetState(csLoading, false);
    int changes = 0;
    QObject::connect(panel, &TGBasePanel::LabelChangedEvent, panel, [&changes] { ++changes; });
    TextObjectsUi::SetDialogRunner([](QDialog&) { return int(QDialog::Accepted); });
    EXPECT_TRUE(symbol->SymbolSelectorClick());
    EXPECT_EQ(symbol->BoundsRect(), QRect(20, 30, 90, 70));
    EXPECT_EQ(symbol->Caption(), "[");
    EXPECT_EQ(changes, 0);

    symbol->Font().SetSize(9);
    changes = 0;
    symbol->SetTop(symbol->Top() + 5);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(symbol->BoundsRect(), QRect(20, 35, 90, 70));
}

// An edited or damaged card can hold a symbol without a character: the fit and the bounds check agree on the
// smallest box instead of calling each other forever, whether the caption is cleared or read that way.
TEST_F(SymbolTest, EmptyCaptionSettlesAtTheSmallestBox)
{
    auto* symbol = Make<TGSymbolLabel>();
    symbol->SetCaption(QString());
    EXPECT_GE(symbol->Width(), 1);
    EXPECT_GE(symbol->Height(), 1);

    // Written by hand: an empty caption is left out by the writer, but a file may still hold one.
    symbol->SetCaption(QStringLiteral("X"));
    QByteArray stream = TGLabelObjectFiler::WriteObjects({symbol});
    const QByteArray written = QByteArray("\x07" "Caption" "\x06\x01X", 11);
    ASSERT_TRUE(stream.contains(written));
    stream.replace(written, QByteArray("\x07" "Caption" "\x06\x00", 10));
    delete symbol;
    const auto read = TGLabelObjectFiler(panel->ObjectOwner()).ReadObjects(stream, panel);
    ASSERT_EQ(read.size(), 1);
    auto* opened = dynamic_cast<TGSymbolLabel*>(read.first());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Caption(), QString());
    EXPECT_EQ(opened->Width(), 1);   // no glyph: the narrowest box
    EXPECT_GE(opened->Height(), 1);
    opened->SetBounds(opened->Left(), opened->Top(), 0, 0);
    EXPECT_EQ(opened->Width(), 1);
}

// Codes 128..159 are Windows-1252 characters in a caption (0x80 is the euro sign): the glyph drawn, the
// selector's pre-selection, the caption chosen and the bytes written all go through that code page.
TEST_F(SymbolTest, CodesFrom128To159GoThroughWindows1252)
{
    struct Case { int code; char16_t caption; };
    for (const Case c : {Case{0x80, u'\u20AC'}, Case{0x85, u'\u2026'}, Case{0x9F, u'\u0178'}, Case{0xA9, u'\u00A9'}}) {
        EXPECT_EQ(TextObjects::SymbolChar(c.code), QChar(c.caption)) << c.code;
        EXPECT_EQ(TextObjects::SymbolCode(QChar(c.caption)), c.code) << c.code;

        auto* symbol = Make<TGSymbolLabel>();
        symbol->SetCaption(QString(QChar(c.caption)));
        EXPECT_EQ(DisplayText(symbol->Font(), symbol->Caption()),
                  Fonts::SymbolCharToString(Fonts::Resolve(symbol->Font().Name()), c.code)) << c.code;
        int preselected = -1;
        TextObjectsUi::SetDialogRunner([&preselected](QDialog& d) {
            auto& selector = dynamic_cast<TGetSymbol&>(d);
            preselected = selector.SelectedIndex();
            return int(QDialog::Accepted);
        });
        symbol->SymbolSelectorClick();
        EXPECT_EQ(preselected, c.code - 32) << c.code;
        EXPECT_EQ(symbol->Caption(), QString(QChar(c.caption))) << c.code;
        const QByteArray stored = QByteArray("\x07" "Caption" "\x06\x01", 10) + char(c.code);
        EXPECT_TRUE(TGLabelObjectFiler::WriteObjects({symbol}).contains(stored)) << c.code;
        delete symbol;
    }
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
        const QFontMetrics metrics(dialog.SymbolList->font());
        const QSize cell = dialog.SymbolList->gridSize();
        EXPECT_GE(cell.height(), metrics.height()) << name;
        for (int row = 0; row < dialog.SymbolList->count(); ++row)
            ASSERT_LE(metrics.boundingRect(dialog.SymbolList->item(row)->text()).width(), cell.width()) << name << " " << row;
    }
}
