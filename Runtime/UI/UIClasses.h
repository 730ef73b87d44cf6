// The engine classes of the canvas interface, for the module's class registration.
#pragma once

// Adds them to the registry's module list (RegisterAllClasses registers them).
void RegisterUIClasses();
