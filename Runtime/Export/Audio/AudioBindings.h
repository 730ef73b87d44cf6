// The internal calls of the script-facing AudioSource.
#pragma once

// Adds them to the runtime's internal-call table; call once the script
// runtime is initialised, beside the other internal-call registrations.
void RegisterAudioInternalCalls();
