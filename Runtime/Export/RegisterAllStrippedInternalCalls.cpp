// Registers every internal call of the script-facing engine classes. Each
// binding file adds its Register_LudraEngine_<Class>_<member> functions to
// this list as the classes are written.
#include "Runtime/Scripting/KeltoManager.h"

void Register_LudraEngine_Debug_Internal_Log();
void Register_LudraEngine_Debug_Internal_LogException();

void RegisterAllStrippedInternalCalls()
{
    Register_LudraEngine_Debug_Internal_Log();
    Register_LudraEngine_Debug_Internal_LogException();
}
