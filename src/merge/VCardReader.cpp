// VCardReader: contacts of vCard 2.1, 3.0 and 4.0 files as merge records of the personal-information fields.
#include "merge/VCardReader.h"
#include "objects/qrcode/PersonalFields.h"
#include "merge/MergeText.h"
#include "surface/StreamValues.h"
#include <QStringDecoder>
#include <array>

namespace {

using namespace PersonalFields;

// A folded line goes on with a space or tab as its first character; the end of the text (no
// character) is no fold.
bool IsFoldSpace(std::optional<QChar> c) { return c && (*c == QLatin1Char(' ') || *c == QLatin1Char('\t')); }

// Each part is trimmed and blank parts are dropped before joining, so {" Acme ", "", "Sales"} with
// ", " gives "Acme, Sales" and never leaves a doubled or trailing separator.
QString JoinNonEmpty(const QStringList& parts, const QString& separator)
{
    QStringList kept;
    for (const QString& part : parts)
        if (!part.trimmed().isEmpty())
            kept << part.trimmed();
    return kept.join(separator);
}

// A lower rank is a better number; see AddPhone for how ranks are set.
struct Phone {
    int rank;
    QString number;
};

// The values of one card as they are gathered, then turned into the fields.
class CardFields {
public:
    // Names arrive upper-cased with any group prefix taken off by ParseLine, so "item1.EMAIL"
    // lands here as "EMAIL"; any other property is passed over.
    void Add(const VCardReader::Property& p)
    {
        if (p.Name == QLatin1String("FN"))
            Keep(m_formatted, VCardReader::Unescape(p.Value), p.Preferred());
        else if (p.Name == QLatin1String("N"))
            Keep(m_structured, StructuredName(p.Value), p.Preferred());
        else if (p.Name == QLatin1String("ORG"))
            Keep(m_values[Company], JoinNonEmpty(VCardReader::SplitComponents(p.Value), QStringLiteral(", ")), p.Preferred());
        else if (p.Name == QLatin1String("TITLE"))
            Keep(m_values[Title], VCardReader::Unescape(p.Value), p.Preferred());
        else if (p.Name == QLatin1String("ADR"))
            AddAddress(p);
        else if (p.Name == QLatin1String("TEL"))
            AddPhone(p);
        else if (p.Name == QLatin1String("EMAIL"))
            Keep(m_values[Email], VCardReader::Unescape(p.Value), p.Preferred());
        else if (p.Name == QLatin1String("URL"))
            Keep(m_values[Url], VCardReader::Unescape(p.Value), p.Preferred());
    }

    QStringList Values()
    {
        // The formatted name wins over one built from N, whatever order the two came in.
        m_values[Name] = m_formatted.isEmpty() ? m_structured : m_formatted;
        m_values[Phone1] = Best(m_voices);
        // The mobile number may not repeat Phone1, so a number listed both as a voice and as a
        // cell phone fills Phone1 only, and the next-best cell number takes Phone2.
        m_values[Phone2] = Best(m_cells, m_values[Phone1]);
        m_values[Fax] = Best(m_faxes);
        // One value per field in field order, the same order as Columns; fields the card never set
        // stay empty.
        return QStringList(m_values.begin(), m_values.end());
    }

private:
    // The first value, or a preferred one over a value that was not.
    static void Keep(QString& field, const QString& value, bool preferred)
    {
        // A blank value never replaces a kept one. A later preferred value replaces even an
        // earlier preferred one: FN "A" then FN;PREF "B" keeps "B".
        if (value.trimmed().isEmpty())
            return;
        if (field.isEmpty() || preferred)
            field = value.trimmed();
    }

    static QString StructuredName(const QString& value)
    {
        // Family; Given; Additional; Prefixes; Suffixes -> "Prefixes Given Additional Family Suffixes".
        const QStringList n = VCardReader::SplitComponents(value);
        // "Doe;John;Q;Dr.;Jr." gives "Dr. John Q Doe Jr."; missing components are simply left out.
        return JoinNonEmpty({n.value(3), n.value(1), n.value(2), n.value(0), n.value(4)}, QStringLiteral(" "));
    }

    void AddAddress(const VCardReader::Property& p)
    {
        // The first address is kept unless a later one is preferred or is the first one marked
        // work. Home then work keeps the work address, and a second work address is taken only
        // when preferred.
        const bool better = p.Preferred() || (p.Types.contains(QLatin1String("work")) && !m_addressIsWork);
        if (m_haveAddress && !better)
            return;
        // PO box; extended; street; locality; region; postal code; country.
        const QStringList a = VCardReader::SplitComponents(p.Value);
        // The region and postal code share one part, so locality "Springfield", region "CA", code
        // "12345" give Address2 "Springfield, CA 12345".
        const QString region = JoinNonEmpty({a.value(4), a.value(5)}, QStringLiteral(" "));
        m_values[Address1] = JoinNonEmpty({a.value(0), a.value(1), a.value(2)}, QStringLiteral(", "));
        m_values[Address2] = JoinNonEmpty({a.value(3), region}, QStringLiteral(", "));
        m_values[Address3] = a.value(6).trimmed();
        m_haveAddress = true;
        // Once a work address is kept, this stays true even if a later preferred non-work address
        // replaces it.
        m_addressIsWork = m_addressIsWork || p.Types.contains(QLatin1String("work"));
    }

    void AddPhone(const VCardReader::Property& p)
    {
        QString number = VCardReader::Unescape(p.Value).trimmed();
        // vCard 4.0 numbers can be written as "tel:" URIs; the prefix is taken off.
        if (number.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
            number = number.mid(4);
        if (number.isEmpty())
            return;
        const auto has = [&p](const char* type) { return p.Types.contains(QLatin1String(type)); };
        if (has("pager"))
            return;
        // Rank: work first, then no stated kind, home, other; a preferred number first within its rank.
        const int rank = (has("work") ? 0 : has("home") ? 4 : 2) + (p.Preferred() ? 0 : 1);
        // Fax is checked before cell, so a number typed both "cell" and "fax" goes to the faxes.
        std::vector<Phone>& list = has("fax") ? m_faxes : has("cell") ? m_cells : m_voices;
        list.push_back({rank, number});
    }

    static QString Best(const std::vector<Phone>& phones, const QString& other = QString())
    {
        const Phone* best = nullptr;
        // The comparison is strict, so among numbers of equal rank the first one read wins.
        for (const Phone& phone : phones)
            if (phone.number != other && (!best || phone.rank < best->rank))
                best = &phone;
        return best ? best->number : QString();
    }

    std::array<QString, kMergeCount> m_values;
    QString m_formatted;
    QString m_structured;
    std::vector<Phone> m_voices;
    std::vector<Phone> m_cells;
    std::vector<Phone> m_faxes;
    bool m_haveAddress = false;
    bool m_addressIsWork = false;
};

// The whole line is compared after trimming and ignoring case, so "  begin:vcard " matches but
// "BEGIN:VCARD;X" does not.
bool IsLine(const QString& line, const char* text) { return line.trimmed().compare(QLatin1String(text), Qt::CaseInsensitive) == 0; }

} // namespace

bool VCardReader::Property::Preferred() const
{
    // ParseLine turns a PREF=n parameter into "pref", and a bare 2.1 type or TYPE=pref also gives
    // "pref".
    return Types.contains(QLatin1String("pref")) || Types.contains(QLatin1String("pref=1"));
}

bool VCardReader::ParseLine(const QString& line, Property& property)
{
    // The value starts after the first colon that is not inside a quoted parameter value.
    bool quoted = false;
    qsizetype colon = -1;
    // A colon inside a quoted parameter value (LABEL="a:b") does not end the name part.
    for (qsizetype i = 0; i < line.size() && colon < 0; ++i) {
        if (line[i] == QLatin1Char('"'))
            quoted = !quoted;
        else if (line[i] == QLatin1Char(':') && !quoted)
            colon = i;
    }
    if (colon < 0)
        return false;
    property.Value = line.mid(colon + 1);
    // The name and each parameter are split on ';'; the value is left whole, since its components
    // are split later by SplitComponents.
    QStringList parts = line.left(colon).split(QLatin1Char(';'));
    QString name = parts.takeFirst().trimmed().toUpper();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    property.Name = dot >= 0 ? name.mid(dot + 1) : name;
    property.Types.clear();
    bool quotedPrintable = false;
    QString charset;
    for (const QString& parameter : parts) {
        const qsizetype equals = parameter.indexOf(QLatin1Char('='));
        // With no '=', left(-1) returns the whole parameter, so a bare "WORK" gives the key
        // "work".
        const QString key = parameter.left(equals).trimmed().toLower();
        const QString value = equals < 0 ? QString() : parameter.mid(equals + 1).trimmed().toLower();
        if (key == QLatin1String("quoted-printable") || (key == QLatin1String("encoding") && value == QLatin1String("quoted-printable"))) {
            quotedPrintable = true;
        } else if (key == QLatin1String("charset")) {
            charset = value;
        } else if (equals < 0) {
            property.Types << key;   // vCard 2.1: a bare type
        } else if (key == QLatin1String("type")) {
            // TYPE lists are lower-cased and split on commas with quotes removed:
            // TYPE="work,voice" adds "work" and "voice". Keyed parameters other than these are
            // dropped.
            QString values = parameter.mid(equals + 1).toLower();
            values.remove(QLatin1Char('"'));
            for (const QString& type : values.split(QLatin1Char(',')))
                property.Types << type.trimmed();
        } else if (key == QLatin1String("pref")) {
            property.Types << QStringLiteral("pref");
        }
    }
    // Decoding comes after the split, so escaped separators in the decoded value still reach
    // SplitComponents and Unescape.
    if (quotedPrintable)
        property.Value = DecodeQuotedPrintable(property.Value, charset);
    return true;
}

QString VCardReader::DecodeQuotedPrintable(const QString& value, const QString& charset)
{
    QByteArray bytes;
    bytes.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // Only "=" followed by two hex digits and at least one more character is decoded;
        // otherwise the "=" is kept as it is.
        if (c == QLatin1Char('=') && i + 2 < value.size()) {
            bool ok = false;
            const int byte = value.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                bytes += char(byte);
                i += 2;
                continue;
            }
        }
        // Characters above ASCII already decoded by MergeText are written back as UTF-8, so the
        // byte string mixes them with the decoded bytes.
        bytes += c.unicode() < 0x80 ? QByteArray(1, char(c.unicode())) : QString(c).toUtf8();
    }
    bytes.replace("\r\n", "\n");
    const QString name = charset.toLower();
    const bool utf8Named = name == QLatin1String("utf-8") || name == QLatin1String("utf8");
    // With no charset the bytes are read as UTF-8 only when they are valid UTF-8; a charset named
    // UTF-8 is always read as UTF-8.
    if (name.isEmpty() || utf8Named) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8.decode(bytes);
        if (utf8Named || !utf8.hasError())
            return text;
    }
    const bool western = name.isEmpty() || name == QLatin1String("iso-8859-1") || name == QLatin1String("latin1")
                         || name.contains(QLatin1String("1252")) || name == QLatin1String("us-ascii");
    // Other named charsets are decoded by name when QStringDecoder knows the name; an unknown name
    // and every western name fall back to Windows-1252.
    if (!western) {
        QStringDecoder named(name.toLatin1().constData());
        if (named.isValid())
            return named.decode(bytes);
    }
    return DecodeWindows1252(bytes);
}

QString VCardReader::PropertyName(const QString& line)
{
    qsizetype end = 0;
    // The name ends at the first ';' or ':' without parsing parameters, which is enough to decide
    // whether a property is skipped.
    while (end < line.size() && line[end] != QLatin1Char(';') && line[end] != QLatin1Char(':'))
        ++end;
    const QString name = line.left(end).trimmed().toUpper();
    // "item2.PHOTO;ENCODING=b:..." gives "PHOTO"; with no dot, lastIndexOf returns -1 and the
    // whole name is kept.
    return name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
}

QString VCardReader::Unescape(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash that is the last character is kept as it is.
        if (value[i] != QLatin1Char('\\') || i + 1 >= value.size()) {
            out += value[i];
            continue;
        }
        const QChar next = value[++i];
        // "\n" or "\N" becomes a line break; any other escaped character stands for itself, so
        // "\," is "," and a doubled backslash is one backslash.
        out += next == QLatin1Char('n') || next == QLatin1Char('N') ? QChar(QLatin1Char('\n')) : next;
    }
    return out;
}

QStringList VCardReader::SplitComponents(const QString& value)
{
    QStringList parts;
    qsizetype start = 0;
    // The loop runs one past the end so the last component is always emitted: "" gives one empty
    // part, and "a;" gives "a" and "".
    for (qsizetype i = 0; i <= value.size(); ++i) {
        // Skipping the character after a backslash keeps an escaped ';' inside its component:
        // "Doe\;Smith;John" gives "Doe;Smith" and "John".
        if (i < value.size() && value[i] == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (i == value.size() || value[i] == QLatin1Char(';')) {
            parts << Unescape(value.mid(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

QStringList VCardReader::Columns() const
{
    QStringList columns;
    // The columns are fixed, one per personal field in field order, whatever the file holds.
    for (int f = 0; f < kMergeCount; ++f)
        columns << Label(f);
    return columns;
}

namespace {

// The properties a merge record takes; all others are passed over.
bool IsUsed(const QString& name)
{
    static const QStringList used = {"BEGIN", "END", "VERSION", "FN", "N", "ORG", "TITLE", "ADR", "TEL", "EMAIL", "URL"};
    // An empty name counts as used, so blank lines and lines starting with ':' go through the
    // normal path instead of SkipValue.
    return name.isEmpty() || used.contains(name);
}

bool HasParameter(const QString& line, const char* text)
{
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    // A plain substring test on the part before the first colon, so "ENCODING=B" also matches
    // "ENCODING=BASE64".
    return line.left(colon < 0 ? line.size() : colon).contains(QLatin1String(text), Qt::CaseInsensitive);
}

bool IsBase64Line(const QString& line)
{
    for (const QChar c : line)
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != QLatin1Char('+') && c != QLatin1Char('/')
            && c != QLatin1Char('=') && c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            return false;
    return true;
}

} // namespace

void VCardReader::SkipValue(MergeText& text, const QString& firstLine)
{
    bool softBreak = HasParameter(firstLine, "QUOTED-PRINTABLE") && firstLine.endsWith(QLatin1Char('='));
    const bool base64 = HasParameter(firstLine, "BASE64") || HasParameter(firstLine, "ENCODING=B");
    for (;;) {
        // Folded lines, and the lines that follow a quoted-printable soft break, are read and
        // dropped; a soft break goes on only while each line read still ends in '='.
        if (IsFoldSpace(text.Peek()) || (softBreak && !text.AtEnd())) {
            bool cut = false;
            const QString more = text.ReadLine(kMaxLineChars, &cut);
            softBreak = softBreak && more.endsWith(QLatin1Char('='));
            continue;
        }
        // Only base64 values go on past their folds; every other value ends at the first unfolded
        // line.
        if (!base64 || text.AtEnd())
            return;
        // vCard 2.1 writers may put base64 lines without indent, ended by an empty line.
        bool cut = false;
        const QString line = text.ReadLine(kMaxLineChars, &cut);
        // An empty line ends the base64 block and is taken with it.
        if (line.trimmed().isEmpty())
            return;
        // A line that does not look like base64 is the next property, so it is put back with its
        // line break for the next read. A line cut at kMaxLineChars counts as data because only
        // its start was seen.
        if (!IsBase64Line(line) && !cut) {
            text.Unread(line + QLatin1Char('\n'));
            return;
        }
    }
}

bool VCardReader::ReadLogicalLine(MergeText& text, QString& line, int& lineNumber, bool& truncated)
{
    if (text.AtEnd())
        return false;
    // The number of the line the property starts on, not of its last folded line.
    lineNumber = text.Line();
    line = text.ReadLine(kMaxLineChars, &truncated);
    const QString name = PropertyName(line);
    // An unused property comes back as "NAME:" with its value skipped and truncated cleared, so a
    // large value such as a picture neither fills memory nor counts as an over-long line.
    if (!IsUsed(name) && line.contains(QLatin1Char(':'))) {
        SkipValue(text, line);
        line = name + QLatin1Char(':');
        truncated = false;
        return true;
    }
    // A quoted-printable value ending in "=" goes on on the next line (a soft line break).
    bool softBreak = HasParameter(line, "QUOTED-PRINTABLE");
    // A line starting with a space or tab continues the one before, without that first character.
    for (;;) {
        QString more;
        bool cut = false;
        // A soft break drops the '=' and joins the next line as it stands; a fold drops only the
        // leading space or tab.
        if (softBreak && line.endsWith(QLatin1Char('=')) && !text.AtEnd()) {
            line.chop(1);
            more = text.ReadLine(kMaxLineChars, &cut);
        } else if (IsFoldSpace(text.Peek())) {
            text.Get();
            more = text.ReadLine(kMaxLineChars, &cut);
        } else {
            return true;
        }
        // Once truncated, the rest of the logical line is still read but no longer appended, so
        // the whole property is taken off the text.
        truncated = truncated || cut || line.size() + more.size() > kMaxLineChars;
        if (!truncated)
            line += more;
    }
}

// vCard files have no header, so there is nothing to read before the first card.
void VCardReader::Start(MergeText&, std::vector<MergeProblem>&) {}

bool VCardReader::Next(MergeText& text, MergeRecord& record, std::vector<MergeProblem>& problems)
{
    QString line;
    int lineNumber = 0;
    bool truncated = false;
    bool inCard = false;
    int cardLine = 0;
    int cardLines = 0;
    bool tooLarge = false;
    // Fields are gathered per call, so each call returns at most one card.
    CardFields fields;
    while (ReadLogicalLine(text, line, lineNumber, truncated)) {
        if (!inCard) {
            if (IsLine(line, "BEGIN:VCARD")) {
                inCard = true;
                cardLine = lineNumber;
                cardLines = 0;
                tooLarge = false;
                fields = CardFields();
            } else if (!line.trimmed().isEmpty()) {
                // Text outside a card is reported, but reading goes on to the next card.
                problems.push_back({lineNumber, QStringLiteral("text outside a card is left out"), true});
            }
            continue;
        }
        if (IsLine(line, "END:VCARD")) {
            if (tooLarge) {
                // An over-large card is reported at its BEGIN line and dropped, and reading goes
                // on to the next card in the same call.
                problems.push_back({cardLine, QStringLiteral("the card is larger than the limit and is left out"), true});
                inCard = false;
                continue;
            }
            record.Line = cardLine;
            record.Values = fields.Values();
            return true;
        }
        // A BEGIN inside a card drops the card that is still open and starts again with the new
        // one.
        if (IsLine(line, "BEGIN:VCARD")) {
            problems.push_back({cardLine, QStringLiteral("the card is not ended (END:VCARD is missing)"), true});
            cardLine = lineNumber;
            cardLines = 0;
            tooLarge = false;
            fields = CardFields();
            continue;
        }
        // Blank lines inside a card also count toward kMaxCardLines. Once the card is too large,
        // its remaining lines are read but ignored until END:VCARD.
        tooLarge = tooLarge || truncated || ++cardLines > kMaxCardLines;
        Property property;
        if (line.trimmed().isEmpty() || tooLarge)
            continue;
        // A line without a colon is reported with RecordLeftOut false: the card is still used
        // without it.
        if (!ParseLine(line, property))
            problems.push_back({lineNumber, QStringLiteral("a line without a colon is left out"), false});
        else
            fields.Add(property);
    }
    // A card cut off by the end of the text is reported and never returned.
    if (inCard)
        problems.push_back({cardLine, QStringLiteral("the card is not ended (END:VCARD is missing)"), true});
    return false;
}
