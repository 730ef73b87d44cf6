// Procedural materials' place in the player: their classes in the class
// registry, the Substance system's step in the frame and its part in
// loading. A front installs it before the engine starts.
#pragma once

void InstallProceduralModule();
// The classes alone (the asset writer and tests).
void RegisterProceduralClasses();
