// Stored-property tables of the text objects (text label, card label, symbol, multi-line text).
#pragma once
#include "surface/PropertyTable.h"

extern const TEnumType kHighlightDirectionType;
extern const TEnumType kShadowDirectionType;

namespace TextProperties {
// Registers the tables of TGBaseLabel (inherited by TGPLabel, TGBusinessCardLabel and TGSymbolLabel) and of
// TGMultiLineBaseLabel (inherited by TGMultiLineLabel).
void Register();
} // namespace TextProperties
