// Scaling bitmaps to a box: area averaging where a side shrinks, whole pixels where it grows.
#include "graphics/AreaScale.h"
#include <algorithm>
#include <vector>

namespace {

constexpr int kBandRows = 64;   // source rows converted at a time

// Where one source pixel of a shrinking side goes. Measured in units where a source pixel is `to` long and a
// target pixel `from` long, source pixel i covers [i * to, (i + 1) * to): `weight` of it lies in target
// pixel `first`, the rest (to - weight) in the next one. A source pixel is never longer than a target pixel,
// so it touches at most two.
struct Share {
    int first;
    quint32 weight;
};

std::vector<Share> Shares(int from, int to)
{
    std::vector<Share> shares(static_cast<size_t>(from));
    for (int i = 0; i < from; ++i) {
        const qint64 start = qint64(i) * to;
        const int first = int(start / from);
        const qint64 end = std::min(start + to, qint64(first + 1) * from);
        shares[size_t(i)] = {first, quint32(end - start)};
    }
    return shares;
}

// The rows of one band of source rows as channels. Colour pictures are read as RGB32 rows (three channels);
// palette pictures (1-bit scans among them) as Indexed8 rows through their colour table, with one channel
// when every colour is a grey: a third of the work, and Qt turns 1-bit rows into Indexed8 fast.
struct ColourRows {
    static constexpr int kChannels = 3;
    explicit ColourRows(const QImage& band) : image(band.convertToFormat(QImage::Format_RGB32)) {}
    void Read(const uchar* line, int x, quint32* channel) const
    {
        const QRgb c = reinterpret_cast<const QRgb*>(line)[x];
        channel[0] = quint32(qRed(c));
        channel[1] = quint32(qGreen(c));
        channel[2] = quint32(qBlue(c));
    }
    QImage image;
};

template <int N>
struct PaletteRows {
    static constexpr int kChannels = N;
    explicit PaletteRows(const QImage& band) : image(band.convertToFormat(QImage::Format_Indexed8))
    {
        const QList<QRgb> colours = image.colorTable();
        for (int i = 0; i < 256; ++i) {
            const QRgb c = i < colours.size() ? colours[i] : qRgb(0, 0, 0);
            const quint32 rgb[3] = {quint32(qRed(c)), quint32(qGreen(c)), quint32(qBlue(c))};
            std::copy(rgb, rgb + N, table[i]);
        }
    }
    void Read(const uchar* line, int x, quint32* channel) const { std::copy(table[line[x]], table[line[x]] + N, channel); }
    QImage image;
    quint32 table[256][N];
};

QRgb Average(const quint64* sums, int channels, quint64 area)
{
    const auto mean = [&](int k) { return int((sums[k] + area / 2) / area); };
    return channels == 1 ? qRgb(mean(0), mean(0), mean(0)) : qRgb(mean(0), mean(1), mean(2));
}

// Adds each channel of a source row, times its share, into the sums of the target pixels it covers.
template <class Rows>
void AddRow(const Rows& rows, const uchar* line, const std::vector<Share>& columns, quint32 columnLength,
            std::vector<quint64>& sums)
{
    constexpr int n = Rows::kChannels;
    quint32 channel[n];
    for (size_t x = 0; x < columns.size(); ++x) {
        rows.Read(line, int(x), channel);
        const Share s = columns[x];
        quint64* first = &sums[size_t(s.first) * n];
        for (int k = 0; k < n; ++k)
            first[k] += quint64(s.weight) * channel[k];
        if (const quint32 rest = columnLength - s.weight; rest > 0)
            for (int k = 0; k < n; ++k)
                first[n + k] += quint64(rest) * channel[k];
    }
}

void AddWeighted(std::vector<quint64>& into, const std::vector<quint64>& row, quint64 weight)
{
    for (size_t i = 0; i < row.size(); ++i)
        into[i] += weight * row[i];
}

// Writes the averages of a finished target row (rounded half up) and empties its sums.
void FlushRow(std::vector<quint64>& sums, int channels, quint64 area, QRgb* out)
{
    for (size_t x = 0; x < sums.size() / size_t(channels); ++x)
        out[x] = Average(&sums[x * size_t(channels)], channels, area);
    std::fill(sums.begin(), sums.end(), 0);
}

// Area average of `source` onto `size`, no side of which is longer than the source's.
template <class Rows>
QImage Shrunk(const QImage& source, QSize size)
{
    const int w = source.width(), h = source.height();
    QImage out(size, QImage::Format_RGB32);
    if (out.isNull())
        return out;
    const std::vector<Share> columns = Shares(w, size.width());
    const std::vector<Share> rows = Shares(h, size.height());
    const quint64 area = quint64(w) * quint64(h);   // the weight of one target pixel
    constexpr int n = Rows::kChannels;
    const size_t rowSums = size_t(size.width()) * n;
    std::vector<quint64> across(rowSums), current(rowSums), next(rowSums);
    int row = 0;
    for (int bandTop = 0; bandTop < h; bandTop += kBandRows) {
        const Rows band(source.copy(0, bandTop, w, std::min(kBandRows, h - bandTop)));
        for (int y = 0; y < band.image.height(); ++y) {
            const Share s = rows[size_t(bandTop + y)];
            if (s.first != row) {   // the previous target row has had all its source rows
                FlushRow(current, n, area, reinterpret_cast<QRgb*>(out.scanLine(row)));
                std::swap(current, next);
                row = s.first;
            }
            std::fill(across.begin(), across.end(), 0);
            AddRow(band, band.image.constScanLine(y), columns, quint32(size.width()), across);
            AddWeighted(current, across, s.weight);
            if (const quint32 rest = quint32(size.height()) - s.weight; rest > 0)
                AddWeighted(next, across, rest);
        }
    }
    FlushRow(current, n, area, reinterpret_cast<QRgb*>(out.scanLine(row)));
    return out;
}

QImage Shrunk(const QImage& source, QSize size)
{
    if (source.depth() > 8 || source.format() == QImage::Format_Grayscale8)
        return Shrunk<ColourRows>(source, size);
    return source.allGray() ? Shrunk<PaletteRows<1>>(source, size) : Shrunk<PaletteRows<3>>(source, size);
}

} // namespace

namespace AreaScale {

QImage Scaled(const QImage& source, QSize size)
{
    if (source.isNull() || size.isEmpty())
        return {};
    const QSize shrunk = size.boundedTo(source.size());
    QImage image = shrunk == source.size() ? source : Shrunk(source, shrunk);
    if (image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace AreaScale
