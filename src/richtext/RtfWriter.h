// Writes a QTextDocument as plain RTF 1.x: font and colour tables, paragraphs and character runs.
#pragma once
#include <QByteArray>

class QTextDocument;

// The document's lengths are taken as the reader gives them: indents and spacing in 96ths of an inch, font
// sizes in points. Text outside Windows-1252 is written as \uN with a "?" fallback (\uc1); every paragraph ends with
// \par, so readers that drop a final empty paragraph read the same paragraphs back.
QByteArray WriteRtf(const QTextDocument& document);
