// The card's undo history: snapshots of the whole card kept as shared chunks, with undo and redo stacks.
#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// Byte chunks shared between snapshots. A stream is cut where its content says (a rolling hash), so
// the bytes of a large picture form the same chunks whatever changed before them in the stream, and a
// hundred snapshots of a card with a photo hold the photo once.
class TChunkStore {
public:
    using Chunk = std::shared_ptr<const QByteArray>;
    std::vector<Chunk> Split(const QByteArray& bytes);
    static QByteArray Join(const std::vector<Chunk>& chunks);
    // Forgets chunks no snapshot holds any more.
    void Prune();
    int ChunkCount() const { return int(m_chunks.size()); }

    static constexpr int kMinChunk = 512;
    static constexpr int kMaxChunk = 64 * 1024;

private:
    Chunk Intern(QByteArray bytes);
    QMultiHash<size_t, std::weak_ptr<const QByteArray>> m_chunks;
    int m_internsSincePrune = 0;
};

// Everything that describes the card at one moment: the objects' stream (bounds at zoom 1, as saved, so
// the zoom on screen never makes a difference), where each object's record ends in it, their names
// (reading a stream renames objects), the selection by name and the card-level state that the stream does
// not hold (background art, layout, orientation, the side not shown), packed by the window. The card state
// is kept in chunks too, so a large picture on the side not shown is held once however many steps there are.
struct TCardSnapshot {
    std::vector<TChunkStore::Chunk> objects;
    QList<qsizetype> recordEnds;   // offset in the stream after each object's record
    QStringList names;
    QStringList selected;
    std::vector<TChunkStore::Chunk> cardState;
    quint64 id = 0;        // the same id means the same card
    int place = 0;         // where the change was made (the caller's, e.g. a side of the card); not content

    // Same card content (objects and card state); ids, selection and names are not compared.
    bool SameContent(const TCardSnapshot& other) const;
    qint64 ObjectBytes() const;
    QByteArray CardState() const { return TChunkStore::Join(cardState); }
};

// The undo and redo stacks. The history keeps the card's current snapshot; a commit with a different
// content pushes the previous one as an undo step named for the command.
class TUndoHistory {
public:
    explicit TUndoHistory(int limit = kDefaultLimit) : m_limit(limit) {}

    TChunkStore& Store() { return m_store; }
    // Starts over with the card as it is now (New, Open, Revert); that state counts as saved.
    void Reset(TCardSnapshot current);
    const TCardSnapshot& Current() const { return m_current; }
    // The card after a command. Nothing happens when its content is unchanged. A commit whose merge key
    // is not empty and equals the last step's (repeated nudges of one selection) joins that step.
    // Returns true when a step was added or joined.
    bool Commit(TCardSnapshot after, const QString& label, const QString& mergeKey = QString());
    // The current card taken again without making a step (the zoom changed it, not the user).
    void Rebase(TCardSnapshot current);

    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    QString UndoLabel() const { return CanUndo() ? m_undo.back().label : QString(); }
    QString RedoLabel() const { return CanRedo() ? m_redo.back().label : QString(); }
    int UndoCount() const { return int(m_undo.size()); }
    int RedoCount() const { return int(m_redo.size()); }
    // The snapshot to restore; the history moves one step. Call only when CanUndo/CanRedo.
    const TCardSnapshot& Undo();
    const TCardSnapshot& Redo();

    void MarkSaved() { m_savedId = m_current.id; }
    // No state of the history is the saved one (a card made from a template was never saved).
    void MarkUnsaved() { m_savedId = 0; }
    bool AtSavedState() const { return m_current.id == m_savedId; }

    static constexpr int kDefaultLimit = 200;

private:
    struct Step {
        QString label;
        QString mergeKey;
        TCardSnapshot snapshot;
    };
    quint64 NextId() { return ++m_lastId; }

    TChunkStore m_store;
    std::vector<Step> m_undo;
    std::vector<Step> m_redo;
    TCardSnapshot m_current;
    quint64 m_lastId = 0;
    quint64 m_savedId = 0;
    int m_limit;
};
