// The screen cursors of the design surface by their numbers, including our own hand-shaped ones.
#pragma once
#include <QCursor>

// Cursor numbers as the card surface names them.
enum TCursorKind : int {
    crDefault = 0,
    crHandGrab = 6,      // over a selection
    crSizeNESW = -6,
    crSizeNS = -7,
    crSizeNWSE = -8,
    crSizeWE = -9,
    crHandPoint = -10,   // over objects and during the rubber band
    crDrag = -12,        // while a drawing tool is active
    crNoDrop = -13,
};

// The Qt cursor shown for a cursor number; the two hands are drawn once and kept.
QCursor CursorFor(TCursorKind kind);
