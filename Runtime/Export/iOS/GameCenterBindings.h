// The internal calls of the script-facing Game Center platform and its
// leaderboard loads, over the platform layer's Game Center bridge.
#pragma once

// Adds them to the runtime's internal-call table, beside the other
// registrations once the script runtime is initialised.
void RegisterGameCenterInternalCalls();
