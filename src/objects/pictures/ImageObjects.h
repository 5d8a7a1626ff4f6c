// Registration of the clip-art image: stream class, stored properties and the card panel's image tool.
#pragma once

namespace ImageObjects {

// Registers TGImage with its property table and the image tool. Safe to call more than once.
void RegisterImageObjects();

} // namespace ImageObjects
