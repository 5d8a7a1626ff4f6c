// Keeping the open card's recovery copy: written a few seconds after the last change, removed once the changes are saved or dropped.
#pragma once
#include "document/RecoveryCopy.h"
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

class TRecoveryFolder;

class TRecoveryKeeper : public QObject {
    Q_OBJECT
public:
    // What the window gives: the card as it is now, whether it is busy rebuilding or dragging it (the copy
    // waits then), and how a failure to write is shown.
    struct Hooks {
        std::function<TRecoveryCard()> card;
        std::function<bool()> busy;
        std::function<void(const QString& message)> report;
    };

    // A copy is written once the card has been quiet this long after a change...
    static constexpr quint32 kQuietMs = 3000;
    // ... or this long after the first change not yet in a copy, when changes never stop.
    static constexpr quint32 kLongestWaitMs = 30000;
    // A write that found the window busy is tried again after this long.
    static constexpr quint32 kBusyRetryMs = 1000;

    // Times come from the screen's millisecond tick, which tests replace.
    TRecoveryKeeper(std::unique_ptr<TRecoveryFolder> folder, Hooks hooks, QObject* parent = nullptr);
    ~TRecoveryKeeper() override;

    TRecoveryFolder& Folder() { return *m_folder; }

    // The card changed: a copy is due.
    void CardChanged();
    // The card has no unsaved changes any more (saved, reverted, replaced or dropped): the copy goes.
    void CardClean();
    // Writes the copy when it is due (the timer calls this; tests call it after moving the tick on).
    void Poll();
    // Writes the copy now. A failure is reported once until a copy is written again; false then.
    bool WriteNow();

    bool Pending() const { return m_pending; }
    int WriteCount() const { return m_writes; }
    // The timer's next interval while it runs, -1 when stopped.
    int NextPollMs() const { return m_timer.isActive() ? m_timer.interval() : -1; }

private:
    void Arm(quint32 ms);

    std::unique_ptr<TRecoveryFolder> m_folder;
    Hooks m_hooks;
    QTimer m_timer;
    bool m_pending = false;
    bool m_writing = false;
    bool m_failureReported = false;
    quint32 m_firstChange = 0;
    quint32 m_lastChange = 0;
    quint64 m_changes = 0;   // counts changes, so a change made while a copy is written is not lost
    int m_generation = 0;
    int m_writes = 0;
};
