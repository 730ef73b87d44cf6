// Starts the script runtime for the bridge's tests (no tests of its own).
#include "LudraEngine/LudraEngineAssembly.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/KeltoBridge/KeltoManager.h"

namespace bridgetest
{
void DeclareBridgeTestAssembly();

void StartBridgeTestRuntime()
{
    Kelto::Initialize();
    DeclareLudraEngineAssembly();
    DeclareBridgeTestAssembly();
    MakeKeltoManager({"LudraEngine.dll", ::Kelto::kGameAssembly});
}
}  // namespace bridgetest
