// Start-up of the behaviour side of the script bridge.
#pragma once

// Registers the text asset, the script record and the script behaviour
// classes; call with the other class registrations, before the classes are
// initialised.
void RegisterKeltoBridgeClasses();
// Once the script runtime and its assemblies are open: installs the object
// registry's road into the runtime and fills the well-known classes (missing
// required ones are reported here, once).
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
// Coroutine.ReleaseCoroutine and AsyncOperation's isDone and release;
// InitializeKeltoBridge registers them.
void RegisterScriptHandleInternalCalls();
