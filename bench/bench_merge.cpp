// Benchmark of merge printing: 100 to 2000 records of a CSV file (plain, or a mail program's German export), one card each, ten to a sheet, into a PDF.
#include "app/BatchMerge.h"
#include "objects/CardObjects.h"
#include "objects/text/CardTextLabel.h"
#include "objects/qrcode/PersonalFields.h"
#include "objects/qrcode/QrCodeObject.h"
#include "surface/CardPanel.h"
#include <QFile>
#include <QTemporaryDir>
#include "BenchSupport.h"
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A card with a label for every personal field and a QR code of the personal vCard.
std::unique_ptr<TGBusinessCardPanel32> MergeCard()
{
    RegisterCardObjects();
    auto panel = std::make_unique<TGBusinessCardPanel32>();
    panel->resize(336, 192);
    for (int f = 0; f < PersonalFields::kPersonalCount; ++f) {
        auto* label = new TGBusinessCardLabel(panel->ObjectOwner());
        label->SetParentPanel(panel.get());
        label->SetBounds(8 + (f / 6) * 110, 6 + (f % 6) * 30, 100, 24);
        label->SetCaption(PersonalFields::Placeholder(f));
        label->Loaded();
    }
    auto* code = new TGQRCode(panel->ObjectOwner());
    code->SetParentPanel(panel.get());
    code->SetBounds(232, 88, 96, 96);
    code->Loaded();
    return panel;
}

QByteArray Records(int count)
{
    QByteArray csv = "Name,Company,Title,Address 1,Address 2,Phone,Mobile,Email,Fax\r\n";
    for (int i = 0; i < count; ++i)
        csv += QStringLiteral("Person Number %1,Company %1 Ltd,Sales Manager,%1 High Street,Springfield 12345,"
                              "+1 555 01%1,+1 555 02%1,person%1@example.org,+1 555 03%1\r\n")
                   .arg(i)
                   .toUtf8();
    return csv;
}

// The same people as a desktop mail program's German export writes them: a sep= line, semicolons,
// Windows-1252, given and family names, address parts and three phones to choose from.
QByteArray ExportRecords(int count)
{
    QByteArray csv = "sep=;\r\nAnrede;Vorname;Nachname;Firma;Position;Stra\xDF" "e gesch\xE4" "ftlich;Ort gesch\xE4" "ftlich;"
                     "Postleitzahl gesch\xE4" "ftlich;Telefon gesch\xE4" "ftlich;Telefon privat;Mobiltelefon;E-Mail-Adresse;"
                     "Fax gesch\xE4" "ftlich\r\n";
    for (int i = 0; i < count; ++i)
        csv += QStringLiteral("Herr;Person;M\u00FCller %1;Company %1 GmbH;Vertriebsleiter;%1 Hauptstra\u00DFe;Berlin;10115;"
                              "+49 30 01%1;+49 30 04%1;+49 170 02%1;person%1@example.org;+49 30 03%1\r\n")
                   .arg(i)
                   .toLatin1();
    return csv;
}

void MergeToPdf(benchmark::State& state, const QByteArray& records)
{
    const auto panel = MergeCard();
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("records.csv"));
    const QString pdf = dir.filePath(QStringLiteral("merge.pdf"));
    QFile file(csv);
    file.open(QIODevice::WriteOnly);
    file.write(records);
    file.close();
    SheetJobSettings settings;
    int cards = 0;
    for (auto _ : state) {
        const std::unique_ptr<MergeSource> source = MergeSource::Open(csv);
        const MergeMapping mapping = source->DefaultMapping();
        cards = BatchMerge::PrintMergeToPdf(*panel, settings, *source, mapping, 1, pdf).Cards;
    }
    state.counters["cards"] = double(cards);
    state.counters["pdf_kb"] = double(QFile(pdf).size()) / 1024.0;
    state.counters["peak_rss_kb"] = double(benchsupport::PeakResidentKb());
    state.SetComplexityN(state.range(0));
}
void BM_MergeToPdf(benchmark::State& state) { MergeToPdf(state, Records(int(state.range(0)))); }
BENCHMARK(BM_MergeToPdf)->Arg(100)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_MergeExportToPdf(benchmark::State& state) { MergeToPdf(state, ExportRecords(int(state.range(0)))); }
BENCHMARK(BM_MergeExportToPdf)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
