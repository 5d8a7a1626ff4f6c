// Code pages of RTF text: a font's charset to its code page, and bytes in a code page to text.
#include "richtext/RtfCodePages.h"
#include <array>
#include <cerrno>
#include <iconv.h>
#include <vector>

namespace RtfCodePages {

namespace {

// Windows-1252 bytes 0x80..0x9F; the five unassigned bytes keep their C1 control code so they survive.
constexpr std::array<char16_t, 32> kHigh1252{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152,
    0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122,
    0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// One RTF charset number and its code page. CodePageOfCharset takes the first row that matches.
struct CharsetCodePage {
    int charset;
    int codePage;
};

// RTF font charsets and the code pages their text is written in.
constexpr std::array<CharsetCodePage, 19> kCharsets{{
    {2, 1252},   {77, 10000}, {128, 932},  {129, 949},  {130, 1361}, {134, 936},  {136, 950},
    {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251},
    {222, 874},  {238, 1250}, {254, 437},  {255, 850},  {3, 1252},
}};

// A code page whose iconv name is not "CP" followed by the number.
struct CodePageName {
    int codePage;
    const char* name;
};

// Code pages whose converter name is not "CP" and the number.
constexpr std::array<CodePageName, 8> kNames{{
    {950, "BIG5"}, {874, "TIS-620"}, {10000, "MACINTOSH"}, {1361, "JOHAB"}, {20127, "ASCII"},
    {28591, "ISO-8859-1"}, {65001, "UTF-8"}, {936, "GBK"},
}};

// The value iconv_open returns on failure. It is cached for code pages iconv cannot open and also
// selects the built-in Windows-1252 path.
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// One character per byte: bytes below 0x80 and from 0xA0 up keep their value, and 0x80 to 0x9F go
// through kHigh1252 (for example 0x80 gives U+20AC).
void AppendWindows1252(const QByteArray& bytes, QString& out)
{
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out.append(b >= 0x80 && b < 0xA0 ? QChar(kHigh1252[b - 0x80]) : QChar(b));
    }
}

} // namespace

// An unknown charset gives nullopt, and the caller chooses the fallback.
std::optional<int> CodePageOfCharset(int charset)
{
    for (const auto& entry : kCharsets)
        if (entry.charset == charset)
            return entry.codePage;
    return std::nullopt;
}

// The inverse of AppendWindows1252. For example U+2122 is entry 25 of kHigh1252, so it gives 0x99;
// characters outside Windows-1252 give nullopt.
std::optional<char> EncodeWindows1252(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    for (size_t i = 0; i < kHigh1252.size(); ++i)
        if (kHigh1252[i] == u)
            return static_cast<char>(0x80 + i);
    return std::nullopt;
}

// Only converters that opened are closed; the failed entries hold kNoConverter.
TDecoder::~TDecoder()
{
    for (void* handle : std::as_const(m_converters))
        if (handle != kNoConverter)
            iconv_close(static_cast<iconv_t>(handle));
}

// Each code page is opened once and cached, failure included, so a code page iconv lacks is not
// retried. For example 1252 opens "CP1252" and 950 opens "BIG5".
void* TDecoder::ConverterFor(int codePage)
{
    auto it = m_converters.find(codePage);
    if (it != m_converters.end())
        return *it;
    QByteArray name = "CP" + QByteArray::number(codePage);
    for (const auto& entry : kNames)
        if (entry.codePage == codePage)
            name = entry.name;
    iconv_t handle = iconv_open("UTF-16LE", name.constData());
    return *m_converters.insert(codePage, handle);
}

void TDecoder::Append(int codePage, const QByteArray& bytes, QString& out)
{
    if (bytes.isEmpty())
        return;
    // Windows-1252 never goes through iconv, and a code page whose converter failed is decoded as
    // Windows-1252 as well.
    void* handle = codePage == kWindowsLatin1 ? kNoConverter : ConverterFor(codePage);
    if (handle == kNoConverter) {
        AppendWindows1252(bytes, out);
        return;
    }
    auto cd = static_cast<iconv_t>(handle);
    // Resetting the converter keeps a stateful encoding's shift state from one call from leaking
    // into the next.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // When the output does not fit, iconv fails with E2BIG; the loop then appends what was
    // produced and carries on with the same buffer.
    std::vector<char16_t> buffer(size_t(bytes.size()) + 4);
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    while (inLeft > 0) {
        char* outPtr = reinterpret_cast<char*>(buffer.data());
        size_t outLeft = buffer.size() * sizeof(char16_t);
        const size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        const size_t produced = (buffer.size() * sizeof(char16_t) - outLeft) / sizeof(char16_t);
        out.append(reinterpret_cast<const QChar*>(buffer.data()), qsizetype(produced));
        // A result other than -1 means every input byte was converted.
        if (result != size_t(-1))
            break;
        if (errno == E2BIG)
            continue;
        // An invalid or incomplete sequence: one replacement character for its first byte.
        out.append(QChar(0xFFFD));
        // The bad byte is skipped and the state is reset before the next try. For example, valid
        // text, one bad byte, then valid text gives the first text, U+FFFD, then the rest.
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
}

} // namespace RtfCodePages
