// Reading RTF into plain records of runs and paragraphs, so tests compare what a document holds.
#pragma once
#include <QByteArray>
#include <QColor>
#include <QString>
#include <QList>
#include <ostream>

struct TRunRecord {
    QString text;
    QString family;
    double points = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color;       // invalid: automatic
    QColor highlight;   // invalid: none
    bool operator==(const TRunRecord&) const = default;
};

struct TParagraphRecord {
    Qt::Alignment align = Qt::AlignLeft;
    int li = 0, ri = 0, fi = 0, sb = 0, sa = 0;
    QList<TRunRecord> runs;
    bool operator==(const TParagraphRecord&) const = default;
};

void PrintTo(const TRunRecord& run, std::ostream* os);
void PrintTo(const TParagraphRecord& paragraph, std::ostream* os);

class QTextDocument;
// The paragraphs of a document; neighbouring fragments with the same attributes are joined.
QList<TParagraphRecord> Paragraphs(const QTextDocument& document);
// Reads the RTF and returns its paragraphs (fails the test when the reader does not read it whole).
QList<TParagraphRecord> ReadParagraphs(const QByteArray& rtf);
// The document's text, paragraphs joined with "\n".
QString PlainText(const QList<TParagraphRecord>& paragraphs);
QByteArray ReadFixture(const QString& name);
