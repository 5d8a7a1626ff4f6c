// Printing a two-sided card from the window: fronts and backs alternate, each back lands behind its own front.
#include "MainWindowFixture.h"
#include "objects/shapes/Shapes.h"
#include "printing/PositionChooser.h"
#include "printing/PrintStatusWindow.h"
#include "printing/SheetGeometry.h"
#include "report/ReportPrinter.h"
#include <QDir>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>

namespace {

constexpr int kDpi = 24;   // enough to tell a half card from the other

struct Flip {
    const char* name;
    bool shortEdge;
};

// Runs the print dialogs as a user who sets `choose` in the print dialog and presses Ok, and lets the job run.
std::function<int(QDialog&)> PrintWith(std::function<void(TSelectSpecificLabels&)> choose)
{
    return [choose = std::move(choose)](QDialog& d) {
        if (auto* chooser = qobject_cast<TSelectSpecificLabels*>(&d)) {
            choose(*chooser);
            chooser->OKButtonClick();
            return chooser->result();
        }
        if (auto* status = qobject_cast<TLabelPrinter*>(&d)) {
            status->FormActivate();
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    };
}

class TwoSidedPrintTest : public MainScreenTest, public ::testing::WithParamInterface<std::tuple<Flip, float>> {
protected:
    void SetUp() override
    {
        MainScreenTest::SetUp();
        startZoom = std::get<1>(GetParam());
        dialogRunner = PrintWith([this](TSelectSpecificLabels& chooser) {
            backOptionsShown = chooser.BackOptionsShown();
            chooser.pages->setValue(3);
            (std::get<0>(GetParam()).shortEdge ? chooser.BackOptions->ShortEdgeRadio
                                               : chooser.BackOptions->LongEdgeRadio)->setChecked(true);
        });
        Start();
    }

    // A black block over one half of the card (the left half at zoom 1 when `left`).
    void AddHalf(bool left)
    {
        auto* shape = static_cast<TGLabelShapes*>(
            TGClassRegistry::Instance().Create(QStringLiteral("TBCShapes"), window->BusinessCardPanel->ObjectOwner()));
        shape->Loaded();
        shape->Brush().SetColor(TColor(0x000000));
        shape->SetTransparent(false);
        constexpr int kHalf = 168;   // half of 3.5 inches at 96 pixels per inch
        const int x = left ? 0 : kHalf;
        window->BusinessCardPanel->PlaceObject(shape, TRect{x + 8, 8, x + kHalf - 8, 184}, true);
    }

    QList<QImage> PrintPages(const QString& pdf)
    {
        dialogs->SaveWith(pdf);
        window->mnuPrintToPdfClick();
        const QString prefix = Home(QStringLiteral("page"));
        QProcess p;
        p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-png"), pdf, prefix});
        EXPECT_TRUE(p.waitForFinished(60000));
        QList<QImage> pages;
        for (const QString& file : QDir(home.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name))
            pages << QImage(home.filePath(file));
        return pages;
    }

    // Whether the half of a card (inches on the page) is inked at its centre.
    static bool Dark(const QImage& page, const QRectF& card, bool leftHalf)
    {
        const QPointF centre(card.left() + card.width() * (leftHalf ? 0.25 : 0.75), card.center().y());
        return qGray(page.pixel(int(centre.x() * kDpi), int(centre.y() * kDpi))) < 96;
    }

    bool backOptionsShown = false;
};

TEST_P(TwoSidedPrintTest, BacksAlternateWithFrontsAndLandBehindThem)
{
    AddHalf(true);
    window->ShowSide(true);
    AddHalf(false);
    window->ShowSide(false);

    const QList<QImage> pages = PrintPages(Home(QStringLiteral("two.pdf")));
    EXPECT_TRUE(backOptionsShown);
    ASSERT_EQ(pages.size(), 6);
    const SheetGeometry geometry(window->Layout);
    const QSizeF paper(pages[0].width() / double(kDpi), pages[0].height() / double(kDpi));
    const bool shortEdge = std::get<0>(GetParam()).shortEdge;
    for (int page = 0; page < 6; ++page) {
        const bool back = page % 2 == 1;
        for (int row = 0; row < geometry.Down; ++row)
            for (int column = 0; column < geometry.Across; ++column) {
                QRectF card = geometry.CardRect(row, column, paper.height());
                if (back && shortEdge)
                    card.moveTop(paper.height() - card.bottom());
                else if (back)
                    card.moveLeft(paper.width() - card.right());
                // The front's left half is inked; the back's right half, upright behind it.
                EXPECT_EQ(Dark(pages[page], card, true), !back) << "page " << page << " row " << row << " column " << column;
                EXPECT_EQ(Dark(pages[page], card, false), back) << "page " << page << " row " << row << " column " << column;
            }
    }
    EXPECT_FLOAT_EQ(window->BusinessCardPanel->ZoomFactor(), std::get<1>(GetParam()));
    EXPECT_FALSE(window->ShowingBack());
}

TEST_P(TwoSidedPrintTest, ACardWithoutABackPrintsItsFrontsOnly)
{
    AddHalf(true);
    const QList<QImage> pages = PrintPages(Home(QStringLiteral("one.pdf")));
    EXPECT_FALSE(backOptionsShown);
    EXPECT_EQ(pages.size(), 3);
}

INSTANTIATE_TEST_SUITE_P(Flips, TwoSidedPrintTest,
                         ::testing::Combine(::testing::Values(Flip{"long", false}, Flip{"short", true}),
                                            ::testing::Values(1.0f, 1.5f)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_edge_at_"
                                    + std::to_string(int(std::get<1>(info.param) * 100));
                         });

// "Print Alignment Test" without a printer: a front and a back sheet in a PDF, card or no back.
TEST_F(MainScreenTest, AlignmentTestPrintsAFrontAndABackSheet)
{
    dialogRunner = PrintWith([](TSelectSpecificLabels& chooser) { EXPECT_TRUE(chooser.BackOptionsShown()); });
    Start();
    const QString pdf = Home(QStringLiteral("align.pdf"));
    dialogs->SaveWith(pdf);
    window->Action(QStringLiteral("mnuPrintAlignmentTest"))->trigger();
    EXPECT_TRUE(window->LastJobFinished);
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(60000));
    EXPECT_TRUE(QString::fromLatin1(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
    EXPECT_FALSE(window->AlignmentTestOnly);
}

} // namespace
