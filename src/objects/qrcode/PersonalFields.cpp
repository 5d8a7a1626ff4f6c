// The fields a card's personal information and a merge record fill: keys, menu labels and template placeholders.
#include "objects/qrcode/PersonalFields.h"
#include "objects/text/TextObjects.h"

namespace PersonalFields {

namespace {
// Indexed by the Field values, so "URL" sits at Url (10); the array holds all kMergeCount entries.
const char* const kKeys[kMergeCount] = {"Name",   "Company", "Title", "Address1", "Address2", "Address3",
                                        "Phone1", "Phone2",  "Email", "Fax",      "URL"};
bool Valid(int field) { return field >= 0 && field < kMergeCount; }
} // namespace

QString Key(int field) { return Valid(field) ? QString::fromLatin1(kKeys[field]) : QString(); }

QString Label(int field)
{
    // Only the ten personal fields take a caption from PersonalInfoLabels(); value() gives an
    // empty string if that list is shorter. Url (10) falls back to its key, "URL".
    if (field >= 0 && field < kPersonalCount)
        return TextObjects::PersonalInfoLabels().value(field);
    return Key(field);
}

QString Placeholder(int field)
{
    return Valid(field) ? QLatin1Char('<') + Key(field) + QLatin1Char('>') : QString();
}

int FieldOfPlaceholder(const QString& caption)
{
    const QString trimmed = caption.trimmed();
    // Rejects captions that cannot hold a placeholder, such as "<>" or plain text, before
    // comparing against every field.
    if (trimmed.size() < 3 || !trimmed.startsWith(QLatin1Char('<')) || !trimmed.endsWith(QLatin1Char('>')))
        return -1;
    // " <email> " trims to "<email>", which matches "<Email>" without regard to case and gives
    // Email (8).
    for (int i = 0; i < kMergeCount; ++i)
        if (trimmed.compare(Placeholder(i), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QStringList Sized(QStringList values, int count)
{
    // Pads first, then cuts: 3 values with count 5 get two empty strings; 12 values with count 11
    // keep the first 11.
    while (values.size() < count)
        values << QString();
    return values.mid(0, count);
}

} // namespace PersonalFields
