// The internal calls of the script-facing Physics, Collider and BoxCollider.
#pragma once

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Scripting/ScriptingTypes.h"

// Adds them to the runtime's internal-call table; call once the script
// runtime is initialised, beside the other internal-call registrations.
void RegisterPhysicsInternalCalls();

// A new script array of the script hit class, the hits copied as one block
// and each collider pointer replaced by its wrapper; empty for no hits.
ScriptingArray* ConvertNativeRaycastHitsToManaged(const dynamic_array<RaycastHit>& hits);
