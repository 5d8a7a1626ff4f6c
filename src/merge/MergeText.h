// MergeText: the characters of a merge source read a piece at a time, decoded from UTF-8, UTF-16 or Windows-1252, with line numbers.
#pragma once
#include <QIODevice>
#include <QString>
#include <QStringDecoder>
#include <optional>

// Reads a seekable device from its start. The encoding is decided once: a byte-order mark names UTF-8 or
// UTF-16; otherwise the whole device is checked and read as UTF-8 when it is valid UTF-8, else as
// Windows-1252. Line breaks (CR LF, LF, a lone CR) all read as '\n'. Only one piece of the text is held
// in memory at a time.
class MergeText {
public:
    explicit MergeText(QIODevice& device);

    // The next character without taking it; nothing at the end.
    std::optional<QChar> Peek();
    // Takes the next character; nothing at the end.
    std::optional<QChar> Get();
    bool AtEnd() { return !Peek(); }
    // The line (from 1) of the next character.
    int Line() const { return m_line; }
    // "UTF-8", "UTF-16LE", "UTF-16BE" or "Windows-1252".
    QString Encoding() const { return m_encoding; }

    // Takes the characters up to the end of the line and the line break; at most `limit` of them are
    // returned (the rest of a longer line is passed over), with `truncated` telling so.
    QString ReadLine(qsizetype limit, bool* truncated = nullptr);
    // Puts characters taken back in front of the rest (a line read to look at it); line breaks in them
    // count again.
    void Unread(const QString& text);

private:
    bool Fill();
    void DetectEncoding();

    QIODevice& m_device;
    std::optional<QStringDecoder> m_decoder;   // empty: Windows-1252
    QString m_encoding;
    QString m_buffer;
    qsizetype m_pos = 0;
    bool m_pendingCr = false;   // the last piece ended in CR: a LF that starts the next one belongs to it
    bool m_deviceDone = false;
    int m_line = 1;
};
