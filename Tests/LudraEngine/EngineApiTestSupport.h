// Start-up of the script-facing engine classes for tests: the script runtime
// and the internal calls the engine registers when it starts.
#pragma once

#include "Runtime/Kelto/Runtime/Kelto.h"

void RegisterAllStrippedInternalCalls();  // Runtime/Export

namespace LudraEngine::testing
{
inline void StartScripting()
{
    Kelto::Initialize();
    RegisterAllStrippedInternalCalls();
}
}  // namespace LudraEngine::testing
