// One side of a card held as bytes: its object stream and its background art (the side the window does not show).
#pragma once
#include <QByteArray>
#include <QString>

struct TCardSide {
    QByteArray objects;       // the side's object stream, exactly as the panel writes it (bounds at zoom 1)
    QString backgroundFile;   // its background art, as the companion names it
};

// True for a side with no objects and no background art: a card whose back is empty is a one-sided card.
bool SideIsEmpty(const TCardSide& side);
