// TGBasePanel: keys, the clipboard, the context menu and the commands on the selection (align, z-order, lock).
#include "surface/DesignPanel.h"
#include "surface/BackgroundArt.h"
#include "graphics/Bitmap.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/Screen.h"
#include "surface/SelectionFrame.h"
#include "surface/ObjectStreamOps.h"
#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScopeGuard>
#include <cmath>
#include <stdexcept>

namespace {

// The gap is an unsigned difference of two quint32 tick counts, so it is still right if the
// counter wraps between the two pastes.
constexpr quint32 kPasteRepeatMs = 1000;         // a second paste within this time is ignored

// Runs a command of the menu or the keys; any failure is told to the user and the program goes on.
template <class F>
void RunCommand(QWidget* parent, F command)
{
    // Only exceptions derived from std::exception are caught, and others reach the caller. After
    // the message the command is abandoned where it failed, and whatever it had already changed
    // stays changed.
    try {
        command();
    } catch (const std::exception& e) {
        Dialogs::Error(QString::fromStdString(e.what()), QStringLiteral("Error"), parent);
    }
}

} // namespace

// ---- Keyboard ----

bool TGBasePanel::PanelKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // Other modifiers held with Control do not matter, so Ctrl+Shift+C still copies.
    const bool ctrl = modifiers & Qt::ControlModifier;
    // Copy, paste and cut use the object stream and run inside RunCommand, so their failures
    // become a message box. Delete is called directly.
    if (ctrl && key == Qt::Key_C)
        RunCommand(this, [this] { CopySelection(); });
    else if (ctrl && key == Qt::Key_V)
        RunCommand(this, [this] { PasteSelection(); });
    else if (ctrl && key == Qt::Key_X)
        RunCommand(this, [this] { CutSelection(); });
    else if (!ctrl && key == Qt::Key_Delete)
        DeleteSelection();
    else
        return false;
    // True tells keyPressEvent that the key was used, so it is not passed on to QWidget.
    return true;
}

// Arrow keys go to the handle only when something is selected. With an empty selection they reach
// PanelKeyDown, which does not take them, and so fall through to QWidget.
void TGBasePanel::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    if (arrow && m_handle->SelectedCount() > 0)
        m_handle->FrameKeyDown(key, event->modifiers());
    else if (!PanelKeyDown(key, event->modifiers()))
        QWidget::keyPressEvent(event);
}

void TGBasePanel::keyReleaseEvent(QKeyEvent* event)
{
    // Auto-repeated releases arrive while the key is still held down, so only the real release
    // ends the nudge.
    if (m_handle->Nudging() && !event->isAutoRepeat())
        m_handle->FrameKeyUp();
    else
        QWidget::keyReleaseEvent(event);
}

// ---- Clipboard ----

void TGBasePanel::CopySelection()
{
    // With no stream, or with nothing selected, the clipboard file is left untouched.
    IObjectStreamOps* stream = ObjectStream::Get();
    if (stream && m_handle->SelectedCount() > 0)
        stream->SaveSelection(*this, m_clipboardFile);
}

void TGBasePanel::CutSelection()
{
    // Without the stream nothing could be kept, so nothing is removed either.
    if (!ObjectStream::Get())
        return;
    // The copy must come first, because DeleteSelection frees the objects and empties the
    // selection that CopySelection reads.
    CopySelection();
    DeleteSelection();
}

void TGBasePanel::DeleteSelection()
{
    // A snapshot of the selection is walked, because DeselectObject changes the handle's own list
    // during the loop.
    const QList<TGGraphicControl*> selection = m_handle->Selection();
    // The loop runs from the last selected object to the first. DesignChanged is emitted once per
    // object, so deleting three objects sends three change signals.
    for (auto i = selection.size(); i > 0; --i) {
        TGGraphicControl* object = selection[i - 1];
        m_handle->DeselectObject(object);
        FreeObject(object);
        DesignChanged();
    }
}

void TGBasePanel::PasteSelection()
{
    // This tick is taken before the stream work, while m_lastPasteTime is stamped after it. The
    // repeat window therefore counts from the end of the previous paste.
    const quint32 now = Screen::TickCount();
    // A zero m_lastPasteTime means there has been no paste yet. For example, a paste that ended at
    // tick 5000 blocks any paste that starts before tick 6000.
    if (m_lastPasteTime != 0 && now - m_lastPasteTime < kPasteRepeatMs)
        return;
    IObjectStreamOps* stream = ObjectStream::Get();
    // Objects read before a damaged part of the buffer stay on the card: they are wired to the mouse, become
    // the selection (so a Delete right after Paste removes the copies, not the originals) and the card is
    // marked changed even when the read fails (the failure still reaches the caller).
    const QList<TGGraphicControl*> before = m_objects;
    // The guard runs when the function exits, either normally or through the stream's exception.
    // In both cases the objects are rewired, the new selection is set and the change is signalled.
    // It runs after the time stamp below.
    const auto complete = qScopeGuard([this, before] {
        WireAllObjects();
        m_handle->ClearSelection();
        for (TGGraphicControl* object : QList<TGGraphicControl*>(m_objects))
            if (!before.contains(object))
                m_handle->SelectObject(object);
        DesignChanged();
    });
    // With no stream, or no clipboard file yet, nothing is read. The guard still clears the
    // selection and signals a change.
    if (stream && QFile::exists(m_clipboardFile))
        stream->Paste(*this, m_clipboardFile);
    // Pending events are handled here, so the time stamped next is taken after them.
    QCoreApplication::processEvents();
    // This line is not reached when Paste throws, so a failed paste does not start the repeat
    // window.
    m_lastPasteTime = Screen::TickCount();
}

// An object that is part of the selection is copied together with the rest of the selection, not
// on its own.
void TGBasePanel::CopyObject(TGGraphicControl& object)
{
    if (m_handle->IsSelected(&object)) {
        CopySelection();
    } else if (IObjectStreamOps* stream = ObjectStream::Get()) {
        // SaveObject writes to the same clipboard file that CopySelection uses, so Paste cannot
        // tell which of the two filled it.
        stream->SaveObject(object, m_clipboardFile);
    }
}

void TGBasePanel::CutObject(TGGraphicControl& object)
{
    // A selected object is cut together with the whole selection.
    if (m_handle->IsSelected(&object)) {
        CutSelection();
        return;
    }
    IObjectStreamOps* stream = ObjectStream::Get();
    // Without the stream nothing can be saved, so the object is not removed.
    if (!stream)
        return;
    stream->SaveObject(object, m_clipboardFile);
    // The object is not selected at this point, so DeleteObject frees just this one object.
    DeleteObject(object);
}

void TGBasePanel::DeleteObject(TGGraphicControl& object)
{
    // A selected object is deleted together with the whole selection.
    if (m_handle->IsSelected(&object)) {
        DeleteSelection();
        return;
    }
    // The change is signalled before the object is detached, while it is still on the card.
    DesignChanged();
    FreeObject(&object);
}

// ---- Context menu ----

QAction* TGBasePanel::AddItem(const QString& caption, void (TGBasePanel::*handler)())
{
    // addAction creates the action as a child of the menu, so m_menu owns it.
    QAction* item = m_menu->addAction(caption);
    // Each item runs its handler inside RunCommand, so a failing command shows a message instead
    // of escaping from the triggered signal. The member pointer is captured by value.
    connect(item, &QAction::triggered, this, [this, handler] { RunCommand(this, [this, handler] { (this->*handler)(); }); });
    return item;
}

void TGBasePanel::BuildContextMenu()
{
    // The menu has no parent widget, so m_menu alone keeps it alive.
    m_menu = std::make_unique<QMenu>();
    // Item states are recomputed just before each opening, from the selection and the stream as
    // they are at that moment.
    connect(m_menu.get(), &QMenu::aboutToShow, this, &TGBasePanel::RefreshContextMenu);
    // The captions double as keys. RefreshContextMenu tells the items apart by these exact texts,
    // so renaming one here also changes how it is enabled.
    AddItem(QStringLiteral("Bring To Front"), &TGBasePanel::BringToFrontClick);
    AddItem(QStringLiteral("Send To Back"), &TGBasePanel::SendToBackClick);
    m_menu->addSeparator();
    AddItem(QStringLiteral("Cut"), &TGBasePanel::CutSelection);
    AddItem(QStringLiteral("Copy"), &TGBasePanel::CopySelection);
    AddItem(QStringLiteral("Paste"), &TGBasePanel::PasteSelection);
    m_menu->addSeparator();
    AddItem(QStringLiteral("Delete"), &TGBasePanel::DeleteSelection);
    m_menu->addSeparator();
    AddItem(QStringLiteral("Align Left"), &TGBasePanel::AlignLeftClick);
    AddItem(QStringLiteral("Align Right"), &TGBasePanel::AlignRightClick);
    AddItem(QStringLiteral("Align Tops"), &TGBasePanel::AlignTopsClick);
    AddItem(QStringLiteral("Align Bottoms"), &TGBasePanel::AlignBottomsClick);
    m_menu->addSeparator();
    AddItem(QStringLiteral("Center Vertically"), &TGBasePanel::CenterVerticallyClick);
    AddItem(QStringLiteral("Center Horizontally"), &TGBasePanel::CenterHorizontallyClick);
    m_menu->addSeparator();
    AddItem(QStringLiteral("Lock All"), &TGBasePanel::LockAllClick);
    AddItem(QStringLiteral("Unlock All"), &TGBasePanel::UnlockAllClick);
    m_menu->addSeparator();
    AddItem(QStringLiteral("Mark All Selectable"), &TGBasePanel::MarkAllSelectableClick);
    AddItem(QStringLiteral("Mark All Unselectable"), &TGBasePanel::MarkAllUnselectableClick);
    AddItem(QStringLiteral("Select All"), &TGBasePanel::SelectAllClick);
    m_menu->addSeparator();
    AddItem(QStringLiteral("Font"), &TGBasePanel::FontClick);
}

void TGBasePanel::RefreshContextMenu()
{
    const bool selected = m_handle->SelectedCount() > 0;
    const bool stream = ObjectStream::Get() != nullptr;
    // Paste needs the stream and a clipboard file on disk, but no selection. Lock All and Unlock
    // All need only a non-empty card. The Mark All items and Select All are always enabled. Every
    // other item, such as the z-order, Delete, align, centre and Font commands, needs a selection.
    for (QAction* item : m_menu->actions()) {
        const QString caption = item->text();
        if (caption == QLatin1String("Paste"))
            item->setEnabled(stream && QFile::exists(m_clipboardFile));
        else if (caption == QLatin1String("Cut") || caption == QLatin1String("Copy"))
            item->setEnabled(selected && stream);
        else if (caption == QLatin1String("Lock All") || caption == QLatin1String("Unlock All"))
            item->setEnabled(!m_objects.isEmpty());
        else if (caption.startsWith(QLatin1String("Mark All")) || caption == QLatin1String("Select All"))
            item->setEnabled(true);
        else if (!item->isSeparator())
            item->setEnabled(selected);
    }
}

void TGBasePanel::PopupMenuAt(QMenu* menu, const QPoint& globalPos)
{
    if (!menu)
        return;
    // The menu is remembered whichever way it is shown.
    m_lastPopup = menu;
    // With a hook installed, aboutToShow is emitted by hand so that RefreshContextMenu still runs,
    // and the hook shows the menu. QMenu::popup emits that signal by itself.
    if (PopupHook) {
        emit menu->aboutToShow();
        PopupHook(menu, globalPos);
    } else {
        menu->popup(globalPos);
    }
}

void TGBasePanel::BringToFrontClick()
{
    if (m_handle->SelectedCount() == 0)
        return;
    // The selection stays selected after being brought to the front.
    m_handle->BringSelectionToFront();
    DesignChanged();
}

void TGBasePanel::SendToBackClick()
{
    if (m_handle->SelectedCount() == 0)
        return;
    m_handle->SendSelectionToBack();
    // After Send To Back the selection is cleared, unlike Bring To Front, which keeps it.
    m_handle->ClearSelection();
    DesignChanged();
}

// A full repaint is needed, because the moved objects can be anywhere on the card.
void TGBasePanel::AfterAlign() { update(); }

void TGBasePanel::AlignLeftClick()
{
    const QList<TGGraphicControl*> selection = m_handle->Selection();
    // The change is signalled before anything moves. With an empty selection nothing is signalled,
    // and only a repaint follows.
    if (!selection.isEmpty())
        DesignChanged();
    // The minimum starts from the panel width. For example, lefts of 30, 12 and 50 give 12, and
    // all three move to 12. If every left is beyond the width, all objects move to the width.
    int m = width();
    for (TGGraphicControl* o : selection)
        m = std::min(m, o->Left());
    for (TGGraphicControl* o : selection)
        o->SetLeft(m);
    AfterAlign();
}

void TGBasePanel::AlignRightClick()
{
    const QList<TGGraphicControl*> selection = m_handle->Selection();
    if (!selection.isEmpty())
        DesignChanged();
    // The maximum right edge starts at 0. For example, spans 10..40 and 20..90 give 90, so the
    // first object moves to left 60 and the second stays at left 20.
    int m = 0;
    for (TGGraphicControl* o : selection)
        m = std::max(m, o->Left() + o->Width());
    for (TGGraphicControl* o : selection)
        o->SetLeft(m - o->Width());
    AfterAlign();
}

void TGBasePanel::AlignTopsClick()
{
    const QList<TGGraphicControl*> selection = m_handle->Selection();
    if (!selection.isEmpty())
        DesignChanged();
    // The minimum starts from the panel height. For example, tops of 8 and 25 give 8, and both
    // objects move to top 8.
    int m = height();
    for (TGGraphicControl* o : selection)
        m = std::min(m, o->Top());
    for (TGGraphicControl* o : selection)
        o->SetTop(m);
    AfterAlign();
}

void TGBasePanel::AlignBottomsClick()
{
    const QList<TGGraphicControl*> selection = m_handle->Selection();
    if (!selection.isEmpty())
        DesignChanged();
    // The maximum bottom edge starts at 0. For example, a box with top 5 and height 20 and another
    // with top 40 and height 10 give 50, so the first moves to top 30.
    int m = 0;
    for (TGGraphicControl* o : selection)
        m = std::max(m, o->Top() + o->Height());
    for (TGGraphicControl* o : selection)
        o->SetTop(m - o->Height());
    AfterAlign();
}

void TGBasePanel::CenterVerticallyClick()
{
    // Each selected object centres itself, and the panel only repaints afterwards.
    for (TGGraphicControl* o : m_handle->Selection())
        o->CenterVerticallyClick();
    update();
}

void TGBasePanel::CenterHorizontallyClick()
{
    for (TGGraphicControl* o : m_handle->Selection())
        o->CenterHorizontallyClick();
    update();
}

void TGBasePanel::LockAllClick()
{
    // A copy of m_objects is walked. Only objects whose lock state differs get the setter called.
    for (TGGraphicControl* o : QList<TGGraphicControl*>(m_objects))
        if (!o->Locked())
            o->SetLocked(true);
}

void TGBasePanel::UnlockAllClick()
{
    for (TGGraphicControl* o : QList<TGGraphicControl*>(m_objects))
        if (o->Locked())
            o->SetLocked(false);
}

void TGBasePanel::MarkAllSelectableClick()
{
    // Every object is set, whatever its current state.
    for (TGGraphicControl* o : QList<TGGraphicControl*>(m_objects))
        o->SetUnselectable(false);
}

void TGBasePanel::MarkAllUnselectableClick()
{
    for (TGGraphicControl* o : QList<TGGraphicControl*>(m_objects))
        o->SetUnselectable(true);
}

// Unselectable objects are selected as well, since this goes straight to the handle and not
// through the mouse path that checks Unselectable.
void TGBasePanel::SelectAllClick()
{
    m_handle->ClearSelection();
    for (TGGraphicControl* o : QList<TGGraphicControl*>(m_objects))
        m_handle->SelectObject(o);
}

void TGBasePanel::FontClick()
{
    if (m_handle->SelectedCount() == 0)
        return;
    // The dialog opens with the panel's own font, not with the font of any selected object.
    const std::optional<FontChoice> chosen = Dialogs::Get().ChooseFont(this, ToFontChoice(m_font));
    // Cancelling the dialog leaves every object unchanged.
    if (!chosen)
        return;
    // The choice is applied to a copy of m_font, so the panel's font keeps its value. Every
    // selected object receives the same resulting font.
    TFont font(m_font);
    ApplyFontChoice(font, *chosen);
    for (TGGraphicControl* o : m_handle->Selection())
        o->ApplyFont(font);
    update();
}
