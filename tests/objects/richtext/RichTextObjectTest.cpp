// The rich text object: defaults, drawing through the shared renderer, its menu, editor, stream and printing.
#include "objects/LabelTestSupport.h"
#include "objects/richtext/RichTextEditor.h"
#include "objects/richtext/RichTextObject.h"
#include "platform/Screen.h"
#include "report/ReportPrinter.h"
#include "richtext/RichTextEdit.h"
#include "richtext/RichTextRenderer.h"
#include "richtext/RtfReader.h"
#include "surface/PropertyTable.h"
#include "surface/StreamValues.h"
#include "support/ScriptedDialogs.h"
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>

namespace {

// EXPECT rather than ASSERT, so a missing fixture records a failure and the caller gets empty
// bytes.
QByteArray Fixture(const QString& name)
{
    QFile file(QStringLiteral(KESTRION_FIXTURES "/rtf/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

class RichTextObjectTest : public TextObjectTest {
protected:
    static void SetUpTestSuite()
    {
        // The base suite's setup runs first, then the rich text classes are registered.
        TextObjectTest::SetUpTestSuite();
        RichTextObjects::RegisterRichTextObjects();
    }
    void TearDown() override
    {
        // Puts back the shared renderer that WithoutRendererLoadingFailsAndNothingIsDrawn removes,
        // before the base teardown runs.
        RichTextService::Restore();
        TextObjectTest::TearDown();
    }

    // The object painted on a red image of its size.
    static QImage Painted(TGPRichBaseLabel& object)
    {
        // Red marks every pixel the object does not paint; the checks below test for 0xFF0000.
        QImage image(object.Width(), object.Height(), QImage::Format_RGB32);
        image.fill(Qt::red);
        TCanvas canvas(&image);
        TGGraphicControl::PaintToCanvas(object, canvas, 0, 0);
        return image;
    }

    TGPRichBaseLabel* MakeWithText(const QByteArray& rtf)
    {
        auto* object = Make<TGPRichBaseLabel>();
        object->SetRTFData(rtf);
        return object;
    }
};

} // namespace

TEST_F(RichTextObjectTest, DefaultsAndMenu)
{
    auto* object = Make<TGPRichBaseLabel>();
    EXPECT_EQ(object->Width(), 190);
    EXPECT_EQ(object->Height(), 33);
    EXPECT_TRUE(object->Transparent());
    EXPECT_EQ(object->BorderStyle(), bsSingle);
    EXPECT_EQ(object->BGColor(), clWhite);
    EXPECT_TRUE(object->RTFText().IsEmpty());
    // New objects draw through the one renderer the service holds, not one of their own.
    EXPECT_EQ(object->MasterRenderer(), RichTextService::Renderer());
    EXPECT_TRUE(bool(object->DoubleClickEditAction));
    const QStringList captions = Captions(object->PopupMenu());
    // The rich text object's own entries are a separator and four items at the end of the popup
    // menu.
    EXPECT_EQ(captions.mid(captions.size() - 5), QStringList({"-", "Transparent", "Background Color", "Border", "Edit"}));
    EXPECT_TRUE(object->TransparentItem()->isChecked());
    EXPECT_TRUE(object->BorderItem()->isChecked());
    // Border goes from single to none and transparency from on to off, and the menu check marks
    // follow both.
    object->BorderClick();
    object->TransparentClick();
    EXPECT_EQ(object->BorderStyle(), bsNone);
    EXPECT_FALSE(object->BorderItem()->isChecked());
    EXPECT_FALSE(object->TransparentItem()->isChecked());
}

TEST_F(RichTextObjectTest, PageIsTheBoxAtZoomOneInTwips)
{
    // The box divided by zoom is 100×50 pixels; at 1440 twips an inch and 96 dpi that is 15 twips
    // a pixel, so 1500×750.
    EXPECT_EQ(TGPRichBaseLabel::PageTwips(200, 100, 2.0f, 96), QSize(1500, 750));
    EXPECT_EQ(TGPRichBaseLabel::RendererZoom(2.0f), 200);
    EXPECT_EQ(TGPRichBaseLabel::RendererZoom(1.5f), 150);
    auto* object = MakeWithText("{\\rtf1 Zoomed}");
    object->StoreZoomFactor(2.0f);
    object->SetBounds(0, 0, 200, 100);
    // The image is discarded; painting is what sets the shared renderer's page, zoom, margins and
    // wrap.
    Painted(*object);
    const TRichTextRenderer& renderer = *object->MasterRenderer();
    EXPECT_EQ(renderer.PageSize(), QSize(100 * 1440 / 96, 50 * 1440 / 96));
    EXPECT_EQ(renderer.Zoom(), 200);
    EXPECT_EQ(renderer.Margins(), QMargins());
    EXPECT_TRUE(renderer.WordWrap());
}

TEST_F(RichTextObjectTest, OpaqueFillsWithBGColorTransparentLeavesTheCard)
{
    auto* object = MakeWithText("{\\rtf1 Hi}");
    const QImage clear = Painted(*object);
    // (150,20) is inside the box, right of the short "Hi", so with transparency the red card shows
    // through.
    EXPECT_EQ(clear.pixel(150, 20) & 0xFFFFFF, 0xFF0000u);
    // Corner pixels are the black single-line frame.
    EXPECT_EQ(clear.pixel(0, 0) & 0xFFFFFF, 0x000000u);   // the frame
    EXPECT_EQ(clear.pixel(189, 32) & 0xFFFFFF, 0x000000u);
    object->SetTransparent(false);
    object->SetBGColor(TColor(0xFF8000));
    const QImage filled = Painted(*object);
    EXPECT_EQ(QColor(filled.pixel(150, 20)), ColorToQColor(TColor(0xFF8000)));
    object->SetBorderStyle(bsNone);
    // Without a border, even the corner pixel is the fill colour.
    EXPECT_EQ(QColor(Painted(*object).pixel(0, 0)), ColorToQColor(TColor(0xFF8000)));
}

TEST_F(RichTextObjectTest, BackgroundColorItemMakesItOpaque)
{
    auto* object = Make<TGPRichBaseLabel>();
    ScopedDialogs dialogs;
    // Scripts the colour dialog's answer. Choosing a colour also turns transparency off.
    dialogs->PickColor(TColor(0x00FF00));
    object->BackgroundColorClick();
    EXPECT_EQ(object->BGColor(), TColor(0x00FF00));
    EXPECT_FALSE(object->Transparent());
}

TEST_F(RichTextObjectTest, WithoutRendererLoadingFailsAndNothingIsDrawn)
{
    auto* object = MakeWithText("{\\rtf1 Text}");
    // Removes the shared renderer; TearDown restores it.
    RichTextService::Install(nullptr);
    auto* orphan = new TGPRichBaseLabel(panel->ObjectOwner());
    try {
        // Loaded must throw when no renderer is installed; reaching the next line means it did
        // not.
        orphan->Loaded();
        ADD_FAILURE() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "No master rich text object found");
    }
    EXPECT_EQ(orphan->MasterRenderer(), nullptr);
    orphan->SetBorderStyle(bsSingle);
    // A red corner means neither fill nor the frame set just above was painted.
    EXPECT_EQ(Painted(*orphan).pixel(0, 0) & 0xFFFFFF, 0xFF0000u);   // not even the frame
    // The object made before the removal keeps the renderer it found.
    EXPECT_NE(object->MasterRenderer(), nullptr);   // found before, kept
    delete orphan;
}

TEST_F(RichTextObjectTest, EditorOpensOnTheBoxAndOkStoresTheText)
{
    auto* object = MakeWithText("{\\rtf1 Before}");
    object->SetBounds(10, 10, 192, 48);
    object->SetTransparent(false);
    object->SetBGColor(TColor(0x00FFFF));
    TextObjectsUi::SetDialogRunner([](QDialog& dialog) {
        auto& editor = dynamic_cast<TRichTextLabelEditor&>(dialog);
        EXPECT_EQ(editor.windowTitle(), "Rich Text Editor");
        // The editor's panel is the box plus one pixel each way, and its page is the box in twips
        // at zoom 100 (15 twips a pixel).
        EXPECT_EQ(editor.WPPanel->size(), QSize(193, 49));
        EXPECT_EQ(editor.WPRichText1->PageSize(), QSize(192 * 15, 48 * 15));
        EXPECT_EQ(editor.WPRichText1->Zoom(), 100);
        // TColor 0x00FFFF reads as the colour yellow (255,255,0), as ColorToQColor shows in the
        // earlier test.
        EXPECT_EQ(editor.WPPanel->palette().color(QPalette::Window), QColor(255, 255, 0));
        EXPECT_EQ(editor.WPRichText1->toPlainText(), "Before");
        QTextCursor cursor(editor.WPRichText1->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(" after");
        return int(QDialog::Accepted);
    });
    // The serial changes whenever new text is stored, so it tells a store apart from no store.
    const quint64 before = object->RTFText().Serial();
    EXPECT_TRUE(object->Edit());
    EXPECT_NE(object->RTFText().Serial(), before);
    EXPECT_TRUE(object->RTFData().contains("Before after"));
    const QByteArray kept = object->RTFData();
    // Clearing the text and then rejecting must leave the stored bytes as they were.
    TextObjectsUi::SetDialogRunner([](QDialog& dialog) {
        dynamic_cast<TRichTextLabelEditor&>(dialog).WPRichText1->clear();
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(object->Edit());
    EXPECT_EQ(object->RTFData(), kept);
}

// A document made elsewhere holds what the editor does not model. Ok without an edit keeps its bytes; an edit
// is stored only after the user agreed to lose that content, and the editor says so when it opens.
TEST_F(RichTextObjectTest, EditorKeepsUnmodifiedBytesAndAsksBeforeDroppingContent)
{
    // Line spacing, tab stops, superscript, a picture, a hyperlink field and a table: each should
    // be named in the drop notice.
    const QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\sl360\\tx720 A{\\super 2}"
                           "{\\*\\shppict{\\pict\\pngblip 89504e47}}{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}"
                           "\\par\\trowd\\cellx1000 cell\\cell\\row}";
    auto* object = MakeWithText(rtf);
    ScopedDialogs dialogs;
    QString notice;
    // FormActivate fills in the drop notice, which is captured only if visible. The optional
    // insertion goes at the document start, then OK is clicked and the editor's own result is
    // returned.
    const auto edit = [&](bool modify) {
        TextObjectsUi::SetDialogRunner([&, modify](QDialog& dialog) {
            auto& editor = dynamic_cast<TRichTextLabelEditor&>(dialog);
            editor.FormActivate();
            notice = editor.DropNotice->isVisibleTo(&editor) ? editor.DropNotice->text() : QString();
            if (modify)
                QTextCursor(editor.WPRichText1->document()).insertText(QStringLiteral("New "));
            editor.OKButton->click();
            return editor.result();
        });
        return object->Edit();
    };
    int changes = 0;
    QObject::connect(panel, &TGBasePanel::LabelChangedEvent, [&changes] { ++changes; });
    // OK with no edit keeps the exact bytes, raises no change signal and asks no question.
    EXPECT_TRUE(edit(false));
    EXPECT_EQ(object->RTFData(), rtf);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(dialogs->Count(ScriptedDialogs::Kind::Question), 0);
    for (const char* what : {"pictures", "tables", "line spacing", "superscript", "tab stops", "hyperlinks"})
        EXPECT_TRUE(notice.contains(QLatin1String(what))) << what << " " << notice.toStdString();

    dialogs->Answer(false);   // keep the content: the editor stays open, then is cancelled
    EXPECT_FALSE(edit(true));
    EXPECT_EQ(object->RTFData(), rtf);
    EXPECT_EQ(dialogs->Count(ScriptedDialogs::Kind::Question), 1);

    dialogs->Answer(true);
    EXPECT_TRUE(edit(true));
    // "New " was inserted before the first run "A".
    EXPECT_TRUE(object->RTFData().startsWith("{\\rtf1") && object->RTFData().contains("New A"));
    // Once the user agreed, the picture is gone from what is stored.
    EXPECT_FALSE(object->RTFData().contains("pict"));
    EXPECT_GE(changes, 1);
}

// The writer's output over the size limit is reported and the text stored before is kept.
TEST_F(RichTextObjectTest, EditOverTheSizeLimitIsReportedAndKeepsTheOldText)
{
    auto* object = MakeWithText("{\\rtf1 Old}");
    ScopedDialogs dialogs;
    TextObjectsUi::SetDialogRunner([](QDialog& dialog) {
        auto& editor = dynamic_cast<TRichTextLabelEditor&>(dialog);
        editor.MaxBytes = 200;   // the reader's 16 MiB, made small
        // 40 repeats of a non-ASCII letter and a space, which the writer escapes, push the output
        // past 200 bytes.
        QTextCursor(editor.WPRichText1->document()).insertText(QString(QStringLiteral("\u03A9 ")).repeated(40));
        editor.OKButton->click();
        // After OK, the editor must not be both still open and accepted.
        EXPECT_FALSE(editor.isVisible() && editor.result() == QDialog::Accepted);
        return int(QDialog::Accepted);   // even when a runner closes it regardless, the old text stays
    });
    EXPECT_FALSE(object->Edit());
    EXPECT_EQ(object->RTFData(), QByteArray("{\\rtf1 Old}"));
    EXPECT_EQ(dialogs->Count(ScriptedDialogs::Kind::Error), 2);
    EXPECT_TRUE(dialogs->Last(ScriptedDialogs::Kind::Error)->text.contains(QLatin1String("too large")));
}

TEST_F(RichTextObjectTest, EditorZoomsInStepsOfTenBetweenFiftyAndHundred)
{
    struct Case {
        int start;
        bool zoomIn;
        int clicks;
        int end;
    };
    // Zoom moves in tens within 50..100 and stays put at a limit. A start of 150 is outside that
    // range: plus keeps it at 150, and two minus steps go to 130.
    for (const Case& c : {Case{100, true, 1, 100}, Case{60, false, 1, 50}, Case{60, false, 3, 50}, Case{70, true, 2, 90},
                          Case{150, true, 1, 150}, Case{150, false, 2, 130}}) {
        TRichTextLabelEditor editor;
        // The panel is sized two to one and scales with the zoom, so its width is always twice the
        // zoom.
        editor.WPPanel->resize(c.start * 2, c.start);
        editor.WPRichText1->SetZoom(c.start);
        editor.FormActivate();
        for (int i = 0; i < c.clicks; ++i)
            c.zoomIn ? editor.ZoomPlusButtonClick() : editor.ZoomMinusButtonClick();
        EXPECT_EQ(editor.WPRichText1->Zoom(), c.end) << c.start;
        EXPECT_EQ(editor.WPPanel->size(), QSize(c.end * 2, c.end)) << c.start;
    }
}

TEST_F(RichTextObjectTest, StreamWritesTheRtfOnlyWhenThereIsOneAndKeepsItsBytes)
{
    auto* object = Make<TGPRichBaseLabel>();
    object->SetName("Special1");
    QStringList written;
    // Properties a Skipped check leaves out are not written to the stream.
    for (const TPropertyInfo* p : PropertyTables::PropertiesOf(TGPRichBaseLabel::staticMetaObject))
        if (!p->Skipped(*object))
            written << p->Name;
    // With no RTF yet, RTFText is not among the written properties.
    EXPECT_EQ(written.mid(4), QStringList({"Locked", "Unselectable", "BorderStyle", "Transparent", "BGColor"}));

    const QByteArray rtf = Fixture("libreoffice-runs.rtf");
    object->SetRTFData(rtf);
    const QByteArray bytes = TGLabelObjectFiler::WriteObjects({object});
    EXPECT_TRUE(DumpObjectStream(bytes).contains("RTFText.Data"));
    QObject otherOwner;
    // Reading with no panel still connects the copy to the shared renderer, as checked below.
    const auto read = TGLabelObjectFiler(&otherOwner).ReadObjects(bytes, nullptr);
    ASSERT_EQ(read.size(), 1);
    auto* copy = qobject_cast<TGPRichBaseLabel*>(read[0]);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->RTFData(), rtf);
    EXPECT_NE(copy->MasterRenderer(), nullptr);
    // The name is set as in the original before the bytes are compared.
    copy->SetName("Special1");
    EXPECT_EQ(TGLabelObjectFiler::WriteObjects({copy}), bytes);
}

// A document over the reader's limit stays in the card as it is and draws nothing but the object's frame; the
// other objects of the card read as usual.
TEST_F(RichTextObjectTest, OversizedDocumentKeepsItsBytesAndDrawsNothing)
{
    // kMaxBytes characters plus the RTF wrapper are over the reader's limit.
    QByteArray huge = "{\\rtf1 " + QByteArray(RtfLimits::kMaxBytes, 'x') + "}";
    auto* object = MakeWithText(huge);
    object->SetName("Special1");
    // No border and an opaque white fill, so any drawn text, frame or unpainted red would break
    // the all-white check.
    object->SetBorderStyle(bsNone);
    object->SetTransparent(false);
    object->SetBGColor(clWhite);
    auto* small = MakeWithText("{\\rtf1 small}");
    small->SetName("Special2");
    const QByteArray bytes = TGLabelObjectFiler::WriteObjects({object, small});
    QObject otherOwner;
    const auto read = TGLabelObjectFiler(&otherOwner).ReadObjects(bytes, nullptr);
    ASSERT_EQ(read.size(), 2);
    auto* copy = qobject_cast<TGPRichBaseLabel*>(read[0]);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->RTFData(), huge);
    EXPECT_FALSE(copy->RTFText().WithinLimit());
    const QImage image = Painted(*copy);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y) & 0xFFFFFF, 0xFFFFFFu) << x << "," << y;
    // The small document after the oversized one reads back unchanged.
    EXPECT_EQ(qobject_cast<TGPRichBaseLabel*>(read[1])->RTFData(), QByteArray("{\\rtf1 small}"));
}

TEST_F(RichTextObjectTest, PrintsEveryRunAsTextIntoAPdf)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // Without pdftotext, the printed text cannot be read back, so the test is skipped.
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    auto* object = MakeWithText(Fixture("libreoffice-runs.rtf"));
    object->SetBounds(0, 0, 300, 120);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("card.pdf"));
    TReportPrinter printer;
    printer.OutputFileName = pdf;
    printer.SetPaperSize(1);
    // The object is printed twice at two offsets, so each run must be found exactly twice.
    printer.OnPrint = [object](TBaseReport& r) {
        object->PrintTo(r, 1.0, 1.0);
        object->PrintTo(r, 1.0, 4.0);
    };
    ASSERT_TRUE(printer.Execute());
    QProcess process;
    // With -layout and "-", pdftotext writes the page text to standard output.
    process.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    for (const char* run : {"Acme", "Widgets", "Ltd", "Red line", "underlined", "text"})
        EXPECT_EQ(text.count(QString::fromLatin1(run)), 2) << run << "\n" << text.toStdString();
    // The non-ASCII letters, the dash and the euro sign must come out of the PDF as text, not as
    // missing glyphs.
    EXPECT_EQ(text.count(QString::fromUtf8("Café – naïve €5")), 2) << text.toStdString();
}
