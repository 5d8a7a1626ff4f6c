// Taking a snapshot of a design panel's objects for the undo history, and putting one back.
#include "surface/CardSnapshot.h"
#include "surface/DesignPanel.h"
#include "surface/ObjectFiler.h"
#include "surface/SelectionFrame.h"
#include <QHash>

namespace CardSnapshot {

namespace {

constexpr char kListBegin = 0x01;
constexpr char kListEnd = 0x00;

// One object's root record: its stream without the list's begin and end bytes.
QByteArray Record(TGGraphicControl& object)
{
    const QByteArray one = TGLabelObjectFiler::WriteObjects({&object});
    return one.mid(1, one.size() - 2);
}

QList<QByteArray> Records(const TCardSnapshot& snapshot)
{
    const QByteArray stream = TChunkStore::Join(snapshot.objects);
    QList<QByteArray> records;
    qsizetype start = 1;
    for (const qsizetype end : snapshot.recordEnds) {
        records.append(stream.mid(start, end - start));
        start = end;
    }
    return records;
}

// The card's objects go at once: nothing of theirs is running (undo is not an object's command), and a
// thousand deferred deletions would each search the queue of posted events.
void Delete(TGBasePanel& panel, TGGraphicControl* object)
{
    panel.Handle()->DeselectObject(object);
    object->SetParentPanel(nullptr);
    delete object;
}

} // namespace

TCardSnapshot Take(TGBasePanel& panel, TChunkStore& store, const QByteArray& cardState)
{
    TCardSnapshot snapshot;
    QByteArray stream(1, kListBegin);
    for (TGGraphicControl* object : panel.Objects()) {
        stream += Record(*object);
        snapshot.recordEnds.append(stream.size());
        snapshot.names.append(object->Name());
    }
    stream += kListEnd;
    snapshot.objects = store.Split(stream);
    for (const TGGraphicControl* object : panel.Handle()->Selection())
        snapshot.selected.append(object->Name());
    snapshot.cardState = store.Split(cardState);
    return snapshot;
}

void Restore(TGBasePanel& panel, const TCardSnapshot& snapshot)
{
    panel.Handle()->ClearSelection();
    const QList<QByteArray> records = Records(snapshot);
    // An object whose name and bytes are those of a record stays; the rest of the panel goes.
    QHash<QString, TGGraphicControl*> present;
    for (TGGraphicControl* object : panel.Objects())
        present.insert(object->Name(), object);
    QList<TGGraphicControl*> order(records.size(), nullptr);
    QByteArray missing(1, kListBegin);
    QList<qsizetype> missingAt;
    for (qsizetype i = 0; i < records.size(); ++i) {
        TGGraphicControl* object = present.value(snapshot.names.value(i));
        if (object && Record(*object) == records[i]) {
            order[i] = object;
            present.remove(object->Name());
        } else {
            missing += records[i];
            missingAt.append(i);
        }
    }
    for (TGGraphicControl* object : std::as_const(present))
        Delete(panel, object);
    missing += kListEnd;

    QList<TGGraphicControl*> read;
    const auto settle = [&] {
        for (qsizetype k = 0; k < read.size() && k < missingAt.size(); ++k) {
            order[missingAt[k]] = read[k];
            read[k]->SetName(snapshot.names.value(missingAt[k]));   // free: its holder is gone
        }
        panel.WireAllObjects();
        for (TGGraphicControl* object : std::as_const(order))
            if (object)
                panel.BringToFront(object);
        for (TGGraphicControl* object : std::as_const(order))
            if (object && snapshot.selected.contains(object->Name()))
                panel.Handle()->SelectObject(object);
        panel.update();
    };
    TGLabelObjectFiler filer(panel.ObjectOwner());
    try {
        if (!missingAt.isEmpty())
            read = filer.ReadObjects(missing, &panel);
    } catch (const EStreamError&) {
        // The objects read before the damaged record stay, completed and wired like any other.
        const QList<TGGraphicControl*>& all = panel.Objects();
        for (TGGraphicControl* object : all)
            if (!order.contains(object))
                read.append(object);
        settle();
        throw;
    }
    settle();
}

} // namespace CardSnapshot
