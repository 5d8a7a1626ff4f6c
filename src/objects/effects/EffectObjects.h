// Registration of the effect objects (effect shape and effect text): stream classes, property tables and tools.
#pragma once

namespace EffectObjects {

// Registers TRurevArara and TGSuperText with their stored properties and their card panel tools.
// Safe to call more than once.
void RegisterEffectObjects();

} // namespace EffectObjects
