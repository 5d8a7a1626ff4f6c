// The RTF reader and writer: each group of control words read, written and read back the same.
#include "RtfTestSupport.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include <QTextDocument>
#include <array>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Every case shares this head: font 0 Arial, font 1 Times New Roman, and colours 1 red, 2 blue and
// 3 yellow after an empty entry 0 that stands for the automatic colour; each body is appended and
// closed with "}".
const QByteArray kHead = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
                         "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;\\red255\\green255\\blue0;}";

// name labels failures, body follows kHead, text is the expected plain text, and check, when set,
// inspects the paragraph records further.
struct RtfCase {
    const char* name;
    QByteArray body;
    QString text;
    std::function<void(const QList<TParagraphRecord>&)> check;
};

// Read into a QTextDocument, written out and parsed again; comparing with a direct parse proves
// the writer keeps everything the reader models.
QList<TParagraphRecord> WrittenAndReadBack(const QByteArray& rtf)
{
    QTextDocument document;
    ReadRtf(rtf, document);
    return ReadParagraphs(WriteRtf(document));
}

const QList<RtfCase>& Cases()
{
    // Built once and kept. A final \par closes the last paragraph instead of opening an empty one;
    // \line reads as U+2028 and \~ as a no-break space; \bin5 skips exactly five raw bytes, so
    // "{}\}x" there opens or closes no group, and \bin3 drops "zzz" before "c".
    static const QList<RtfCase> cases{
        {"character toggles", "Plain {\\b bold}{\\i italic}{\\ul under\\ulnone line}\\b1 b\\b0 n", "Plain bolditalicunderlinebn",
         [](const auto& p) {
             const auto& r = p[0].runs;
             ASSERT_EQ(r.size(), 7);
             EXPECT_TRUE(r[1].bold);
             EXPECT_TRUE(r[2].italic);
             EXPECT_TRUE(r[3].underline);
             EXPECT_FALSE(r[4].underline);
             EXPECT_TRUE(r[5].bold);
             EXPECT_FALSE(r[6].bold);
         }},
        {"fonts sizes and plain", "\\f1\\fs36 Big {\\f0\\fs16 small}\\b x\\plain y", "Big smallxy",
         [](const auto& p) {
             const auto& r = p[0].runs;
             ASSERT_EQ(r.size(), 4);
             EXPECT_EQ(r[0].family, "Times New Roman");
             // \fs36 is 18 points; after the group ends "x" keeps font 1 and 18 points, and \plain
             // then resets to font 0 (\deff0) at 12 points without bold.
             EXPECT_EQ(r[0].points, 18);
             EXPECT_EQ(r[1].family, "Arial");
             EXPECT_EQ(r[1].points, 8);
             EXPECT_TRUE(r[2].bold);
             EXPECT_EQ(r[3].family, "Arial");
             EXPECT_EQ(r[3].points, 12);
             EXPECT_FALSE(r[3].bold);
         }},
        {"colours and highlight", "{\\cf1 red}{\\cf2\\highlight3 blue on yellow}\\cf0 auto", "redblue on yellowauto",
         [](const auto& p) {
             const auto& r = p[0].runs;
             ASSERT_EQ(r.size(), 3);
             EXPECT_EQ(r[0].color, QColor(255, 0, 0));
             EXPECT_EQ(r[1].color, QColor(0, 0, 255));
             EXPECT_EQ(r[1].highlight, QColor(255, 255, 0));
             // \cf0 picks colour entry 0, which reads as an invalid QColor, the automatic colour.
             EXPECT_FALSE(r[2].color.isValid());
         }},
        {"paragraphs", "\\pard\\qc Centre\\par\\pard\\qr\\li720\\ri360\\fi-180\\sb120\\sa240 Right\\par\\pard\\qj J\\par "
                       "\\pard Left", "Centre\nRight\nJ\nLeft",
         [](const auto& p) {
             ASSERT_EQ(p.size(), 4);
             EXPECT_EQ(p[0].align, Qt::AlignHCenter);
             EXPECT_EQ(p[1].align, Qt::AlignRight);
             // \li, \ri, \fi, \sb and \sa keep their twip values, including the negative
             // first-line indent.
             EXPECT_EQ((std::array{p[1].li, p[1].ri, p[1].fi, p[1].sb, p[1].sa}), (std::array{720, 360, -180, 120, 240}));
             EXPECT_EQ(p[2].align, Qt::AlignJustify);
             EXPECT_EQ(p[3].align, Qt::AlignLeft);
             EXPECT_EQ(p[3].li, 0);
         }},
        {"last paragraph without a closing mark keeps its format", "\\pard One\\par\\pard\\qc\\fi360 Centred last",
         "One\nCentred last",
         [](const auto& p) {
             // The last paragraph has no closing \par but keeps its \qc and \fi360.
             ASSERT_EQ(p.size(), 2);
             EXPECT_EQ(p[0].align, Qt::AlignLeft);
             EXPECT_EQ(p[1].align, Qt::AlignHCenter);
             EXPECT_EQ(p[1].fi, 360);
         }},
        {"tab line and escapes", "a\\tab b\\line c \\{x\\} \\\\ d\\~e\\emdash f\\'e9", QString("a\tb") + QChar(0x2028)
             + "c {x} \\ d" + QChar(0xA0) + "e" + QChar(0x2014) + "f" + QChar(0xE9), {}},
        {"empty paragraphs kept, final mark closes", "one\\par\\par three\\par", "one\n\nthree", {}},
        {"unknown words and ignorable destinations", "a\\foo12 b{\\*\\unknowndest skipped {nested}}c{\\*\\b no}d",
         "abcd", {}},
        {"skipped destinations", "{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}{\\author A}}x{\\pict\\wmetafile8 "
                                 "0102ff}{\\header H}{\\footnote F}y", "xy", {}},
        {"fields show their result", "{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}} after", "link after", {}},
        {"binary data is skipped", "a{\\*\\blob\\bin5 {}\\}x}b\\bin3 zzzc", "abc", {}},
        {"tables become paragraphs", "\\trowd\\cellx100\\cellx200 A\\cell B\\cell\\row\\trowd\\cellx100 "
                                     "{\\itap2 N\\nestcell{\\*\\nesttableprops\\trowd\\nestrow}}C\\cell\\row after",
         "A\nB\nN\nC\nafter", {}},
    };
    return cases;
}

} // namespace

TEST(RtfReadWriteTest, EachControlWordGroupReadsAndSurvivesWritingBack)
{
    // Each case is checked for text, then for its own check, then for surviving a write and a
    // second read.
    for (const RtfCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const QByteArray rtf = kHead + c.body + "}";
        const auto paragraphs = ReadParagraphs(rtf);
        EXPECT_EQ(PlainText(paragraphs), c.text);
        if (c.check)
            c.check(paragraphs);
        EXPECT_EQ(WrittenAndReadBack(rtf), paragraphs);
    }
}

TEST(RtfReadWriteTest, CodePagesAndUnicode)
{
    struct Case {
        const char* name;
        QByteArray rtf;
        QString text;
    };
    const QList<Case> cases{
        {"default 1252", "{\\rtf1\\ansi caf\\'e9 \\'80\\'96}", QString("caf") + QChar(0xE9) + " " + QChar(0x20AC) + QChar(0x2013)},
        {"document code page", "{\\rtf1\\ansi\\ansicpg1251 \\'c0\\'e1}", QString() + QChar(0x0410) + QChar(0x0431)},
        {"font charset over document", "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset161 Arial Greek;}}"
                                       "\\'e9{\\f1\\'e1\\'e2}}", QString() + QChar(0xE9) + QChar(0x03B1) + QChar(0x03B2)},
        {"double-byte code page", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset128 MS Gothic;}}\\f0\\'82\\'a0\\'83A}",
         QString() + QChar(0x3042) + QChar(0x30A2)},
        {"u with one fallback", "{\\rtf1 \\u1488?\\u-4064?x}", QString() + QChar(0x05D0) + QChar(0xF020) + "x"},
        {"uc2 skips two, hex counts one", "{\\rtf1\\uc2\\u8364\\'80\\'80y}", QString() + QChar(0x20AC) + "y"},
        {"uc0 skips nothing", "{\\rtf1\\uc0\\u945 b}", QString() + QChar(0x03B1) + "b"},
        {"group end stops skipping", "{\\rtf1{\\uc3\\u945}z}", QString() + QChar(0x03B1) + "z"},
        {"uc is per group", "{\\rtf1{\\uc2 a}\\u946??}", QString("a") + QChar(0x03B2) + "?"},
        {"surrogate pair", "{\\rtf1\\u-10179?\\u-8704?}", QString::fromUcs4(U"\U0001F600")},
        {"mac code page", "{\\rtf1\\mac \\'8e}", QString(QChar(0xE9))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto paragraphs = ReadParagraphs(c.rtf);
        EXPECT_EQ(PlainText(paragraphs), c.text);
        QTextDocument document;
        ReadRtf(c.rtf, document);
        // Writing back is checked for plain text only, since these cases test encoding and not
        // formatting.
        EXPECT_EQ(PlainText(ReadParagraphs(WriteRtf(document))), c.text);
    }
}

// Font names outside Windows-1252 are read from \uN in the font table; a ";" in a name is escaped on writing.
TEST(RtfReadWriteTest, FontNamesSurviveWritingBack)
{
    const QString chinese = QString::fromUtf8("新細明體");
    const auto paragraphs = ReadParagraphs("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset0 \\u26032?\\u32048?\\u26126?"
                                           "\\u39636?;}{\\f2 Odd\\'3bName;}}\\f1 x\\f2 y}");
    ASSERT_EQ(paragraphs.size(), 1);
    ASSERT_EQ(paragraphs[0].runs.size(), 2);
    EXPECT_EQ(paragraphs[0].runs[0].family, chinese);
    EXPECT_EQ(paragraphs[0].runs[1].family, "Odd;Name");
    QTextDocument document;
    ReadRtf("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 \\u26032?\\u32048?\\u26126?\\u39636?;}{\\f2 Odd\\'3bName;}}\\f1 x\\f2 y}", document);
    const QByteArray written = WriteRtf(document);
    // The ";" in the font name must be written as \'3b, otherwise it would end the font table
    // entry.
    EXPECT_TRUE(written.contains("Odd\\'3bName;")) << written.toStdString();
    EXPECT_EQ(ReadParagraphs(written), paragraphs);
}

// What the reader passes over is reported, so the editor can say an edit would drop it.
TEST(RtfReadWriteTest, ContentTheDocumentDoesNotKeepIsReported)
{
    struct Case {
        QByteArray body;
        // unmodelled is the bitmask of the rtf flags ReadRtf sets for content the QTextDocument
        // cannot hold.
        unsigned unmodelled;
    };
    // Text inside \info and ignorable unknown destinations is never read as text, so its control
    // words set no flags.
    const QList<Case> cases{
        {"plain {\\b text}\\par", 0},
        {"{\\pict\\pngblip 0102}", rtfPictures},
        {"{\\*\\shppict{\\pict 00}}{\\object\\objemb x}", rtfPictures},
        {"\\trowd\\cellx100 a\\cell\\row", rtfTables},
        {"\\sl360\\slmult1 a", rtfLineSpacing},
        {"a{\\super 2}{\\sub 3}", rtfRaisedText},
        {"\\tx720\\tqr\\tx1440 a", rtfTabStops},
        {"{\\field{\\*\\fldinst HYPERLINK \"u\"}{\\fldrslt l}}", rtfHyperlinks},
        {"{\\info{\\title \\sl1 not text}}{\\*\\unknown\\super}", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        QTextDocument document;
        EXPECT_EQ(ReadRtf("{\\rtf1 " + c.body + "}", document).unmodelled, c.unmodelled);
    }
    // DescribeUnmodelled lists the set flags by name, joined with ", ".
    EXPECT_EQ(DescribeUnmodelled(rtfPictures | rtfTabStops), "pictures, tab stops");
}

TEST(RtfReadWriteTest, WriterEscapesAndEncodes)
{
    QTextDocument document;
    ReadRtf("{\\rtf1 a{b}\\\\ \\'e9\\u8364?\\u1488?}", document);
    const QByteArray written = WriteRtf(document);
    // The writer always opens with this head, whatever the source declared.
    EXPECT_TRUE(written.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1"));
    EXPECT_TRUE(written.contains("ab\\\\ \\'e9\\'80\\u1488?\\par")) << written.toStdString();
    EXPECT_EQ(WriteRtf(document), written);   // the same document writes the same bytes
}

TEST(RtfReadWriteTest, DamagedInputIsRefusedOrReadAsFarAsSound)
{
    struct Case {
        const char* name;
        QByteArray rtf;
        TRtfReadStatus status;
        QString text;
    };
    // Input is refused, or read up to the first unsound point with status Partial; "huge
    // parameters" expects Complete, and its empty text means no text is compared.
    const QList<Case> cases{
        {"not rtf", "hello", TRtfReadStatus::Refused, ""},
        {"empty", "", TRtfReadStatus::Refused, ""},
        {"truncated", "{\\rtf1 abc{\\b de", TRtfReadStatus::Partial, "abcde"},
        {"truncated hex", "{\\rtf1 ab\\'4", TRtfReadStatus::Partial, "ab"},
        {"nesting too deep", "{\\rtf1 a" + QByteArray(5000, '{') + "b" + QByteArray(5000, '}') + "}",
         TRtfReadStatus::Partial, "a"},
        {"bin past the end", "{\\rtf1 x\\bin999999999 yz}", TRtfReadStatus::Partial, "x"},
        {"huge parameters", "{\\rtf1\\fs99999999999999999999\\uc99999999\\u99999999999 q\\li-99999999999 r}",
         TRtfReadStatus::Complete, ""},
        {"text after the document", "{\\rtf1 in}out", TRtfReadStatus::Complete, "in"},
    };
    // Every status other than Complete must come with a message, and an empty expected text skips
    // the text check.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument document;
        const TRtfReadResult result = ReadRtf(c.rtf, document);
        EXPECT_EQ(result.status, c.status);
        if (c.status != TRtfReadStatus::Complete) {
            EXPECT_FALSE(result.message.isEmpty());
        }
        if (!c.text.isEmpty()) {
            EXPECT_EQ(document.toPlainText(), c.text);
        }
    }
    QTextDocument document;
    // Exactly kMaxBytes letters plus the head and the closing brace exceed the limit, so the whole
    // input is refused.
    EXPECT_EQ(ReadRtf("{\\rtf1 " + QByteArray(RtfLimits::kMaxBytes, 'a') + "}", document).status, TRtfReadStatus::Refused);
}

TEST(RtfReadWriteTest, ParagraphLimitStopsReading)
{
    QByteArray rtf = "{\\rtf1 ";
    // Ten paragraphs past the limit; reading must stop at exactly kMaxParagraphs blocks and report
    // Partial.
    for (int i = 0; i < RtfLimits::kMaxParagraphs + 10; ++i)
        rtf += "p\\par ";
    rtf += "}";
    QTextDocument document;
    const TRtfReadResult result = ReadRtf(rtf, document);
    EXPECT_EQ(result.status, TRtfReadStatus::Partial);
    EXPECT_EQ(document.blockCount(), RtfLimits::kMaxParagraphs);
}
