// Shared part of the fuzz targets that build card objects: freeing an input's objects before the next.
#pragma once
#include "surface/CardObject.h"
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

// Delivers what the objects posted (refits, repaints) as an event loop would, then frees the owner's
// objects at once; without it the objects and posted events of every input would pile up.
inline void FreeCardObjects(QWidget& owner)
{
    QCoreApplication::sendPostedEvents();
    qDeleteAll(owner.findChildren<TGGraphicControl*>(Qt::FindDirectChildrenOnly));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
