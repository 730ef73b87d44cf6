// The internal calls of the script-facing GUIUtility and GUIClip: control
// IDs, the hot and keyboard controls, the mouse-used flag, the OnGUI depth
// and the clip stack of the engine's GUI state.
#pragma once

// Adds them to the runtime's internal-call table; call once the script
// runtime is initialised, beside the other internal-call registrations.
void RegisterIMGUIInternalCalls();
