// Writes a QTextDocument as plain RTF 1.x: font and colour tables, paragraphs and character runs.
#include "richtext/RtfWriter.h"
#include "richtext/RtfCodePages.h"
#include "richtext/RtfReader.h"
#include <QColor>
#include <QHash>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <algorithm>
#include <cmath>

namespace {

// One character run's RTF attributes. font, color and highlight are indexes into the writer's font
// and colour tables, and a colour index of 0 writes no \cf or \highlight. halfPoints counts half
// points, so the default 24 is 12 points. The defaulted operator== lets WriteRunProps skip a run
// whose attributes all match the previous run.
struct RunProps {
    int font = 0;
    int halfPoints = 24;
    int color = 0;
    int highlight = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool operator==(const RunProps&) const = default;
};

// Appends text with RTF's escapes: specials escaped, Windows-1252 as \'hh, everything else as \uN?. In a font
// table a ";" ends the name, so there it is written as \'3b.
void AppendText(QByteArray& out, const QString& text, bool fontName = false)
{
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // Checked before the specials so that inside a font name a ";" never reaches the plain
        // ASCII branch, which would end the name early.
        if (fontName && u == ';') {
            out.append("\\'3b");
        } else if (u == '\\' || u == '{' || u == '}') {
            out.append('\\').append(char(u));
        } else if (u == '\t') {
            out.append("\\tab ");
        } else if (u == 0x2028) {
            out.append("\\line ");
        } else if (u == 0x00A0) {
            out.append("\\~");
        } else if (u < 0x20) {
            continue;
        } else if (u < 0x80) {
            out.append(char(u));
        } else if (const auto byte = RtfCodePages::EncodeWindows1252(ch)) {
            out.append("\\'").append(QByteArray::number(static_cast<unsigned char>(*byte), 16).rightJustified(2, '0'));
        } else {
            out.append("\\u").append(QByteArray::number(u > 32767 ? int(u) - 65536 : int(u))).append('?');
        }
    }
}

// Uses the first family the format lists. An empty list, or an empty first name, falls back to the
// document's default family.
QString FamilyOf(const QTextCharFormat& format, const QTextDocument& document)
{
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        return families.first();
    return document.defaultFont().family();
}


// Fills the font and colour tables while it writes the body. The tables come first in the output
// but are complete only once every run has been seen, so Write builds the body before the header.
class Writer {
public:
    explicit Writer(const QTextDocument& document) : m_document(document) {}
    QByteArray Write();

private:
    RunProps PropsOf(const QTextCharFormat& format);
    int FontIndex(const QString& family);
    int ColorIndex(const QColor& color);
    void WriteBlock(const QTextBlock& block, QByteArray& body);
    void WriteRunProps(const RunProps& props, QByteArray& body);

    const QTextDocument& m_document;
    QStringList m_fonts;
    QList<QColor> m_colors;   // index 0 is the automatic colour
    // The attributes last written. m_started is false when none have been written since the last
    // \pard.
    RunProps m_current;
    bool m_started = false;
};

// Linear, case-sensitive search. A new family is appended, so its index, which is its \fN number,
// is its position in the order first met.
int Writer::FontIndex(const QString& family)
{
    qsizetype index = m_fonts.indexOf(family);
    if (index < 0) {
        m_fonts.append(family);
        index = m_fonts.size() - 1;
    }
    return int(index);
}

// toRgb converts HSV or CMYK colours before they are compared. rgb() drops alpha, so colours that
// differ only in alpha share one entry. The search starts at 1 so that the automatic entry 0 never
// matches.
int Writer::ColorIndex(const QColor& color)
{
    const QColor opaque = color.toRgb();
    for (qsizetype i = 1; i < m_colors.size(); ++i)
        if (m_colors[i].rgb() == opaque.rgb())
            return int(i);
    m_colors.append(opaque);
    return int(m_colors.size() - 1);
}

// Registers the run's font and colours as a side effect, even when the run then repeats the
// current attributes and nothing new is written.
RunProps Writer::PropsOf(const QTextCharFormat& format)
{
    RunProps props;
    props.font = FontIndex(FamilyOf(format, m_document));
    const double points = PointsOf(format, m_document);
    // Example: 10.5 points gives lround(21.0) = 21. 0.2 points would round to 0 and is raised to
    // 1. A non-positive size falls back to 24.
    props.halfPoints = points > 0 ? std::max(1, int(std::lround(points * 2))) : 24;
    // Only weights heavier than QFont::Medium count as bold; Medium itself is written as normal
    // weight.
    props.bold = format.fontWeight() > QFont::Medium;
    props.italic = format.fontItalic();
    props.underline = format.fontUnderline();
    props.strike = format.fontStrikeOut();
    // A colour is registered only when the format sets a real brush. Otherwise the index stays 0
    // and the reader's automatic colour applies.
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        props.color = ColorIndex(format.foreground().color());
    if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush)
        props.highlight = ColorIndex(format.background().color());
    return props;
}

// \plain resets every character attribute, so each change restates the whole set rather than
// toggling single flags. The trailing space ends the last control word, so the text after it is
// not read as part of it.
void Writer::WriteRunProps(const RunProps& props, QByteArray& body)
{
    if (m_started && props == m_current)
        return;
    m_started = true;
    m_current = props;
    body.append("\\plain\\f").append(QByteArray::number(props.font));
    body.append("\\fs").append(QByteArray::number(props.halfPoints));
    if (props.bold) body.append("\\b");
    if (props.italic) body.append("\\i");
    if (props.underline) body.append("\\ul");
    if (props.strike) body.append("\\strike");
    if (props.color) body.append("\\cf").append(QByteArray::number(props.color));
    if (props.highlight) body.append("\\highlight").append(QByteArray::number(props.highlight));
    body.append(' ');
}

// \pard resets paragraph formatting, so each paragraph states its alignment and indents from
// scratch.
void Writer::WriteBlock(const QTextBlock& block, QByteArray& body)
{
    const QTextBlockFormat format = block.blockFormat();
    body.append("\\pard");
    const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
    // Justify is tested first because AlignJustify is its own flag. Left, absolute and unset
    // alignment all become \ql.
    if (align & Qt::AlignJustify) body.append("\\qj");
    else if (align & Qt::AlignHCenter) body.append("\\qc");
    else if (align & Qt::AlignRight) body.append("\\qr");
    else body.append("\\ql");
    // Converts a length to whole twips and omits zero. Negative values, such as a hanging
    // first-line indent, are written with their sign (\fi-N).
    const auto length = [&body](const char* word, double value) {
        const long twips = std::lround(value * RtfLimits::kTwipsPerDocumentUnit);
        if (twips != 0)
            body.append(word).append(QByteArray::number(qint64(twips)));
    };
    length("\\li", format.leftMargin());
    length("\\ri", format.rightMargin());
    length("\\fi", format.textIndent());
    length("\\sb", format.topMargin());
    length("\\sa", format.bottomMargin());
    body.append(' ');
    m_started = false;   // after \pard a run states its attributes again, for readers that reset them
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        // Fragments that are not valid are skipped without writing any attributes.
        if (!fragment.isValid())
            continue;
        WriteRunProps(PropsOf(fragment.charFormat()), body);
        AppendText(body, fragment.text());
    }
    // The newline is only for readability; RTF readers ignore raw line breaks between control
    // words.
    body.append("\\par\n");
}

QByteArray Writer::Write()
{
    // Called first so the default family becomes font 0, matching \deff0 in the header.
    FontIndex(m_document.defaultFont().family());   // font 0 is the default font (\deff0)
    // Placeholder for the automatic colour. It is never written out; it is the empty entry that
    // the leading ";" of \colortbl stands for.
    m_colors.append(QColor());
    QByteArray body;
    // A rough size guess of two bytes per character plus room for control words; the array still
    // grows if it is exceeded.
    body.reserve(m_document.characterCount() * 2 + 256);
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next())
        WriteBlock(block, body);

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        // \fnil with \fcharset0: no font family class is given, and the charset is ANSI. The name
        // is escaped with fontName set, so a ";" in it cannot end the entry.
        out.append("{\\f").append(QByteArray::number(i)).append("\\fnil\\fcharset0 ");
        AppendText(out, m_fonts[i], true);
        out.append(";}");
    }
    out.append("}\n{\\colortbl ;");
    // Entry i here is \cfi in the body, because index 0 was written as the bare ";" before the
    // loop.
    for (qsizetype i = 1; i < m_colors.size(); ++i) {
        const QColor& c = m_colors[i];
        out.append("\\red").append(QByteArray::number(c.red()));
        out.append("\\green").append(QByteArray::number(c.green()));
        out.append("\\blue").append(QByteArray::number(c.blue())).append(';');
    }
    out.append("}\n");
    out.append(body);
    out.append("}\n");
    return out;
}

} // namespace

// A size in points for what a format says: points; pixels (96 to the inch, as the document's lengths); an
// HTML size step (a factor of the default size); else the document's default.
double PointsOf(const QTextCharFormat& format, const QTextDocument& document)
{
    // Falls back to 12 when the default font's size is given in pixels, since pointSizeF() is then
    // not positive.
    const double base = document.defaultFont().pointSizeF() > 0 ? document.defaultFont().pointSizeF() : 12.0;
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
        return format.fontPointSize();
    // Pixels are converted at 96 to the inch: 16 px × 72 / 96 = 12 points.
    if (format.hasProperty(QTextFormat::FontPixelSize) && format.intProperty(QTextFormat::FontPixelSize) > 0)
        return format.intProperty(QTextFormat::FontPixelSize) * 72.0 / 96.0;
    if (format.hasProperty(QTextFormat::FontSizeAdjustment)) {
        // HTML's "x-small" .. "xxx-large" (Qt's steps -2 .. 4) as factors of the default size.
        static constexpr double kFactors[] = {0.6, 0.8, 1.0, 1.2, 1.5, 2.0, 2.4};
        // The step is clamped to -2..4 and shifted into the table. For example, step 1 gives
        // factor 1.2, so a 12-point default becomes 14.4. Step 7 is clamped to 4, giving 2.4 ×
        // base.
        const int step = std::clamp(format.intProperty(QTextFormat::FontSizeAdjustment), -2, 4);
        return base * kFactors[step + 2];
    }
    return base;
}

QByteArray WriteRtf(const QTextDocument& document)
{
    // A fresh Writer per call, so font and colour tables never carry over from one document to the
    // next.
    return Writer(document).Write();
}
