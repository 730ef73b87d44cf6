// The internal calls of the script-facing Object, GameObject and Component.
#pragma once

// Adds them to the runtime's internal-call table; call once the script
// runtime is initialised, beside the other internal-call registrations.
void RegisterObjectInternalCalls();
// Behaviour and KeltoBehaviour, and Transform, alone (RegisterObjectInternalCalls includes them).
void RegisterBehaviourInternalCalls();
void RegisterTransformInternalCalls();
// Enters a call under its name cut before the parameter list: the engine's
// names carry none (the script side resolves the full name to the cut one).
void AddObjectInternalCall(const char* fullName, const void* function);
