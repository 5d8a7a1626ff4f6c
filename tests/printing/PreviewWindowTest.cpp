// Tests of the preview window: page caption and navigation, zoom buttons, and the saved placement.
#include "platform/Profile.h"
#include "platform/ProgramFolder.h"
#include "printing/PreviewWindow.h"
#include "report/FilePreview.h"
#include "report/ReportFiler.h"
#include <QBuffer>
#include <QTemporaryDir>
#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A recorded job of `pages` pages, each with one rectangle.
QByteArray RecordedJob(int pages)
{
    // The filer runs OnPrint and writes the recorded job into the buffer; NewPage comes before
    // every page but the first, so the job has exactly `pages` pages.
    QByteArray bytes;
    QBuffer stream(&bytes);
    stream.open(QIODevice::WriteOnly);
    TReportFiler filer;
    filer.Stream = &stream;
    filer.OnPrint = [pages](TBaseReport& r) {
        for (int page = 1; page <= pages; ++page) {
            if (page > 1)
                r.NewPage();
            r.Rectangle(1, 1, 4.5, 3);
        }
    };
    filer.Execute();
    return bytes;
}

class PreviewFormTest : public ::testing::Test {
protected:
    // Points the program folder at a fresh temporary directory, so each test starts with an empty
    // preferences file and saved placements do not carry over between tests.
    void SetUp() override { ProgramFolder::Set(home.path()); }
    QTemporaryDir home;
};

TEST_F(PreviewFormTest, CaptionFollowsThePageShown)
{
    TPreviewForm form;
    form.SetSource(RecordedJob(2));
    form.FormActivate();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Preview Page 1 of 2"));
    // A new preview opens at 100 percent zoom.
    EXPECT_DOUBLE_EQ(form.FilePreview1->ZoomFactor(), 100.0);
    form.sbNextPage->click();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Preview Page 2 of 2"));
    form.sbNextPage->click();   // stays on the last page
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Preview Page 2 of 2"));
}

TEST_F(PreviewFormTest, TwoSidedJobNamesTheSideAndSheetOfThePage)
{
    TPreviewForm form;
    form.SetSource(RecordedJob(4));
    form.SetTwoSided(true);
    form.FormActivate();
    QStringList sides;
    for (int page = 0; page < 4; ++page) {
        // In a two-sided job pages alternate front and back, so page n is on sheet (n + 1) / 2:
        // pages 1 and 2 on sheet 1, pages 3 and 4 on sheet 2.
        sides << form.SideLabel->text();
        form.sbNextPage->click();
    }
    EXPECT_EQ(sides, (QStringList{"Front of sheet 1", "Back of sheet 1", "Front of sheet 2", "Back of sheet 2"}));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Preview Page 4 of 4"));
}

TEST_F(PreviewFormTest, ZoomButtons)
{
    TPreviewForm form;
    form.SetSource(RecordedJob(1));
    form.FormActivate();
    // One zoom in and two zoom outs end below 100, so the steps work in both directions; the page
    // and page-width buttons set the factors the preview computes.
    form.sbZoomIn->click();
    EXPECT_GT(form.FilePreview1->ZoomFactor(), 100.0);
    form.sbZoomOut->click();
    form.sbZoomOut->click();
    EXPECT_LT(form.FilePreview1->ZoomFactor(), 100.0);
    form.sbZoomPage->click();
    EXPECT_DOUBLE_EQ(form.FilePreview1->ZoomFactor(), form.FilePreview1->ZoomPageFactor());
    form.sbZoomPageWidth->click();
    EXPECT_DOUBLE_EQ(form.FilePreview1->ZoomFactor(), form.FilePreview1->ZoomPageWidthFactor());
}

TEST_F(PreviewFormTest, PlacementIsSavedOnCloseAndRestoredOnActivation)
{
    {
        TPreviewForm form;
        form.SetSource(RecordedJob(1));
        form.FormActivate();
        form.setGeometry(40, 50, 500, 400);
        // accept closes the form, which saves the placement; the inner scope destroys the form
        // before the preferences are read.
        form.accept();
    }
    const Profile prefs(ProgramFolder::PreferencesFile());
    // The saved Right minus Left must equal the 500-pixel width set above.
    EXPECT_EQ(prefs.ReadInteger(QStringLiteral("TPreviewForm_Placement"), QStringLiteral("Right"), 0) -
                  prefs.ReadInteger(QStringLiteral("TPreviewForm_Placement"), QStringLiteral("Left"), 0),
              500);
    TPreviewForm again;
    again.SetSource(RecordedJob(1));
    again.FormActivate();
    // Activation restores the saved placement, so the new form gets the same width.
    EXPECT_EQ(again.width(), 500);
}

TEST_F(PreviewFormTest, DamagedStreamIsRefused)
{
    TPreviewForm form;
    // Bytes that do not form a valid recorded job make SetSource throw TReportStreamError, and
    // nothing is loaded.
    EXPECT_THROW(form.SetSource(QByteArray("KRPJ garbage")), TReportStreamError);
}

} // namespace
