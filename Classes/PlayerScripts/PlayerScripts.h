// The player's script start-up: what a front installs so that script
// behaviours run in the real player. The player and the shell sit below the
// script bridge, so they reach it only through the slots installed here.
#pragma once

// Installs, before the shell starts the engine: the bridge's classes beside
// the engine's; the runtime's start (internal calls, the engine's assembly,
// then the assemblies declareAssemblies declares, which may be null) from the
// shell's start-up; the bridge's services once the engine's classes are up;
// the collection after loads and the shutdown. Call once per process.
void InstallPlayerScripts(void (*declareAssemblies)());
