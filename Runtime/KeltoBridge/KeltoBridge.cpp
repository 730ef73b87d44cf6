#include "Runtime/KeltoBridge/KeltoBridge.h"

#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Runtime/KeltoBridge/KeltoScript.h"
#include "Runtime/KeltoBridge/ScriptingManager.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/KeltoBridge/TextAsset.h"

void RegisterKeltoBridgeClasses()
{
    RegisterClass_TextAsset();
    RegisterClass_KeltoScript();
    RegisterClass_KeltoBehaviour();
}

void InitializeKeltoBridge()
{
    InstallScriptingObjectBridge();
    GetScriptingManager().FillCommonClasses();
}
