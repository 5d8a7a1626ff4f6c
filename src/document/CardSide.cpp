// One side of a card held as bytes: its object stream and its background art (the side the window does not show).
#include "document/CardSide.h"
#include "surface/ObjectFiler.h"

bool SideIsEmpty(const TCardSide& side)
{
    static const QByteArray emptyStream = TGLabelObjectFiler::WriteObjects({});
    const bool noObjects = side.objects.isEmpty() || side.objects == emptyStream;
    return noObjects && side.backgroundFile.trimmed().isEmpty();
}
