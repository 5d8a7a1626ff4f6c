// Test support for the design surface: a filled-box card object, a scripted object stream and a panel fixture.
#pragma once
#define QTEST_QPA_MOUSE_HANDLING
#include "surface/CardObject.h"
#include "surface/CardPanel.h"
#include "surface/ObjectStreamOps.h"
#include <QList>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>

// A card object that fills its box with one colour.
class TestBox : public TGGraphicControl {
    Q_OBJECT
public:
    explicit TestBox(QObject* owner) : TGGraphicControl(owner) {}
    void Paint() override;
    // Prints the filled box through the recorded-picture path, counting the recordings made.
    void PrintTo(TBaseReport& report, double x, double y) override;
    TColor fill = clBlue;
    int paints = 0;
    int recordings = 0;
    int fontsApplied = 0;
    void ApplyFont(const TFont& font) override { Font().Assign(font); ++fontsApplied; }
};

// A derived box, to check "same class or derived" look-ups.
class TestBoxChild : public TestBox {
    Q_OBJECT
public:
    using TestBox::TestBox;
};

// The object stream seam played by a list of box rectangles "written" to a file.
class FakeStream : public IObjectStreamOps {
public:
    void SaveAll(TGBasePanel& panel, const QString& fileName) override;
    void LoadObjects(TGBasePanel& panel, const QString& fileName) override;
    void SaveSelection(TGBasePanel& panel, const QString& fileName) override;
    void SaveObject(TGGraphicControl& object, const QString& fileName) override;
    void Paste(TGBasePanel& panel, const QString& fileName) override;
    TGGraphicControl* Clone(TGGraphicControl& object) override;

    QList<QRect> stored;        // what the last write held
    QList<QRect> savedAll;      // bounds seen by the last SaveAll
    int pastes = 0;
    // When set, writes and clones fail with this stream error, and a paste fails with it after it has
    // made its objects (a buffer damaged at the end).
    QString failure;
private:
    void Write(const QString& fileName, const QList<QRect>& rects);
    TestBox* Make(TGBasePanel& panel, const QRect& bounds, const QString& prefix);
};

// A shown card panel, 336 x 192, in a window, with a driven clock and a scripted stream.
class SurfaceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TestBox* AddBox(const QRect& bounds, TColor fill = clBlue);
    QImage Render();                       // the panel with its children, as on screen
    TColor PixelAt(const QImage& image, int x, int y) const;

    // Mouse and keys through the window, at panel coordinates; the clock advances `ms` first.
    void Press(QPoint p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {}, int ms = 0);
    void Move(QPoint p, int ms = 0);
    void Release(QPoint p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {}, int ms = 0);
    void Drag(QPoint from, QPoint to, int heldMs = 300, Qt::KeyboardModifiers mods = {});
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = {});
    void Settle();                         // runs posted refits and deferred deletions
    QWindow* Window() const;

    QTemporaryDir folder;
    std::unique_ptr<QWidget> window;
    TGBusinessCardPanel32* panel = nullptr;
    FakeStream stream;
    quint32 tick = 5000;
    int designChanges = 0;
    QList<QMenu*> popups;
};
