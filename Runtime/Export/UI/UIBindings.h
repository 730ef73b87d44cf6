// The internal calls of the script-facing canvas interface: so far the
// rect transform utility's hit test of a screen point.
#pragma once

// Adds them to the runtime's internal-call table; call once the script
// runtime is initialised, beside the other internal-call registrations.
void RegisterUIInternalCalls();
