// Reading RTF into plain records of runs and paragraphs, so tests compare what a document holds.
#include "RtfTestSupport.h"
#include "richtext/RtfReader.h"
#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <gtest/gtest.h>

// Turns a QTextDocument into paragraph records so tests can compare documents by value: each
// paragraph keeps its alignment, its margins in twips and its runs of like-formatted text.
// Paragraphs walks the blocks and fragments, and ReadParagraphs first reads the RTF into a fresh
// document through ReadRtf. PlainText flattens the records back to text, and the PrintTo overloads
// give gtest readable failure output.
void PrintTo(const TRunRecord& run, std::ostream* os)
{
    *os << "\"" << run.text.toStdString() << "\" " << run.family.toStdString() << " " << run.points
        << (run.bold ? " b" : "") << (run.italic ? " i" : "") << (run.underline ? " ul" : "")
        << (run.color.isValid() ? " cf=" + run.color.name().toStdString() : "")
        << (run.highlight.isValid() ? " hl=" + run.highlight.name().toStdString() : "");
}

void PrintTo(const TParagraphRecord& p, std::ostream* os)
{
    *os << "[align " << int(p.align) << " li " << p.li << " ri " << p.ri << " fi " << p.fi << " sb " << p.sb
        << " sa " << p.sa << ":";
    for (const TRunRecord& run : p.runs) {
        *os << " ";
        PrintTo(run, os);
    }
    *os << "]";
}

QList<TParagraphRecord> Paragraphs(const QTextDocument& document)
{
    QList<TParagraphRecord> paragraphs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat bf = block.blockFormat();
        TParagraphRecord p;
        const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
        // The mask drops the vertical bits, then one of four values is kept, checked justify
        // first, then centre, then right, so AlignRight with AlignAbsolute records as AlignRight
        // and anything else as AlignLeft.
        p.align = (a & Qt::AlignJustify) ? Qt::AlignJustify : (a & Qt::AlignHCenter) ? Qt::AlignHCenter
                  : (a & Qt::AlignRight) ? Qt::AlignRight : Qt::AlignLeft;
        // Margins and indents are held in document units; multiplying and rounding gives whole
        // twips, the integers RTF control words carry.
        p.li = qRound(bf.leftMargin() * RtfLimits::kTwipsPerDocumentUnit);
        p.ri = qRound(bf.rightMargin() * RtfLimits::kTwipsPerDocumentUnit);
        p.fi = qRound(bf.textIndent() * RtfLimits::kTwipsPerDocumentUnit);
        p.sb = qRound(bf.topMargin() * RtfLimits::kTwipsPerDocumentUnit);
        p.sa = qRound(bf.bottomMargin() * RtfLimits::kTwipsPerDocumentUnit);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat cf = f.charFormat();
            TRunRecord run;
            run.text = f.text();
            const QStringList families = cf.fontFamilies().toStringList();
            // An unset family or size falls back to the document's default font, since
            // fontPointSize is 0 when unset.
            run.family = families.isEmpty() ? document.defaultFont().family() : families.first();
            run.points = cf.fontPointSize() > 0 ? cf.fontPointSize() : document.defaultFont().pointSizeF();
            // Medium itself is not bold; DemiBold and heavier are.
            run.bold = cf.fontWeight() > QFont::Medium;
            run.italic = cf.fontItalic();
            run.underline = cf.fontUnderline();
            // Colours are copied only when set, so an unset one stays an invalid QColor.
            if (cf.hasProperty(QTextFormat::ForegroundBrush))
                run.color = cf.foreground().color();
            if (cf.hasProperty(QTextFormat::BackgroundBrush))
                run.highlight = cf.background().color();
            if (!p.runs.isEmpty()) {
                // A copy of the last run is given the new text and compared whole, so the
                // fragments join only when every recorded attribute matches: "ab" and "cd", both
                // plain Arial 12, become one run "abcd".
                TRunRecord last = p.runs.last();
                last.text = run.text;
                if (last == run) {
                    p.runs.last().text += run.text;
                    continue;
                }
            }
            p.runs.append(run);
        }
        paragraphs.append(p);
    }
    return paragraphs;
}

QList<TParagraphRecord> ReadParagraphs(const QByteArray& rtf)
{
    QTextDocument document;
    const TRtfReadResult result = ReadRtf(rtf, document);
    // EXPECT rather than ASSERT, so the test is marked failed but still gets whatever paragraphs
    // were read.
    EXPECT_EQ(result.status, TRtfReadStatus::Complete) << result.message.toStdString();
    return Paragraphs(document);
}

QString PlainText(const QList<TParagraphRecord>& paragraphs)
{
    QStringList lines;
    for (const TParagraphRecord& p : paragraphs) {
        QString line;
        for (const TRunRecord& run : p.runs)
            line += run.text;
        lines << line;
    }
    return lines.join('\n');
}

QByteArray ReadFixture(const QString& name)
{
    QFile file(QStringLiteral(KESTRION_FIXTURES "/rtf/") + name);
    // A failed open marks the test failed, and readAll then returns an empty array.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}
