// The internal calls of the script-facing Physics2D, Collider2D and BoxCollider2D.
#pragma once

// Adds them to the runtime's internal-call table, and installs the maker of
// the script Collision2D that collision messages hand their handlers; call
// once the script runtime is initialised, beside the other internal-call
// registrations.
void RegisterPhysics2DInternalCalls();
