// Reads an RTF document into a QTextDocument: text runs with their character and paragraph attributes.
#pragma once
#include <QByteArray>
#include <QString>

class QTextDocument;

namespace RtfLimits {
constexpr qsizetype kMaxBytes = 16 * 1024 * 1024;   // larger documents are refused
constexpr int kMaxGroupDepth = 200;                  // deeper nesting ends the reading there
constexpr int kMaxParagraphs = 100000;               // more paragraphs end the reading there
constexpr qsizetype kMaxCharacters = 8 * 1024 * 1024;
constexpr int kMaxFonts = 4096;                      // font and colour table entries beyond are ignored
constexpr int kMaxColors = 4096;
constexpr int kMaxCellsPerRow = 64;                  // table cells beyond run into the row's last cell
// Paragraph lengths in a text document are 96ths of an inch (its layout scales them to the device): 15 twips.
constexpr double kTwipsPerDocumentUnit = 15.0;
} // namespace RtfLimits

enum class TRtfReadStatus {
    Complete,   // the whole document was read
    Partial,    // damaged or over a limit: the document holds what was read up to that point
    Refused,    // not RTF or too large: the document is left empty
};

struct TRtfReadResult {
    TRtfReadStatus status = TRtfReadStatus::Complete;
    QString message;   // why reading stopped early or was refused
};

// Replaces the document's content with the RTF's. Paragraph indents and spacing are 96ths of an inch in the
// document, font sizes points; the document's default font is Arial 12 points.
// Read: groups and destinations (ignorable \* destinations, the style sheet, document information,
// pictures, headers, footers and footnotes are skipped; fields show their result), the font and colour
// tables, \b \i \ul \ulnone \strike \plain \fs \f \cf \highlight \chcbpat, \pard \par \ql \qc \qr \qj \li \ri
// \fi \sb \sa, \tab \line and the typographic characters, \'hh in the code page of the font's charset or the
// document's (\ansicpg, default 1252), \uN with \ucN fallback skipping, \bin; table cells and rows become
// paragraphs. Unknown control words are ignored.
TRtfReadResult ReadRtf(const QByteArray& rtf, QTextDocument& document);

// True when the bytes begin as an RTF document does ("{\rtf", leading white space allowed).
bool LooksLikeRtf(const QByteArray& bytes);
