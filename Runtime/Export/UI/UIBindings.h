// The internal calls of the script-facing canvas interface: the rect
// transform utility's hit test of a screen point and the canvas group's flags.
#pragma once

// Adds them to the runtime's internal-call table; call once the script
// runtime is initialised, beside the other internal-call registrations.
void RegisterUIInternalCalls();
