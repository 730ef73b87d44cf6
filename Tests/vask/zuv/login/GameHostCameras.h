// For game code's tests on the game host (GameHostTestSupport.h) whose
// screens make interface roots, each with its camera: the player's classes
// (the camera's among them, with the render manager the graphics settings
// make) and the camera's internal calls, as the player registers them. The host's test file
// includes it and registers the calls with its classes:
//   void gamehost::DeclareHostClasses() { gamehost::RegisterCameraCalls(); ... }
#pragma once

#include "Runtime/Export/Graphics/GraphicsBindings.h"
#include "Runtime/Player/Player.h"

namespace gamehost
{
// Before the bridge's environment registers every class.
inline const bool gPlayerClassesRegistered = [] {
    RegisterPlayerClasses();
    return true;
}();

// Once the script runtime has started.
inline void RegisterCameraCalls()
{
    RegisterCameraInternalCalls();
}
}  // namespace gamehost
