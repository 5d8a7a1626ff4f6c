// The vCard 3.0 text a QR code carries: a card owner's personal values as one contact.
#include "objects/qrcode/VCardText.h"
#include "objects/qrcode/PersonalFields.h"

namespace VCardText {

namespace {

using namespace PersonalFields;

const QString kEnd = QStringLiteral("\r\n");

// "Given Family" as N's family and given parts; "Family, Given" keeps the family first.
QString StructuredName(const QString& name)
{
    const QString trimmed = name.trimmed();
    QString family;
    QString given;
    const qsizetype comma = trimmed.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        family = trimmed.left(comma).trimmed();
        given = trimmed.mid(comma + 1).trimmed();
    } else {
        const qsizetype space = trimmed.lastIndexOf(QLatin1Char(' '));
        family = space < 0 ? trimmed : trimmed.mid(space + 1);
        given = space < 0 ? QString() : trimmed.left(space).trimmed();
    }
    return Escape(family) + QLatin1Char(';') + Escape(given) + QStringLiteral(";;;");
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
