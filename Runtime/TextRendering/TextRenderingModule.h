// The text-rendering module: its classes, its frame and device hooks, and
// the interface it publishes.
#pragma once

struct ClassRegistrationContext;

// Registers the module's classes at the next class registration and lets the
// engine initialise the module with the others (the fronts and tools that
// load fonts call it before the engine starts; a program that only links the
// module runs without it).
void InstallTextRenderingModule();
void RegisterModuleClasses_TextRendering(ClassRegistrationContext& context);

void InitializeTextRenderingModule();
void CleanupTextRenderingModule();

namespace TextRenderingPrivate
{
// The text mesh cache's flush and per-frame collection.
void FlushTextMeshes();
void GarbageCollectTextMeshes();
}  // namespace TextRenderingPrivate
