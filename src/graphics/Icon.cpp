// TIcon: an icon file kept as read, with its standard-size entry decoded for drawing.
#include "graphics/Icon.h"
#include "graphics/BmpFile.h"
#include "graphics/ByteIO.h"
#include "platform/Wording.h"
#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cstdlib>

namespace {

// Size in bytes of the icon file header: the reserved word, type word and entry count, each read
// below as a 16-bit value at offsets 0, 2 and 4.
constexpr int kHeaderSize = 6;
// Size of one directory entry; entry i starts at kHeaderSize + i * kEntrySize, so entry 2 starts
// at 6 + 32 = 38.
constexpr int kEntrySize = 16;
// Largest entry count accepted, although the 16-bit count field could claim up to 65535.
constexpr int kMaxEntries = 256;
constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";

// Stores text only when the caller passed an error string, and always returns false so callers can
// return its result directly.
bool Fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// Reads four bytes at at, most significant first; the caller must have checked that at + 4 lies
// within b.
quint32 U32BigEndian(const QByteArray& b, qsizetype at)
{
    const auto* p = reinterpret_cast<const uchar*>(b.constData()) + at;
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

// Bits per pixel of a PNG from its IHDR chunk: bit depth times the channels of its colour type.
int PngBitCount(int depth, int colourType)
{
    // For example, depth 8 with colour type 6 (four channels) gives 32 bits; any type not listed
    // counts as one channel.
    switch (colourType) {
    case 2: return depth * 3;
    case 4: return depth * 2;
    case 6: return depth * 4;
    default: return depth;
    }
}

// Fills size and bit count from the entry's own header where it has one; the directory's values
// stand when the header is too short to tell.
void ReadEntryHeader(const QByteArray& file, TIcon::Entry* entry)
{
    // Looks at no more than the first 40 bytes of the entry and never past its own length;
    // ReadDirectory has already kept offset + length inside the file.
    const QByteArray head = file.mid(entry->offset, qMin<quint32>(entry->length, 40));
    // 26 bytes cover the signature plus the width, height, depth and colour-type fields read here;
    // sizes are capped at 65535 so the int conversion cannot go negative.
    if (head.size() >= 26 && head.startsWith(QByteArray(kPngSignature, 8))) {
        entry->png = true;
        entry->size = QSize(int(qMin<quint32>(U32BigEndian(head, 16), 65535)),
                            int(qMin<quint32>(U32BigEndian(head, 20), 65535)));
        entry->bitCount = PngBitCount(uchar(head[24]), uchar(head[25]));
    } else if (head.size() >= 16 && ByteIO::U32(head, 0) == 40) {
        const qint64 width = ByteIO::I32(head, 4);
        const qint64 height = std::llabs(qint64(ByteIO::I32(head, 8))) / 2;
        entry->size = QSize(int(std::clamp<qint64>(width, 0, 65535)), int(std::clamp<qint64>(height, 0, 65535)));
        entry->bitCount = ByteIO::U16(head, 14);
    }
}

TIcon::Entry DirectoryEntry(const QByteArray& file, int index)
{
    // Nothing is bounds-checked here; the caller must have checked that the whole directory lies
    // inside file.
    const qsizetype at = kHeaderSize + qsizetype(index) * kEntrySize;
    TIcon::Entry entry;
    const int w = uchar(file[at]);
    const int h = uchar(file[at + 1]);
    // A zero width or height byte stands for 256, which one byte cannot hold.
    entry.size = QSize(w == 0 ? 256 : w, h == 0 ? 256 : h);
    const int colours = uchar(file[at + 2]);
    entry.bitCount = ByteIO::U16(file, at + 6);
    // When the entry gives no bit count, it is derived from its colour count: 16 colours give 4
    // bits, 2 give 1, and 0 (no palette) gives 8.
    if (entry.bitCount == 0)
        entry.bitCount = colours == 0 ? 8 : colours <= 2 ? 1 : colours <= 16 ? 4 : 8;
    entry.length = ByteIO::U32(file, at + 8);
    entry.offset = ByteIO::U32(file, at + 12);
    return entry;
}

bool ReadDirectory(const QByteArray& file, QList<TIcon::Entry>* entries, QString* error)
{
    // The reserved word must be zero and the type 1 or 2; anything else is refused before any
    // entry is read.
    if (file.size() < kHeaderSize || ByteIO::U16(file, 0) != 0 || (ByteIO::U16(file, 2) != 1 && ByteIO::U16(file, 2) != 2))
        return Fail(error, QStringLiteral("Not an icon file"));
    const int count = ByteIO::U16(file, 4);
    if (count == 0 || count > kMaxEntries)
        return Fail(error, QStringLiteral("Icon file has ") + Wording::Counted(count, QStringLiteral("image"), QStringLiteral("images")));
    // Computed in 64 bits, so a large count cannot overflow the comparison.
    if (kHeaderSize + qint64(count) * kEntrySize > file.size())
        return Fail(error, QStringLiteral("Icon directory is truncated"));
    for (int i = 0; i < count; ++i) {
        TIcon::Entry entry = DirectoryEntry(file, i);
        // Each entry must have data and lie wholly inside the file; the first entry that fails
        // refuses the whole file, leaving the entries already appended in the caller's list.
        if (entry.length == 0 || qint64(entry.offset) + entry.length > file.size())
            return Fail(error, QStringLiteral("Icon image %1 lies outside the file").arg(i + 1));
        ReadEntryHeader(file, &entry);
        // The size checked is the one from the entry's own header where there is one, so a header
        // claiming zero or too many pixels is caught even when the directory looked fine.
        if (entry.size.isEmpty() || qint64(entry.size.width()) * entry.size.height() > BmpFile::kMaxPixels)
            return Fail(error, QStringLiteral("Icon image %1 has an unusable size").arg(i + 1));
        entries->append(entry);
    }
    return true;
}

int ChooseStandard(const QList<TIcon::Entry>& entries)
{
    // entries is never empty here, because ReadDirectory refuses a count of zero.
    int best = 0;
    auto distance = [](const TIcon::Entry& e) {
        return std::abs(e.size.width() - TIcon::kStandardSize) + std::abs(e.size.height() - TIcon::kStandardSize);
    };
    for (int i = 1; i < entries.size(); ++i) {
        const int d = distance(entries[i]);
        const int bestD = distance(entries[best]);
        // A 48 x 48 and a 16 x 16 entry are both 32 away from 32 x 32, so the one with the higher
        // bit count wins; on equal bit counts the earlier entry stays, since only a strictly
        // higher count replaces it.
        if (d < bestD || (d == bestD && entries[i].bitCount > entries[best].bitCount))
            best = i;
    }
    return best;
}

} // namespace

std::unique_ptr<TGraphic> TIcon::Clone() const
{
    return std::make_unique<TIcon>(*this);
}

bool TIcon::LoadData(const QByteArray& data, QString* error)
{
    QList<Entry> entries;
    if (!ReadDirectory(data, &entries, error))
        return false;
    // The icon is built in a local copy and assigned only once its standard entry decodes, so a
    // failed load leaves this object unchanged.
    TIcon loaded;
    loaded.m_file = data;
    loaded.m_entries = entries;
    loaded.m_standard = ChooseStandard(entries);
    loaded.m_image = loaded.EntryImage(loaded.m_standard, error);
    if (loaded.m_image.isNull())
        return false;
    *this = loaded;
    return true;
}

QImage TIcon::EntryImage(int index, QString* error) const
{
    // An index outside the directory gives a null image and a message that numbers the image from
    // 1.
    if (index < 0 || index >= m_entries.size()) {
        Fail(error, QStringLiteral("No icon image %1").arg(index + 1));
        return {};
    }
    BmpFile::EnsureAllocationLimit();
    QBuffer buffer;
    buffer.setData(m_file);
    buffer.open(QIODevice::ReadOnly);
    // The whole file goes to Qt's icon reader, which is moved to the index-th image; a failed
    // jump, a failed read or a null result all refuse with the reader's message.
    QImageReader reader(&buffer, "ico");
    QImage image;
    if (!reader.jumpToImage(index) || !reader.read(&image) || image.isNull()) {
        Fail(error, QStringLiteral("Cannot decode icon image %1: %2").arg(index + 1).arg(reader.errorString()));
        return {};
    }
    BmpFile::CompleteColorTable(&image);
    // Every entry is handed back as 32-bit ARGB whatever its stored depth, so PNG-based and
    // BMP-based entries arrive in one format with their transparency.
    return image.convertToFormat(QImage::Format_ARGB32);
}
