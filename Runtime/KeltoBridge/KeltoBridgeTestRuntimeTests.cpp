// Starts the script runtime for the bridge's tests (no tests of its own).
#include "LudraEngine/LudraEngineAssembly.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Scripting/KeltoManager.h"

namespace bridgetest
{
void DeclareBridgeTestAssembly();

void StartBridgeTestRuntime()
{
    Kelto::Initialize();
    DeclareLudraEngineAssembly();
    DeclareBridgeTestAssembly();
    auto* manager = new KeltoManager();
    manager->GetAssemblyNames() = {"LudraEngine.dll", ::Kelto::kGameAssembly};
    manager->LoadAssemblies();
}
}  // namespace bridgetest
