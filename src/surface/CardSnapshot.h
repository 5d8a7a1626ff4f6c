// Taking a snapshot of a design panel's objects for the undo history, and putting one back.
#pragma once
#include "surface/UndoHistory.h"

class TGBasePanel;

namespace CardSnapshot {

// The panel's objects through the object stream (bounds at zoom 1, as saved), their names and the
// selection; cardState is the window's own part of the card.
TCardSnapshot Take(TGBasePanel& panel, TChunkStore& store, const QByteArray& cardState = QByteArray());

// Makes the panel's objects those of the snapshot: an object whose record and name are unchanged stays as
// it is; only the others are freed or read again (at the panel's zoom), and the z-order and names follow
// the snapshot. Selects again the objects that were selected. Throws EStreamError when the snapshot cannot
// be read (the objects read before the error stay).
void Restore(TGBasePanel& panel, const TCardSnapshot& snapshot);

} // namespace CardSnapshot
