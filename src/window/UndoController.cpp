// Undo and redo for the main window's card: when steps are taken, how they are named, and the Edit menu's two actions.
#include "window/UndoController.h"
#include "platform/Dialogs.h"
#include "surface/CardSnapshot.h"
#include "surface/DesignPanel.h"
#include "surface/ObjectStreamOps.h"
#include "surface/SelectionFrame.h"
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QImage>
#include <QMenu>
#include <QStyle>
#include <QTimer>

namespace {

QString CommandName(QString text)
{
    text.remove(u'&');
    text = text.trimmed();
    for (const QString& tail : {QStringLiteral("..."), QStringLiteral("…"), QStringLiteral(" -")})
        if (text.endsWith(tail))
            text.chop(tail.size());
    return text.trimmed();
}

constexpr int kModalRetryMs = 100;
constexpr int kMaxSettleSide = 8192;   // the off-screen paint that settles layouts is never larger

// The desktop theme's icon, or the style's own where the desktop has no icon theme.
QIcon ThemeIcon(const char* name, QStyle::StandardPixmap fallback)
{
    const QIcon icon = QIcon::fromTheme(QString::fromLatin1(name));
    return icon.isNull() ? QApplication::style()->standardIcon(fallback) : icon;
}

bool IsArrowKey(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

} // namespace

TUndoController::TUndoController(TGBasePanel& panel, Hooks hooks, QObject* parent)
    : QObject(parent), m_panel(panel), m_hooks(std::move(hooks))
{
    m_undoAction = new QAction(QStringLiteral("&Undo"), this);
    m_undoAction->setObjectName(QStringLiteral("mnuUndo"));
    m_undoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    m_undoAction->setIcon(ThemeIcon("edit-undo", QStyle::SP_ArrowBack));
    m_redoAction = new QAction(QStringLiteral("&Redo"), this);
    m_redoAction->setObjectName(QStringLiteral("mnuRedo"));
    m_redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    m_redoAction->setIcon(ThemeIcon("edit-redo", QStyle::SP_ArrowForward));
    connect(m_undoAction, &QAction::triggered, this, &TUndoController::Undo);
    connect(m_redoAction, &QAction::triggered, this, &TUndoController::Redo);
    qApp->installEventFilter(this);
    Reset();
}

TUndoController::~TUndoController()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

// Some objects finish their layout when they are first painted (effect lettering fits its height to its
// text): the card is painted once off screen first, so that a snapshot holds the card as it will stay and
// that layout never shows up later as a change of its own.
void TUndoController::SettleLayout()
{
    if (m_panel.PaintingSuspended() || m_panel.Objects().isEmpty())
        return;
    const bool wasRestoring = std::exchange(m_restoring, true);
    QImage scratch(m_panel.size().boundedTo(QSize(kMaxSettleSide, kMaxSettleSide)), QImage::Format_RGB32);
    if (!scratch.isNull())
        m_panel.render(&scratch);
    m_restoring = wasRestoring;
}

TCardSnapshot TUndoController::Take()
{
    SettleLayout();
    TCardSnapshot snapshot =
        CardSnapshot::Take(m_panel, m_history.Store(), m_hooks.cardState ? m_hooks.cardState() : QByteArray());
    snapshot.place = m_hooks.place ? m_hooks.place() : 0;
    return snapshot;
}

void TUndoController::RememberBounds()
{
    m_bounds.clear();
    m_names.clear();
    for (const TGGraphicControl* object : m_panel.Objects()) {
        m_bounds.append(QRect(object->Left(), object->Top(), object->Width(), object->Height()));
        m_names.append(object->Name());
    }
}

void TUndoController::Reset(bool saved)
{
    m_pendingLabel.clear();
    m_arrowKeys = false;
    m_history.Reset(Take());
    if (!saved)
        m_history.MarkUnsaved();
    RememberBounds();
    Refresh();
}

void TUndoController::MarkSaved()
{
    m_history.MarkSaved();
}

void TUndoController::Rebase()
{
    m_history.Rebase(Take());
    RememberBounds();
}

void TUndoController::NoteCommand(const QString& label)
{
    m_pendingLabel = CommandName(label);
    ScheduleCommit();
}

void TUndoController::ScheduleCommit()
{
    if (m_restoring)
        return;
    if (m_buttonDown) {
        m_commitAfterRelease = true;
        return;
    }
    if (m_commitQueued)
        return;
    m_commitQueued = true;
    QTimer::singleShot(0, this, &TUndoController::RunQueuedCommit);
}

// A dialog of the command may still be open (its own event loop runs this): the step waits for it, so
// that it holds what the dialog's Ok did and keeps the command's name.
void TUndoController::RunQueuedCommit()
{
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(kModalRetryMs, this, &TUndoController::RunQueuedCommit);
        return;
    }
    m_commitQueued = false;
    if (m_buttonDown)
        m_commitAfterRelease = true;   // a drag began meanwhile: its end takes the step
    else
        CommitNow();
}

void TUndoController::WatchMenu(QMenu* menu)
{
    if (!menu || m_watchedMenus.contains(menu))
        return;
    m_watchedMenus.removeAll(nullptr);
    m_watchedMenus.append(menu);
    connect(menu, &QMenu::triggered, this, &TUndoController::OnMenuTriggered);
}

// Moves and resizes name themselves from the objects' bounds; a change in the number of objects is an
// addition or a deletion; anything else is a change of properties.
QString TUndoController::NameOfChange(const TCardSnapshot& after) const
{
    const QList<TGGraphicControl*>& objects = m_panel.Objects();
    if (after.names.size() > m_names.size())
        return QStringLiteral("Add");
    if (after.names.size() < m_names.size())
        return QStringLiteral("Delete");
    if (after.names != m_names || after.cardState != m_history.Current().cardState)
        return QStringLiteral("Change");
    bool moved = false;
    bool resized = false;
    for (qsizetype i = 0; i < objects.size() && i < m_bounds.size(); ++i) {
        const QRect now(objects[i]->Left(), objects[i]->Top(), objects[i]->Width(), objects[i]->Height());
        resized = resized || now.size() != m_bounds[i].size();
        moved = moved || now.topLeft() != m_bounds[i].topLeft();
    }
    if (resized)
        return QStringLiteral("Resize");
    if (moved)
        return m_arrowKeys ? QStringLiteral("Nudge") : QStringLiteral("Move");
    return QStringLiteral("Change");
}

void TUndoController::CommitNow(const QString& label)
{
    if (m_restoring || (m_hooks.busy && m_hooks.busy())) {
        m_pendingLabel.clear();
        return;
    }
    TCardSnapshot after = Take();
    QString name = !label.isEmpty() ? CommandName(label) : m_pendingLabel;
    if (name.isEmpty())
        name = NameOfChange(after);
    const QString mergeKey = name == QStringLiteral("Nudge") ? after.selected.join(u'\n') : QString();
    m_pendingLabel.clear();
    m_arrowKeys = false;
    if (m_history.Commit(std::move(after), name, mergeKey))
        RememberBounds();
    // Also without a step: a command that changed nothing leaves the card as saved (or not) as it was.
    Refresh();
}

void TUndoController::Restore(const TCardSnapshot& snapshot, int place)
{
    m_restoring = true;
    try {
        if (m_hooks.restoreCardState)
            m_hooks.restoreCardState(snapshot.CardState());
        CardSnapshot::Restore(m_panel, snapshot);
        if (m_hooks.showPlace)
            m_hooks.showPlace(place);
    } catch (const EStreamError& e) {
        Dialogs::Error(QString::fromStdString(e.what()), QStringLiteral("Undo"), m_panel.window());
    }
    // The history holds the card as it is now (laid out again after reading), without a step.
    m_history.Rebase(Take());
    m_restoring = false;
    RememberBounds();
    Refresh();
}

void TUndoController::Undo()
{
    if (!m_history.CanUndo())
        return;
    m_panel.Handle()->ClearSelection();
    // The step undone was made where the current state was taken.
    const int place = m_history.Current().place;
    Restore(m_history.Undo(), place);
}

void TUndoController::Redo()
{
    if (!m_history.CanRedo())
        return;
    m_panel.Handle()->ClearSelection();
    const TCardSnapshot& redone = m_history.Redo();
    Restore(redone, redone.place);
}

void TUndoController::Refresh()
{
    m_undoAction->setEnabled(m_history.CanUndo());
    m_redoAction->setEnabled(m_history.CanRedo());
    m_undoAction->setText(m_history.CanUndo() ? QStringLiteral("&Undo ") + m_history.UndoLabel() : QStringLiteral("&Undo"));
    m_redoAction->setText(m_history.CanRedo() ? QStringLiteral("&Redo ") + m_history.RedoLabel() : QStringLiteral("&Redo"));
    if (m_hooks.setChanged)
        m_hooks.setChanged(!m_history.AtSavedState());
}

void TUndoController::OnMenuTriggered(QAction* action)
{
    if (action && action != m_undoAction && action != m_redoAction && !action->text().isEmpty())
        NoteCommand(action->text());
}

bool TUndoController::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_buttonDown = true;
        break;
    case QEvent::MouseButtonRelease:
        if (m_buttonDown && !(static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)) {
            m_buttonDown = false;
            if (std::exchange(m_commitAfterRelease, false))
                ScheduleCommit();
        }
        break;
    case QEvent::KeyPress:
        if (IsArrowKey(static_cast<QKeyEvent*>(event)->key()))
            m_arrowKeys = true;
        break;
    case QEvent::Show:
        // Every pop-up menu names the step its command makes.
        WatchMenu(qobject_cast<QMenu*>(watched));
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
