// Undo and redo for the main window's card: when steps are taken, how they are named, and the Edit menu's two actions.
#pragma once
#include "surface/UndoHistory.h"
#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>

class QAction;
class QMenu;
class TGBasePanel;

class TUndoController : public QObject {
    Q_OBJECT
public:
    // What the window gives: its own part of the card (background art, layout, orientation) packed and
    // put back, the changed flag, and whether the window is rebuilding the card itself (no step then).
    struct Hooks {
        std::function<QByteArray()> cardState;
        std::function<void(const QByteArray&)> restoreCardState;
        std::function<void(bool changed)> setChanged;
        std::function<bool()> busy;
        // Where the card is changed (the side shown), taken with each step; and showing that place again
        // once a step made there was undone or redone, so the user sees what changed.
        std::function<int()> place;
        std::function<void(int)> showPlace;
    };

    TUndoController(TGBasePanel& panel, Hooks hooks, QObject* parent = nullptr);
    ~TUndoController() override;

    QAction* UndoAction() const { return m_undoAction; }
    QAction* RedoAction() const { return m_redoAction; }
    TUndoHistory& History() { return m_history; }

    // The card as it is now starts a new history and counts as saved (New, Open, Revert) or, with
    // saved false, as never saved (New from template).
    void Reset(bool saved = true);
    // The card as it is now was saved.
    void MarkSaved();
    // The card changed: the step is taken once the current event is done, or when the mouse button
    // that is down (a drag) comes up, so that a drag is one step.
    void ScheduleCommit();
    // Takes the step now; an empty label lets the change name itself.
    void CommitNow(const QString& label = QString());
    // The next step's name ("Align Left", "Properties"): menus name their commands this way.
    void NoteCommand(const QString& label);
    // The zoom rescaled the objects: the current state is taken again without a step.
    void Rebase();

    void Undo();
    void Redo();
    // A step is being put back or the card painted for a snapshot: what objects report now is no change.
    bool Restoring() const { return m_restoring; }
    // The menu's commands name the steps they make (menus shown on screen are watched by themselves).
    void WatchMenu(QMenu* menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SettleLayout();
    TCardSnapshot Take();
    void Restore(const TCardSnapshot& snapshot, int place);
    QString NameOfChange(const TCardSnapshot& after) const;
    void RememberBounds();
    void Refresh();
    void OnMenuTriggered(QAction* action);
    void RunQueuedCommit();

    TGBasePanel& m_panel;
    Hooks m_hooks;
    TUndoHistory m_history;
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;
    QString m_pendingLabel;
    bool m_commitQueued = false;
    bool m_commitAfterRelease = false;
    bool m_buttonDown = false;
    bool m_arrowKeys = false;   // arrow keys moved the selection since the last step
    bool m_restoring = false;
    QList<QRect> m_bounds;      // the objects' bounds at the last step, for naming the next one
    QStringList m_names;
    QList<QPointer<QMenu>> m_watchedMenus;
};
