// TBCShapes: the shape the card panel's rectangle, ellipse and rounded-rectangle tools create.
#pragma once
#include "objects/shapes/Shapes.h"

// Behaves exactly like TGLabelShapes; a class of its own so that card documents name it.
class TBCShapes : public TGLabelShapes {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TBCShapes(QObject* owner);
};
