// TRichTextStorage: one RTF document held as its bytes, with an identity that changes with its content.
#pragma once
#include <QByteArray>
#include <QtGlobal>

// The bytes are kept exactly as given, so a document read from a card is written back unchanged. Copies
// share the identity (Serial) of their content; layout caches are keyed by it.
class TRichTextStorage {
public:
    TRichTextStorage();

    bool IsEmpty() const { return m_rtf.isEmpty(); }
    const QByteArray& Rtf() const { return m_rtf; }
    quint64 Serial() const { return m_serial; }

    // Copies another storage's document.
    void Assign(const TRichTextStorage& other);
    // Takes a document's bytes, whatever their size: a card's document is kept even when it is too large to
    // read (it then draws nothing).
    void LoadFromBytes(const QByteArray& rtf);
    // False when the document is larger than the reader reads.
    bool WithinLimit() const;
    QByteArray SaveToBytes() const { return m_rtf; }
    void Clear() { LoadFromBytes({}); }

    friend bool operator==(const TRichTextStorage& a, const TRichTextStorage& b) { return a.m_rtf == b.m_rtf; }

private:
    QByteArray m_rtf;
    quint64 m_serial;
};
