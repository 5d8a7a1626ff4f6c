// TBCShapes: the shape the card panel's rectangle, ellipse and rounded-rectangle tools create.
#include "objects/shapes/CardShape.h"

TBCShapes::TBCShapes(QObject* owner) : TGLabelShapes(owner) {}
