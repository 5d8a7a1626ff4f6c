// Registers every card object kind, its stored properties and its drawing tool, and installs the object stream.
#pragma once

// Safe to call more than once; the program and the tests call it before any card is built or read.
void RegisterCardObjects();
