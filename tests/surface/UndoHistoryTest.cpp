// The undo history's logic: shared chunks, commits, undo and redo, merged steps, the limit and the saved state.
#include "surface/UndoHistory.h"
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <set>

namespace {

QByteArray Noise(int size, quint32 seed)
{
    // A fixed seed makes each buffer reproducible, and random content makes repeated chunks
    // unlikely, so any sharing comes from identical input.
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

TCardSnapshot Card(TUndoHistory& history, const QByteArray& objects, const QByteArray& state = {})
{
    TCardSnapshot s;
    // Both parts are split in the history's own store, so content equal to an earlier snapshot
    // reuses that snapshot's chunks.
    s.objects = history.Store().Split(objects);
    s.cardState = history.Store().Split(state);
    return s;
}

} // namespace

TEST(ChunkStore, SplitJoinsBackToTheSameBytes)
{
    TChunkStore store;
    // The sizes cover empty, tiny, around 512 bytes and very large input.
    for (int size : {0, 1, 511, 512, 9000, 300000}) {
        const QByteArray bytes = Noise(size, quint32(size));
        EXPECT_EQ(TChunkStore::Join(store.Split(bytes)), bytes) << size;
    }
}

TEST(ChunkStore, AnEditBeforeALargePictureSharesThePicturesChunks)
{
    TChunkStore store;
    const QByteArray picture = Noise(2 * 1024 * 1024, 7);
    const auto before = store.Split(QByteArray("Left=10;") + picture);
    // The two prefixes differ in length by 7 bytes, which shifts the whole picture. Sharing only
    // survives because chunk boundaries follow the content rather than fixed offsets.
    const auto after = store.Split(QByteArray("Left=125;Top=4;") + picture);
    // Chunks are compared by pointer identity: a chunk counts as shared only when it is the same
    // stored object.
    const std::set<const QByteArray*> first = [&] {
        std::set<const QByteArray*> s;
        for (const auto& c : before)
            s.insert(c.get());
        return s;
    }();
    qint64 newBytes = 0;
    for (const auto& c : after)
        if (!first.count(c.get()))
            newBytes += c->size();
    // Only the chunks around the edit are new; the rest of the picture is shared.
    EXPECT_LT(newBytes, 2 * TChunkStore::kMaxChunk);
}

TEST(UndoHistory, UndoRedoAndANewChangeDropsTheRedoBranch)
{
    TUndoHistory h;
    h.Reset(Card(h, "A"));
    // A commit equal to the current snapshot returns false and adds no step.
    EXPECT_FALSE(h.Commit(Card(h, "A"), "Nothing"));   // same content: no step
    EXPECT_TRUE(h.Commit(Card(h, "B"), "Move"));
    EXPECT_TRUE(h.Commit(Card(h, "C"), "Delete"));
    EXPECT_EQ(h.UndoLabel(), "Delete");
    EXPECT_EQ(TChunkStore::Join(h.Undo().objects), "B");
    EXPECT_EQ(h.RedoLabel(), "Delete");
    EXPECT_EQ(TChunkStore::Join(h.Undo().objects), "A");
    EXPECT_FALSE(h.CanUndo());
    EXPECT_EQ(TChunkStore::Join(h.Redo().objects), "B");
    // Committing after an undo and a redo throws away the remaining redo step ("Delete").
    EXPECT_TRUE(h.Commit(Card(h, "D"), "Resize"));
    EXPECT_FALSE(h.CanRedo());
    EXPECT_EQ(h.UndoLabel(), "Resize");
    EXPECT_EQ(TChunkStore::Join(h.Undo().objects), "B");
}

TEST(UndoHistory, CardStateAloneIsAChange)
{
    TUndoHistory h;
    h.Reset(Card(h, "A", "art1"));
    EXPECT_TRUE(h.Commit(Card(h, "A", "art2"), "Background"));
    EXPECT_EQ(h.Undo().CardState(), "art1");
}

TEST(UndoHistory, StepsWithTheSameMergeKeyJoin)
{
    TUndoHistory h;
    h.Reset(Card(h, "0"));
    h.Commit(Card(h, "1"), "Nudge", "sel");
    h.Commit(Card(h, "2"), "Nudge", "sel");
    h.Commit(Card(h, "3"), "Nudge", "other");
    // Three commits give two steps because the two "sel" commits merged. Undo then goes from 3 to
    // 2, and from 2 straight back to 0, the state before the merged step began.
    EXPECT_EQ(h.UndoCount(), 2);
    EXPECT_EQ(TChunkStore::Join(h.Undo().objects), "2");
    EXPECT_EQ(TChunkStore::Join(h.Undo().objects), "0");
}

TEST(UndoHistory, KeepsAtMostTheLimitAndKnowsTheSavedState)
{
    TUndoHistory h(3);
    h.Reset(Card(h, "0"));
    EXPECT_TRUE(h.AtSavedState());
    for (const char* s : {"1", "2", "3", "4"})
        h.Commit(Card(h, s), "Change");
    // With a limit of 3, the four commits keep only the newest three steps.
    EXPECT_EQ(h.UndoCount(), 3);
    EXPECT_FALSE(h.AtSavedState());
    h.MarkSaved();
    h.Undo();
    EXPECT_FALSE(h.AtSavedState());
    h.Redo();
    EXPECT_TRUE(h.AtSavedState());
    // Taking the card again (after an undo re-laid it out) makes no step and keeps the saved state.
    h.Rebase(Card(h, "4 laid out again"));
    EXPECT_TRUE(h.AtSavedState());
    EXPECT_EQ(h.UndoCount(), 3);
}
