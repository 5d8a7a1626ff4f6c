// Taking a snapshot of a design panel's objects for the undo history, and putting one back.
#include "surface/CardSnapshot.h"
#include "surface/DesignPanel.h"
#include "surface/ObjectFiler.h"
#include "surface/SelectionFrame.h"

namespace CardSnapshot {

TCardSnapshot Take(TGBasePanel& panel, TChunkStore& store, const QByteArray& cardState)
{
    TCardSnapshot snapshot;
    snapshot.objects = store.Split(TGLabelObjectFiler::WriteObjects(panel.Objects()));
    for (const TGGraphicControl* object : panel.Objects())
        snapshot.names.append(object->Name());
    for (const TGGraphicControl* object : panel.Handle()->Selection())
        snapshot.selected.append(object->Name());
    snapshot.zoom = panel.ZoomFactor();
    snapshot.cardState = cardState;
    return snapshot;
}

namespace {

// Objects read from a stream get fresh names; the snapshot's names come back (the old objects are gone,
// so they are free), and the objects move from the snapshot's zoom to the panel's.
void Settle(TGBasePanel& panel, const QList<TGGraphicControl*>& objects, const TCardSnapshot& snapshot)
{
    panel.WireAllObjects();
    for (qsizetype i = 0; i < objects.size(); ++i) {
        TGGraphicControl* object = objects[i];
        if (i < snapshot.names.size())
            object->SetName(snapshot.names[i]);
        object->StoreZoomFactor(snapshot.zoom);
        object->SetZoomFactor(panel.ZoomFactor());
    }
    for (TGGraphicControl* object : objects)
        if (snapshot.selected.contains(object->Name()))
            panel.Handle()->SelectObject(object);
}

// The card's objects go at once: nothing of theirs is running (undo is not an object's command), and a
// thousand deferred deletions would each search the queue of posted events.
void DeleteAll(TGBasePanel& panel)
{
    panel.Handle()->ClearSelection();
    const QList<TGGraphicControl*> objects = panel.Objects();
    for (TGGraphicControl* object : objects) {
        object->SetParentPanel(nullptr);
        delete object;
    }
}

} // namespace

void Restore(TGBasePanel& panel, const TCardSnapshot& snapshot)
{
    DeleteAll(panel);
    TGLabelObjectFiler filer(panel.ObjectOwner());
    QList<TGGraphicControl*> read;
    try {
        read = filer.ReadObjects(TChunkStore::Join(snapshot.objects), &panel);
    } catch (const EStreamError&) {
        Settle(panel, panel.Objects(), snapshot);
        panel.update();
        throw;
    }
    Settle(panel, read, snapshot);
    panel.update();
}

} // namespace CardSnapshot
