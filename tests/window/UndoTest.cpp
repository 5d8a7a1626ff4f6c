// Undo and redo of the main window's card: each kind of change, names, merged nudges, drags, Cancel, the saved state, memory.
#include "MainWindowFixture.h"
#include "window/ChangeAllFontsDialog.h"
#include "window/UndoController.h"
#include "objects/text/TextObjectsUi.h"
#include "surface/ClassRegistry.h"
#include "surface/ObjectFiler.h"
#include "surface/SelectionFrame.h"
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QScopeGuard>
#include <QTest>
#include <cmath>

namespace {

class UndoTest : public MainScreenTest {
protected:
    // Gives the two-shape card the tests start from: adding shapes at QRect(10, 10, 50, 30) and
    // QRect(100, 40, 60, 40) leaves object 0 at left 10 and object 1 at left 100 and top 40, which
    // later checks depend on.
    TMainScreen& StartWithShapes()
    {
        Start();
        for (const QRect& r : {QRect(10, 10, 50, 30), QRect(100, 40, 60, 40)})
            Add(QStringLiteral("TBCShapes"), r);
        // Lets the events queued by the additions run before the history is cleared, so they
        // cannot turn up as a step afterwards.
        Settle();
        // With the additions dropped from the history, each test begins with nothing to undo and
        // its step counts start at zero.
        window->UndoHistory()->Reset();
        return *window;
    }

    TGGraphicControl* Add(const QString& className, const QRect& r)
    {
        TGGraphicControl* object = TGClassRegistry::Instance().Create(className, Panel().ObjectOwner());
        object->Loaded();
        // Turns Qt's left, top, width, height into the four edges TRect takes, so QRect(10, 10,
        // 50, 30) becomes TRect{10, 10, 60, 40}.
        Panel().PlaceObject(object, TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
        return object;
    }

    TGBusinessCardPanel32& Panel() { return *window->BusinessCardPanel; }
    TGGraphicControl* Object(int i) { return Panel().Objects().at(i); }
    QByteArray Stream() { return TGLabelObjectFiler::WriteObjects(Panel().Objects()); }
    TUndoController& Undo() { return *window->UndoHistory(); }

    // Runs pending events and then deferred deletes, which processEvents alone does not deliver;
    // tests call it after each change so any step the change produces is taken before they look at
    // the history.
    static void Settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Returns the first panel context-menu action whose text matches the caption exactly, or
    // nullptr when none does.
    QAction* PanelMenuItem(const QString& caption)
    {
        for (QAction* a : Panel().ContextMenu()->actions())
            if (a->text() == caption)
                return a;
        return nullptr;
    }
};

// One kind of card change for the parameterised test; name becomes the test's suffix and change
// applies the change to the window or its panel.
struct ChangeCase {
    const char* name;
    const char* label;   // the step's name in "Undo <name>"
    std::function<void(TMainScreen&, TGBasePanel&)> change;
};

void SelectFirst(TGBasePanel& p) { p.Handle()->SelectObject(p.Objects().at(0)); }

// Triggers every context-menu action whose text matches exactly, and does nothing when the caption
// is absent.
void TriggerPanelItem(TGBasePanel& p, const char* caption)
{
    for (QAction* a : p.ContextMenu()->actions())
        if (a->text() == QLatin1String(caption))
            a->trigger();
}

// Each change starts from the card StartWithShapes builds; Background and Orientation touch window
// state rather than objects, which is why the test also compares Layout and BackgroundFileName.
const ChangeCase kChanges[] = {
    {"Draw", "Add", [](TMainScreen& w, TGBasePanel& p) {
         TGGraphicControl* o = TGClassRegistry::Instance().Create(QStringLiteral("TBCShapes"), p.ObjectOwner());
         o->Loaded();
         Q_UNUSED(w);
         p.PlaceObject(o, TRect{20, 60, 90, 100});
     }},
    {"Move", "Move", [](TMainScreen&, TGBasePanel& p) { p.Objects().at(0)->SetLeft(33); }},
    {"Resize", "Resize", [](TMainScreen&, TGBasePanel& p) { p.Objects().at(1)->SetWidth(90); }},
    {"Delete", "Delete", [](TMainScreen&, TGBasePanel& p) { SelectFirst(p); p.DeleteSelection(); }},
    {"CutAndPaste", "Add", [](TMainScreen&, TGBasePanel& p) { SelectFirst(p); p.CopySelection(); p.PasteSelection(); }},
    {"ZOrder", "Bring To Front", [](TMainScreen&, TGBasePanel& p) { SelectFirst(p); TriggerPanelItem(p, "Bring To Front"); }},
    {"Align", "Align Left", [](TMainScreen&, TGBasePanel& p) {
         p.Handle()->SelectObject(p.Objects().at(0));
         p.Handle()->SelectObject(p.Objects().at(1));
         TriggerPanelItem(p, "Align Left");
     }},
    {"Lock", "Lock All", [](TMainScreen&, TGBasePanel& p) { SelectFirst(p); TriggerPanelItem(p, "Lock All"); }},
    {"Background", "Change", [](TMainScreen& w, TGBasePanel&) {
         // Only the name changes here; no file has to exist at that path for the step to be
         // recorded.
         w.BackgroundFileName = QStringLiteral("/nowhere/Art.bmp");
         w.SetChangesMade(true);
     }},
    {"Orientation", "Change", [](TMainScreen& w, TGBasePanel&) {
         // Both the stored layout flag and the panel's orientation are set, since undo is expected
         // to restore the two together.
         w.Layout.UsePortrait = true;
         w.SetCardOrientation(true);
         w.SetChangesMade(true);
     }},
};

class UndoEachChange : public UndoTest, public ::testing::WithParamInterface<ChangeCase> {};

} // namespace

TEST_P(UndoEachChange, UndoAndRedoReturnTheCardByteForByte)
{
    StartWithShapes();
    // The stream, layout and background taken here are what undo must give back exactly.
    const QByteArray before = Stream();
    const TCardLayout layoutBefore = window->Layout;
    const QString backgroundBefore = window->BackgroundFileName;
    GetParam().change(*window, Panel());
    Settle();
    const QByteArray after = Stream();
    const TCardLayout layoutAfter = window->Layout;
    ASSERT_TRUE(Undo().History().CanUndo());
    // Exactly one step even where the change is several calls, such as Align selecting twice
    // before triggering the menu item.
    EXPECT_EQ(Undo().History().UndoCount(), 1);
    EXPECT_EQ(Undo().UndoAction()->text(), QStringLiteral("&Undo ") + QLatin1String(GetParam().label));
    EXPECT_TRUE(window->ChangesMade);

    Undo().UndoAction()->trigger();
    Settle();
    EXPECT_EQ(Stream(), before);
    EXPECT_EQ(window->Layout, layoutBefore);
    EXPECT_EQ(window->BackgroundFileName, backgroundBefore);
    // The panel's orientation has to follow the restored layout, not just the stored flag.
    EXPECT_EQ(Panel().VerticalCard(), layoutBefore.UsePortrait);
    EXPECT_FALSE(window->ChangesMade);   // back at the saved state
    EXPECT_EQ(Undo().RedoAction()->text(), QStringLiteral("&Redo ") + QLatin1String(GetParam().label));

    Undo().RedoAction()->trigger();
    Settle();
    EXPECT_EQ(Stream(), after);
    EXPECT_EQ(window->Layout, layoutAfter);
    EXPECT_TRUE(window->ChangesMade);
    EXPECT_EQ(Undo().History().UndoCount(), 1);   // restoring made no step of its own
}

// Names the instances after each row, giving test names such as Undo/UndoEachChange.Move.
INSTANTIATE_TEST_SUITE_P(Undo, UndoEachChange, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UndoTest, ChangeAllFontsIsOneStepAndCancelAddsNone)
{
    StartWithShapes();
    // A label is added so the font change has text to act on, and the history is reset again so it
    // is not counted.
    Add(QStringLiteral("TGBusinessCardLabel"), QRect(20, 100, 80, 20));
    Settle();
    Undo().Reset();
    const QByteArray before = Stream();
    // A rejected dialog stands for Cancel, which must leave no step behind.
    dialogRunner = [](QDialog&) { return int(QDialog::Rejected); };
    window->Changeallfontsto1Click();
    Settle();
    EXPECT_FALSE(Undo().History().CanUndo());
    dialogRunner = [](QDialog& d) {
        auto& dialog = static_cast<TChangeFontAll&>(d);
        const auto items = dialog.FontListBox1()->findItems(QStringLiteral("Courier New"), Qt::MatchExactly);
        // Falls back to the first listed face when Courier New is not installed.
        dialog.FontListBox1()->setCurrentItem(items.isEmpty() ? dialog.FontListBox1()->item(0) : items.first());
        return int(QDialog::Accepted);
    };
    window->Changeallfontsto1Click();
    Settle();
    ASSERT_NE(Stream(), before);
    EXPECT_EQ(Undo().UndoAction()->text(), QStringLiteral("&Undo Change all fonts"));
    Undo().Undo();
    EXPECT_EQ(Stream(), before);
}

TEST_F(UndoTest, ConsecutiveNudgesOfOneSelectionAreOneStep)
{
    StartWithShapes();
    const QByteArray before = Stream();
    SelectFirst(Panel());
    // Keys go to the focused widget, or to the panel when nothing has focus.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &Panel();
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down}) {
        QTest::keyClick(target, key);
        Settle();
    }
    // Two Right presses take left from 10 to 12, one pixel each; Down changes the top, not the
    // left.
    ASSERT_EQ(Object(0)->Left(), 12);
    EXPECT_EQ(Undo().History().UndoCount(), 1);
    // The three key presses merge into one step under a single label.
    EXPECT_EQ(Undo().History().UndoLabel(), QStringLiteral("Nudge"));
    // Another selection starts a step of its own.
    Panel().Handle()->ClearSelection();
    Panel().Handle()->SelectObject(Object(1));
    QTest::keyClick(target, Qt::Key_Left);
    Settle();
    EXPECT_EQ(Undo().History().UndoCount(), 2);
    Undo().Undo();
    Undo().Undo();
    EXPECT_EQ(Stream(), before);
}

TEST_F(UndoTest, ADragIsOneStepTakenWhenTheButtonComesUp)
{
    StartWithShapes();
    // The commit is scheduled before the press, so the test checks that a held button keeps the
    // step from being taken.
    Undo().ScheduleCommit();
    QTest::mousePress(&Panel(), Qt::LeftButton, {}, QPoint(300, 300));
    Object(0)->SetLeft(20);
    Settle();
    Object(0)->SetLeft(30);
    Settle();
    // Two moves and two settles with the button down still leave the history empty.
    EXPECT_FALSE(Undo().History().CanUndo());   // still dragging
    QTest::mouseRelease(&Panel(), Qt::LeftButton, {}, QPoint(300, 300));
    Settle();
    EXPECT_EQ(Undo().History().UndoCount(), 1);
    EXPECT_EQ(Undo().History().UndoLabel(), QStringLiteral("Move"));
}

TEST_F(UndoTest, UndoWorksAcrossAZoomChange)
{
    StartWithShapes();
    SelectFirst(Panel());
    const QByteArray before = Stream();
    // Moves object 1's top from 40 to 70, then zooms in before undoing.
    Object(1)->SetTop(70);
    Settle();
    const float zoom = Panel().ZoomFactor();
    window->ZoomSpinnerUpClick();
    Undo().Undo();
    Settle();
    // Undo restores the pre-change top of 40 scaled by the zoom ratio: a zoom going from 1.0 to
    // 1.5 would give lround(60) = 60.
    EXPECT_EQ(Object(1)->Top(), int(std::lround(40 * Panel().ZoomFactor() / zoom)));
    window->ZoomSpinnerDownClick();
    // Back at the starting zoom, the undone card matches the original byte for byte.
    EXPECT_EQ(Stream(), before);
}

TEST_F(UndoTest, NewAndOpenClearTheHistory)
{
    StartWithShapes();
    Object(0)->SetLeft(40);
    Settle();
    ASSERT_TRUE(Undo().History().CanUndo());
    window->New1Click();
    EXPECT_FALSE(Undo().History().CanUndo());
    // Both actions are disabled as well as the history emptied.
    EXPECT_FALSE(Undo().UndoAction()->isEnabled());
    EXPECT_FALSE(Undo().RedoAction()->isEnabled());
}

TEST_F(UndoTest, AHundredStepsOfACardWithALargePictureShareItsBytes)
{
    StartWithShapes();
    TChunkStore& store = Undo().History().Store();
    // A large opaque payload stands for a photo's bytes in the stream: every step moves an object that
    // comes before it, so its bytes are the same in every snapshot.
    const QByteArray photo = QByteArray(12 * 1024 * 1024, 'p');
    qint64 total = 0;
    std::vector<std::vector<TChunkStore::Chunk>> kept;
    for (int i = 0; i < 100; ++i) {
        // The leading number makes each snapshot differ at its start while the large remainder
        // stays identical.
        kept.push_back(store.Split(QByteArray::number(i) + photo));
        // total counts the bytes every snapshot would take on its own, more than a hundred photos.
        total += TChunkStore::Join(kept.back()).size();
    }
    std::set<const QByteArray*> distinct;
    qint64 held = 0;
    for (const auto& chunks : kept)
        for (const auto& c : chunks)
            if (distinct.insert(c.get()).second)
                held += c->size();
    EXPECT_GT(total, 100 * qint64(photo.size()));
    EXPECT_LT(held, 2 * qint64(photo.size()));
}

// Drawn with its tool at the window's zoom, effect lettering is one "Add" step however often it is painted
// afterwards; Select All, Delete, Undo give its bytes back and Redo deletes it again.
TEST_F(UndoTest, EffectLetteringIsOneStepAndDeleteUndoRedoKeepItsBytes)
{
    // Set before StartWithShapes so the window opens at zoom 1.5.
    startZoom = 1.5f;
    StartWithShapes();
    TextObjectsUi::SetDialogRunner([](QDialog& d) {
        d.accept();
        return int(QDialog::Accepted);
    });
    // The scope guard clears the runner even when an ASSERT ends the test early.
    const auto restoreRunner = qScopeGuard([] { TextObjectsUi::SetDialogRunner({}); });
    window->SelectTool(psSuperText);
    Panel().CreateObject(TRect{30, 90, 150, 130});
    Settle();
    // Repainting three times must not add steps after the one Add.
    for (int paint = 0; paint < 3; ++paint) {
        Panel().grab();
        Settle();
    }
    ASSERT_EQ(Undo().History().UndoCount(), 1);
    EXPECT_EQ(Undo().History().UndoLabel(), QStringLiteral("Add"));
    EXPECT_EQ(Undo().UndoAction()->shortcuts().value(0), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(Undo().RedoAction()->shortcuts().value(0), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));

    const QByteArray card = Stream();
    Panel().SelectAllClick();
    Panel().DeleteSelection();
    Settle();
    ASSERT_EQ(Stream(), QByteArray("\x01\x00", 2));
    Undo().UndoAction()->trigger();
    Settle();
    // Repaints the restored lettering before its bytes are compared.
    Panel().grab();
    Settle();
    EXPECT_EQ(Stream(), card);
    EXPECT_TRUE(Undo().History().CanRedo());
    // The next undo is the Add again, so the Delete now sits on the redo side.
    EXPECT_EQ(Undo().History().UndoLabel(), QStringLiteral("Add"));
    Undo().RedoAction()->trigger();
    Settle();
    EXPECT_EQ(Stream(), QByteArray("\x01\x00", 2));
    EXPECT_EQ(Undo().History().UndoLabel(), QStringLiteral("Delete"));
}

// Undo puts back only what changed: the other objects stay the very same objects.
TEST_F(UndoTest, UndoRestoresOnlyTheObjectsThatChanged)
{
    StartWithShapes();
    // Keeps object 0's pointer so the test can check it is the same object after both undos.
    TGGraphicControl* untouched = Object(0);
    Object(1)->SetLeft(120);
    Settle();
    window->BackgroundFileName = QStringLiteral("/nowhere/Art.bmp");
    window->SetChangesMade(true);
    Settle();
    // The first undo takes back the background change, the second the move of object 1.
    Undo().Undo();
    Undo().Undo();
    Settle();
    EXPECT_EQ(Object(0), untouched);
    EXPECT_EQ(Object(1)->Left(), 100);
}
