// Writes a QTextDocument as plain RTF 1.x: font and colour tables, paragraphs and character runs.
#pragma once
#include <QByteArray>

class QTextCharFormat;
class QTextDocument;

// The document's lengths are taken as the reader gives them: indents and spacing in 96ths of an inch, font
// sizes in points. Text outside Windows-1252 is written as \uN with a "?" fallback (\uc1); every paragraph ends with
// \par, so readers that drop a final empty paragraph read the same paragraphs back.
QByteArray WriteRtf(const QTextDocument& document);

// The size in points a character format gives text: its points, its pixels (96 to the inch), an HTML size
// step of the default size, else the document's default size (12 points when that has none).
double PointsOf(const QTextCharFormat& format, const QTextDocument& document);
