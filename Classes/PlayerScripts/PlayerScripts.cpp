#include "Classes/PlayerScripts/PlayerScripts.h"

#include <string>

#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraUI/UI/UIAssembly.h"
#include "Runtime/AI/NavMeshModule.h"
#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Dynamics/PhysicsModule.h"
#include "Runtime/Network/NetworkModule.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/TerrainPhysics/TerrainPhysicsModule.h"
#include "Runtime/Export/Audio/AudioBindings.h"
#include "Runtime/Export/Graphics/GraphicsBindings.h"
#include "Runtime/Export/IMGUI/IMGUIBindings.h"
#include "Runtime/Export/Objects/ObjectBindings.h"
#include "Runtime/Export/Physics/PhysicsBindings.h"
#include "Runtime/Export/Physics2D/Physics2DBindings.h"
#include "Runtime/Export/UI/UIBindings.h"
#include "Runtime/UI/UIClasses.h"
#include "Runtime/Export/Web/WebBindings.h"
#include "Runtime/Export/iOS/GameCenterBindings.h"
#include "Runtime/Export/iOS/NotificationBindings.h"
#include "Runtime/Graphics/ProceduralMaterial/ProceduralModule.h"
#include "Runtime/KeltoBridge/KeltoBridge.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticlesLegacy/ParticlesLegacyModule.h"
#include "Runtime/IMGUI/Runtime/GUIManager.h"
#include "PlatformDependent/iPhonePlayer/GameCenter/GameCenter.h"
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PlayerLoopSteps.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/KeltoManager.h"
#include "Runtime/TextRendering/TextRenderingModule.h"
#include "Runtime/Umbra/UmbraModule.h"
#include "Runtime/WWW/WWWConnection.h"

namespace
{
void (*gDeclareAssemblies)() = nullptr;
bool gRuntimeStarted = false;

void RegisterBridgeClassesWithContext(ClassRegistrationContext&)
{
    RegisterKeltoBridgeClasses();
}

bool InitializePlayerScriptRuntime(const char* managedFolder)
{
    // One empty argument, the folder as both the assembly and the
    // configuration folder, as the shell's start-up hands them over.
    const char* argv[] = {""};
    if (!InitializeScriptRuntimeFromMain(managedFolder, managedFolder, 1, argv))
        return false;
    RegisterObjectInternalCalls();
    RegisterWebInternalCalls();
    RegisterGraphicsInternalCalls();
    RegisterPhysicsInternalCalls();
    RegisterPhysics2DInternalCalls();
    RegisterAudioInternalCalls();
    RegisterNotificationInternalCalls();
    RegisterGameCenterInternalCalls();
    RegisterIMGUIInternalCalls();
    RegisterUIInternalCalls();
    DeclareLudraEngineAssembly();
    DeclareCanvasUIAssembly();
    if (gDeclareAssemblies != nullptr)
        gDeclareAssemblies();
    // The assembly manager of "mainData" opens those it names when it loads.
    gRuntimeStarted = true;
    return true;
}

// The engine's classes are registered and initialised by now, and neither the
// assembly manager nor any scene has loaded yet.
void StartBridgeServices()
{
    if (gRuntimeStarted)
        InitializeKeltoBridge();
}

void CollectAllGenerations()
{
    scripting_gc_collect(scripting_gc_maxgeneration());
}

void CleanupPlayerScriptRuntime()
{
    gRuntimeStarted = false;
    CleanupScriptRuntime();
}
}  // namespace

void InstallPlayerScripts(void (*declareAssemblies)())
{
    gDeclareAssemblies = declareAssemblies;
    RegisterModuleClassRegistration(&RegisterBridgeClassesWithContext);
    // Canvas groups, which scripts' canvas elements fade through.
    RegisterUIClasses();
    // Colliders answer the touch road's ray casts.
    InstallPhysicsModule();
    InstallPhysics2DModule();
    // Scenes' navigation data, agents, links and carving obstacles.
    InstallNavigationModule();
    // The network manager's and master server's stored settings, and views.
    InstallNetworkModule();
    // Terrain data, and the terrain colliders that script rays hit.
    InstallTerrainModule();
    InstallTerrainPhysicsModule();
    // Fonts: labels ask the dynamic fonts for their glyphs.
    InstallTextRenderingModule();
    // The immediate-mode GUI: its dispatch and repaint each frame.
    InstallIMGUIModule();
    // Particle systems, updated around the late script updates.
    InstallParticleSystemModule();
    // Legacy emitters and their animators, updated after the late script updates.
    InstallParticlesLegacyModule();
    // Procedural materials, generated on the Substance system's thread.
    InstallProceduralModule();
    // Baked occlusion data, portals and occlusion queries.
    InstallUmbraModule();
    // Realtime GI: scene data, the kit's solves and the atlases, once a frame.
    InstallRealtimeGI();
    // Bundles, and downloads pumped with the web streams at each frame's start.
    RegisterAssetBundleClasses();
    InstallWWWConnections();
    // Game Center's queued answers, one a frame.
    RegisterPlayerLoopStep(PlayerLoopPhase::kPlatformCallbacks, PlayerLoopStep::executeGameCenterCallbacks,
                           &GameCenter::ExecuteGameCenterCallbacks);
    GlobalCallbacks::Get().initializedPreloadedPlugins.Register(&StartBridgeServices);
    PlayerScriptRuntime runtime;
    runtime.initialize = &InitializePlayerScriptRuntime;
    runtime.collectAllGenerations = &CollectAllGenerations;
    runtime.cleanup = &CleanupPlayerScriptRuntime;
    SetPlayerScriptRuntime(runtime);
}
