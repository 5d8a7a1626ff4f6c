// Taking a snapshot of a design panel's objects for the undo history, and putting one back.
#pragma once
#include "surface/UndoHistory.h"

class TGBasePanel;

namespace CardSnapshot {

// The panel's objects through the object stream at the current zoom, their names and the selection;
// cardState is the window's own part of the card.
TCardSnapshot Take(TGBasePanel& panel, TChunkStore& store, const QByteArray& cardState = QByteArray());

// Replaces the panel's objects by the snapshot's, with their names, at the panel's current zoom, and
// selects again the objects that were selected and still exist. Throws EStreamError when the snapshot
// cannot be read (the objects read before the error stay).
void Restore(TGBasePanel& panel, const TCardSnapshot& snapshot);

} // namespace CardSnapshot
