// Registration of the mesh classes with the class registry, for start-up.
#pragma once

// Adds the mesh classes to the registry's module list (RegisterAllClasses
// then registers them).
void RegisterMeshClasses();
