// Every internal-call name the engine enters into the script runtime's
// registry, in the registry's form ("LudraEngine.<Class>::<member>", or with a
// nested namespace before the class; never a parameter list). The bindings
// register against this list, and the player's start-up is checked against it.
#pragma once

#include <cstddef>

extern const char* const kEngineInternalCallNames[];
extern const size_t kEngineInternalCallNameCount;
