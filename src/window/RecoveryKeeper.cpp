// Keeping the open card's recovery copy: written a few seconds after the last change, removed once the changes are saved or dropped.
#include "window/RecoveryKeeper.h"
#include "document/RecoveryFolder.h"
#include "platform/Screen.h"
#include <algorithm>

TRecoveryKeeper::TRecoveryKeeper(std::unique_ptr<TRecoveryFolder> folder, Hooks hooks, QObject* parent)
    : QObject(parent), m_folder(std::move(folder)), m_hooks(std::move(hooks))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &TRecoveryKeeper::Poll);
}

TRecoveryKeeper::~TRecoveryKeeper() = default;

void TRecoveryKeeper::CardChanged()
{
    const quint32 now = Screen::TickCount();
    if (!m_pending)
        m_firstChange = now;
    m_lastChange = now;
    m_pending = true;
    ++m_changes;
    if (!m_writing)
        Arm(kQuietMs);
}

void TRecoveryKeeper::CardClean()
{
    m_pending = false;
    m_timer.stop();
    m_folder->RemoveCopy();
}

void TRecoveryKeeper::Arm(quint32 ms)
{
    m_timer.start(int(ms));
}

// Tick differences are taken unsigned, so the tick's wrap-around does not matter.
void TRecoveryKeeper::Poll()
{
    if (!m_pending || m_writing)
        return;
    const quint32 now = Screen::TickCount();
    const quint32 sinceLast = now - m_lastChange;
    const quint32 sinceFirst = now - m_firstChange;
    if (sinceLast < kQuietMs && sinceFirst < kLongestWaitMs) {
        Arm(std::min(kQuietMs - sinceLast, kLongestWaitMs - sinceFirst));
        return;
    }
    if (m_hooks.busy && m_hooks.busy()) {
        Arm(kBusyRetryMs);
        return;
    }
    WriteNow();
}

bool TRecoveryKeeper::WriteNow()
{
    if (m_writing)
        return false;
    m_writing = true;
    m_timer.stop();
    const quint64 changesWritten = m_changes;
    QString failure;
    if (m_folder->Lock(&failure)) {
        try {
            TRecoveryCard card = m_hooks.card();
            card.info.time = QDateTime::currentDateTimeUtc();
            RecoveryCopy::Write(m_folder->CopyFolder(), card, ++m_generation);
        } catch (const std::exception& e) {
            failure = QString::fromStdString(e.what());
        }
    }
    m_writing = false;
    // A change made while writing (the writer lets events run) is still due; a failure waits for the
    // next change, so an unwritable folder is not tried over and over.
    m_pending = failure.isEmpty() && m_changes != changesWritten;
    if (m_pending)
        Arm(kQuietMs);
    if (!failure.isEmpty()) {
        if (!m_failureReported && m_hooks.report)
            m_hooks.report(failure);
        m_failureReported = true;
        return false;
    }
    m_failureReported = false;
    ++m_writes;
    return true;
}
