// Start-up of the behaviour side of the script bridge.
#pragma once

// Registers the text asset, the script record, the script behaviour and the
// assembly manager classes; call with the other class registrations, before
// the classes are initialised (and before the player's stand-ins, which give
// way to the real assembly manager).
void RegisterKeltoBridgeClasses();
// Once the engine's classes are initialised: installs the object registry's
// road into the runtime and the services below the bridge, and registers the
// bridge's internal calls. The assembly manager's awake fills the well-known
// classes (missing required ones are reported there, once).
void InitializeKeltoBridge();
// The internal calls of the script-facing classes that read the engine's
// managers and the device (Time, Application, Screen, Cursor, SystemInfo, Input); InitializeKeltoBridge
// registers them.
void RegisterTimeInternalCalls();
void RegisterApplicationInternalCalls();
void RegisterScreenInternalCalls();
void RegisterInputInternalCalls();
// TouchScreenKeyboard's requests and GUIUtility's clipboard text.
void RegisterKeyboardInternalCalls();
void RegisterDisplayInternalCalls();
// The engine's calls into the script side's display list (a front installs
// them as the platform's display-list invokers once the bridge is up): the
// rebuild with the screens in the platform's order, and the notice to its
// subscribers. Script exceptions are logged.
void RecreateScriptDisplayList(void* const* screens, int count);
void FireScriptDisplaysUpdated();
// Animation's play, query and sample calls and AnimationState's time, speed,
// length and name; InitializeKeltoBridge registers them.
void RegisterAnimationInternalCalls();
// Animator's parameters, jumps, queries, speed and update, and the calls of
// state-machine behaviour methods; InitializeKeltoBridge registers them.
void RegisterAnimatorInternalCalls();
// ParticleSystem's emission switch and start lifetime, after the particle
// jobs; InitializeKeltoBridge registers them.
void RegisterParticleSystemInternalCalls();
// Coroutine.ReleaseCoroutine and AsyncOperation's isDone and release;
// InitializeKeltoBridge registers them.
void RegisterScriptHandleInternalCalls();
