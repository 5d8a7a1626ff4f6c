// Tagged values of the binary object stream: a checked reader over bytes and a writer, little-endian.
#pragma once
#include "surface/ObjectStreamOps.h"
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

// Tag byte in front of every value.
enum class TValueType : std::uint8_t {
    vaNull = 0x00,
    vaList = 0x01,
    vaInt8 = 0x02,
    vaInt16 = 0x03,
    vaInt32 = 0x04,
    vaExtended = 0x05,
    vaString = 0x06,
    vaIdent = 0x07,
    vaFalse = 0x08,
    vaTrue = 0x09,
    vaBinary = 0x0A,
    vaSet = 0x0B,
    vaLString = 0x0C,
    vaNil = 0x0D,
    vaCollection = 0x0E,
    vaWString = 0x12,     // 4-byte count of UTF-16 units, then UTF-16LE
    vaUTF8String = 0x14,  // 4-byte byte count, then UTF-8; written for text outside Windows-1252
};

namespace StreamText {
inline const QString ReadError = QStringLiteral("Stream read error");
inline const QString InvalidFormat = QStringLiteral("Invalid stream format");
inline const QString InvalidValue = QStringLiteral("Invalid property value");
inline const QString InvalidPath = QStringLiteral("Invalid property path");
inline const QString NoProperty = QStringLiteral("Property does not exist");
inline const QString ClassNotFound = QStringLiteral("Class %1 not found");
inline const QString ClassExists = QStringLiteral("A class named %1 already exists");
inline const QString CannotCreate = QStringLiteral("Cannot create file %1");
inline const QString CannotOpen = QStringLiteral("Cannot open file %1");
inline const QString TooLarge = QStringLiteral("File %1 is too large to be a card");
} // namespace StreamText

// The four bytes "TPF0" in front of every root record.
constexpr std::array<char, 4> kStreamSignature{'T', 'P', 'F', '0'};
// Deepest nesting of lists and collections a reader follows.
constexpr int kMaxValueNesting = 32;

// Windows-1252 text: decoding is total (the five unassigned bytes map to U+0081 ... U+009D);
// encoding gives nothing when a character has no byte in the code page.
QString DecodeWindows1252(QByteArrayView bytes);
std::optional<QByteArray> EncodeWindows1252(const QString& text);

// 80-bit extended float (10 bytes, little-endian) from and to double. Every double converts
// exactly; reading rounds to nearest-even, overflowing to infinity and underflowing to denormals or 0.
std::array<std::uint8_t, 10> DoubleToExtended(double value);
double ExtendedToDouble(const std::array<std::uint8_t, 10>& bytes);

// Appends values to a byte buffer.
class TStreamWriter {
public:
    const QByteArray& Bytes() const { return m_bytes; }
    QByteArray TakeBytes() { return std::exchange(m_bytes, {}); }

    void WriteByte(std::uint8_t b) { m_bytes.append(char(b)); }
    void WriteValueType(TValueType t) { WriteByte(std::uint8_t(t)); }
    void WriteListBegin() { WriteValueType(TValueType::vaList); }
    void WriteListEnd() { WriteValueType(TValueType::vaNull); }
    void WriteSignature();
    // Length byte and Windows-1252 bytes, cut to 255 bytes (names, class names, set members).
    void WriteShortString(const QString& text);

    void WriteInteger(std::int32_t value);  // int8, int16 or int32 by range
    void WriteExtended(double value);
    void WriteString(const QString& text);  // string, long string, or UTF-8 string outside Windows-1252
    void WriteIdent(const QString& ident);
    void WriteBoolean(bool value) { WriteValueType(value ? TValueType::vaTrue : TValueType::vaFalse); }
    void WriteBinary(QByteArrayView data);
    void WriteSet(const QStringList& members);
    void WriteStringList(const QStringList& lines);  // list of strings, then the null tag

private:
    void WriteInt32Raw(std::int32_t value);
    QByteArray m_bytes;
};

// Reads values from a byte buffer it does not own. Every read checks the remaining bytes first and
// throws EStreamError ("Stream read error" on a short read, "Invalid property value" on a tag that does
// not fit) carrying the offset where the failing item starts.
class TStreamReader {
public:
    explicit TStreamReader(QByteArrayView data) : m_data(data) {}

    qint64 Position() const { return m_pos; }
    qint64 Remaining() const { return m_data.size() - m_pos; }

    std::uint8_t ReadByte();
    std::uint8_t PeekByte() const;
    TValueType ReadValueType() { return TValueType(ReadByte()); }
    TValueType PeekValueType() const { return TValueType(PeekByte()); }
    // True (and the null tag consumed) when the list or property list ends here.
    bool EndOfList();
    void ReadListBegin();
    void ReadListEnd();
    void ReadSignature();
    QString ReadShortString();

    // Optional component prefix: a byte 0xF0 + flags; with flag bit 1 an integer child position.
    struct TPrefix {
        int Flags = 0;
        int ChildPos = -1;
    };
    TPrefix ReadPrefix();

    std::int32_t ReadInteger();    // int8, int16, int32
    double ReadFloat();            // extended or an integer
    QString ReadString();          // string, long string, wide string, UTF-8 string
    QString ReadIdent();           // identifier, or the false/true/nil tags as "False"/"True"/"nil"
    QByteArray ReadBinary();
    QStringList ReadSet();
    QStringList ReadStringList();  // list of strings ended by the null tag
    // Skips one value of any kind, however nested (up to kMaxValueNesting).
    void SkipValue() { ReadValueText(); }
    // One value of any kind as readable text, for dumps and tests.
    QString ReadValueText(int depth = 0);

    [[noreturn]] void Fail(const QString& message) const { throw EStreamError(message, m_itemStart); }

private:
    QByteArrayView Take(qint64 count);
    std::uint32_t ReadLength(qint64 unitSize);
    std::int32_t ReadIntegerPayload(TValueType t);
    void ExpectTag(TValueType actual, std::initializer_list<TValueType> allowed) const;
    void BeginItem() { m_itemStart = m_pos; }

    QByteArrayView m_data;
    qint64 m_pos = 0;
    qint64 m_itemStart = 0;
};

// The whole stream as indented text: one line per record and per property, for tests and diagnosis.
QString DumpObjectStream(QByteArrayView data);
