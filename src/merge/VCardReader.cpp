// VCardReader: contacts of vCard 2.1, 3.0 and 4.0 files as merge records of the personal-information fields.
#include "merge/VCardReader.h"
#include "objects/qrcode/PersonalFields.h"
#include "merge/MergeText.h"
#include <array>

namespace {

using namespace PersonalFields;

bool IsFoldSpace(std::optional<QChar> c) { return c && (*c == QLatin1Char(' ') || *c == QLatin1Char('\t')); }

QString JoinNonEmpty(const QStringList& parts, const QString& separator)
{
    QStringList kept;
    for (const QString& part : parts)
        if (!part.trimmed().isEmpty())
            kept << part.trimmed();
    return kept.join(separator);
}

// The values of one card as they are gathered, then turned into the fields.
class CardFields {
public:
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
        m_values[Name] = m_formatted.isEmpty() ? m_structured : m_formatted;
        if (!m_voices.isEmpty())
            m_values[Phone1] = m_voices.takeFirst();
        m_values[Phone2] = !m_cells.isEmpty() ? m_cells.first() : m_voices.value(0);
        m_values[Fax] = m_faxes.value(0);
        return QStringList(m_values.begin(), m_values.end());
    }

private:
    // The first value, or a preferred one over a value that was not.
    static void Keep(QString& field, const QString& value, bool preferred)
    {
        if (value.trimmed().isEmpty())
            return;
        if (field.isEmpty() || preferred)
            field = value.trimmed();
    }

    static QString StructuredName(const QString& value)
    {
        // Family; Given; Additional; Prefixes; Suffixes -> "Prefixes Given Additional Family Suffixes".
        const QStringList n = VCardReader::SplitComponents(value);
        return JoinNonEmpty({n.value(3), n.value(1), n.value(2), n.value(0), n.value(4)}, QStringLiteral(" "));
    }

    void AddAddress(const VCardReader::Property& p)
    {
        const bool better = p.Preferred() || (p.Types.contains(QLatin1String("work")) && !m_addressIsWork);
        if (m_haveAddress && !better)
            return;
        // PO box; extended; street; locality; region; postal code; country.
        const QStringList a = VCardReader::SplitComponents(p.Value);
        const QString region = JoinNonEmpty({a.value(4), a.value(5)}, QStringLiteral(" "));
        m_values[Address1] = JoinNonEmpty({a.value(0), a.value(1), a.value(2)}, QStringLiteral(", "));
        m_values[Address2] = JoinNonEmpty({a.value(3), region}, QStringLiteral(", "));
        m_values[Address3] = a.value(6).trimmed();
        m_haveAddress = true;
        m_addressIsWork = m_addressIsWork || p.Types.contains(QLatin1String("work"));
    }

    void AddPhone(const VCardReader::Property& p)
    {
        QString number = VCardReader::Unescape(p.Value).trimmed();
        if (number.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
            number = number.mid(4);
        if (number.isEmpty())
            return;
        const auto has = [&p](const char* type) { return p.Types.contains(QLatin1String(type)); };
        QStringList& list = has("fax") ? m_faxes : has("cell") ? m_cells : m_voices;
        // Work and preferred numbers go first.
        if (has("work") || p.Preferred())
            list.prepend(number);
        else
            list.append(number);
    }

    std::array<QString, kMergeCount> m_values;
    QString m_formatted;
    QString m_structured;
    QStringList m_voices;
    QStringList m_cells;
    QStringList m_faxes;
    bool m_haveAddress = false;
    bool m_addressIsWork = false;
};

bool IsLine(const QString& line, const char* text) { return line.trimmed().compare(QLatin1String(text), Qt::CaseInsensitive) == 0; }

} // namespace

bool VCardReader::Property::Preferred() const
{
    return Types.contains(QLatin1String("pref")) || Types.contains(QLatin1String("pref=1"));
}

bool VCardReader::ParseLine(const QString& line, Property& property)
{
    // The value starts after the first colon that is not inside a quoted parameter value.
    bool quoted = false;
    qsizetype colon = -1;
    for (qsizetype i = 0; i < line.size() && colon < 0; ++i) {
        if (line[i] == QLatin1Char('"'))
            quoted = !quoted;
        else if (line[i] == QLatin1Char(':') && !quoted)
            colon = i;
    }
    if (colon < 0)
        return false;
    property.Value = line.mid(colon + 1);
    QStringList parts = line.left(colon).split(QLatin1Char(';'));
    QString name = parts.takeFirst().trimmed().toUpper();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    property.Name = dot >= 0 ? name.mid(dot + 1) : name;
    property.Types.clear();
    for (const QString& parameter : parts) {
        const qsizetype equals = parameter.indexOf(QLatin1Char('='));
        const QString key = parameter.left(equals).trimmed().toLower();
        if (equals < 0) {
            property.Types << key;   // vCard 2.1: a bare type
        } else if (key == QLatin1String("type")) {
            QString values = parameter.mid(equals + 1).toLower();
            values.remove(QLatin1Char('"'));
            for (const QString& type : values.split(QLatin1Char(',')))
                property.Types << type.trimmed();
        } else if (key == QLatin1String("pref")) {
            property.Types << QStringLiteral("pref");
        }
    }
    return true;
}

QString VCardReader::Unescape(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != QLatin1Char('\\') || i + 1 >= value.size()) {
            out += value[i];
            continue;
        }
        const QChar next = value[++i];
        out += next == QLatin1Char('n') || next == QLatin1Char('N') ? QChar(QLatin1Char('\n')) : next;
    }
    return out;
}

QStringList VCardReader::SplitComponents(const QString& value)
{
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= value.size(); ++i) {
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
    for (int f = 0; f < kMergeCount; ++f)
        columns << Label(f);
    return columns;
}

bool VCardReader::ReadLogicalLine(MergeText& text, QString& line, int& lineNumber, bool& truncated)
{
    if (text.AtEnd())
        return false;
    lineNumber = text.Line();
    line = text.ReadLine(kMaxLineChars, &truncated);
    // A line starting with a space or tab continues the one before, without that first character.
    while (IsFoldSpace(text.Peek())) {
        text.Get();
        bool cut = false;
        const QString more = text.ReadLine(kMaxLineChars, &cut);
        truncated = truncated || cut || line.size() + more.size() > kMaxLineChars;
        if (!truncated)
            line += more;
    }
    return true;
}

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
                problems.push_back({lineNumber, QStringLiteral("text outside a card is left out"), true});
            }
            continue;
        }
        if (IsLine(line, "END:VCARD")) {
            if (tooLarge) {
                problems.push_back({cardLine, QStringLiteral("the card is larger than the limit and is left out"), true});
                inCard = false;
                continue;
            }
            record.Line = cardLine;
            record.Values = fields.Values();
            return true;
        }
        if (IsLine(line, "BEGIN:VCARD")) {
            problems.push_back({cardLine, QStringLiteral("the card is not ended (END:VCARD is missing)"), true});
            cardLine = lineNumber;
            cardLines = 0;
            tooLarge = false;
            fields = CardFields();
            continue;
        }
        tooLarge = tooLarge || truncated || ++cardLines > kMaxCardLines;
        Property property;
        if (line.trimmed().isEmpty() || tooLarge)
            continue;
        if (!ParseLine(line, property))
            problems.push_back({lineNumber, QStringLiteral("a line without a colon is left out"), false});
        else
            fields.Add(property);
    }
    if (inCard)
        problems.push_back({cardLine, QStringLiteral("the card is not ended (END:VCARD is missing)"), true});
    return false;
}
