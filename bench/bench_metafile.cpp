// Benchmark: playback of Windows and enhanced metafiles of a few thousand records (polygons, lines, text) into a 1000 x 1000 image.
#include "graphics/EmfPlayer.h"
#include "graphics/WmfPlayer.h"
#include "graphics/HostileMetafiles.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtEndian>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <initializer_list>

namespace {

// Writes the low 16 bits, lowest first, so -24 becomes E8 FF.
void Append16(QByteArray& b, int v)
{
    const auto le = qToLittleEndian(std::uint16_t(v));
    b.append(reinterpret_cast<const char*>(&le), 2);
}

// Takes a 64-bit value so that sums such as 88 plus the body size fit before the cut to the low 32
// bits.
void Append32(QByteArray& b, std::int64_t v)
{
    const auto le = qToLittleEndian(std::uint32_t(v));
    b.append(reinterpret_cast<const char*>(&le), 4);
}

// The size field counts 16-bit words: two for itself, one for the function, one per parameter word
// and the padded tail. A record with {1000, 1000} gives 5.
void WmfRecord(QByteArray& out, int function, std::initializer_list<int> words, const QByteArray& tail = {})
{
    // An odd tail gets a zero byte so the size stays a whole number of words.
    const QByteArray padded = tail.size() % 2 ? tail + '\0' : tail;
    Append32(out, 3 + std::int64_t(words.size()) + padded.size() / 2);
    Append16(out, function);
    for (int w : words)
        Append16(out, w);
    out.append(padded);
}

// 1000 figures in a 1000 x 1000 window: a brush, a polygon, a line pair and every tenth a text.
QByteArray MakeWmf(int* records)
{
    QByteArray body;
    int count = 0;
    // Every record added counts towards records, which the benchmark reports.
    auto add = [&](int function, std::initializer_list<int> words, const QByteArray& tail = {}) {
        WmfRecord(body, function, words, tail);
        ++count;
    };
    add(0x0103, {8});
    add(0x020C, {1000, 1000});
    add(0x02FA, {0, 1, 0, 0x0000, 0x0000});
    add(0x012D, {0});
    QByteArray font;
    for (int v : {-24, 0, 0, 0, 400, 0, 0, 0, 0})
        Append16(font, v);
    // 15 characters and the terminating zero.
    font.append("Liberation Sans", 16);
    add(0x02FB, {}, font);
    add(0x012D, {1});
    for (int i = 0; i < 1000; ++i) {
        // Coordinates run from 0 to 949, and offsets up to 50 reach at most 999; i = 3 gives x
        // 111, y 159.
        const int x = (i * 37) % 950, y = (i * 53) % 950;
        add(0x02FC, {0, (i * 40) & 0xFFFF, i & 0xFF, 0});
        add(0x012D, {2});
        add(0x0324, {5, x, y, x + 40, y + 5, x + 50, y + 30, x + 20, y + 50, x - 5, y + 25});
        add(0x01F0, {2});
        // These records, like the text record, carry y before x.
        add(0x0214, {y, x});
        add(0x0213, {y + 40, x + 45});
        if (i % 10 == 0) {
            QByteArray text;
            Append16(text, 6);
            text.append("Sample");
            Append16(text, y);
            Append16(text, x);
            // Written directly but counted the same as add.
            WmfRecord(body, 0x0521, {}, text);
            ++count;
        }
    }
    // A bare three-word record with function 0 closes the body.
    body.append(QByteArray::fromHex("030000000000"));
    QByteArray out;
    Append32(out, 0x9AC6CDD7);
    for (int v : {0, 0, 0, 1000, 1000, 1000, 0, 0, 0})
        Append16(out, v);
    for (int v : {1, 9, 0x300})
        Append16(out, v);
    // Counts, in words, the nine words written from the three values above onward, plus the body;
    // the first 22 bytes are not included.
    Append32(out, 9 + body.size() / 2);
    Append16(out, 3);
    Append32(out, 64);
    Append16(out, 0);
    *records = count;
    return out + body;
}

void EmfRecord(QByteArray& out, std::uint32_t type, std::initializer_list<std::int64_t> values)
{
    Append32(out, type);
    // Size in bytes: type and size take 8 and each value 4, so two values give 16.
    Append32(out, 8 + 4 * std::int64_t(values.size()));
    for (std::int64_t v : values)
        Append32(out, v);
}

// The same figures as an enhanced metafile in MM_TEXT on a 1000 x 1000 pixel frame.
QByteArray MakeEmf(int* records)
{
    QByteArray body;
    int count = 0;
    auto add = [&](std::uint32_t type, std::initializer_list<std::int64_t> values) {
        EmfRecord(body, type, values);
        ++count;
    };
    add(38, {1, 0, 1, 0, 0});
    add(37, {1});
    for (int i = 0; i < 1000; ++i) {
        const int x = (i * 37) % 950, y = (i * 53) % 950;
        add(39, {2, 0, (i * 40) & 0xFFFFFF, 0});
        add(37, {2});
        // The first four values bound the polygon, followed by the point count 5 and five points.
        add(3, {x - 5, y, x + 50, y + 50, 5, x, y, x + 40, y + 5, x + 50, y + 30, x + 20, y + 50, x - 5, y + 25});
        add(40, {2});
        add(27, {x, y});
        add(54, {x + 45, y + 40});
    }
    add(14, {0, 16, 20});
    QByteArray out;
    // 1000 * 2540 / 96 truncates to 26458.
    const std::int64_t frame = 1000 * 2540 / 96;
    // Twenty-two fields make an 88-byte header record whose own size is its second field. The
    // total size counts it and the body, and the record count adds one for it.
    for (std::int64_t v : std::initializer_list<std::int64_t>{1, 88, 0, 0, 999, 999, 0, 0, frame, frame, 0x464D4520, 0x10000,
                                                              88 + body.size(), count + 1, 8, 0, 0, 0, 9600, 9600, 2540, 2540})
        Append32(out, v);
    *records = count;
    return out + body;
}

// The player is a template argument, so each instantiation calls its player directly. The image is
// reused and cleared to white on every pass.
template <bool (*Play)(QPainter&, const QByteArray&, const QRectF&, QString*, const PlaybackBudget&)>
void Playback(benchmark::State& state, const QByteArray& bytes, int records)
{
    QImage image(1000, 1000, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        QString error;
        benchmark::DoNotOptimize(Play(painter, bytes, QRectF(0, 0, 1000, 1000), &error, PlaybackBudget()));
    }
    state.counters["records"] = records;
    // Items are records played, so rates compare the two formats per record.
    state.SetItemsProcessed(state.iterations() * records);
}

void BM_WmfPlayback(benchmark::State& state)
{
    // Zero-initialised before wmf's first use fills it; both are built once for all runs.
    static int records = 0;
    static const QByteArray wmf = MakeWmf(&records);
    Playback<WmfPlayer::Play>(state, wmf, records);
}
BENCHMARK(BM_WmfPlayback)->Unit(benchmark::kMillisecond);

void BM_EmfPlayback(benchmark::State& state)
{
    static int records = 0;
    static const QByteArray emf = MakeEmf(&records);
    Playback<EmfPlayer::Play>(state, emf, records);
}
BENCHMARK(BM_EmfPlayback)->Unit(benchmark::kMillisecond);

// The crafted files of the tests (region frames, a churned object table, a megabyte of full fills) played
// onto a card-sized image as the design panel and the export do; each must stay well under a second.
void BM_CraftedMetafile(benchmark::State& state)
{
    // Built once. The dense range 0 to 4 indexes it, so All must hold at least five files.
    static const QList<hostile::Named> files = hostile::All();
    const hostile::Named& file = files[state.range(0)];
    state.SetLabel(file.name);
    QImage image(336, 192, QImage::Format_ARGB32_Premultiplied);
    bool whole = false;
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        QString error;
        // Only the last pass's answer is kept for the whole counter; these calls pass no budget.
        whole = file.enhanced ? EmfPlayer::Play(painter, file.bytes, QRectF(image.rect()), &error)
                              : WmfPlayer::Play(painter, file.bytes, QRectF(image.rect()), &error);
    }
    state.counters["bytes"] = double(file.bytes.size());
    state.counters["whole"] = whole ? 1 : 0;
}
BENCHMARK(BM_CraftedMetafile)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

} // namespace
