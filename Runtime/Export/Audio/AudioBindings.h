// The internal calls of the script-facing AudioSource.
#pragma once

// Adds them to the runtime's internal-call table and hands the audio manager
// its configuration-change handler (the audio settings' script event); call
// once the script runtime is initialised, beside the other internal-call
// registrations.
void RegisterAudioInternalCalls();
