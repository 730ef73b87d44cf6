// The navigation module: its seven classes, its registration with the module
// manager and its hook into additive level loads.
#pragma once

// For a front that links navigation, before the engine starts: enrols the
// navigation classes. Once a process.
void InstallNavigationModule();

void RegisterModule_AI();
void RegisterModuleClasses_AI();
void InitializeModule_AI();
void CleanupModule_AI();
