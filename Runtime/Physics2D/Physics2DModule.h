// The 2D physics module: its classes in the module's order, its three hooks
// in the module manager and the manager it installs as IPhysics2D.
#pragma once

// For a front that links 2D physics, before the engine starts: enrols the
// classes and the module's registration. Once a process.
void InstallPhysics2DModule();

void RegisterModuleClasses_Physics2D();
void InitializeModule_Physics2D();
void CleanupModule_Physics2D();
