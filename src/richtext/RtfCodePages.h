// Code pages of RTF text: a font's charset to its code page, and bytes in a code page to text.
#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

namespace RtfCodePages {

constexpr int kWindowsLatin1 = 1252;

// The code page of an RTF font charset (\fcharset); nullopt for the ANSI and default charsets, which take
// the document's code page (\ansicpg).
std::optional<int> CodePageOfCharset(int charset);

// The Windows-1252 byte of a character, or nullopt when the code page lacks it.
std::optional<char> EncodeWindows1252(QChar ch);

// Decodes bytes of one code page. Single-byte Windows-1252 is decoded by table; the others through the C
// library's converters, opened once per code page. Bytes a code page cannot decode become U+FFFD; an
// unknown code page decodes as Windows-1252.
class TDecoder {
public:
    TDecoder() = default;
    ~TDecoder();
    TDecoder(const TDecoder&) = delete;
    TDecoder& operator=(const TDecoder&) = delete;

    void Append(int codePage, const QByteArray& bytes, QString& out);

private:
    void* ConverterFor(int codePage);
    QHash<int, void*> m_converters;   // iconv_t by code page; (void*)-1 when it cannot be opened
};

} // namespace RtfCodePages
