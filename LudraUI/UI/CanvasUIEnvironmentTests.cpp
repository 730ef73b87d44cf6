// The script runtime of the canvas library's tests: the engine's assembly,
// the library's and the tests' (the game's), with the engine's object,
// canvas and physics calls.
#include "LudraEngine/LudraEngineAssembly.h"
#include "Runtime/Dynamics/PhysicsModule.h"
#include "Runtime/Export/Graphics/GraphicsBindings.h"
#include "Runtime/Export/IMGUI/IMGUIBindings.h"
#include "Runtime/Export/Objects/ObjectBindings.h"
#include "Runtime/Export/Physics/PhysicsBindings.h"
#include "Runtime/Export/UI/UIBindings.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/KeltoBridge/KeltoBridge.h"
#include "Runtime/KeltoBridge/KeltoManager.h"
#include "Runtime/Scripting/KeltoManager.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/UI/UIClasses.h"
#include "Tests/LudraUI/CanvasUITestSupport.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"

namespace bridgetest
{
void DeclareBridgeTestAssembly()
{
    Kelto::DeclareAssembly(::Kelto::kGameAssembly, [] {});
}
void SetRoutinesTarget(ScriptingObject*) {}
void SetRoutinesRefusals(int) {}
void StartBridgeTestRuntime()
{
    Kelto::Initialize();
    RegisterAllStrippedInternalCalls();
    RegisterObjectInternalCalls();
    RegisterUIInternalCalls();
    RegisterGraphicsInternalCalls();
    RegisterIMGUIInternalCalls();
    RegisterKeyboardInternalCalls();
    RegisterPhysicsInternalCalls();
    DeclareLudraEngineAssembly();
    DeclareCanvasUIAssembly();
    DeclareBridgeTestAssembly();
    MakeKeltoManager({"LudraEngine.dll", LudraEngine::UI::kKeltoAssembly, ::Kelto::kGameAssembly});
}
}  // namespace bridgetest

namespace
{
// Listed before the bridge's environment registers and initialises the classes.
const bool gListed = [] {
    RegisterUIClasses();
    RegisterGraphicsClasses();
    RegisterShaderClasses();
    RegisterClass_Font();
    // The world-space raycaster's blocking cube.
    InstallPhysicsModule();
    return true;
}();
}  // namespace
