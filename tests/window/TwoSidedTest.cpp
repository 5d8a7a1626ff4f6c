// The main window's two sides: turning the card, one undo history across both sides, saving and opening the back.
#include "MainWindowFixture.h"
#include "window/UndoController.h"
#include "document/Companion.h"
#include "surface/ObjectFiler.h"
#include <QAction>
#include <QFileInfo>
#include <QTabBar>
#include <QTest>

namespace {

class TwoSidedTest : public MainScreenTest, public ::testing::WithParamInterface<float> {
protected:
    void SetUp() override
    {
        MainScreenTest::SetUp();
        startZoom = GetParam();
        Start();
    }

    TGBusinessCardPanel32& Panel() { return *window->BusinessCardPanel; }
    TUndoController& Undo() { return *window->UndoHistory(); }
    QByteArray Stream() { return TGLabelObjectFiler::WriteObjects(Panel().Objects()); }

    void AddShape(const QString& className, const QRect& r)
    {
        TGGraphicControl* o = TGClassRegistry::Instance().Create(className, Panel().ObjectOwner());
        o->Loaded();
        Panel().PlaceObject(o, TRect{r.left(), r.top(), r.right(), r.bottom()});
        Settle();
    }

    // Lets queued work run (a change's step is taken once the event that made it is done).
    static void Settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // A card with a rectangle on the front and an ellipse and a line on the back, saved once.
    QString SaveTwoSided()
    {
        AddShape(QStringLiteral("TBCShapes"), QRect(10, 10, 50, 30));
        window->ShowSide(true);
        AddShape(QStringLiteral("TBCShapes"), QRect(60, 40, 40, 20));
        AddShape(QStringLiteral("TGLineShape"), QRect(5, 80, 90, 4));
        // Each side read once, as opening reads it (the reader names the objects it reads).
        window->ShowSide(false);
        window->ShowSide(true);
        window->ShowSide(false);
        back = window->BackSide().objects;
        const QString path = Saved(QStringLiteral("Two.QLF"));
        window->SaveBCFile(path);
        return path;
    }

    QByteArray back;
};

TEST_P(TwoSidedTest, TurningTheCardKeepsEachSideAndIsNoChange)
{
    EXPECT_FALSE(window->HasBack());
    AddShape(QStringLiteral("TBCShapes"), QRect(10, 10, 50, 30));
    const int steps = Undo().History().UndoCount();

    window->Action(QStringLiteral("mnuShowBack"))->trigger();
    EXPECT_TRUE(window->ShowingBack());
    EXPECT_EQ(window->SideTabs()->currentIndex(), 1);
    EXPECT_TRUE(Panel().Objects().isEmpty());
    EXPECT_FALSE(window->HasBack());
    AddShape(QStringLiteral("TBCShapes"), QRect(30, 20, 20, 20));
    EXPECT_TRUE(window->HasBack());

    window->SideTabs()->setCurrentIndex(0);   // the tab turns the card too
    EXPECT_FALSE(window->ShowingBack());
    EXPECT_TRUE(window->Action(QStringLiteral("mnuShowFront"))->isChecked());
    // Once each side has been read (the reader names the objects it reads), turning keeps them byte for byte.
    window->ShowSide(true);
    window->ShowSide(false);
    const TCardSide front = window->FrontSide();
    const TCardSide rear = window->BackSide();
    window->ShowSide(true);
    EXPECT_EQ(window->BackSide().objects, rear.objects);
    EXPECT_EQ(window->FrontSide().objects, front.objects);
    window->ShowSide(false);
    EXPECT_EQ(window->FrontSide().objects, front.objects);
    EXPECT_EQ(Panel().Objects().size(), 1);
    EXPECT_FLOAT_EQ(Panel().ZoomFactor(), GetParam());
    // Only the two additions are steps; turning the card is none.
    EXPECT_EQ(Undo().History().UndoCount(), steps + 1);
    EXPECT_TRUE(window->ChangesMade);
}

TEST_P(TwoSidedTest, OneHistoryAcrossBothSides)
{
    AddShape(QStringLiteral("TBCShapes"), QRect(10, 10, 50, 30));
    window->ShowSide(true);
    AddShape(QStringLiteral("TBCShapes"), QRect(30, 20, 20, 20));
    window->ShowSide(false);
    ASSERT_EQ(Undo().History().UndoCount(), 2);

    // Undoing the back's addition turns the card to the back; the next undo turns it to the front.
    Undo().Undo();
    Settle();
    EXPECT_TRUE(window->ShowingBack());
    EXPECT_TRUE(Panel().Objects().isEmpty());
    EXPECT_FALSE(window->FrontSide().objects.isEmpty());
    Undo().Undo();
    Settle();
    EXPECT_FALSE(window->ShowingBack());
    EXPECT_TRUE(Panel().Objects().isEmpty());
    EXPECT_FALSE(window->ChangesMade);

    Undo().Redo();
    Settle();
    EXPECT_FALSE(window->ShowingBack());
    Undo().Redo();
    Settle();
    EXPECT_TRUE(window->ShowingBack());
    EXPECT_EQ(Panel().Objects().size(), 1);
    EXPECT_TRUE(window->HasBack());
    window->ShowSide(false);
    EXPECT_EQ(Panel().Objects().size(), 1);
}

TEST_P(TwoSidedTest, SavedBackOpensWithItsFront)
{
    const QString path = SaveTwoSided();
    const QString backFile = QFileInfo(path).path() + QStringLiteral("/Two.back.QLF");
    ASSERT_TRUE(QFileInfo::exists(backFile));
    const TCompanion companion = ReadCompanion(CompanionPath(path));
    ASSERT_TRUE(companion.Back.has_value());
    EXPECT_EQ(companion.Back->File, QStringLiteral("Two.back.QLF"));
    const QByteArray frontBytes = window->FrontSide().objects;

    window->New1Click();
    EXPECT_FALSE(window->HasBack());
    window->OpenBCFile(path);
    Settle();
    EXPECT_FALSE(window->ShowingBack());
    EXPECT_TRUE(window->HasBack());
    EXPECT_EQ(window->FrontSide().objects, frontBytes);
    window->ShowSide(true);
    Settle();
    EXPECT_EQ(Stream(), back);
    EXPECT_FALSE(window->ChangesMade);
    EXPECT_EQ(Undo().History().UndoCount(), 0);

    // Saving while the back is shown writes each side to its own file.
    window->SaveBCFile(path);
    window->New1Click();
    window->OpenBCFile(path);
    EXPECT_EQ(window->FrontSide().objects, frontBytes);
    window->ShowSide(true);
    EXPECT_EQ(Stream(), back);
}

TEST_P(TwoSidedTest, EmptiedBackLeavesNoBackFile)
{
    const QString path = SaveTwoSided();
    window->ShowSide(true);
    Panel().ClearAll();
    Settle();
    EXPECT_FALSE(window->HasBack());
    window->SaveBCFile(path);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(path).path() + QStringLiteral("/Two.back.QLF")));
    EXPECT_FALSE(ReadCompanion(CompanionPath(path)).Back.has_value());
}

// "Cancel all changes" goes back to the saved card, both sides; Save As takes the back along.
TEST_P(TwoSidedTest, RevertAndSaveAsKeepBothSides)
{
    const QString path = SaveTwoSided();
    window->OpenBCFile(path);
    const TCardSide front = window->FrontSide();
    const TCardSide rear = window->BackSide();
    window->ShowSide(true);
    Panel().SelectAllClick();
    Panel().DeleteSelection();
    Settle();
    ASSERT_TRUE(window->ChangesMade);
    dialogs->Answer(true);
    window->CancelbuttonClick();
    Settle();
    EXPECT_FALSE(window->ChangesMade);
    EXPECT_FALSE(window->ShowingBack());
    EXPECT_EQ(window->FrontSide().objects, front.objects);
    EXPECT_EQ(window->BackSide().objects, rear.objects);

    const QString copy = Saved(QStringLiteral("Copy.QLF"));
    dialogs->SaveWith(copy);
    window->mnuSaveAsClick();
    EXPECT_EQ(window->CurrentFileName, copy);
    EXPECT_TRUE(QFileInfo::exists(Saved(QStringLiteral("Copy.back.QLF"))));
    EXPECT_EQ(ReadCompanion(CompanionPath(copy)).Back->File, QStringLiteral("Copy.back.QLF"));
}

TEST_P(TwoSidedTest, DeleteRemovesTheBackToo)
{
    const QString path = SaveTwoSided();
    window->New1Click();
    dialogs->OpenWith(path).Answer(true);
    window->Delete1Click();
    for (const QString& name : {QStringLiteral("Two.QLF"), QStringLiteral("Two.QLE"), QStringLiteral("Two.back.QLF")})
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(path).path() + QLatin1Char('/') + name)) << name.toStdString();
}

TEST_P(TwoSidedTest, KeysTurnTheCard)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QTest::keyClick(window.get(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_TRUE(window->ShowingBack());
    QTest::keyClick(window.get(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_FALSE(window->ShowingBack());
}

INSTANTIATE_TEST_SUITE_P(AtZooms, TwoSidedTest, ::testing::Values(1.0f, 1.5f),
                         [](const auto& info) { return "zoom_" + std::to_string(int(info.param * 100)); });

} // namespace
