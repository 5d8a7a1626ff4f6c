// Benchmarks of the rich text engine: reading and writing RTF of growing size, repainting a rich text card.
#include "objects/richtext/RichTextObject.h"
#include "platform/ProgramFolder.h"
#include "richtext/RichTextRenderer.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include "surface/CardPanel.h"
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// An RTF document of about `bytes` bytes: paragraphs of mixed runs (fonts, sizes, bold, italic, colours,
// accented and non-Latin characters), as a word processor writes them.
QByteArray MakeRtf(qsizetype bytes)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
                     "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\\viewkind4\\uc1\n";
    int i = 0;
    while (rtf.size() < bytes) {
        rtf += "\\pard\\q" + QByteArray(i % 2 ? "c" : "l") + "\\sa120 {\\b\\f1\\fs28 Heading " + QByteArray::number(i)
               + "} plain text with {\\i italic} and {\\cf1 red} words, caf\\'e9 \\u945? \\u8364?\\tab tabbed "
                 "{\\ul\\cf2 underlined blue} and a longer tail of ordinary words to fill the line\\par\n";
        ++i;
    }
    return rtf + "}";
}

void BM_RtfRead(benchmark::State& state)
{
    const QByteArray rtf = MakeRtf(state.range(0));
    for (auto _ : state) {
        QTextDocument document;
        ReadRtf(rtf, document);
        benchmark::DoNotOptimize(document.characterCount());
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(BM_RtfRead)->Arg(256 << 10)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

void BM_RtfWrite(benchmark::State& state)
{
    const QByteArray rtf = MakeRtf(state.range(0));
    QTextDocument document;
    ReadRtf(rtf, document);
    qsizetype written = 0;
    for (auto _ : state) {
        const QByteArray out = WriteRtf(document);
        written = out.size();
        benchmark::DoNotOptimize(out.constData());
    }
    state.SetBytesProcessed(state.iterations() * written);
}
BENCHMARK(BM_RtfWrite)->Arg(256 << 10)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

// A card with five rich text objects at zoom 1.5, repainted as the panel paints it.
void BM_RichTextCardRepaint5AtZoom15(benchmark::State& state)
{
    QTemporaryDir home;
    ProgramFolder::Set(home.path());
    auto owner = std::make_unique<QWidget>();
    auto* panel = new TGBusinessCardPanel32(owner.get());
    panel->resize(336, 192);
    for (int i = 0; i < 5; ++i) {
        auto* object = new TGPRichBaseLabel(owner.get());
        object->SetBounds(10 + (i % 2) * 160, 10 + i * 34, 150, 32);
        object->SetRTFData("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}{\\colortbl;\\red200\\green0\\blue0;}"
                           "\\qc{\\b\\f1\\fs24 Acme} Widgets {\\cf1\\i Ltd}\\par\\fs16 12 High Street, Springfield "
                           + QByteArray::number(i) + "\\par}");
        object->SetTransparent(i % 2 == 0);
        object->SetParentPanel(panel);
        object->Loaded();
    }
    panel->SetZoom(1.5f);
    QImage image(panel->size(), QImage::Format_RGB32);
    TRichTextRenderer& renderer = RichTextService::RequireRenderer();
    const int layoutsBefore = renderer.LayoutCount();
    for (auto _ : state) {
        QPainter painter(&image);
        panel->PaintCard(painter, image.rect());
        painter.end();
        benchmark::DoNotOptimize(image.bits());
    }
    state.counters["layouts"] = renderer.LayoutCount() - layoutsBefore;
}
BENCHMARK(BM_RichTextCardRepaint5AtZoom15)->Unit(benchmark::kMillisecond);

// Hostile documents of about 1 MB, read and painted as a card-sized rich text object paints them (a fresh
// layout every time): 0 one word, 1 a font and colour switch on every character, 2 short paragraphs.
QByteArray HostileRtf(int kind)
{
    constexpr int kBytes = 1 << 20;
    QByteArray rtf = "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}{\\colortbl;\\red255\\green0\\blue0;}";
    switch (kind) {
    case 0: rtf += QByteArray(kBytes, 'w'); break;
    case 1:
        while (rtf.size() < kBytes)
            rtf += "\\f0\\cf1 a\\f1\\cf0 b";
        break;
    default:
        while (rtf.size() < kBytes)
            rtf += "p\\par ";
        break;
    }
    return rtf + "}";
}

void BM_RichTextHostilePaint(benchmark::State& state)
{
    TRichTextStorage storage;
    storage.LoadFromBytes(HostileRtf(int(state.range(0))));
    TRichTextRenderer renderer;
    QImage image(336, 192, QImage::Format_RGB32);
    for (auto _ : state) {
        renderer.ClearCache();
        renderer.SetDocument(storage);
        renderer.SetPageSize(336 * 15, 192 * 15);
        QPainter painter(&image);
        renderer.PaintFirstPage(painter, image.rect());
    }
}
BENCHMARK(BM_RichTextHostilePaint)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace
