// The vCard 3.0 text a QR code carries: a card owner's personal values as one contact.
#include "objects/qrcode/VCardText.h"
#include "objects/qrcode/PersonalFields.h"
#include <algorithm>

namespace VCardText {

namespace {

using namespace PersonalFields;

const QString kEnd = QStringLiteral("\r\n");

// Words that are no given or family name: suffixes, honorifics, and particles that may belong to either.
bool IsNoName(const QString& word)
{
    static const QStringList kWords = {
        "jr", "sr", "ii", "iii", "iv", "mba", "phd", "md", "dds", "dmd", "esq", "cpa", "cfa", "pe", "rn", "jd",
        "llm", "msc", "bsc", "meng", "dipl", "mr", "mrs", "ms", "miss", "mx", "dr", "prof", "sir",
        "herr", "frau", "mme", "mlle", "sra", "srta", "van", "von", "der", "den", "de", "del",
        "della", "di", "da", "du", "la", "le", "dos", "das", "st", "ter", "ten", "ibn", "y"};
    QString key;
    for (const QChar c : word)
        if (c.isLetter())
            key += c.toLower();
    return key.isEmpty() || kWords.contains(key);
}

// N's parts where the name tells them for certain: "Family, Given" (what follows the comma is no suffix)
// or "Given Family" / "Given M. Family" of plain words; otherwise all parts empty (FN carries the name).
QString StructuredName(const QString& name)
{
    const QString trimmed = name.simplified();
    QString family;
    QString given;
    QString middle;
    const QStringList commaParts = trimmed.split(QLatin1Char(','));
    if (commaParts.size() == 2) {
        const QStringList familyWords = commaParts[0].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QStringList givenWords = commaParts[1].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const bool plain = !familyWords.isEmpty() && !givenWords.isEmpty()
                           && std::none_of(givenWords.begin(), givenWords.end(), IsNoName)
                           && std::none_of(familyWords.begin(), familyWords.end(), IsNoName);
        if (plain) {
            family = commaParts[0].trimmed();
            given = commaParts[1].trimmed();
        }
    } else if (commaParts.size() == 1) {
        const QStringList words = trimmed.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const bool plain = std::none_of(words.begin(), words.end(), IsNoName);
        const bool initial = words.size() == 3 && words[1].size() == 2 && words[1].endsWith(QLatin1Char('.'));
        if (plain && (words.size() == 2 || initial)) {
            given = words.first();
            family = words.last();
            middle = initial ? words[1] : QString();
        }
    }
    return Escape(family) + QLatin1Char(';') + Escape(given) + QLatin1Char(';') + Escape(middle) + QStringLiteral(";;");
}

// The three free address lines as the street part of one work address.
QString Address(const QStringList& v)
{
    QStringList lines;
    for (int f : {Address1, Address2, Address3})
        if (!v[f].trimmed().isEmpty())
            lines << v[f].trimmed();
    if (lines.isEmpty())
        return QString();
    return QStringLiteral("ADR;TYPE=WORK:;;") + Escape(lines.join(QLatin1Char('\n'))) + QStringLiteral(";;;;") + kEnd;
}

QString Line(const QString& property, const QString& value)
{
    const QString trimmed = value.trimmed();
    return trimmed.isEmpty() ? QString() : property + QLatin1Char(':') + Escape(trimmed) + kEnd;
}

// A web address is a URI, not text: nothing is escaped, line breaks are dropped.
QString UriLine(const QString& property, const QString& value)
{
    QString uri = value.trimmed();
    uri.remove(QLatin1Char('\r'));
    uri.remove(QLatin1Char('\n'));
    return uri.isEmpty() ? QString() : property + QLatin1Char(':') + uri + kEnd;
}

} // namespace

QString Escape(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == QLatin1Char('\\') || c == QLatin1Char(',') || c == QLatin1Char(';')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == QLatin1Char('\r')) {
            out += QStringLiteral("\\n");
            if (i + 1 < value.size() && value[i + 1] == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\\n");
        } else {
            out += c;
        }
    }
    return out;
}

QString Build(const QStringList& values)
{
    const QStringList v = Sized(values, kMergeCount);
    const QString name = v[Name].trimmed();
    const QString formatted = name.isEmpty() ? v[Company].trimmed() : name;
    QString text = QStringLiteral("BEGIN:VCARD") + kEnd + QStringLiteral("VERSION:3.0") + kEnd;
    text += QStringLiteral("N:") + StructuredName(name) + kEnd;
    text += QStringLiteral("FN:") + Escape(formatted) + kEnd;
    text += Line(QStringLiteral("ORG"), v[Company]);
    text += Line(QStringLiteral("TITLE"), v[Title]);
    text += Address(v);
    text += Line(QStringLiteral("TEL;TYPE=WORK,VOICE"), v[Phone1]);
    text += Line(QStringLiteral("TEL;TYPE=CELL"), v[Phone2]);
    text += Line(QStringLiteral("TEL;TYPE=WORK,FAX"), v[Fax]);
    text += Line(QStringLiteral("EMAIL;TYPE=INTERNET"), v[Email]);
    text += UriLine(QStringLiteral("URL"), v[Url]);
    text += QStringLiteral("END:VCARD") + kEnd;
    return text;
}

} // namespace VCardText
