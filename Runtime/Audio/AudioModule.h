// The audio module: the engine core reaches the audio service only through
// the IAudio interface it installs.
#pragma once

struct ClassRegistrationContext;

void InitializeAudioModule();
void CleanupAudioModule();
// Registers the audio classes in their fixed order; the ones this build
// has: the audio manager.
void RegisterModuleClasses_Audio(ClassRegistrationContext& context);
// Enrols RegisterModuleClasses_Audio with the class start-up; the player
// calls it with its own classes.
void RegisterAudioClasses();
