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

} // namespace
