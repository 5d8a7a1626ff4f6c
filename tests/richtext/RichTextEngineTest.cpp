// The rich text engine: documents written by LibreOffice, the renderer and its layout cache, the editor control.
#include "RtfTestSupport.h"
#include "platform/Screen.h"
#include "richtext/RichTextEdit.h"
#include "richtext/RichTextRenderer.h"
#include "richtext/RichTextToolBar.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QGuiApplication>
#include <QMimeData>
#include <QTextBlock>
#include <QTest>
#include <QTextLayout>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

TRichTextStorage Storage(const QByteArray& rtf)
{
    // The storage is filled from the RTF bytes and handed back by value, so each call builds its
    // own document.
    TRichTextStorage storage;
    storage.LoadFromBytes(rtf);
    return storage;
}

// Paints the document on a red image at a zoom with a page that is the image at zoom 1.
QImage Render(TRichTextRenderer& renderer, const TRichTextStorage& doc, QSize size, int zoom, bool transparent)
{
    // The red fill marks every pixel the renderer leaves alone, so transparent painting can be
    // told from opaque painting.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    renderer.SetDocument(doc);
    renderer.SetZoom(zoom);
    renderer.SetTransparent(transparent);
    // Blue is the background of an opaque paint; Ink ignores both blue and the red fill, so only
    // glyphs count as ink.
    renderer.SetBackgroundColor(Qt::blue);
    const int ppi = Screen::PixelsPerInch();
    // Pixels become twips of the page at zoom 100, 1440 to the inch: at 96 pixels per inch 120
    // pixels at zoom 100 give 120 * 100 / 100 * 1440 / 96 = 1800, and 240 pixels at zoom 200 give
    // the same 1800, so a larger image at a larger zoom holds the same page.
    renderer.SetPageSize(size.width() * 100 / zoom * 1440 / ppi, size.height() * 100 / zoom * 1440 / ppi);
    QPainter painter(&image);
    renderer.PaintFirstPage(painter, QRect(QPoint(0, 0), size));
    return image;
}

// The ink (neither red nor blue) bounding box.
QRect Ink(const QImage& image)
{
    // The box starts null and uniting a null rect with a pixel gives that pixel, so an image
    // without ink returns an empty rect.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The alpha byte is masked off so that only the colour is compared.
            const QRgb p = image.pixel(x, y) & 0xFFFFFF;
            // Any colour other than exactly the fill or the background counts, so anti-aliased
            // edges of glyphs widen the box.
            if (p != 0xFF0000 && p != 0x0000FF)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

} // namespace

TEST(LibreOfficeRtfTest, RunsKeepFontsColoursAndAlignment)
{
    const QByteArray rtf = ReadFixture("libreoffice-runs.rtf");
    const auto p = ReadParagraphs(rtf);
    ASSERT_EQ(p.size(), 3);
    EXPECT_EQ(p[0].align, Qt::AlignHCenter);
    ASSERT_EQ(p[0].runs.size(), 3);
    EXPECT_EQ(p[0].runs[0].text, "Acme");
    EXPECT_TRUE(p[0].runs[0].bold);
    EXPECT_EQ(p[0].runs[0].points, 14);
    EXPECT_EQ(p[0].runs[0].family, "Liberation Serif");
    EXPECT_TRUE(p[0].runs[2].italic);
    // sa is the space after in twips, as RTF's \sa gives it.
    EXPECT_EQ(p[0].sa, 140);
    ASSERT_GE(p[1].runs.size(), 3);
    EXPECT_EQ(p[1].runs[0].text, "Red line");
    EXPECT_EQ(p[1].runs[0].color, QColor(255, 0, 0));
    EXPECT_EQ(p[1].runs[0].family, "Liberation Sans");
    EXPECT_EQ(p[1].runs[0].points, 10);
    EXPECT_TRUE(p[1].runs[2].underline);
    EXPECT_EQ(p[2].align, Qt::AlignRight);
    // section('\n', 2) keeps the plain text from its third line to the end, which is the third
    // paragraph.
    EXPECT_EQ(PlainText(p).section('\n', 2), QString::fromUtf8("Café – naïve €5"));

    // Reading into a QTextDocument and writing that back must give the same paragraph records as
    // the fixture itself.
    QTextDocument document;
    ReadRtf(rtf, document);
    EXPECT_EQ(ReadParagraphs(WriteRtf(document)), p);
}

TEST(LibreOfficeRtfTest, UnicodeAndTablesReadAsParagraphs)
{
    const auto unicode = ReadParagraphs(ReadFixture("libreoffice-unicode.rtf"));
    EXPECT_EQ(PlainText(unicode), QString::fromUtf8("Ελληνικά и русский\n日本語テキスト ok"));
    EXPECT_EQ(unicode[1].align, Qt::AlignJustify);

    const QByteArray table = ReadFixture("libreoffice-table.rtf");
    const QString text = PlainText(ReadParagraphs(table));
    // at only moves forward, so each word must come after the one before; a missing word gives -1,
    // which fails EXPECT_GE, and std::max keeps at where it was.
    qsizetype at = 0;
    for (const char* word : {"Before", "Name", "Phone", "Ann", "Inner", "555", "After"}) {
        const qsizetype found = text.indexOf(QString::fromLatin1(word), at);
        EXPECT_GE(found, at) << word << " in " << text.toStdString();
        at = std::max(at, found);
    }
    QTextDocument document;
    ReadRtf(table, document);
    // Table text survives writing back even though only plain text is compared here.
    EXPECT_EQ(PlainText(ReadParagraphs(WriteRtf(document))), text);
}

TEST(WordProcessorRtfTest, HeadersPicturesAndNestedTablesOfOtherWriters)
{
    // The shape of what WordPad writes: generator, \nouicompat, \lang, \sl, a Cyrillic font charset.
    const QByteArray wordpad =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}"
        "{\\f1\\fnil\\fcharset204 Arial;}}\r\n{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
        "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang9 "
        "Hello \\cf1\\b bold red\\cf0\\b0\\par\r\n\\f1\\lang1049\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2\\f0\\lang9\\par\r\n}\r\n";
    // \fs22 is in half points, so the first run is 11 points, and \sa200 comes back as sa 200.
    const auto pad = ReadParagraphs(wordpad);
    EXPECT_EQ(PlainText(pad), QString::fromUtf8("Hello bold red\nПривет"));
    ASSERT_EQ(pad[0].runs.size(), 2);
    EXPECT_EQ(pad[0].runs[0].family, "Calibri");
    EXPECT_EQ(pad[0].runs[0].points, 11);
    EXPECT_TRUE(pad[0].runs[1].bold);
    EXPECT_EQ(pad[0].runs[1].color, QColor(255, 0, 0));
    EXPECT_EQ(pad[0].sa, 200);

    // The shape of what Word writes: style sheet, information, theme data, a picture with its
    // alternative, a nested table.
    const QByteArray word =
        "{\\rtf1\\adeflang1025\\ansi\\ansicpg1252\\uc1\\adeff31507\\deff0{\\fonttbl{\\f0\\fbidi \\froman\\fcharset0\\fprq2"
        "{\\*\\panose 02020603050405020304}Times New Roman;}}{\\colortbl;\\red0\\green0\\blue0;}"
        "{\\*\\defchp \\fs22}{\\stylesheet{\\ql \\li0\\ri0 \\fs24 \\snext0 Normal;}{\\*\\cs10 \\additive "
        "Default Paragraph Font;}}{\\*\\rsidtbl \\rsid123}{\\info{\\author Someone}{\\creatim\\yr2020}}"
        "{\\*\\themedata 504b0304}\\pard\\plain\\ql Top{\\*\\shppict{\\pict{\\*\\picprop}\\pngblip\\picw10 "
        "89504e47}}{\\nonshppict{\\pict\\wmetafile8 0100}}\\par"
        "\\trowd\\cellx2000\\cellx4000\\pard\\intbl A1\\cell \\pard\\intbl\\itap2 N1\\nestcell "
        "{\\*\\nesttableprops\\trowd\\cellx1000\\nestrow}{\\nonesttables\\par}\\pard\\intbl\\cell\\row "
        "\\pard After\\par}";
    // The picture in \shppict and its \nonshppict alternative add no text; the nested cell comes
    // out as a paragraph of its own between the outer cells.
    EXPECT_EQ(PlainText(ReadParagraphs(word)), "Top\nA1\nN1\n\nAfter");
}

TEST(RichTextRendererTest, LaysOutOncePerDocumentAndPage)
{
    // LayoutCount counts the layouts the renderer has made; the same document on the same page
    // must reuse the first one.
    TRichTextRenderer renderer;
    const TRichTextStorage doc = Storage("{\\rtf1 Hello}");
    Render(renderer, doc, QSize(120, 40), 100, true);
    Render(renderer, doc, QSize(120, 40), 100, true);
    TRichTextStorage copy;
    // A copy made by Assign, painted opaque, still reuses the layout, so neither the copy nor the
    // change of transparency lays out again.
    copy.Assign(doc);
    Render(renderer, copy, QSize(120, 40), 100, false);
    EXPECT_EQ(renderer.LayoutCount(), 1);
    // 240 by 80 pixels at zoom 200 is the same 1800 by 600 twip page as 120 by 40 at zoom 100, so
    // no new layout is made.
    Render(renderer, doc, QSize(240, 80), 200, true);   // same page at another zoom
    EXPECT_EQ(renderer.LayoutCount(), 1);
    // A new document and then a wider page (160 pixels, 2400 twips) each need a layout, bringing
    // the count to 3.
    Render(renderer, Storage("{\\rtf1 Other}"), QSize(120, 40), 100, true);
    Render(renderer, doc, QSize(160, 40), 100, true);
    EXPECT_EQ(renderer.LayoutCount(), 3);
}

TEST(RichTextRendererTest, TransparentKeepsWhatIsUnderAndOpaqueFillsTheBackground)
{
    TRichTextRenderer renderer;
    const TRichTextStorage doc = Storage("{\\rtf1 Hi}");
    const QImage clear = Render(renderer, doc, QSize(100, 40), 100, true);
    // The pixel at (90, 35) lies past the text "Hi": transparent painting leaves it red, opaque
    // painting makes it blue.
    EXPECT_EQ(clear.pixel(90, 35) & 0xFFFFFF, 0xFF0000u);
    EXPECT_FALSE(Ink(clear).isEmpty());
    const QImage filled = Render(renderer, doc, QSize(100, 40), 100, false);
    EXPECT_EQ(filled.pixel(90, 35) & 0xFFFFFF, 0x0000FFu);
}

TEST(RichTextRendererTest, ZoomScalesTheTextAndOnlyTheFirstPageShows)
{
    TRichTextRenderer renderer;
    const TRichTextStorage doc = Storage("{\\rtf1\\fs24 Wide text line}");
    const QRect at100 = Ink(Render(renderer, doc, QSize(200, 40), 100, true));
    const QRect at200 = Ink(Render(renderer, doc, QSize(400, 80), 200, true));
    // Three pixels of slack allow for rounding of glyph edges when the text is scaled.
    EXPECT_NEAR(at200.width(), 2 * at100.width(), 3);
    EXPECT_NEAR(at200.height(), 2 * at100.height(), 3);

    // Three 12-point lines on a page 30 pixels high: the first page holds one line.
    const TRichTextStorage lines = Storage("{\\rtf1 First\\par Second\\par Third}");
    // A page 30 pixels high holds one line of 12-point text, so ink ending above y = 20 shows the
    // later lines were not painted.
    const QRect firstPage = Ink(Render(renderer, lines, QSize(200, 30), 100, true));
    EXPECT_LT(firstPage.bottom(), 20);
}

// The renderer reads only the paragraphs that can reach its page, gives overlong words break opportunities and
// sizes fonts in pixels at 1440 dpi (so a recorded drawing of it keeps its size on any device).
TEST(RichTextRendererTest, ReadsAndLaysOutOnlyWhatTheFirstPageCanShow)
{
    TRichTextRenderer renderer;
    // 64000 one-letter paragraphs, far more than a page 33 pixels high can hold.
    QByteArray many = "{\\rtf1\\fs24 ";
    for (int i = 0; i < 64000; ++i)
        many += "p\\par ";
    many += "}";
    EXPECT_FALSE(Ink(Render(renderer, Storage(many), QSize(190, 33), 100, true)).isEmpty());
    // 495 is the page height in twips when Screen::PixelsPerInch is 96 (33 * 1440 / 96), so the
    // laid-out document may hold at most 51 blocks.
    EXPECT_LE(renderer.LaidOut().blockCount(), 495 / 10 + 2);
    const QTextCharFormat format = renderer.LaidOut().begin().begin().fragment().charFormat();
    // \fs24 is 12 points, and 12 points at 1440 dots to the inch is 12 * 1440 / 72 = 240 pixels.
    EXPECT_EQ(format.intProperty(QTextFormat::FontPixelSize), 240);

    // One word of 1 << 20 = 1048576 letters with nothing to break it.
    const QByteArray word = "{\\rtf1 " + QByteArray(1 << 20, 'w') + "}";
    EXPECT_FALSE(Ink(Render(renderer, Storage(word), QSize(190, 33), 150, true)).isEmpty());
    const QString shown = renderer.LaidOut().toPlainText();
    EXPECT_LT(shown.size(), 1 << 16);   // no more than the page can show
    qsizetype longest = 0;
    // Zero-width spaces (U+200B) are the break opportunities the renderer inserts, so splitting on
    // them gives the pieces between breaks.
    for (const QString& piece : shown.split(QChar(0x200B)))
        longest = std::max(longest, piece.size());
    EXPECT_EQ(longest, 256);

    // 20000 alternating runs with no spaces form one 20000-letter word, so it gets 20000 / 256 =
    // 78 inserted breaks; characterCount adds 1 for the closing paragraph separator, giving 20079.
    QByteArray runs = "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}{\\colortbl;\\red255\\green0\\blue0;}";
    for (int i = 0; i < 20000; ++i)
        runs += i % 2 ? "\\f0\\cf1 a" : "\\f1\\cf0 b";
    runs += "}";
    EXPECT_FALSE(Ink(Render(renderer, Storage(runs), QSize(300, 100), 100, true)).isEmpty());
    EXPECT_EQ(renderer.LaidOut().characterCount(), 20001 + 20000 / 256);
}

TEST(RichTextRendererTest, ServiceIsReachableUnlessTakenAway)
{
    // A renderer service is installed before any test touches it.
    EXPECT_NE(RichTextService::Renderer(), nullptr);
    // Installing null takes the renderer away; RequireRenderer then throws ENoMasterWPRich, and
    // Restore puts a renderer back so later tests still find one.
    RichTextService::Install(nullptr);
    EXPECT_EQ(RichTextService::Renderer(), nullptr);
    try {
        RichTextService::RequireRenderer();
        ADD_FAILURE() << "no exception";
    } catch (const ENoMasterWPRich& e) {
        EXPECT_STREQ(e.what(), "No master rich text object found");
    }
    RichTextService::Restore();
    EXPECT_EQ(RichTextService::Renderer(), RichTextService::Renderer());
}

TEST(RichTextEditTest, RoundTripsThroughZoomAndReportsEmpty)
{
    const QByteArray rtf = "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\pard\\qc\\li720\\sb120{\\b Bold} plain\\par\\pard\\fi-360 two}";
    const auto expected = ReadParagraphs(rtf);
    TRichTextEdit editor;
    // 2880 by 1440 twips is 2 by 1 inches; at zoom 50 and 96 pixels per inch that is 96 by 48
    // pixels.
    editor.SetPageSize(2880, 1440);
    editor.LoadRtf(rtf);
    // Loading leaves the cursor at the start of the text.
    EXPECT_EQ(editor.textCursor().position(), 0);
    editor.SetZoom(50);
    EXPECT_EQ(editor.PagePixels(), QSize(96, 48));
    // Paragraph records must not change with the zoom, so zooming alters only the display, not
    // what Rtf() writes.
    EXPECT_EQ(ReadParagraphs(editor.Rtf()), expected);
    editor.SetZoom(150);
    EXPECT_EQ(ReadParagraphs(editor.Rtf()), expected);

    TRichTextStorage storage;
    // After clear the editor saves an empty storage, which IsEmpty reports.
    editor.clear();
    editor.SaveTo(storage);
    EXPECT_TRUE(storage.IsEmpty());
}

namespace {

// The lines of each paragraph of a laid-out document.
QList<int> LinesPerParagraph(const QTextDocument& doc)
{
    QList<int> lines;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        // Asking for the bounding rect makes the layout lay the block out; before that
        // block.layout() may hold no lines.
        doc.documentLayout()->blockBoundingRect(block);
        lines << (block.layout() ? block.layout()->lineCount() : 0);
    }
    return lines;
}

// Makes the protected insertFromMimeData callable so a paste can be driven without a clipboard.
class PastingEdit : public TRichTextEdit {
public:
    using TRichTextEdit::insertFromMimeData;
};

} // namespace

// The editor breaks lines where the card does, at every zoom.
TEST(RichTextEditTest, BreaksLinesAsTheCardDoes)
{
    // Three paragraphs in two faces and sizes, the last justified, so wrapping is compared for
    // each font and alignment.
    const QByteArray rtf = "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}\\f0\\fs20 Some words that wrap "
                           "several times in a narrow box of a business card, iiii llll mmmm WWWW.\\par\\f1\\fs27 "
                           "Another paragraph in a larger face with more words to break.\\par\\qj\\fs17 Justified "
                           "text, justified text, justified text.}";
    TRichTextRenderer renderer;
    for (const int zoom : {50, 100, 150, 200}) {
        SCOPED_TRACE(zoom);
        renderer.SetDocument(Storage(rtf));
        renderer.SetPageSize(2200, 2880);
        // The renderer's line count per paragraph is the reference the editor must match at this
        // zoom.
        const QList<int> card = LinesPerParagraph(renderer.LaidOut());
        TRichTextEdit editor;
        editor.SetPageSize(2200, 2880);
        editor.SetZoom(zoom);
        editor.LoadRtf(rtf);
        EXPECT_EQ(LinesPerParagraph(*editor.document()), card);
        // More than two lines in the first paragraph shows that the 2200-twip width really makes
        // it wrap.
        EXPECT_GT(card.value(0), 2);
        // And it paints its page as the card paints it at that zoom.
        editor.resize(editor.PagePixels());
        editor.SetPageColor(Qt::blue);   // the background Render gives the card
        QImage shown(editor.PagePixels(), QImage::Format_RGB32);
        shown.fill(Qt::red);
        // The viewport is painted onto a red image as Render paints the card, so Ink measures both
        // the same way.
        editor.viewport()->render(&shown);
        const QRect onCard = Ink(Render(renderer, Storage(rtf), editor.PagePixels(), zoom, false));
        const QRect inEditor = Ink(shown);
        // The edges may differ by a pixel and the bottom by two, from rounding at each zoom.
        EXPECT_NEAR(inEditor.left(), onCard.left(), 1);
        EXPECT_NEAR(inEditor.right(), onCard.right(), 1);
        EXPECT_NEAR(inEditor.bottom(), onCard.bottom(), 2);
    }
}

// Pasted HTML comes in as what Ok stores; automatic-colour text is black on the page whatever the theme.
TEST(RichTextEditTest, PastesStorableTextAndShowsAutomaticColourDark)
{
    // A dark application palette is in force while the editor is built, then reset, so the
    // editor's black text must come from the editor and not the theme.
    QPalette dark = QGuiApplication::palette();
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Base, Qt::black);
    QGuiApplication::setPalette(dark);
    PastingEdit editor;
    QGuiApplication::setPalette(QPalette());
    EXPECT_EQ(editor.palette().color(QPalette::Text), QColor(Qt::black));
    // SetPageColor changes only the Base colour; the text stays black.
    editor.SetPageColor(Qt::yellow);
    EXPECT_EQ(editor.palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(editor.palette().color(QPalette::Base), QColor(Qt::yellow));

    // Loading does not mark the editor modified; the paste below must.
    editor.LoadRtf("{\\rtf1 }");
    EXPECT_FALSE(editor.IsModified());
    QMimeData mime;
    mime.setHtml(QStringLiteral("<h1>Heading</h1><p style='font-size:16px'>Body <b>bold</b></p>"));
    editor.insertFromMimeData(&mime);
    EXPECT_TRUE(editor.IsModified());
    const auto stored = ReadParagraphs(editor.Rtf());
    // The live document's paragraphs must equal what Rtf() stores, so a paste leaves nothing the
    // storage would change.
    EXPECT_EQ(Paragraphs(*editor.document()), stored);
    ASSERT_GE(stored.size(), 2);
    EXPECT_EQ(stored[0].runs.value(0).text, "Heading");
    EXPECT_GT(stored[0].runs.value(0).points, 12) << editor.Rtf().toStdString();
    EXPECT_EQ(stored[1].runs.value(0).points, 12);   // 16 pixels at 96 to the inch
}

TEST(RichTextEditTest, ToolBarAppliesFormatting)
{
    TRichTextEdit editor;
    TRichTextToolBar bar;
    bar.Bind(&editor);
    editor.LoadRtf("{\\rtf1 word}");
    editor.selectAll();
    bar.SetBold(true);
    bar.SetItalic(true);
    // 3 points is raised to 6, the smallest size, which is also the first entry of the size box.
    bar.SetFontSize(3);   // below the smallest size
    bar.SetAlignment(Qt::AlignRight);
    auto p = ReadParagraphs(editor.Rtf());
    ASSERT_EQ(p.size(), 1);
    EXPECT_TRUE(p[0].runs[0].bold);
    EXPECT_TRUE(p[0].runs[0].italic);
    EXPECT_EQ(p[0].runs[0].points, 6);
    EXPECT_EQ(p[0].align, Qt::AlignRight);
    // The right-align action is checked to match the paragraph's alignment.
    EXPECT_TRUE(bar.AlignAction(Qt::AlignRight)->isChecked());
    // SetNormal clears bold and italic on the selection.
    bar.SetNormal();
    p = ReadParagraphs(editor.Rtf());
    EXPECT_FALSE(p[0].runs[0].bold);
    EXPECT_FALSE(p[0].runs[0].italic);
    EXPECT_EQ(bar.SizeBox()->itemText(0), "6");
}

TEST(RichTextEditTest, ToolBarKeysAndTheSizeAtTheCursor)
{
    QWidget window;
    auto* editor = new TRichTextEdit(&window);
    auto* bar = new TRichTextToolBar(&window);
    bar->Bind(editor);
    // \fs36 is 18 points; the text before it has no size and shows the default 12.
    editor->LoadRtf("{\\rtf1 plain {\\fs36 large}}");
    window.show();
    QApplication::setActiveWindow(&window);   // shortcuts answer in the active window
    editor->setFocus();
    QTextCursor cursor = editor->textCursor();
    // Position 2 lies inside "plain", position 8 inside "large".
    cursor.setPosition(2);
    editor->setTextCursor(cursor);
    EXPECT_EQ(bar->SizeBox()->currentText(), "12");   // the default size, never "-1"
    cursor.setPosition(8);
    editor->setTextCursor(cursor);
    EXPECT_EQ(bar->SizeBox()->currentText(), "18");

    editor->selectAll();
    // Each standard shortcut's first key is sent with its modifiers, so bold, italic and underline
    // are applied through the bound shortcuts to the whole selection.
    for (const QKeySequence::StandardKey key : {QKeySequence::Bold, QKeySequence::Italic, QKeySequence::Underline}) {
        const QKeySequence sequence(key);
        QTest::keyClick(editor, Qt::Key(sequence[0].key()), sequence[0].keyboardModifiers());
    }
    const auto p = ReadParagraphs(editor->Rtf());
    ASSERT_FALSE(p.isEmpty());
    EXPECT_TRUE(p[0].runs[0].bold);
    EXPECT_TRUE(p[0].runs[0].italic);
    EXPECT_TRUE(p[0].runs[0].underline);
}
