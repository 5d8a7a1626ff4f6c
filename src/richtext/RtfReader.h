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

// Content of a document that the reader passes over: an edited document written back no longer holds it.
enum TRtfUnmodelled : unsigned {
    rtfPictures = 1u << 0,      // pictures and embedded objects
    rtfTables = 1u << 1,        // table rows (their cells become paragraphs)
    rtfLineSpacing = 1u << 2,   // \sl
    rtfRaisedText = 1u << 3,    // superscript, subscript, \up, \dn
    rtfTabStops = 1u << 4,      // \tx and its kinds
    rtfHyperlinks = 1u << 5,    // fields (hyperlinks and others): only their results are kept
};

struct TRtfReadResult {
    TRtfReadStatus status = TRtfReadStatus::Complete;
    QString message;         // why reading stopped early or was refused
    unsigned unmodelled = 0; // TRtfUnmodelled flags of what was passed over
};

// How a document is read for its use.
struct TRtfReadOptions {
    // Font sizes as pixels at this resolution instead of points (0: points). A document laid out at that
    // resolution looks the same, and its glyphs keep their size when a drawing of it is recorded or played
    // on a device of another resolution.
    int pixelFontDpi = 0;
    // Paragraphs beyond this many are not read (0: up to RtfLimits::kMaxParagraphs); reading stops quietly.
    int maxParagraphs = 0;
    // Characters beyond this many are not read (0: up to RtfLimits::kMaxCharacters); reading stops quietly.
    qsizetype maxCharacters = 0;
    // Inserts a zero-width break opportunity after every so many characters without one (0: never), so that
    // breaking an overlong word into lines costs time in proportion to its length.
    int breakLongWordsAfter = 0;
};

// Replaces the document's content with the RTF's. Paragraph indents and spacing are 96ths of an inch in the
// document, font sizes points; the document's default font is Arial 12 points.
// Read: groups and destinations (ignorable \* destinations, the style sheet, document information,
// pictures, headers, footers and footnotes are skipped; fields show their result), the font and colour
// tables, \b \i \ul \ulnone \strike \plain \fs \f \cf \highlight \chcbpat, \pard \par \ql \qc \qr \qj \li \ri
// \fi \sb \sa, \tab \line and the typographic characters, \'hh in the code page of the font's charset or the
// document's (\ansicpg, default 1252), \uN with \ucN fallback skipping, \bin; table cells and rows become
// paragraphs. Unknown control words are ignored.
// The document is filled in one edit block; give it its layout afterwards, so the text is laid out once.
TRtfReadResult ReadRtf(const QByteArray& rtf, QTextDocument& document, const TRtfReadOptions& options = {});

// The list of what the flags name, for messages ("pictures, tables").
QString DescribeUnmodelled(unsigned unmodelled);

// True when the bytes begin as an RTF document does ("{\rtf", leading white space allowed).
bool LooksLikeRtf(const QByteArray& bytes);
