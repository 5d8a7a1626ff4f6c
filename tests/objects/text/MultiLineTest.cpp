// Multi-line text: placeholder lines, alignment pixels, word wrap and re-wrap on resize, editor, fit, stream.
#include "objects/LabelTestSupport.h"
#include "objects/text/MultiLineDialog.h"
#include "objects/text/MultiLineLabel.h"
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>

namespace {

// Paints the label at its own size onto a white image through a TCanvas, so tests can inspect the
// pixels it really draws.
QImage Render(TGMultiLineLabel& text)
{
    // The height is clamped to at least 1 because a QImage with zero height is null and cannot be
    // painted on.
    QImage image(text.Width(), std::max(1, text.Height()), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TCanvas canvas(&painter);
    TGGraphicControl::PaintToCanvas(text, canvas, 0, 0);
    return image;
}

// Rightmost column holding a non-white pixel.
int RightmostInk(const QImage& image)
{
    // Columns are scanned from the right and the first column holding any non-white pixel ends the
    // search; -1 means the image is all white.
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y) != QColor(Qt::white))
                return x;
    return -1;
}

// Wider than the default 190-pixel box in Arial 10, so word wrap has to split it into several
// lines.
const QString kLong = QStringLiteral("The quick brown fox jumps over the lazy dog and keeps on running far away");

} // namespace

using MultiLineTest = TextObjectTest;

TEST_F(MultiLineTest, DefaultsAndMenu)
{
    auto* text = Make<TGMultiLineLabel>();
    EXPECT_EQ(text->Width(), 190);
    EXPECT_EQ(text->Height(), 33);
    EXPECT_EQ(text->Font().Name(), "Arial");
    EXPECT_EQ(text->Font().Size(), 10);
    const QStringList captions = Captions(text->PopupMenu());
    // Only the entries from index 12 on are compared: the separators and this label's own
    // commands.
    EXPECT_EQ(captions.mid(12), QStringList({"-", "Font", "Alignment", "-", "Text", "Word Wrap"}));
    text->SetAlignment(taRightJustify);
    // The alignment check marks are read after RefreshMenu, while the Word Wrap mark is read
    // straight after WordWrapClick.
    text->RefreshMenu();
    EXPECT_TRUE(text->AlignRightItem()->isChecked());
    EXPECT_FALSE(text->AlignLeftItem()->isChecked());
    text->WordWrapClick();
    EXPECT_TRUE(text->WordWrapItem()->isChecked());
}

TEST_F(MultiLineTest, PlaceholderKeepsAnEmptyObjectVisible)
{
    auto* text = Make<TGMultiLineLabel>();
    // An empty list draws one "<blank>" line; a line of only spaces is kept and the placeholder is
    // added after it, so the object still leaves ink to see.
    EXPECT_EQ(text->DrawnLines(), QStringList({"<blank>"}));
    text->SetItems({"   "});
    EXPECT_EQ(text->DrawnLines(), QStringList({"   ", "<blank>"}));
    EXPECT_NE(RightmostInk(Render(*text)), -1);
}

TEST_F(MultiLineTest, RightAlignmentLeavesOnePixelFree)
{
    auto* text = Make<TGMultiLineLabel>();
    text->SetItems({"I"});
    text->SetAlignment(taRightJustify);
    const QImage image = Render(*text);
    const int ink = RightmostInk(image);
    // With a width of 190 the ink must end in columns 184 to 188, so the last column, 189, stays
    // white.
    EXPECT_LE(ink, text->Width() - 2);
    EXPECT_GE(ink, text->Width() - 6);
}

TEST_F(MultiLineTest, WordWrapSplitsAndRewrapsOnResize)
{
    auto* text = Make<TGMultiLineLabel>();
    text->SetItems({kLong, "second"});
    text->SetWordWrap(true);
    const QStringList narrow = text->WrappedLines();
    ASSERT_GT(narrow.size(), 3);
    EXPECT_EQ(narrow.last(), "second");
    TCanvas measure;
    measure.Font().Assign(text->Font());
    for (const QString& line : narrow)
        EXPECT_LE(measure.TextWidth(line), 190 - TextLayout::kEditBoxLoss) << line.toStdString();
    // Rejoining and resplitting on spaces shows the wrap only moved the breaks: no word was lost,
    // repeated or cut.
    EXPECT_EQ(narrow.join(' ').split(' ', Qt::SkipEmptyParts), (kLong + " second").split(' '));
    // Widening the box to 600 re-wraps with no explicit call, and the long sentence fits on one
    // line again.
    text->SetBounds(text->Left(), text->Top(), 600, text->Height());
    EXPECT_EQ(text->WrappedLines(), QStringList({kLong, "second"}));
}

TEST_F(MultiLineTest, ZoomDoublesTheWrappingFont)
{
    auto* text = Make<TGMultiLineLabel>();
    text->SetItems({kLong});
    text->SetWordWrap(true);
    const qsizetype atOne = text->WrappedLines().size();
    const int lineAtOne = text->LineHeight();
    // The stored zoom is followed by an explicit Rewrap; at zoom 2 the wrapping font doubles while
    // the box does not, so more lines are needed and each is over 1.5 times as tall.
    text->StoreZoomFactor(2.0f);
    text->Rewrap();
    EXPECT_GT(text->WrappedLines().size(), atOne);
    EXPECT_GT(text->LineHeight(), lineAtOne + lineAtOne / 2);
}

// 300 dpi is the zoom a 300-dpi picture export draws at.
TEST_F(MultiLineTest, LinesBreakAtTheSameWordsAtEveryZoomAndExportResolution)
{
    auto* text = Make<TGMultiLineLabel>();
    text->SetBounds(10, 10, 173, 90);
    text->SetItems({kLong, QStringLiteral("Second paragraph with words of several lengths: a bb ccc dddd eeeee.")});
    text->SetWordWrap(true);
    const QStringList atOne = text->WrappedLines();
    ASSERT_GT(atOne.size(), 3);
    // 300/96 is about 3.125; the loop ends at 1.0 so the return to the unzoomed view is checked
    // too, and every zoom must give exactly the breaks found at zoom 1.
    for (const float zoom : {0.5f, 1.5f, 4.0f, 300.0f / 96.0f, 1.0f}) {
        text->SetZoomFactor(zoom);
        EXPECT_EQ(text->WrappedLines(), atOne) << zoom;
    }
}

TEST_F(MultiLineTest, EditorOkSetsLinesAndFitGrowsWidthSetsHeight)
{
    auto* text = Make<TGMultiLineLabel>();
    // The runner takes the place of the modal dialog: it writes two lines into the editor's Memo
    // and accepts.
    TextObjectsUi::SetDialogRunner([](QDialog& dialog) {
        auto& editor = dynamic_cast<TMultiLineTextEditor&>(dialog);
        editor.Memo->setPlainText("one\nA much longer second line of text for the card");
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(text->EditText());
    EXPECT_EQ(text->Items(), QStringList({"one", "A much longer second line of text for the card"}));
    text->FitToText();
    // FitToText sets the height to exactly two line heights and widens the box past 190 for the
    // long second line.
    EXPECT_EQ(text->Height(), 2 * text->LineHeight());
    EXPECT_GT(text->Width(), 190);
    // A rejected dialog makes EditText return false and leaves the two items as they were.
    TextObjectsUi::SetDialogRunner([](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_FALSE(text->EditText());
    EXPECT_EQ(text->Items().size(), 2);
}

TEST_F(MultiLineTest, StreamRoundTripWrapsTheFinalText)
{
    auto* text = Make<TGMultiLineLabel>();
    text->SetName("Special1");
    text->SetItems({kLong});
    text->SetAlignment(taCenter);
    text->SetWordWrap(true);
    QStringList written;
    for (const TPropertyInfo* p : PropertyTables::PropertiesOf(TGMultiLineLabel::staticMetaObject))
        if (!p->Skipped(*text))
            written << p->Name;
    // From the seventh entry on, the properties not skipped for this label, in table order.
    EXPECT_EQ(written.mid(6), QStringList({"Items.Strings", "AutoSize", "Alignment", "Font.Color", "Font.Height",
                                           "Font.Name", "Font.Style", "WordWrap"}));
    const QByteArray bytes = TGLabelObjectFiler::WriteObjects({text});
    QObject otherOwner;
    // Read back under a different owner and with no panel; the copy's wrapped lines must equal the
    // original's, so the wrap follows from the read properties alone.
    const auto read = TGLabelObjectFiler(&otherOwner).ReadObjects(bytes, nullptr);
    ASSERT_EQ(read.size(), 1);
    auto* copy = qobject_cast<TGMultiLineLabel*>(read[0]);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Items(), text->Items());
    EXPECT_EQ(copy->Alignment(), taCenter);
    EXPECT_TRUE(copy->WordWrap());
    EXPECT_EQ(copy->WrappedLines(), text->WrappedLines());
}
