// Registration of the circle text: stream class, stored properties and the card panel's circle text tool.
#pragma once

namespace CircleTextObjects {

// Registers TGPCircleText with its property table and the circle text tool. Safe to call more than once.
void RegisterCircleTextObjects();

} // namespace CircleTextObjects
