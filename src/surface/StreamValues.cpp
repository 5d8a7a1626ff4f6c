// Tagged values of the binary object stream: a checked reader over bytes and a writer, little-endian.
#include "surface/StreamValues.h"
#include <bit>
#include <cmath>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace {

// Characters of the bytes 0x80..0x9F; the unassigned ones keep their C1 code point.
constexpr std::array<char16_t, 32> kHighControls{{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
}};

// Maps one UTF-16 unit to its Windows-1252 byte. Units below 0x80 and in 0xA0..0xFF are their own
// byte. Any other unit is looked up in kHighControls, and a match at index i gives byte 0x80 + i.
// Surrogate halves and every unit found nowhere give nullopt.
std::optional<char> EncodeChar1252(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == c)
            return char(0x80 + i);
    return std::nullopt;
}

// Space-separated hex for dumps; for example, the bytes 0x0A 0xFF give "0a ff".
QString HexBytes(QByteArrayView data)
{
    return QString::fromLatin1(data.toByteArray().toHex(' '));
}

} // namespace

// Decoding is total, and each byte yields exactly one QChar. Only bytes 0x80..0x9F go through the
// table; every other byte keeps its value as its code point.
QString DecodeWindows1252(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = std::uint8_t(ch);
        text.append(QChar(b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : char16_t(b)));
    }
    return text;
}

// Stops at the first unit with no byte and returns nullopt, so a caller can choose another
// encoding for the whole text. An empty text gives an empty array, not nullopt.
std::optional<QByteArray> EncodeWindows1252(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        const auto b = EncodeChar1252(c.unicode());
        if (!b)
            return std::nullopt;
        bytes.append(*b);
    }
    return bytes;
}

// --- 80-bit extended floats ------------------------------------------------------------------

std::array<std::uint8_t, 10> DoubleToExtended(double value)
{
    // The extended format stores the integer bit explicitly at mantissa bit 63, so a normal value
    // gets it set in front of its 52 fraction bits shifted up by 11. Example: 1.0 has exponent
    // 1023 and fraction 0, giving biased 16383 (0x3FFF) and mantissa 1 << 63. It is written as
    // seven zero bytes, 0x80, then 0xFF 0x3F.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = bits >> 63;
    const int exponent = int((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);
    std::uint64_t mantissa = 0;
    int biased = 0;
    if (exponent == 0x7FF) {  // infinity or NaN (payload kept, quiet bit set)
        biased = 0x7FFF;
        mantissa = (std::uint64_t(1) << 63) | (fraction << 11);
    } else if (exponent != 0) {
        // Rebiases from the double's 1023 to the extended 16383. The extended range is wider, so
        // no normal double overflows or loses bits.
        biased = exponent - 1023 + 16383;
        mantissa = (std::uint64_t(1) << 63) | (fraction << 11);
    } else if (fraction != 0) {  // denormal double: normalise, the extended range holds it
        // lead is the index of the highest set fraction bit, and the shift moves that bit to 63.
        // The exponent follows from a denormal's value, fraction × 2^-1074. Example: the smallest
        // denormal, fraction 1, gives lead 0, mantissa 1 << 63 and biased 16383 - 1074.
        const int lead = 63 - std::countl_zero(fraction);
        mantissa = fraction << (63 - lead);
        biased = 16383 - 1074 + lead;
    }
    // Zero of either sign leaves mantissa and biased at 0, so only the sign bit differs: -0.0
    // writes 0x80 in byte 9.
    std::array<std::uint8_t, 10> out{};
    for (int i = 0; i < 8; ++i)
        out[i] = std::uint8_t(mantissa >> (8 * i));
    const int top = biased | (negative ? 0x8000 : 0);
    out[8] = std::uint8_t(top);
    out[9] = std::uint8_t(top >> 8);
    return out;
}

double ExtendedToDouble(const std::array<std::uint8_t, 10>& bytes)
{
    std::uint64_t mantissa = 0;
    for (int i = 0; i < 8; ++i)
        mantissa |= std::uint64_t(bytes[i]) << (8 * i);
    // Byte 9 holds the sign at bit 7 and the high exponent bits; byte 8 holds the low exponent
    // bits.
    const int top = bytes[8] | (bytes[9] << 8);
    const bool negative = top & 0x8000;
    const int biased = top & 0x7FFF;
    const std::uint64_t sign = negative ? std::uint64_t(1) << 63 : 0;
    const std::uint64_t infinityBits = std::uint64_t(0x7FF) << 52;
    // With no fraction bits below the integer bit, an all-ones exponent is infinity. Otherwise it
    // is a NaN: the top 52 fraction bits are kept and bit 51 is forced on, so the result stays a
    // NaN even when the kept bits are zero.
    if (biased == 0x7FFF) {
        const std::uint64_t payload = (mantissa << 1) >> 12;  // drop the integer bit
        if ((mantissa << 1) == 0)
            return std::bit_cast<double>(sign | infinityBits);
        return std::bit_cast<double>(sign | infinityBits | (std::uint64_t(1) << 51) | payload);
    }
    // Any exponent with an all-zero mantissa, including a nonzero one, reads as a signed zero.
    if (mantissa == 0)
        return std::bit_cast<double>(sign);
    // value = mantissa * 2^(max(biased, 1) - 16383 - 63); normalise so bit 63 is set.
    const int shiftUp = std::countl_zero(mantissa);
    // A mantissa with bit 63 clear is normalised here, and the exponent of its leading bit is
    // lowered by the same shift.
    mantissa <<= shiftUp;
    // biased 0 counts as 1, as for extended denormals. Example: biased 16383 with mantissa 1 << 63
    // gives shiftUp 0 and unbiased 0, the exponent of 1.0.
    const int unbiased = std::max(biased, 1) - 16383 - shiftUp;  // exponent of the leading bit
    if (unbiased > 1023)
        return std::bit_cast<double>(sign | infinityBits);
    // Keep 53 bits for a normal result, fewer for a denormal one; round to nearest, ties to even.
    const int drop = 11 + (unbiased < -1022 ? -1022 - unbiased : 0);
    // drop is how many low mantissa bits fall off. A drop of 11 leaves 53 bits for a normal
    // result, and each step below -1022 drops one more. Example: unbiased -1074 gives drop 63,
    // leaving only the leading bit, which is the smallest denormal.
    std::uint64_t kept = 0;
    // With drop 64, a mantissa of exactly 1 << 63 is half the smallest denormal, and that tie
    // rounds to the even value 0. With drop above 64, kept stays 0 and the result is a signed
    // zero.
    if (drop == 64) {  // below the smallest denormal: 0 or, above half of it, the smallest denormal
        kept = mantissa > (std::uint64_t(1) << 63) ? 1 : 0;
    } else if (drop < 64) {
        // rest holds the dropped bits and half is their midpoint. Above half rounds up; exactly
        // half rounds up only when kept is odd. Example with drop 11: rest 1024 leaves an even
        // kept as it is and raises an odd one by 1.
        kept = mantissa >> drop;
        const std::uint64_t rest = mantissa & ((std::uint64_t(1) << drop) - 1);
        const std::uint64_t half = std::uint64_t(1) << (drop - 1);
        if (rest > half || (rest == half && (kept & 1)))
            ++kept;
    }
    if (unbiased < -1022)  // denormal; a carry into bit 52 gives the smallest normal by itself
        return std::bit_cast<double>(sign | kept);
    int exponent = unbiased;
    // Rounding can carry out to 1 << 53, for example 53 one-bits plus a carry. Halving it and
    // raising the exponent keeps the value, but the exponent may then pass 1023 and give infinity.
    if (kept >> 53) {
        kept >>= 1;
        ++exponent;
    }
    if (exponent > 1023)
        return std::bit_cast<double>(sign | infinityBits);
    const std::uint64_t fraction = kept & ((std::uint64_t(1) << 52) - 1);
    // Bit 52, the implicit leading bit, is masked off, and the exponent is rebiased to 1023.
    return std::bit_cast<double>(sign | (std::uint64_t(exponent + 1023) << 52) | fraction);
}

// --- writer ----------------------------------------------------------------------------------

void TStreamWriter::WriteSignature()
{
    // Four raw bytes with no tag in front, which ReadSignature compares directly.
    m_bytes.append(kStreamSignature.data(), qsizetype(kStreamSignature.size()));
}

void TStreamWriter::WriteShortString(const QString& text)
{
    // Text outside Windows-1252 falls back to the Latin-1 conversion. Cutting to 255 bytes keeps
    // the length inside its single byte.
    QByteArray bytes = EncodeWindows1252(text).value_or(text.toLatin1());
    bytes.truncate(255);
    WriteByte(std::uint8_t(bytes.size()));
    m_bytes.append(bytes);
}

void TStreamWriter::WriteInt32Raw(std::int32_t value)
{
    // The two's-complement bits are written lowest byte first; for example, -2 becomes FE FF FF
    // FF.
    const auto u = std::uint32_t(value);
    for (int i = 0; i < 4; ++i)
        WriteByte(std::uint8_t(u >> (8 * i)));
}

void TStreamWriter::WriteInteger(std::int32_t value)
{
    // Picks the shortest tag that holds the value. For example, 100 gives 02 64, 200 gives 03 C8
    // 00, -129 gives 03 7F FF, and 40000 needs vaInt32.
    if (value >= -128 && value <= 127) {
        WriteValueType(TValueType::vaInt8);
        WriteByte(std::uint8_t(std::int8_t(value)));
    } else if (value >= -32768 && value <= 32767) {
        WriteValueType(TValueType::vaInt16);
        const auto u = std::uint16_t(std::int16_t(value));
        WriteByte(std::uint8_t(u));
        WriteByte(std::uint8_t(u >> 8));
    } else {
        WriteValueType(TValueType::vaInt32);
        WriteInt32Raw(value);
    }
}

void TStreamWriter::WriteExtended(double value)
{
    // The tag is followed by exactly ten bytes, which ReadFloat takes as one block.
    WriteValueType(TValueType::vaExtended);
    for (std::uint8_t b : DoubleToExtended(value))
        WriteByte(b);
}

void TStreamWriter::WriteString(const QString& text)
{
    // Encodable text of up to 255 bytes uses vaString with a one-byte length. Longer text, say 300
    // bytes, uses vaLString with a four-byte length. The code page has one byte per character, so
    // the byte count equals the character count.
    if (const auto bytes = EncodeWindows1252(text)) {
        if (bytes->size() <= 255) {
            WriteValueType(TValueType::vaString);
            WriteByte(std::uint8_t(bytes->size()));
        } else {
            WriteValueType(TValueType::vaLString);
            WriteInt32Raw(std::int32_t(bytes->size()));
        }
        m_bytes.append(*bytes);
        return;
    }
    // Text the code page cannot hold is kept whole rather than turned into question marks.
    const QByteArray utf8 = text.toUtf8();
    // The length written is the UTF-8 byte count, not the character count, as ReadString's
    // vaUTF8String case expects.
    WriteValueType(TValueType::vaUTF8String);
    WriteInt32Raw(std::int32_t(utf8.size()));
    m_bytes.append(utf8);
}

void TStreamWriter::WriteIdent(const QString& ident)
{
    WriteValueType(TValueType::vaIdent);
    WriteShortString(ident);
}

void TStreamWriter::WriteBinary(QByteArrayView data)
{
    // A four-byte length, then the bytes unchanged; ReadBinary checks that length against what is
    // left.
    WriteValueType(TValueType::vaBinary);
    WriteInt32Raw(std::int32_t(data.size()));
    m_bytes.append(data.data(), data.size());
}

void TStreamWriter::WriteSet(const QStringList& members)
{
    // No count is written. The members follow as short strings and an empty one ends the set, so a
    // member must not be empty or ReadSet would stop there.
    WriteValueType(TValueType::vaSet);
    for (const QString& m : members)
        WriteShortString(m);
    WriteShortString(QString());
}

void TStreamWriter::WriteStringList(const QStringList& lines)
{
    // Each line carries its own tag, and the closing null tag is what ReadStringList's EndOfList
    // loop stops on.
    WriteListBegin();
    for (const QString& line : lines)
        WriteString(line);
    WriteListEnd();
}

// --- reader ----------------------------------------------------------------------------------

QByteArrayView TStreamReader::Take(qint64 count)
{
    // The range check comes before slicing, so a failed read leaves m_pos unmoved. The error
    // carries the offset where the short read began, not the item start.
    if (count < 0 || count > Remaining())
        throw EStreamError(StreamText::ReadError, m_pos);
    const QByteArrayView part = m_data.sliced(m_pos, count);
    m_pos += count;
    return part;
}

std::uint8_t TStreamReader::ReadByte()
{
    return std::uint8_t(Take(1)[0]);
}

// Does not move m_pos; callers use it to choose a branch before the chosen reader consumes the
// tag.
std::uint8_t TStreamReader::PeekByte() const
{
    if (Remaining() < 1)
        throw EStreamError(StreamText::ReadError, m_pos);
    return std::uint8_t(m_data[m_pos]);
}

bool TStreamReader::EndOfList()
{
    // At the end of the data PeekByte throws, so a list missing its null tag fails with a read
    // error instead of looping.
    if (PeekValueType() != TValueType::vaNull)
        return false;
    ReadByte();
    return true;
}

// Fail reports m_itemStart, the offset set by the caller's BeginItem, not the position after the
// tag.
void TStreamReader::ExpectTag(TValueType actual, std::initializer_list<TValueType> allowed) const
{
    for (TValueType t : allowed)
        if (t == actual)
            return;
    Fail(StreamText::InvalidValue);
}

void TStreamReader::ReadListBegin()
{
    // BeginItem comes first, so a wrong tag is reported at the offset of the tag itself.
    BeginItem();
    ExpectTag(ReadValueType(), {TValueType::vaList});
}

void TStreamReader::ReadListEnd()
{
    BeginItem();
    ExpectTag(ReadValueType(), {TValueType::vaNull});
}

void TStreamReader::ReadSignature()
{
    BeginItem();
    // Take guarantees four bytes before memcmp reads them.
    const QByteArrayView sig = Take(4);
    if (std::memcmp(sig.data(), kStreamSignature.data(), 4) != 0)
        Fail(StreamText::InvalidFormat);
}

QString TStreamReader::ReadShortString()
{
    // The length byte allows 0..255 bytes, and Take checks them against what is left.
    const std::uint8_t length = ReadByte();
    return DecodeWindows1252(Take(length));
}

TStreamReader::TPrefix TStreamReader::ReadPrefix()
{
    TPrefix prefix;
    // Only a byte whose high four bits are all set is a prefix, and every value tag is below 0xF0,
    // so a record without a prefix is left unread here. Example: 0xF2 gives Flags 2, followed by
    // an integer child position.
    if ((PeekByte() & 0xF0) != 0xF0)
        return prefix;
    prefix.Flags = ReadByte() & 0x0F;
    if (prefix.Flags & 0x02)
        prefix.ChildPos = ReadInteger();
    return prefix;
}

std::uint32_t TStreamReader::ReadLength(qint64 unitSize)
{
    // The four bytes are read lowest first as an unsigned count. unitSize is the size of one
    // counted unit (2 for UTF-16), so an oversized count is rejected before Take or any
    // allocation. The product fits in qint64 for any 32-bit count. The error offset m_pos - 4
    // points at the length field.
    const QByteArrayView raw = Take(4);
    std::uint32_t length = 0;
    for (int i = 0; i < 4; ++i)
        length |= std::uint32_t(std::uint8_t(raw[i])) << (8 * i);
    // Compared with what is left before anything is allocated.
    if (qint64(length) * unitSize > Remaining())
        throw EStreamError(StreamText::ReadError, m_pos - 4);
    return length;
}

std::int32_t TStreamReader::ReadIntegerPayload(TValueType t)
{
    switch (t) {
    case TValueType::vaInt8:
        // Casting the byte to int8_t sign-extends it, so 0xFF reads as -1.
        return std::int8_t(ReadByte());
    case TValueType::vaInt16: {
        const QByteArrayView raw = Take(2);
        // Two bytes, lowest first, cast to int16_t: FF 7F reads 32767 and 00 80 reads -32768.
        return std::int16_t(std::uint8_t(raw[0]) | (std::uint8_t(raw[1]) << 8));
    }
    case TValueType::vaInt32: {
        const QByteArrayView raw = Take(4);
        std::uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= std::uint32_t(std::uint8_t(raw[i])) << (8 * i);
        return std::int32_t(u);
    }
    default:
        // Fail never returns, so no value is needed after the switch.
        Fail(StreamText::InvalidValue);
    }
}

std::int32_t TStreamReader::ReadInteger()
{
    BeginItem();
    return ReadIntegerPayload(ReadValueType());
}

double TStreamReader::ReadFloat()
{
    BeginItem();
    const TValueType t = ReadValueType();
    // Integer tags are accepted too and converted, so a value written with WriteInteger also reads
    // as a float.
    if (t != TValueType::vaExtended)
        return ReadIntegerPayload(t);
    std::array<std::uint8_t, 10> raw{};
    const QByteArrayView bytes = Take(10);
    std::memcpy(raw.data(), bytes.data(), raw.size());
    return ExtendedToDouble(raw);
}

QString TStreamReader::ReadString()
{
    BeginItem();
    switch (ReadValueType()) {
    case TValueType::vaString:
        // vaString has a one-byte length and the other three kinds a four-byte one. vaWString
        // counts UTF-16 units, so ReadLength(2) checks twice the count.
        return DecodeWindows1252(Take(ReadByte()));
    case TValueType::vaLString:
        return DecodeWindows1252(Take(ReadLength(1)));
    case TValueType::vaUTF8String:
        return QString::fromUtf8(Take(ReadLength(1)));
    case TValueType::vaWString: {
        const QByteArrayView raw = Take(qint64(ReadLength(2)) * 2);
        QString text(raw.size() / 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i)
            text[i] = QChar(char16_t(std::uint8_t(raw[2 * i]) | (std::uint8_t(raw[2 * i + 1]) << 8)));
        return text;
    }
    default:
        Fail(StreamText::InvalidValue);
    }
}

QString TStreamReader::ReadIdent()
{
    BeginItem();
    switch (ReadValueType()) {
    case TValueType::vaIdent:
        // The three value tags come back as fixed words, so callers see them like identifiers.
        return ReadShortString();
    case TValueType::vaFalse:
        return QStringLiteral("False");
    case TValueType::vaTrue:
        return QStringLiteral("True");
    case TValueType::vaNil:
        return QStringLiteral("nil");
    default:
        Fail(StreamText::InvalidValue);
    }
}

QByteArray TStreamReader::ReadBinary()
{
    BeginItem();
    ExpectTag(ReadValueType(), {TValueType::vaBinary});
    // ReadLength has already checked the length against what is left, so this Take cannot fail.
    return Take(ReadLength(1)).toByteArray();
}

QStringList TStreamReader::ReadSet()
{
    BeginItem();
    ExpectTag(ReadValueType(), {TValueType::vaSet});
    QStringList members;
    // Names are read until the first empty one, the terminator WriteSet writes.
    for (QString name = ReadShortString(); !name.isEmpty(); name = ReadShortString())
        members.append(name);
    return members;
}

QStringList TStreamReader::ReadStringList()
{
    // Fails unless the list tag comes first. Each line is then read with ReadString, so any of its
    // four string tags is accepted.
    ReadListBegin();
    QStringList lines;
    while (!EndOfList())
        lines.append(ReadString());
    return lines;
}

QString TStreamReader::ReadValueText(int depth)
{
    // The cap bounds recursion through nested lists and collections; any depth past
    // kMaxValueNesting fails.
    if (depth > kMaxValueNesting)
        Fail(StreamText::InvalidValue);
    BeginItem();
    // The tag is only peeked. Each branch calls a reader that reads the tag itself, except list
    // and collection, which consume it with ReadByte.
    const TValueType t = PeekValueType();
    // Text forms by kind: 'abc' for strings, {0a ff} for binary, [a, b] for sets, (1 2) for lists
    // and <item A = 1; B = 2> for collections.
    switch (t) {
    case TValueType::vaInt8:
    case TValueType::vaInt16:
    case TValueType::vaInt32:
        return QString::number(ReadInteger());
    case TValueType::vaExtended:
        // Seventeen significant digits are enough for any double to read back as the same value.
        return QString::number(ReadFloat(), 'g', 17);
    case TValueType::vaString:
    case TValueType::vaLString:
    case TValueType::vaWString:
    case TValueType::vaUTF8String:
        return u'\'' + ReadString() + u'\'';
    case TValueType::vaIdent:
    case TValueType::vaFalse:
    case TValueType::vaTrue:
    case TValueType::vaNil:
        return ReadIdent();
    case TValueType::vaBinary:
        return u'{' + HexBytes(ReadBinary()) + u'}';
    case TValueType::vaSet:
        return u'[' + ReadSet().join(u", "_s) + u']';
    case TValueType::vaList: {
        ReadByte();
        QStringList items;
        while (!EndOfList())
            items.append(ReadValueText(depth + 1));
        return u'(' + items.join(u' ') + u')';
    }
    case TValueType::vaCollection: {
        // A collection is a sequence of items, each a list of name and value pairs closed by a
        // null tag; a further null tag closes the collection.
        ReadByte();
        QStringList items;
        while (!EndOfList()) {
            ReadListBegin();
            QStringList props;
            while (!EndOfList()) {
                const QString name = ReadShortString();
                props.append(name + u" = "_s + ReadValueText(depth + 1));
            }
            items.append(u"item "_s + props.join(u"; "_s));
        }
        return u'<' + items.join(u", "_s) + u'>';
    }
    default:
        // The unknown tag is consumed, but Fail still reports the offset BeginItem set, which is
        // the tag's own.
        ReadByte();
        Fail(StreamText::InvalidValue);
    }
}

// --- dump ------------------------------------------------------------------------------------

namespace {

// A record is the prefix, class name and object name, then name and value properties up to a null
// tag, then child records up to a null tag. Each child recurses one level deeper and is indented
// two more spaces; nesting past kMaxValueNesting fails.
void DumpComponent(TStreamReader& reader, QString& out, int depth)
{
    if (depth > kMaxValueNesting)
        reader.Fail(StreamText::InvalidFormat);
    const QString indent(2 * depth, u' ');
    const TStreamReader::TPrefix prefix = reader.ReadPrefix();
    const QString className = reader.ReadShortString();
    const QString name = reader.ReadShortString();
    out += indent + className + u' ' + name;
    // Flags 0 means either no prefix or a prefix without flags, and the line then ends after the
    // name.
    if (prefix.Flags)
        out += QStringLiteral(" [flags %1, position %2]").arg(prefix.Flags).arg(prefix.ChildPos);
    out += u'\n';
    while (!reader.EndOfList()) {
        const QString prop = reader.ReadShortString();
        out += indent + u"  "_s + prop + u" = "_s + reader.ReadValueText() + u'\n';
    }
    while (!reader.EndOfList())
        DumpComponent(reader, out, depth + 1);
}

} // namespace

QString DumpObjectStream(QByteArrayView data)
{
    TStreamReader reader(data);
    QString out;
    // The data must be one list of root records, each starting with the signature; the null tag
    // ends the loop.
    reader.ReadListBegin();
    while (!reader.EndOfList()) {
        reader.ReadSignature();
        DumpComponent(reader, out, 0);
    }
    return out;
}
