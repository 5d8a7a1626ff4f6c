// The vCard 3.0 text a QR code carries: a card owner's personal values as one contact.
#pragma once
#include <QString>
#include <QStringList>

namespace VCardText {

// A vCard 3.0 (lines ended by CR LF) of the values in PersonalFields order (ten, or eleven with the web
// address). Empty values are left out; N and FN are always present, FN falling back to the company. N's
// family and given names are split from the name only where that is certain ("Ellison, Margaret",
// "Margaret Ellison"); "Margaret Ellison, MBA" or "Anna van der Berg" leave N's parts empty.
QString Build(const QStringList& values);

// A text value with backslash, comma, semicolon and line breaks escaped as vCard 3.0 asks.
QString Escape(const QString& value);

} // namespace VCardText
