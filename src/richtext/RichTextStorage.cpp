// TRichTextStorage: one RTF document held as its bytes, with an identity that changes with its content.
#include "richtext/RichTextStorage.h"
#include "richtext/RtfReader.h"
#include <atomic>

namespace {

quint64 NextSerial()
{
    static std::atomic<quint64> serial{0};
    return ++serial;
}

} // namespace

TRichTextStorage::TRichTextStorage() : m_serial(NextSerial()) {}

void TRichTextStorage::Assign(const TRichTextStorage& other)
{
    m_rtf = other.m_rtf;
    m_serial = other.m_serial;
}

void TRichTextStorage::LoadFromBytes(const QByteArray& rtf)
{
    if (rtf == m_rtf)
        return;
    m_rtf = rtf;
    m_serial = NextSerial();
}

bool TRichTextStorage::WithinLimit() const { return m_rtf.size() <= RtfLimits::kMaxBytes; }
