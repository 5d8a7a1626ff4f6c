// Merge printing: records fill the selected positions in order across sheets with copies; labels and QR codes take each record and are given back.
#include "objects/CardObjects.h"
#include "objects/text/CardTextLabel.h"
#include "objects/qrcode/PersonalFields.h"
#include "objects/qrcode/QrCodeObject.h"
#include "objects/qrcode/VCardText.h"
#include "merge/MergePrint.h"
#include "report/ImageReport.h"
#include "surface/CardPanel.h"
#include <QBuffer>
#include <gtest/gtest.h>

namespace {

using namespace PersonalFields;

class MergePrintTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterCardObjects(); }
    void SetUp() override
    {
        panel = new TGBusinessCardPanel32(&owner);
        panel->resize(336, 192);
        panel->SetPersonalInformation({"Me Myself", "My Firm", "Boss"});
        QObject::connect(panel, &TGBasePanel::LabelChangedEvent, [this] { ++changes; });
    }

    TGBusinessCardLabel* AddLabel(const QString& caption)
    {
        auto* label = new TGBusinessCardLabel(&owner);
        label->SetParentPanel(panel);
        label->Loaded();
        label->SetBounds(10, 10 + 30 * int(panel->Objects().size()), 60, 30);
        label->SetCaption(caption);
        return label;
    }

    std::unique_ptr<MergeSource> Csv(const QByteArray& bytes)
    {
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(bytes);
        buffer->open(QIODevice::ReadOnly);
        return std::make_unique<MergeSource>(std::move(buffer), MergeSource::Kind::Csv);
    }

    // Runs a merge job; each printed card as "page:position:caption of `watch`".
    QStringList RunMerge(MergeSource& source, int copies, const PositionSelection& selection, TGBaseLabel* watch)
    {
        MergePrint::MergeJob merge;
        merge.Source = &source;
        merge.Mapping = MergeMapping::FromColumns(source.Columns());
        merge.Copies = copies;
        merge.Records = source.CountRecords();
        SheetJobSettings base;
        base.Selection = selection;
        const SheetJobSettings settings = MergePrint::Settings(base, merge);
        TImageReport report(20.0);
        QStringList printed;
        std::vector<MergeProblem> problems;
        {
            MergeBinding binding(*panel);
            MergeCards cards(source, merge.Mapping, copies);
            SheetJob job(*panel, settings);
            MergePrint::Connect(job, cards, binding, problems);
            job.OnCard = [&](const QString& status) { lastStatus = status; };
            job.OnCardPrinted = [&](QPointF) {
                printed << QStringLiteral("%1:%2:%3").arg(report.CurrentPage()).arg(lastStatus.mid(5)).arg(watch->Caption());
            };
            EXPECT_TRUE(job.Run(report));
        }
        pages = int(report.Pages().size());
        return printed;
    }

    QWidget owner;
    TGBusinessCardPanel32* panel = nullptr;
    QString lastStatus;
    int pages = 0;
    int changes = 0;
};

TEST_F(MergePrintTest, RecordsFillTheSelectedPositionsInOrderAcrossSheetsWithCopies)
{
    TGBusinessCardLabel* name = AddLabel(QStringLiteral("<Name>"));
    const QRect bounds = name->BoundsRect();
    changes = 0;
    PositionSelection selection(10, true);
    selection.Set(0, false);
    selection.Set(3, false);   // eight positions a sheet: 2, 3, 5 .. 10 counted from 1
    auto source = Csv("Name\nA\nB\nC\nD\nE\n");
    const QStringList printed = RunMerge(*source, 2, selection, name);
    EXPECT_EQ(printed, QStringList({"1:2:A", "1:3:A", "1:5:B", "1:6:B", "1:7:C", "1:8:C", "1:9:D", "1:10:D",
                                    "2:2:E", "2:3:E"}));
    EXPECT_EQ(pages, 2);
    // The label is given back and the document is not marked changed.
    EXPECT_EQ(name->Caption(), QStringLiteral("<Name>"));
    EXPECT_EQ(name->BoundsRect(), bounds);
    EXPECT_EQ(changes, 0);
}

TEST_F(MergePrintTest, SheetsAreCountedFromRecordsCopiesAndPositions)
{
    EXPECT_EQ(MergePrint::SheetsFor(1000, 1, 10), 100);
    EXPECT_EQ(MergePrint::SheetsFor(1001, 1, 10), 101);
    EXPECT_EQ(MergePrint::SheetsFor(5, 2, 8), 2);
    EXPECT_EQ(MergePrint::SheetsFor(0, 3, 10), 0);
    EXPECT_EQ(MergePrint::SheetsFor(3, 1, 0), 0);
}

TEST_F(MergePrintTest, WhichLabelsAndCodesShowTheRecord)
{
    TGBusinessCardLabel* placeholder = AddLabel(QStringLiteral(" <email> "));
    TGBusinessCardLabel* personal = AddLabel(QStringLiteral("My Firm"));   // as set from the submenu
    TGBusinessCardLabel* fixed = AddLabel(QStringLiteral("Call us"));
    auto* code = new TGQRCode(&owner);
    code->SetParentPanel(panel);
    code->Loaded();
    auto* fixedCode = new TGQRCode(&owner);
    fixedCode->SetParentPanel(panel);
    fixedCode->Loaded();
    fixedCode->SetContentMode(qcFixedText);
    fixedCode->SetText(QStringLiteral("https://example.org"));

    MergeBinding binding(*panel);
    EXPECT_EQ(binding.LabelCount(), 2);
    EXPECT_EQ(binding.CodeCount(), 1);
    QStringList values = Sized({"Ada"}, kMergeCount);
    values[Company] = QStringLiteral("Engines\nLondon");
    values[Email] = QStringLiteral("ada@example.org");
    binding.Apply(values);
    EXPECT_EQ(placeholder->Caption(), QStringLiteral("ada@example.org"));
    EXPECT_EQ(personal->Caption(), QStringLiteral("Engines, London"));
    EXPECT_EQ(fixed->Caption(), QStringLiteral("Call us"));
    EXPECT_EQ(code->Content(), VCardText::Build(values));
    EXPECT_EQ(fixedCode->Content(), QStringLiteral("https://example.org"));
    binding.Restore();
    EXPECT_EQ(placeholder->Caption(), QStringLiteral(" <email> "));
    EXPECT_EQ(personal->Caption(), QStringLiteral("My Firm"));
    EXPECT_EQ(code->Content(), VCardText::Build(panel->PersonalInformation()));
}

} // namespace
