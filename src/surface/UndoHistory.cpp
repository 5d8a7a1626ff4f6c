// The card's undo history: snapshots of the whole card kept as shared chunks, with undo and redo stacks.
#include "surface/UndoHistory.h"
#include <array>

namespace {

// A cut falls where the rolling hash has these low bits clear: chunks of about 8 KB on average.
constexpr quint64 kCutMask = (quint64(1) << 13) - 1;
// The number of Split calls between automatic Prune runs, so expired entries in the chunk map do
// not pile up.
constexpr int kPruneEvery = 256;

// Fills the gear hash table with a fixed sequence, so cut points are the same in every run and
// every store.
std::array<quint64, 256> MakeGearTable()
{
    std::array<quint64, 256> table{};
    quint64 x = 0x9E3779B97F4A7C15ull;
    for (quint64& entry : table) {
        // splitmix64: fixed pseudo-random values, so chunk boundaries never depend on the run.
        x += 0x9E3779B97F4A7C15ull;
        quint64 z = x;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        entry = z ^ (z >> 31);
    }
    return table;
}

const std::array<quint64, 256> kGear = MakeGearTable();

} // namespace

std::vector<TChunkStore::Chunk> TChunkStore::Split(const QByteArray& bytes)
{
    std::vector<Chunk> chunks;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype start = 0;
    quint64 hash = 0;
    // Each step shifts the hash left one bit, so bit k depends only on the last k + 1 bytes. The
    // low 13 bits tested by kCutMask therefore depend only on the last 13 bytes, and a cut
    // reappears at the same content wherever it sits. Chunks are between kMinChunk and kMaxChunk
    // bytes, except at the end of the stream.
    for (qsizetype i = 0; i < size; ++i) {
        hash = (hash << 1) + kGear[data[i]];
        const qsizetype length = i + 1 - start;
        if ((length >= kMinChunk && (hash & kCutMask) == 0) || length >= kMaxChunk) {
            chunks.push_back(Intern(bytes.mid(start, length)));
            start = i + 1;
            hash = 0;
        }
    }
    // The tail after the last cut becomes one final chunk, which may be shorter than kMinChunk.
    // Empty bytes give no chunks.
    if (start < size)
        chunks.push_back(Intern(bytes.mid(start)));
    if (++m_internsSincePrune >= kPruneEvery)
        Prune();
    return chunks;
}

QByteArray TChunkStore::Join(const std::vector<Chunk>& chunks)
{
    qsizetype total = 0;
    for (const Chunk& chunk : chunks)
        total += chunk->size();
    QByteArray bytes;
    bytes.reserve(total);
    for (const Chunk& chunk : chunks)
        bytes.append(*chunk);
    return bytes;
}

TChunkStore::Chunk TChunkStore::Intern(QByteArray bytes)
{
    const size_t key = qHash(bytes);
    // The loop visits every entry with this key. Expired pointers are passed over and the bytes
    // themselves are compared, so a hash collision never merges different chunks.
    for (auto it = m_chunks.find(key); it != m_chunks.end() && it.key() == key; ++it) {
        if (Chunk existing = it.value().lock(); existing && *existing == bytes)
            return existing;
    }
    Chunk chunk = std::make_shared<const QByteArray>(std::move(bytes));
    // The map holds only a weak pointer. The chunk lives while some snapshot holds it, and its
    // entry stays until Prune.
    m_chunks.insert(key, chunk);
    return chunk;
}

void TChunkStore::Prune()
{
    m_internsSincePrune = 0;
    m_chunks.removeIf([](const auto& entry) { return entry.value().expired(); });
}

bool TCardSnapshot::SameContent(const TCardSnapshot& other) const
{
    // Pointer comparison only works for snapshots split by one store; equal bytes from two stores
    // would be different pointers.
    if (cardState != other.cardState || objects.size() != other.objects.size())
        return false;
    // Equal chunks are the same shared pointer: the store hands out one chunk for equal bytes.
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i] != other.objects[i])
            return false;
    return true;
}

qint64 TCardSnapshot::ObjectBytes() const
{
    qint64 total = 0;
    for (const TChunkStore::Chunk& chunk : objects)
        total += chunk->size();
    return total;
}

void TUndoHistory::Reset(TCardSnapshot current)
{
    m_undo.clear();
    m_redo.clear();
    m_current = std::move(current);
    // NextId keeps counting across resets, so no id from the old history is given out again.
    m_current.id = NextId();
    m_savedId = m_current.id;
    // The old steps and snapshot are released above, so their chunks have expired by the time
    // Prune runs.
    m_store.Prune();
}

bool TUndoHistory::Commit(TCardSnapshot after, const QString& label, const QString& mergeKey)
{
    // An unchanged card adds no step and leaves the redo stack alone.
    if (after.SameContent(m_current))
        return false;
    after.id = NextId();
    m_redo.clear();
    // On a join, the undo top keeps the state from before the first merged commit and the previous
    // current snapshot is dropped, so one undo reverts every nudge.
    const bool join = !mergeKey.isEmpty() && !m_undo.empty() && m_undo.back().mergeKey == mergeKey
                      && m_undo.back().label == label;
    if (!join) {
        m_undo.push_back({label, mergeKey, std::move(m_current)});
        // Past the limit the oldest step is dropped; with 200, the 201st push drops the first.
        if (int(m_undo.size()) > m_limit)
            m_undo.erase(m_undo.begin());
    }
    m_current = std::move(after);
    return true;
}

void TUndoHistory::Rebase(TCardSnapshot current)
{
    // The same card seen again keeps its id and the place its change was made.
    current.id = m_current.id;
    current.place = m_current.place;
    // No step is made and the redo stack stays, so a zoom change loses neither undo nor redo.
    m_current = std::move(current);
}

const TCardSnapshot& TUndoHistory::Undo()
{
    Step step = std::move(m_undo.back());
    m_undo.pop_back();
    // The step moved to redo gets an empty merge key, and Redo does the same, so a commit right
    // after undo or redo never joins a step.
    m_redo.push_back({step.label, QString(), std::move(m_current)});
    m_current = std::move(step.snapshot);
    return m_current;
}

const TCardSnapshot& TUndoHistory::Redo()
{
    Step step = std::move(m_redo.back());
    m_redo.pop_back();
    m_undo.push_back({step.label, QString(), std::move(m_current)});
    m_current = std::move(step.snapshot);
    return m_current;
}
