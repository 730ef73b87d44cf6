// What a front needs of the game's entry after login: the classes the
// loading screen, the role screen and the city's prefabs carry, and the
// loading's milestones as they are reached ("game data applied", "remote db
// loaded", "main city loaded", "entered main city", or "loading failed:
// <name>" when it ends early). Nothing is reported until a front installs a
// sink.
#pragma once

namespace vask::zuv::main
{
using EntryProgressSink = void (*)(const char* milestone);

// Main thread only; none takes the sink away.
void InstallEntryProgress(EntryProgressSink sink);
void ReportEntryProgress(const char* milestone);

// Declares the entry's scene classes in the game's assembly (call it from
// the assembly's declaration).
void DeclareEntrySceneClasses();
}  // namespace vask::zuv::main
