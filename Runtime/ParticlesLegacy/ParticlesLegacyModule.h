// Makes the legacy particles part of this program: their classes, and at
// module registration their player-loop step and after-load update.
#pragma once

void InstallParticlesLegacyModule();
// The classes, in registration order (animator, ellipsoid emitter, renderer,
// world collider, mesh emitter, emitter).
void RegisterModuleClasses_ParticlesLegacy();
