// The fields a card's personal information and a merge record fill: keys, menu labels and template placeholders.
#pragma once
#include <QString>
#include <QStringList>

namespace PersonalFields {

// Field order: the ten personal values (name, company, title, address 1-3, phone 1-2, e-mail, fax), then the
// web address a merge record may carry for the QR code's vCard.
enum Field : int { Name, Company, Title, Address1, Address2, Address3, Phone1, Phone2, Email, Fax, Url };
constexpr int kPersonalCount = 10;   // Name .. Fax
constexpr int kMergeCount = 11;      // Name .. Url

// "Name", "Address1", "Email", "URL": the keys of the preferences' "Personal" section.
QString Key(int field);
// "Name", "Address 1", "EMail", "URL": the captions the label's submenu and the mapping dialog show.
QString Label(int field);
// "<Name>", "<Address1>", "<Email>": the captions templates give labels awaiting a personal value.
QString Placeholder(int field);
// The field whose placeholder the caption is (spaces around it and letter case ignored), or -1.
int FieldOfPlaceholder(const QString& caption);

// `values` cut or padded with empty strings to `count` entries.
QStringList Sized(QStringList values, int count);

} // namespace PersonalFields
