// Registration functions of the modules that are not part of this build yet.
// Each module's own file replaces its line here; until then the module has
// nothing to register.
#include "Runtime/Modules/ModuleManager.h"

// The audio module's own registration (Runtime/Audio) takes the place of
// this one wherever the module is linked in (the player is); programs
// without it have no audio to register.
__attribute__((weak)) void RegisterModule_Audio() {}
// Likewise the text-rendering module's (Runtime/TextRendering).
__attribute__((weak)) void RegisterModule_TextRendering() {}
// Likewise the animation module's (Runtime/Animation).
__attribute__((weak)) void RegisterModule_Animation() {}
// Likewise the particle-system module's (Runtime/ParticleSystem).
__attribute__((weak)) void RegisterModule_ParticleSystem() {}
// Likewise the 2D physics module's (Runtime/Physics2D).
__attribute__((weak)) void RegisterModule_Physics2D() {}
// Likewise the navigation module's (Runtime/AI).
__attribute__((weak)) void RegisterModule_AI() {}

void RegisterModule_UI() {}
// Likewise the legacy particles' (Runtime/ParticlesLegacy).
__attribute__((weak)) void RegisterModule_ParticlesLegacy() {}
// Likewise the terrain module's (Runtime/Terrain) and the terrain-physics
// module's (Runtime/TerrainPhysics).
__attribute__((weak)) void RegisterModule_Terrain() {}
__attribute__((weak)) void RegisterModule_TerrainPhysics() {}
// Likewise the occlusion module's (Runtime/Umbra).
__attribute__((weak)) void RegisterModule_Umbra() {}
