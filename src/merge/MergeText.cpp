// MergeText: the characters of a merge source read a piece at a time, decoded from UTF-8, UTF-16 or Windows-1252, with line numbers.
#include "merge/MergeText.h"
#include "surface/StreamValues.h"
#include <algorithm>

namespace {
constexpr qint64 kPieceBytes = 64 * 1024;

// The next piece: at most kPieceBytes, no more than the device holds (a short source needs no large buffer).
QByteArray ReadPiece(QIODevice& device)
{
    const qint64 available = device.bytesAvailable();
    return device.read(available > 0 ? std::min(available, kPieceBytes) : kPieceBytes);
}
} // namespace

MergeText::MergeText(QIODevice& device) : m_device(device) { DetectEncoding(); }

void MergeText::DetectEncoding()
{
    m_device.seek(0);
    const QByteArray head = m_device.peek(3);
    auto useDecoder = [this](QStringDecoder::Encoding encoding, const char* name, int bomBytes) {
        m_decoder.emplace(encoding);
        m_encoding = QString::fromLatin1(name);
        m_device.seek(bomBytes);
    };
    if (head.startsWith("\xEF\xBB\xBF"))
        return useDecoder(QStringDecoder::Utf8, "UTF-8", 3);
    if (head.startsWith("\xFF\xFE"))
        return useDecoder(QStringDecoder::Utf16LE, "UTF-16LE", 2);
    if (head.startsWith("\xFE\xFF"))
        return useDecoder(QStringDecoder::Utf16BE, "UTF-16BE", 2);
    // No mark: UTF-8 when every byte sequence of the whole device is valid UTF-8.
    QStringDecoder check(QStringDecoder::Utf8);
    bool valid = true;
    while (valid && !m_device.atEnd()) {
        const QString piece = check.decode(ReadPiece(m_device));   // decoding happens on conversion
        valid = !check.hasError();
    }
    if (valid)
        return useDecoder(QStringDecoder::Utf8, "UTF-8", 0);
    m_decoder.reset();
    m_encoding = QStringLiteral("Windows-1252");
    m_device.seek(0);
}

bool MergeText::Fill()
{
    while (m_pos >= m_buffer.size()) {
        if (m_deviceDone)
            return false;
        const QByteArray bytes = ReadPiece(m_device);
        if (bytes.isEmpty()) {
            m_deviceDone = true;
            if (m_decoder)
                m_buffer = m_decoder->decode(QByteArray());   // flushes an incomplete sequence as U+FFFD
            else
                m_buffer.clear();
        } else {
            m_buffer = m_decoder ? m_decoder->decode(bytes) : DecodeWindows1252(bytes);
        }
        m_pos = 0;
        // A LF right after a CR that ended the previous piece is part of the same line break.
        if (m_pendingCr && m_pos < m_buffer.size() && m_buffer[m_pos] == QLatin1Char('\n'))
            ++m_pos;
        if (m_pos < m_buffer.size() || m_deviceDone)
            m_pendingCr = false;
    }
    return true;
}

std::optional<QChar> MergeText::Peek()
{
    if (!Fill())
        return std::nullopt;
    const QChar c = m_buffer[m_pos];
    return c == QLatin1Char('\r') ? QChar(QLatin1Char('\n')) : c;
}

std::optional<QChar> MergeText::Get()
{
    const std::optional<QChar> c = Peek();
    if (!c)
        return c;
    const bool cr = m_buffer[m_pos] == QLatin1Char('\r');
    ++m_pos;
    if (cr) {
        if (m_pos < m_buffer.size()) {
            if (m_buffer[m_pos] == QLatin1Char('\n'))
                ++m_pos;
        } else {
            m_pendingCr = true;
        }
    }
    if (*c == QLatin1Char('\n'))
        ++m_line;
    return c;
}

QString MergeText::ReadLine(qsizetype limit, bool* truncated)
{
    QString line;
    bool cut = false;
    while (const std::optional<QChar> c = Get()) {
        if (*c == QLatin1Char('\n'))
            break;
        if (line.size() < limit)
            line += *c;
        else
            cut = true;
    }
    if (truncated)
        *truncated = cut;
    return line;
}

void MergeText::Unread(const QString& text)
{
    m_buffer = text + m_buffer.mid(m_pos);
    m_pos = 0;
    m_line -= int(text.count(QLatin1Char('\n')));
}
