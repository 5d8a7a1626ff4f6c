// Tagged stream values: byte layout of every tag, checked reads, extended floats and Windows-1252 text.
#include "surface/StreamValues.h"
#include <gtest/gtest.h>
#include <bit>
#include <cmath>
#include <limits>

namespace {

// Turns a hex literal into raw bytes, so each tag and length byte of an expected encoding stays
// visible in the test text.
QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(hex);
}

// Runs fn against a fresh writer and returns everything it emitted, so each case compares the
// complete encoding of one call.
template <class Fn>
QByteArray Written(Fn fn)
{
    TStreamWriter w;
    fn(w);
    return w.Bytes();
}

// Runs fn on a reader over bytes and returns the error text and offset it throws.
template <class Fn>
std::pair<QString, qint64> ReadError(const QByteArray& bytes, Fn fn)
{
    TStreamReader r(bytes);
    try {
        fn(r);
    } catch (const EStreamError& e) {
        return {QString::fromStdString(e.what()), e.offset()};
    }
    // A read that completes returns ("no error", -1), which never matches an expected failure
    // because every expected offset is 0 or more.
    return {QStringLiteral("no error"), -1};
}

} // namespace

TEST(StreamValues, IntegerWidthFollowsRange)
{
    // The width follows the value: tag 02 with one byte for -128..127, tag 03 with two
    // little-endian bytes for -32768..32767, and tag 04 with four bytes otherwise. For example,
    // 300 = 0x012c gives 03 2c 01, and 32768 needs 04 00 80 00 00.
    const struct { std::int32_t value; const char* hex; } cases[] = {
        {0, "0200"}, {127, "027f"}, {-128, "0280"}, {128, "038000"}, {-129, "037fff"},
        {300, "032c01"}, {32767, "03ff7f"}, {-32768, "030080"}, {32768, "0400800000"},
        {-32769, "04ff7fffff"}, {std::numeric_limits<std::int32_t>::min(), "0400000080"},
    };
    for (const auto& c : cases) {
        const QByteArray bytes = Written([&](TStreamWriter& w) { w.WriteInteger(c.value); });
        EXPECT_EQ(bytes.toHex(), QByteArray(c.hex)) << c.value;
        TStreamReader r(bytes);
        EXPECT_EQ(r.ReadInteger(), c.value);
        // A remaining count of 0 shows the reader consumed exactly the bytes the writer produced,
        // with nothing left over and nothing read past.
        EXPECT_EQ(r.Remaining(), 0);
    }
}

TEST(StreamValues, TagsOfTheOtherKinds)
{
    // Booleans are bare tags: 08 for false and 09 for true.
    EXPECT_EQ(Written([](auto& w) { w.WriteBoolean(false); }), Hex("08"));
    EXPECT_EQ(Written([](auto& w) { w.WriteBoolean(true); }), Hex("09"));
    // An identifier is tag 07, a one-byte length (05), and then the characters.
    EXPECT_EQ(Written([](auto& w) { w.WriteIdent(QStringLiteral("clRed")); }), Hex("0705") + "clRed");
    EXPECT_EQ(Written([](auto& w) { w.WriteSet({}); }), Hex("0b00"));
    // A set is tag 0b followed by each name as a one-byte-length string, and a zero length byte
    // ends it; the empty set is therefore just 0b 00.
    EXPECT_EQ(Written([](auto& w) { w.WriteSet({QStringLiteral("fsBold"), QStringLiteral("fsItalic")}); }),
              Hex("0b06") + "fsBold" + Hex("08") + "fsItalic" + Hex("00"));
    // Binary data is tag 0a, a four-byte little-endian length (02 00 00 00), and then the raw
    // bytes 61 62.
    EXPECT_EQ(Written([](auto& w) { w.WriteBinary(QByteArray("ab")); }), Hex("0a020000006162"));
    // List begin is 01; then "x" becomes 06 01 78, the empty string becomes 06 00, and 00 closes
    // the list.
    EXPECT_EQ(Written([](auto& w) { w.WriteStringList({QStringLiteral("x"), QString()}); }), Hex("01060178060000"));
    // Tag 05 is followed by ten bytes: a 64-bit mantissa with its leading bit explicit
    // (0x8000000000000000, little-endian), then the biased exponent 0x3fff.
    EXPECT_EQ(Written([](auto& w) { w.WriteExtended(1.0); }), Hex("050000000000000080ff3f"));
}

TEST(StreamValues, ShortAndLongStrings)
{
    const QString s255(255, u'a');
    const QString s300(300, u'b');
    const QByteArray b255 = Written([&](auto& w) { w.WriteString(s255); });
    const QByteArray b300 = Written([&](auto& w) { w.WriteString(s300); });
    // Up to 255 bytes fit a short string (tag 06 with a one-byte length). The 300-byte string
    // instead takes tag 0c with a four-byte length, 0x012c.
    EXPECT_EQ(b255.left(2), Hex("06ff"));
    EXPECT_EQ(b255.size(), 2 + 255);
    EXPECT_EQ(b300.left(5), Hex("0c2c010000"));
    EXPECT_EQ(b300.size(), 5 + 300);
    EXPECT_EQ(TStreamReader(b255).ReadString(), s255);
    EXPECT_EQ(TStreamReader(b300).ReadString(), s300);
    // Names are short strings cut to 255 bytes.
    const QByteArray name = Written([&](auto& w) { w.WriteShortString(s300); });
    // A name has no tag byte: one length byte plus 255 characters gives 256 bytes, and the extra
    // 45 characters are dropped.
    EXPECT_EQ(name.size(), 256);
    EXPECT_EQ(TStreamReader(name).ReadShortString(), QString(255, u'b'));
}

TEST(StreamValues, TextOutsideTheCodePageIsKeptAsUtf8)
{
    const QString latin = QStringLiteral("Caf\u00e9 \u20ac5 \u2013 \u0178");
    const QByteArray latinBytes = Written([&](auto& w) { w.WriteString(latin); });
    // Every character here has a Windows-1252 byte (é to e9, € to 80, en dash to 96, Ÿ to 9f), so
    // the string stays a short string of 0x0b = 11 bytes.
    EXPECT_EQ(latinBytes, Hex("060b") + QByteArray("Caf\xe9 \x80" "5 \x96 \x9f"));

    const QString greek = QStringLiteral("\u0391\u03b8\u03ae\u03bd\u03b1 \u2603");
    const QByteArray greekBytes = Written([&](auto& w) { w.WriteString(greek); });
    // The Greek letters and the snowman have no Windows-1252 byte, so the writer switches to tag
    // 0x14; the round trip below checks that nothing is lost.
    EXPECT_EQ(std::uint8_t(greekBytes[0]), 0x14);
    EXPECT_EQ(TStreamReader(greekBytes).ReadString(), greek);

    // Wide strings (UTF-16LE, count of units) are read too.
    EXPECT_EQ(TStreamReader(Hex("12020000009103c003")).ReadString(), QStringLiteral("\u0391\u03c0"));
}

TEST(StreamValues, Windows1252IsLosslessBothWays)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // All 256 byte values are decoded. Byte 0x81 has no Windows-1252 character and comes back as
    // U+0081, which lets the re-encode below reproduce every byte.
    const QString text = DecodeWindows1252(all);
    EXPECT_EQ(text[0x80], QChar(0x20AC));
    EXPECT_EQ(text[0x81], QChar(0x81));
    EXPECT_EQ(EncodeWindows1252(text), all);
    // U+0100 has no byte in the code page, so encoding fails instead of substituting a character.
    EXPECT_FALSE(EncodeWindows1252(QStringLiteral("\u0100")).has_value());
    // U+0080 is rejected because byte 0x80 already decodes to €. This keeps the mapping
    // one-to-one, so one byte never stands for two characters.
    EXPECT_FALSE(EncodeWindows1252(QStringLiteral("\u0080")).has_value());
}

TEST(StreamValues, ExtendedFloatsConvertExactly)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double minDenormal = std::numeric_limits<double>::denorm_min();
    // Each row is 8 mantissa bytes (explicit integer bit, little-endian) and then 2 bytes of sign
    // plus a 15-bit exponent biased by 16383. For example, 0.1 = 1.6 × 2^-4 gives exponent 16379 =
    // 0x3ffb. The smallest denormal 2^-1074 becomes a normalised extended number with exponent
    // 16383 - 1074 = 15309 = 0x3bcd.
    const struct { double value; const char* hex; } cases[] = {
        {0.0, "00000000000000000000"},
        {-0.0, "00000000000000000080"},
        {1.0, "0000000000000080ff3f"},
        {-1.0, "0000000000000080ffbf"},
        {0.1, "00d0cccccccccccc fb3f"},
        {2.0, "00000000000000800040"},
        {inf, "0000000000000080ff7f"},
        {-inf, "0000000000000080ffff"},
        {minDenormal, "0000000000000080cd3b"},
    };
    for (const auto& c : cases) {
        // The space inside the 0.1 row is only for readability and is stripped before decoding.
        QByteArray expected = QByteArray::fromHex(QByteArray(c.hex).replace(' ', ""));
        const auto ext = DoubleToExtended(c.value);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(ext.data()), 10).toHex(), expected.toHex()) << c.value;
        // Bit patterns are compared rather than values, so -0.0 must come back with its sign and
        // cannot pass as 0.0.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(ExtendedToDouble(ext)), std::bit_cast<std::uint64_t>(c.value)) << c.value;
    }
    // These values sit on the edges: the largest double, the smallest normal number
    // 2.2250738585072014e-308, and the denormals just below it.
    for (double v : {1e300, -1e-300, 123.456, 2.2250738585072014e-308, 4.9406564584124654e-322,
                     std::numeric_limits<double>::max(), 2.2250738585072009e-308}) {
        EXPECT_EQ(ExtendedToDouble(DoubleToExtended(v)), v) << v;
    }
    // NaN never compares equal to itself, so only its NaN-ness is checked, not its bits.
    EXPECT_TRUE(std::isnan(ExtendedToDouble(DoubleToExtended(std::nan("")))));
}

TEST(StreamValues, ExtendedOutsideDoubleRangeRounds)
{
    // Builds an extended value from a mantissa and the top 16 bits (sign and exponent), both
    // little-endian, to reach values no double can produce.
    auto ext = [](std::uint64_t mantissa, int top) {
        std::array<std::uint8_t, 10> b{};
        for (int i = 0; i < 8; ++i)
            b[i] = std::uint8_t(mantissa >> (8 * i));
        b[8] = std::uint8_t(top);
        b[9] = std::uint8_t(top >> 8);
        return b;
    };
    // The integer bit alone is a mantissa of 1.0, so ext(one, 16383 + k) stands for 2^k.
    const std::uint64_t one = std::uint64_t(1) << 63;
    // 2^2000 overflows, 2^-2000 underflows.
    EXPECT_EQ(ExtendedToDouble(ext(one, 16383 + 2000)), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ExtendedToDouble(ext(one, 0x8000 | (16383 + 2000))), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(ExtendedToDouble(ext(one, 16383 - 2000)), 0.0);
    // Exactly half of the smallest denormal ties to 0; a bit more rounds up to it.
    EXPECT_EQ(ExtendedToDouble(ext(one, 16383 - 1075)), 0.0);
    EXPECT_EQ(ExtendedToDouble(ext(one | 1, 16383 - 1075)), std::numeric_limits<double>::denorm_min());
    // 1 + 2^-53 (a tie) rounds to even 1; 1 + 3 * 2^-54 rounds up.
    EXPECT_EQ(ExtendedToDouble(ext(one | (std::uint64_t(1) << 10), 16383)), 1.0);
    EXPECT_EQ(ExtendedToDouble(ext(one | (std::uint64_t(3) << 9), 16383)), 1.0 + std::ldexp(1.0, -52));
    // All mantissa bits set carries into the next power of two.
    EXPECT_EQ(ExtendedToDouble(ext(~std::uint64_t(0), 16383)), 2.0);
    // Extended denormal (exponent field 0) and a denormal double rounding up to the smallest normal.
    EXPECT_EQ(ExtendedToDouble(ext(1, 0)), 0.0);
    // All ones at 2^-1023 is just under 2^-1022. As a denormal double it needs more bits than the
    // 52 available, and the rounding carries up to 2^-1022.
    EXPECT_EQ(ExtendedToDouble(ext(~std::uint64_t(0), 16383 - 1023)), std::ldexp(1.0, -1022));
}

TEST(StreamValues, FloatsAcceptIntegers)
{
    // A plain integer tag (02 2a = 42) is accepted where a float is read.
    EXPECT_EQ(TStreamReader(Hex("022a")).ReadFloat(), 42.0);
    EXPECT_EQ(TStreamReader(Written([](auto& w) { w.WriteExtended(0.1); })).ReadFloat(), 0.1);
}

TEST(StreamValues, IdentifierAcceptsBooleanAndNilTags)
{
    // Besides tag 07 with its text, the tags 08, 09 and 0d are read as the words False, True and
    // nil.
    EXPECT_EQ(TStreamReader(Hex("0703616263")).ReadIdent(), QStringLiteral("abc"));
    EXPECT_EQ(TStreamReader(Hex("08")).ReadIdent(), QStringLiteral("False"));
    EXPECT_EQ(TStreamReader(Hex("09")).ReadIdent(), QStringLiteral("True"));
    EXPECT_EQ(TStreamReader(Hex("0d")).ReadIdent(), QStringLiteral("nil"));
}

TEST(StreamValues, ShortReadsAndWrongTagsFail)
{
    const QString readError = QStringLiteral("Stream read error");
    const QString invalid = QStringLiteral("Invalid property value");
    // A wrong tag fails at offset 0, the tag itself. A short read fails where the unfilled field
    // starts: 03 ff fails at 1, where the two-byte value starts, and 06 61 fails at 2, after the
    // length byte, because 0x61 = 97 characters are missing. Four-byte lengths beyond the buffer,
    // including 0x7fffffff, 0xffffffff and 0x80000000, fail at 1, the start of the length field.
    const struct { const char* hex; std::function<void(TStreamReader&)> read; QString text; qint64 offset; } cases[] = {
        {"", [](auto& r) { r.ReadByte(); }, readError, 0},
        {"03ff", [](auto& r) { r.ReadInteger(); }, readError, 1},
        {"0661", [](auto& r) { r.ReadString(); }, readError, 2},
        {"0cffffff7f41", [](auto& r) { r.ReadString(); }, readError, 1},
        {"14ffffffff", [](auto& r) { r.ReadString(); }, readError, 1},
        {"1200000080", [](auto& r) { r.ReadString(); }, readError, 1},
        {"0a0500000001020304", [](auto& r) { r.ReadBinary(); }, readError, 1},
        {"0b0266", [](auto& r) { r.ReadSet(); }, readError, 2},
        {"05000000", [](auto& r) { r.ReadFloat(); }, readError, 1},
        {"0200", [](auto& r) { r.ReadString(); }, invalid, 0},
        {"0600", [](auto& r) { r.ReadInteger(); }, invalid, 0},
        {"0200", [](auto& r) { r.ReadIdent(); }, invalid, 0},
        {"00", [](auto& r) { r.ReadListBegin(); }, invalid, 0},
        {"1f", [](auto& r) { r.ReadValueText(); }, invalid, 0},
        {"54504631", [](auto& r) { r.ReadSignature(); }, QStringLiteral("Invalid stream format"), 0},
    };
    for (const auto& c : cases) {
        const auto [text, offset] = ReadError(Hex(c.hex), c.read);
        EXPECT_EQ(text, c.text) << c.hex;
        EXPECT_EQ(offset, c.offset) << c.hex;
    }
}

TEST(StreamValues, NestingHasALimit)
{
    // There are kMaxValueNesting + 5 list-begin bytes and as many ends. Skipping them must stop
    // with an error once the depth passes the limit, rather than recursing without bound.
    QByteArray deep(kMaxValueNesting + 5, char(0x01));
    deep.append(QByteArray(kMaxValueNesting + 5, char(0x00)));
    EXPECT_EQ(ReadError(deep, [](auto& r) { r.SkipValue(); }).first, QStringLiteral("Invalid property value"));
    QByteArray shallow(3, char(0x01));
    shallow.append(QByteArray(3, char(0x00)));
    // Three levels, well inside the limit, print as nested parentheses.
    TStreamReader r(shallow);
    EXPECT_EQ(r.ReadValueText(), QStringLiteral("((()))"));
}

TEST(StreamValues, PrefixIsOptional)
{
    TStreamReader plain(Hex("0954"));
    // 09 is a boolean tag, not a prefix, so the reader stays at offset 0 and reports no flags.
    EXPECT_EQ(plain.ReadPrefix().Flags, 0);
    EXPECT_EQ(plain.Position(), 0);
    TStreamReader withPosition(Hex("f3020509"));
    // f3 is taken as a prefix with flags 3. The child position that follows is a tagged integer
    // (02 05), which leaves the reader at offset 3.
    const auto prefix = withPosition.ReadPrefix();
    EXPECT_EQ(prefix.Flags, 3);
    EXPECT_EQ(prefix.ChildPos, 5);
    EXPECT_EQ(withPosition.Position(), 3);
}

TEST(StreamValues, DumpShowsRecordsAndValues)
{
    // Properties are written as name/value pairs after a class name and an object name, and list
    // ends close the record. The dump prints each property indented two spaces, with a set in
    // brackets.
    TStreamWriter w;
    w.WriteListBegin();
    w.WriteSignature();
    w.WriteShortString(QStringLiteral("TBCShapes"));
    w.WriteShortString(QStringLiteral("Component0"));
    w.WriteShortString(QStringLiteral("Left"));
    w.WriteInteger(300);
    w.WriteShortString(QStringLiteral("Font.Style"));
    w.WriteSet({QStringLiteral("fsBold")});
    w.WriteListEnd();
    w.WriteListEnd();
    w.WriteListEnd();
    EXPECT_EQ(DumpObjectStream(w.Bytes()),
              QStringLiteral("TBCShapes Component0\n  Left = 300\n  Font.Style = [fsBold]\n"));
}
