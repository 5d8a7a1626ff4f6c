// Test support for the design surface: a filled-box card object, a scripted object stream and a panel fixture.
#include "SurfaceFixture.h"
#include "platform/ProgramFolder.h"
#include "platform/Screen.h"
#include "surface/ClassRegistry.h"
#include "surface/SelectionFrame.h"
#include <QApplication>
#include <QFile>
#include <QMenu>

void TestBox::Paint()
{
    // The counter lets tests tell whether a repaint actually reached this box.
    ++paints;
    TCanvas& canvas = Canvas();
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(fill);
    canvas.FillRect(QRect(0, 0, Width(), Height()));
    // Selection grips and the bounds check are drawn only when the box paints on its own canvas.
    if (IsOwnCanvas()) {
        DrawSelectionGrips();
        CheckBounds();
    }
}

void FakeStream::Write(const QString& fileName, const QList<QRect>& rects)
{
    // The failure is thrown before stored changes, so a failed write leaves the previous
    // rectangles in place.
    if (!failure.isEmpty())
        throw EStreamError(failure);
    stored = rects;
    QFile file(fileName);
    // Some bytes are written so the named file exists after a save; the rectangles live only in
    // memory.
    if (file.open(QIODevice::WriteOnly))
        file.write("boxes");
}

TestBox* FakeStream::Make(TGBasePanel& panel, const QRect& bounds, const QString& prefix)
{
    auto* box = new TestBox(panel.ObjectOwner());
    // The reading state is on while name, bounds and parent are set, as during a load, and is
    // cleared before Loaded runs.
    box->SetState(csReading, true);
    box->SetName(panel.UniqueName(prefix));
    box->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    box->SetParentPanel(&panel);
    box->SetState(csReading, false);
    box->Loaded();
    box->AdoptStoredGeometry(panel.ZoomFactor());   // as the real reader does: stored bounds are at zoom 1
    return box;
}

void FakeStream::SaveAll(TGBasePanel& panel, const QString& fileName)
{
    // savedAll is filled before Write runs, so it holds the bounds even when the write then
    // throws.
    savedAll.clear();
    for (TGGraphicControl* o : panel.Objects())
        savedAll << o->StoredBounds();
    Write(fileName, savedAll);
}

void FakeStream::LoadObjects(TGBasePanel& panel, const QString& fileName)
{
    // The file is not read: one box is recreated for each rectangle from the last write.
    Q_UNUSED(fileName);
    for (const QRect& r : stored)
        Make(panel, r, QStringLiteral("Component"));
}

void FakeStream::SaveSelection(TGBasePanel& panel, const QString& fileName)
{
    QList<QRect> rects;
    // Only the handle's current selection is written, so stored then holds just those rectangles.
    for (TGGraphicControl* o : panel.Handle()->Selection())
        rects << o->StoredBounds();
    Write(fileName, rects);
}

void FakeStream::SaveObject(TGGraphicControl& object, const QString& fileName) { Write(fileName, {object.StoredBounds()}); }

void FakeStream::Paste(TGBasePanel& panel, const QString& fileName)
{
    Q_UNUSED(fileName);
    ++pastes;
    // Pasted boxes are offset by 15 pixels on both axes, so they never land exactly on the
    // originals.
    for (const QRect& r : stored)
        Make(panel, r.translated(15, 15), QStringLiteral("Component"));
    // The error comes after the boxes exist, so tests can check what is done with objects from a
    // partly read paste.
    if (!failure.isEmpty())
        throw EStreamError(failure);
}

TGGraphicControl* FakeStream::Clone(TGGraphicControl& object)
{
    if (!failure.isEmpty())
        throw EStreamError(failure);
    // The copy is made on the original's own panel at its current bounds.
    return Make(*object.Panel(), object.BoundsRect(), QStringLiteral("Component"));
}

void SurfaceTest::SetUp()
{
    // The program folder points at the temporary directory, and the screen clock returns tick, so
    // tests decide how much time passes between events.
    ProgramFolder::Set(folder.path());
    Screen::SetTickSource([this] { return tick; });
    ObjectStream::Install(&stream);
    window = std::make_unique<QWidget>();
    window->resize(400, 260);
    // The card panel is 336 × 192 at (20, 20) inside a 400 × 260 window, so it fits with a margin.
    panel = new TGBusinessCardPanel32(window.get());
    panel->setGeometry(20, 20, 336, 192);
    // Popup menus are recorded instead of being inspected on screen, and every label-change signal
    // adds one to designChanges.
    panel->PopupHook = [this](QMenu* menu, const QPoint&) { popups << menu; };
    QObject::connect(panel, &TGBasePanel::LabelChangedEvent, [this] { ++designChanges; });
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    (void)QTest::qWaitForWindowActive(window.get());
}

void SurfaceTest::TearDown()
{
    // Destroying the window first lets Settle run the deletions it posted, before the stream and
    // the clock are uninstalled in the reverse order of SetUp.
    window.reset();
    Settle();
    ObjectStream::Install(nullptr);
    Screen::SetTickSource({});
}

void TestBox::PrintTo(TBaseReport& report, double x, double y)
{
    PrintAsRecordedPicture(report, x, y, [this](TCanvas& canvas) {
        ++recordings;
        canvas.Brush().SetStyle(bsSolid);
        canvas.Brush().SetColor(fill);
        canvas.FillRect(QRect(0, 0, Width(), Height()));
    });
}

TestBox* SurfaceTest::AddBox(const QRect& bounds, TColor fill)
{
    // The box is owned by the window, not the panel's object owner, and is named with the
    // "Special" prefix. It is wired into the panel before Loaded runs.
    auto* box = new TestBox(window.get());
    box->fill = fill;
    box->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    box->SetParentPanel(panel);
    box->SetName(panel->UniqueName(QStringLiteral("Special")));
    panel->WireObject(box);
    box->Loaded();
    return box;
}

QImage SurfaceTest::Render()
{
    QImage image(panel->size(), QImage::Format_RGB32);
    // Black shows through wherever the panel leaves a pixel unpainted.
    image.fill(Qt::black);
    panel->render(&image);
    return image;
}

TColor SurfaceTest::PixelAt(const QImage& image, int x, int y) const { return QColorToColor(QColor(image.pixel(x, y))); }

QWindow* SurfaceTest::Window() const { return window->windowHandle(); }

void SurfaceTest::Press(QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers mods, int ms)
{
    // The clock moves before the events are sent, so the press carries the new time.
    tick += quint32(ms);
    // The pointer arrives before it presses (two steps, so at least one move is seen even when the
    // pointer already was at p).
    QTest::mouseMove(panel, p + QPoint(1, 1));
    QTest::mouseMove(panel, p);
    QTest::mousePress(panel, button, mods, p);
}

void SurfaceTest::Move(QPoint p, int ms)
{
    tick += quint32(ms);
    QTest::mouseMove(panel, p);
}

void SurfaceTest::Release(QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers mods, int ms)
{
    tick += quint32(ms);
    QTest::mouseRelease(panel, button, mods, p);
}

void SurfaceTest::Drag(QPoint from, QPoint to, int heldMs, Qt::KeyboardModifiers mods)
{
    Press(from, Qt::LeftButton, mods);
    // The first step is one pixel, then halfway, then the end. heldMs is split into three integer
    // parts, so 300 gives 100 ms per step and 100 gives 33 ms per step, 99 in total.
    Move(from + QPoint(1, 0), heldMs / 3);
    Move((from + to) / 2, heldMs / 3);
    Move(to, heldMs / 3);
    Release(to, Qt::LeftButton, mods);
}

void SurfaceTest::Key(Qt::Key key, Qt::KeyboardModifiers mods)
{
    // Keys go to the focused widget, or to the panel when nothing has focus.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : panel;
    QTest::keyClick(target, key, mods);
    Settle();
}

void SurfaceTest::Settle()
{
    QCoreApplication::processEvents();
    // processEvents does not run deferred deletions, so objects released with deleteLater are only
    // destroyed by sending those events explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
