// Scaling bitmaps to a box: area averaging where a side shrinks, whole pixels where it grows.
#include "graphics/AreaScale.h"
#include <algorithm>
#include <vector>

namespace {

constexpr int kBandRows = 64;   // source rows converted to RGB32 at a time
constexpr int kChannels = 3;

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

// Adds `weight` × each channel of `pixels` into `sums`, spread over the target pixels of the row.
void AddRow(const QRgb* pixels, const std::vector<Share>& columns, quint32 columnLength, std::vector<quint64>& sums)
{
    for (size_t x = 0; x < columns.size(); ++x) {
        const QRgb c = pixels[x];
        const quint64 channel[kChannels] = {quint64(qRed(c)), quint64(qGreen(c)), quint64(qBlue(c))};
        const Share s = columns[x];
        quint64* first = &sums[size_t(s.first) * kChannels];
        const quint32 rest = columnLength - s.weight;
        for (int k = 0; k < kChannels; ++k)
            first[k] += s.weight * channel[k];
        if (rest > 0)
            for (int k = 0; k < kChannels; ++k)
                first[kChannels + k] += rest * channel[k];
    }
}

void AddWeighted(std::vector<quint64>& into, const std::vector<quint64>& row, quint64 weight)
{
    for (size_t i = 0; i < row.size(); ++i)
        into[i] += weight * row[i];
}

// Writes the averages of a finished target row (rounded half up) and empties its sums.
void FlushRow(std::vector<quint64>& sums, quint64 area, QRgb* out)
{
    const quint64 half = area / 2;
    for (size_t x = 0; x < sums.size() / kChannels; ++x) {
        const quint64* s = &sums[x * kChannels];
        out[x] = qRgb(int((s[0] + half) / area), int((s[1] + half) / area), int((s[2] + half) / area));
    }
    std::fill(sums.begin(), sums.end(), 0);
}

// Area average of `source` onto `size`, no side of which is longer than the source's.
QImage Shrunk(const QImage& source, QSize size)
{
    const int w = source.width(), h = source.height();
    QImage out(size, QImage::Format_RGB32);
    if (out.isNull())
        return out;
    const std::vector<Share> columns = Shares(w, size.width());
    const std::vector<Share> rows = Shares(h, size.height());
    const quint64 area = quint64(w) * quint64(h);   // the weight of one target pixel
    const size_t rowSums = size_t(size.width()) * kChannels;
    std::vector<quint64> across(rowSums), current(rowSums), next(rowSums);
    int row = 0;
    for (int bandTop = 0; bandTop < h; bandTop += kBandRows) {
        const QImage band = source.copy(0, bandTop, w, std::min(kBandRows, h - bandTop))
                                .convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < band.height(); ++y) {
            const Share s = rows[size_t(bandTop + y)];
            if (s.first != row) {   // the previous target row has had all its source rows
                FlushRow(current, area, reinterpret_cast<QRgb*>(out.scanLine(row)));
                std::swap(current, next);
                row = s.first;
            }
            std::fill(across.begin(), across.end(), 0);
            AddRow(reinterpret_cast<const QRgb*>(band.constScanLine(y)), columns, quint32(size.width()), across);
            AddWeighted(current, across, s.weight);
            if (const quint32 rest = quint32(size.height()) - s.weight; rest > 0)
                AddWeighted(next, across, rest);
        }
    }
    FlushRow(current, area, reinterpret_cast<QRgb*>(out.scanLine(row)));
    return out;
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
