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

// Each test gets a new panel. The panel and every object created with `&owner` as their Qt parent
// are deleted together with `owner` when the fixture ends, so the tests never delete them by hand.
class MergePrintTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, before the first SetUp, so the card object types are
    // registered before any panel or label is built.
    static void SetUpTestSuite() { RegisterCardObjects(); }
    void SetUp() override
    {
        panel = new TGBusinessCardPanel32(&owner);
        panel->resize(336, 192);
        // The company "My Firm" set here is what a label caption must equal to count as a personal
        // field in WhichLabelsAndCodesShowTheRecord. It is also what Restore must rebuild the QR
        // code from.
        panel->SetPersonalInformation({"Me Myself", "My Firm", "Boss"});
        // Counts every LabelChangedEvent from the panel. Tests zero the count after their own
        // setup, so only changes made during the merge are checked.
        QObject::connect(panel, &TGBasePanel::LabelChangedEvent, [this] { ++changes; });
    }

    TGBusinessCardLabel* AddLabel(const QString& caption)
    {
        auto* label = new TGBusinessCardLabel(&owner);
        label->SetParentPanel(panel);
        label->Loaded();
        // The vertical offset grows by 30 for each object already on the panel, so labels added
        // one after another get different rows.
        label->SetBounds(10, 10 + 30 * int(panel->Objects().size()), 60, 30);
        label->SetCaption(caption);
        return label;
    }

    // Wraps the bytes in a QBuffer and passes its ownership to the MergeSource through the
    // unique_ptr.
    std::unique_ptr<MergeSource> Csv(const QByteArray& bytes)
    {
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(bytes);
        // Opened before it is handed over, because callers read `Columns()` from the new source
        // straight away.
        buffer->open(QIODevice::ReadOnly);
        return std::make_unique<MergeSource>(std::move(buffer), MergeSource::Kind::Csv);
    }

    // Runs a merge job; each printed card as "page:position:caption of `watch`".
    QStringList RunMerge(MergeSource& source, int copies, const PositionSelection& selection, TGBaseLabel* watch)
    {
        MergePrint::MergeJob merge;
        merge.Source = &source;
        // The mapping comes from the header names, so a "Name" column fills the Name field that
        // the `<Name>` placeholder shows.
        merge.Mapping = MergeMapping::FromColumns(source.Columns());
        merge.Copies = copies;
        // Records are counted before the job starts so that `Settings` can size the run. For
        // example, 5 records with 2 copies on 8 positions need 2 sheets, the page count the first
        // test expects.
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
            // Keeps only the latest status text, which OnCardPrinted reads for the card just
            // printed.
            job.OnCard = [&](const QString& status) { lastStatus = status; };
            job.OnCardPrinted = [&](QPointF) {
                // `mid(5)` drops the first five characters of the status and leaves the position
                // number. The watched caption is read at print time, so it shows the record bound
                // to that card.
                printed << QStringLiteral("%1:%2:%3").arg(report.CurrentPage()).arg(lastStatus.mid(5)).arg(watch->Caption());
            };
            EXPECT_TRUE(job.Run(report));
        }
        // Read after the block has closed, once the job and binding no longer exist.
        pages = int(report.Pages().size());
        return printed;
    }

    QWidget owner;
    TGBusinessCardPanel32* panel = nullptr;
    QString lastStatus;
    int pages = 0;
    int changes = 0;
};

// Ten positions with the first and fourth cleared leave 8 a sheet. Five records with two copies
// make 10 cards: 8 fill sheet 1, and the last 2 go to positions 2 and 3 of sheet 2. Both copies of
// a record sit next to each other.
TEST_F(MergePrintTest, RecordsFillTheSelectedPositionsInOrderAcrossSheetsWithCopies)
{
    TGBusinessCardLabel* name = AddLabel(QStringLiteral("<Name>"));
    const QRect bounds = name->BoundsRect();
    // Adding the label raised change events. Resetting here leaves only the merge's own changes to
    // be counted.
    changes = 0;
    // All ten positions start selected.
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
    // The sheet count is records times copies over positions, rounded up. 1001 needs 101 sheets,
    // 5×2 over 8 needs 2, and zero records or zero positions give 0.
    EXPECT_EQ(MergePrint::SheetsFor(1000, 1, 10), 100);
    EXPECT_EQ(MergePrint::SheetsFor(1001, 1, 10), 101);
    EXPECT_EQ(MergePrint::SheetsFor(5, 2, 8), 2);
    EXPECT_EQ(MergePrint::SheetsFor(0, 3, 10), 0);
    EXPECT_EQ(MergePrint::SheetsFor(3, 1, 0), 0);
}

TEST_F(MergePrintTest, WhichLabelsAndCodesShowTheRecord)
{
    // Spaces around the placeholder still make it a merge label, and Restore gives back the padded
    // text unchanged.
    TGBusinessCardLabel* placeholder = AddLabel(QStringLiteral(" <email> "));
    // A caption equal to the panel's company counts as the company field and takes the record's
    // company.
    TGBusinessCardLabel* personal = AddLabel(QStringLiteral("My Firm"));   // as set from the submenu
    // Plain text that is neither a placeholder nor personal information is not bound and keeps its
    // caption.
    TGBusinessCardLabel* fixed = AddLabel(QStringLiteral("Call us"));
    auto* code = new TGQRCode(&owner);
    code->SetParentPanel(panel);
    code->Loaded();
    auto* fixedCode = new TGQRCode(&owner);
    fixedCode->SetParentPanel(panel);
    fixedCode->Loaded();
    // A fixed-text code is not bound, so CodeCount only counts the first code.
    fixedCode->SetContentMode(qcFixedText);
    fixedCode->SetText(QStringLiteral("https://example.org"));

    MergeBinding binding(*panel);
    // Two labels are bound: the placeholder and the personal caption.
    EXPECT_EQ(binding.LabelCount(), 2);
    EXPECT_EQ(binding.CodeCount(), 1);
    QStringList values = Sized({"Ada"}, kMergeCount);
    // A line break inside the company comes back as ", " in a one-line caption: "Engines\nLondon"
    // becomes "Engines, London".
    values[Company] = QStringLiteral("Engines\nLondon");
    values[Email] = QStringLiteral("ada@example.org");
    binding.Apply(values);
    EXPECT_EQ(placeholder->Caption(), QStringLiteral("ada@example.org"));
    EXPECT_EQ(personal->Caption(), QStringLiteral("Engines, London"));
    EXPECT_EQ(fixed->Caption(), QStringLiteral("Call us"));
    // A bound code shows the vCard built from the whole record, not from one field.
    EXPECT_EQ(code->Content(), VCardText::Build(values));
    EXPECT_EQ(fixedCode->Content(), QStringLiteral("https://example.org"));
    binding.Restore();
    EXPECT_EQ(placeholder->Caption(), QStringLiteral(" <email> "));
    EXPECT_EQ(personal->Caption(), QStringLiteral("My Firm"));
    // Restore rebuilds the code from the panel's own personal information instead of an empty
    // text.
    EXPECT_EQ(code->Content(), VCardText::Build(panel->PersonalInformation()));
}

// Two-sided merges: the back of every card shows the record of its front, in one job or over the two runs of
// a manual job, with positions left out and a last sheet part full.
TEST_F(MergePrintTest, TheBackOfEachCardShowsTheRecordOfItsFront)
{
    TGBusinessCardLabel* name = AddLabel(QStringLiteral("<Name>"));
    auto* backPanel = new TGBusinessCardPanel32(&owner);
    backPanel->resize(336, 192);
    auto* backName = new TGBusinessCardLabel(&owner);
    backName->SetParentPanel(backPanel);
    backName->Loaded();
    backName->SetBounds(200, 40, 60, 30);
    backName->SetCaption(QStringLiteral("<Name>"));

    // Only positions 1, 2 and 5 (counted from 0) are used, so there are three cards a sheet. Five
    // records fill one sheet of three and one of two.
    PositionSelection selection(10, false);
    for (int index : {1, 2, 5})
        selection.Set(index, true);
    auto source = Csv("Name\nA\nB\nC\nD\nE\n");
    MergePrint::MergeJob merge;
    merge.Source = source.get();
    merge.Mapping = MergeMapping::FromColumns(source->Columns());
    merge.Records = source->CountRecords();
    SheetJobSettings base;
    base.Selection = selection;
    base.BackPanel = backPanel;

    // Runs one job; fronts and backs as "page:caption".
    const auto run = [&](SheetSides sides, MergeBacks& backs) {
        SheetJobSettings settings = MergePrint::Settings(base, merge);
        settings.Sides = sides;
        TImageReport report(20.0);
        QStringList printed;
        std::vector<MergeProblem> problems;
        {
            MergeBinding binding(*panel);
            MergeCards cards(*source, merge.Mapping, 1);
            SheetJob job(*panel, settings);
            // Passing `backs` makes the job keep each front's record so that the back of the same
            // card shows it.
            MergePrint::Connect(job, cards, binding, problems, &backs);
            // The front's caption shows the record bound at print time, so the printed list shows
            // which record each side carried.
            job.OnCardPrinted = [&](QPointF) { printed << QStringLiteral("%1:%2").arg(report.CurrentPage()).arg(name->Caption()); };
            job.OnBackCardPrinted = [&](QPointF) {
                printed << QStringLiteral("%1:back %2").arg(report.CurrentPage()).arg(backName->Caption());
            };
            EXPECT_TRUE(job.Run(report));
        }
        pages = int(report.Pages().size());
        return printed;
    };

    {
        MergeBacks backs(*backPanel);
        // With both sides in one job, each front sheet is followed by its back sheet: fronts on
        // pages 1 and 3, backs on pages 2 and 4.
        EXPECT_EQ(run(SheetSides::Both, backs), QStringList({"1:A", "1:B", "1:C", "2:back A", "2:back B", "2:back C",
                                                             "3:D", "3:E", "4:back D", "4:back E"}));
        EXPECT_EQ(pages, 4);
        // After a two-sided run no front record is left waiting for a back.
        EXPECT_EQ(backs.Pending(), 0);
    }
    EXPECT_EQ(backName->Caption(), QStringLiteral("<Name>"));   // given back when the binding ends

    // Declared outside the runs, because the backs-only run needs the five records queued by the
    // fronts-only run.
    MergeBacks kept(*backPanel);   // alive from the fronts' run to the backs' run
    EXPECT_EQ(run(SheetSides::FrontsOnly, kept), QStringList({"1:A", "1:B", "1:C", "2:D", "2:E"}));
    // The fronts-only run leaves all five records queued, one for each printed front.
    EXPECT_EQ(kept.Pending(), 5);
    EXPECT_EQ(run(SheetSides::BacksOnly, kept),
              QStringList({"1:back A", "1:back B", "1:back C", "2:back D", "2:back E"}));
    // The backs-only run prints only back sheets, one for each front sheet: 3 backs, then 2.
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(kept.Pending(), 0);
}

TEST_F(MergePrintTest, RecordsTooLongForAQrCodeOnTheBackAreFoundBeforePrinting)
{
    AddLabel(QStringLiteral("<Name>"));
    auto* backPanel = new TGBusinessCardPanel32(&owner);
    auto* code = new TGQRCode(&owner);
    code->SetParentPanel(backPanel);
    code->Loaded();
    // The high level is set on the code that the test expects to be too small for the
    // 1500-character record.
    code->SetLevel(qlHigh);
    auto source = Csv("Name\nShort\n" + QByteArray(1500, 'x') + "\n");
    const MergeMapping mapping = MergeMapping::FromColumns(source->Columns());
    MergeBinding binding(*panel);
    // Without a back binding only the front is checked, and the front has labels but no QR code.
    EXPECT_TRUE(MergePrint::FindTooLong(*source, mapping, binding).empty());   // the front carries no code
    MergeBacks backs(*backPanel);
    // With the back's binding passed in, the code on the back is checked against every record
    // before printing.
    const std::vector<MergeProblem> found = MergePrint::FindTooLong(*source, mapping, binding, &backs.Binding());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Line, 3);
}

} // namespace
