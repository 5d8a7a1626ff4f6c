// A card without a back prints exactly what it printed before two-sided printing existed: the recorded job's bytes.
#include "objects/CardObjects.h"
#include "objects/shapes/Shapes.h"
#include "objects/text/TextLabel.h"
#include "printing/SheetJob.h"
#include "report/ReportFiler.h"
#include "surface/CardPanel.h"
#include <QBuffer>
#include <QCryptographicHash>
#include <gtest/gtest.h>

namespace {

// One job recorded under a set of print settings, with the SHA-1 its bytes must hash to; name also
// becomes the generated test name.
struct OneSidedCase {
    const char* name;
    int sheets;
    bool toPrinter;
    bool outline;
    bool rotated;
    bool cropMarks;
    const char* sha1;   // of the recorded job, as recorded before backs were added
};

class OneSidedOutputTest : public ::testing::TestWithParam<OneSidedCase> {};

// Builds a card with one text label and one shape on a 336 by 192 panel, then records a sheet job
// into a memory buffer. Every widget is parented to the local owner, so all of them are deleted
// when the function returns.
QByteArray RecordJob(const OneSidedCase& c)
{
    RegisterCardObjects();
    QWidget owner;
    auto* panel = new TGBusinessCardPanel32(&owner);
    panel->resize(336, 192);
    panel->SetVerticalCard(c.rotated);
    auto* label = new TGPLabel(&owner);
    label->SetParentPanel(panel);
    label->SetBounds(12, 20, 150, 24);
    label->SetCaption(QStringLiteral("Front of the card"));
    label->Loaded();
    auto* shape = new TGLabelShapes(&owner);
    shape->SetParentPanel(panel);
    shape->SetBounds(40, 100, 80, 40);
    shape->Loaded();

    SheetJobSettings settings;
    settings.Sheets = c.sheets;
    settings.ToPrinter = c.toPrinter;
    settings.OutlineOnly = c.outline;
    settings.CropMarks = c.cropMarks;
    // Ten positions are selected, then position 4 is cleared, so the recorded output also covers
    // an unselected position.
    settings.Selection = PositionSelection(10, true);
    settings.Selection.Set(4, false);
    QByteArray bytes;
    QBuffer stream(&bytes);
    stream.open(QIODevice::WriteOnly);
    TReportFiler filer;
    filer.Title = QStringLiteral("Kestrion");
    filer.Stream = &stream;
    SheetJob job(*panel, settings);
    job.LoadBackGround();
    // The bytes are returned even if Run fails, so a failed run also shows up as a hash mismatch.
    EXPECT_TRUE(job.Run(filer));
    return bytes;
}

TEST_P(OneSidedOutputTest, RecordedJobIsByteForByteAsBefore)
{
    const OneSidedCase& c = GetParam();
    // The failure message adds the case name and the byte count, since a hash alone does not show
    // how the output changed.
    const QByteArray bytes = RecordJob(c);
    EXPECT_EQ(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().toStdString(), std::string(c.sha1))
        << c.name << ", " << bytes.size() << " bytes";
}

INSTANTIATE_TEST_SUITE_P(Jobs, OneSidedOutputTest,
                         ::testing::Values(OneSidedCase{"print", 2, true, false, false, false, 
                                                        "3f6b6a4a493e1daf2ef198d3830496a6f05a8951"},
                                           OneSidedCase{"preview", 2, false, false, false, false, 
                                                        "fd1349f45eab8fbd5f2f30474ba0acccf0176cdb"},
                                           OneSidedCase{"outline", 1, true, true, false, false, 
                                                        "f972cda24c8997a96c8c0185ff5528d019d0aa14"},
                                           OneSidedCase{"rotated", 1, true, false, true, false, 
                                                        "b933204f7552598e7a0053ab7f6c253b177491f5"},
                                           OneSidedCase{"crop marks", 1, true, false, false, true, 
                                                        "125a3543b6411a61421b24595f5e1b8cb7ccec7f"}),
                         [](const auto& info) {
                             // Test parameter names may hold only letters, digits and underscores,
                             // so "crop marks" becomes "crop_marks".
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == ' ')
                                     ch = '_';
                             return name;
                         });

} // namespace
