/*
 * Brings the player up, loads its first level and takes everything down again, with a small
 * registry of native plug-ins beside it. Start-up goes from memory and files, through classes,
 * modules and settings without a device, to shaders, renderer steps and the global managers. The
 * later stages rely on what the earlier ones made, so the order of calls matters. Most links to
 * other systems are function pointers installed here, which look up their manager when called.
 * Shutdown first asks whether the quit is accepted, then destroys objects before the services
 * those objects use.
 */
#include "Runtime/Player/Player.h"

#include <atomic>
#include <vector>

#include "PlatformDependent/CommonApple/PlayerPrefs.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Audio/mixer/AudioEffectPlugin.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/File/AsyncReadManagerThreaded.h"
#include "Runtime/File/DataFileFailures.h"
#include "Runtime/File/FileVFS.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/ReflectionProbe.h"
#include "Runtime/Graphics/BakedLighting/LightProbeGroup.h"
#include "Runtime/Graphics/BakedLighting/LightProbes.h"
#include "Runtime/Graphics/BakedLighting/LightmapSettings.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Camera/RenderLayers/GUILayer.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Camera/RenderLayers/HaloManager.h"
#include "Runtime/Camera/RenderLayers/Flare.h"
#include "Runtime/Camera/OcclusionArea.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/Projector.h"
#include "Runtime/Graphics/CameraFacing/CameraFacingClasses.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Mesh/Asset/MeshClasses.h"
#include "Runtime/Culling/Scene.h"
#include "Runtime/Graphics/QualitySettings/QualitySettings.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/Graphics/Renderer/SkinnedMeshRenderer.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Interfaces/IAudio.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Utilities/BatchDeleteObjects.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/CaptureScreenshot.h"
#include "Runtime/Player/Cursors.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/PlayerAnimationSteps.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerLoopSteps.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Player/PlayerStandIns.h"
#include "Runtime/Player/PreloadData.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/GlobalShaderProperties.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Player/ResourceManager.h"
#include "Runtime/Player/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Player/AssetBundleManifest.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Modules/ModuleManager.h"
#include "Runtime/Serialize/Persistent/PersistentManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Version.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/VirtualFileSystem/VirtualFileSystem.h"
#include "Runtime/Wind/WindZone.h"

PlayerServices gPlayerServices = {};

namespace
{
// The time manager's clocks as shaders read them (no smoothed delta is kept:
// the frame's delta stands in for it).
Vendra::ShaderTimeValues ShaderClocks()
{
    // Without a time manager the values stay as their default construction left them, so shaders
    // can ask for the time before the managers are loaded.
    Vendra::ShaderTimeValues values;
    if (const TimeManager* time = GetTimeManagerPtr())
    {
        values.time = time->GetFrameTime();
        values.deltaTime = time->GetDeltaTime();
        values.smoothDeltaTime = time->GetSmoothDeltaTime();
    }
    return values;
}

// Makes repeated calls harmless: RuntimeInitialize works only while this is 0 and RuntimeCleanup
// only while it is 1. Cleanup sets it back to 0, so a later RuntimeInitialize runs in full again.
uint8_t g_RuntimeInitialized = 0;
bool gEngineGraphicsInitialized = false;
// Entries are only appended, so an index handed to the audio mixer keeps meaning the same plug-in.
std::vector<LudraPluginEntry> gPlugins;
PlayerScriptRuntime gScriptRuntime;

// Cameras whose own path is -1 take the project's.
int ProjectRenderingPath()
{
    // Before the player settings are loaded the project's path counts as forward.
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->GetRenderingPathRuntime() : Camera::kRenderPathForward;
}

// Several instances of one batch may be merged only when the build allows it.
bool BuildAllowsDynamicBatching()
{
    // Batching is allowed until loaded build settings say otherwise.
    const BuildSettings* settings = GetBuildSettingsPtr();
    return settings == nullptr || settings->enableDynamicBatching;
}

// Besides registering classes, this installs the callbacks through which cameras, flares and
// batching reach the player's settings and clock. They fetch the manager on each call and have a
// fallback, because classes are registered before any manager is loaded.
void RegisterPlayerClassesWithContext(ClassRegistrationContext&)
{
    RegisterPlayerStandInClasses();
    RegisterClass_QualitySettings();
    RegisterClass_Camera();
    RegisterClass_Light();
    RegisterClass_Skybox();
    RegisterClass_GUILayer();
    RegisterClass_GUITexture();
    RegisterClass_Halos();
    RegisterClass_Flares();
    RegisterClass_Projector();
    RegisterClass_OcclusionArea();
    RegisterClass_OcclusionPortal();
    RegisterClass_RenderSettings();
    RegisterClass_SceneSettings();
    RegisterClass_GraphicsSettings();
    RegisterClass_LightProbes();
    RegisterClass_LightProbeGroup();
    RegisterClass_WindZone();
    RegisterClass_LightmapSettings();
    RegisterClass_ReflectionProbe();
    CameraEnvironment cameras;
    cameras.renderingPath = &ProjectRenderingPath;
    // With no time manager the inverse delta is 0, so there is no division by a missing frame
    // time.
    cameras.inverseFrameDelta = [] {
        const TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetInvDeltaTime() : 0.0f;
    };
    cameras.alignCanvasesWithCameras = [] { RunPlayerLoopStep(PlayerLoopStep::AlignCanvasRectTransformWithCamera); };
    cameras.willRenderCanvases = [] { RunPlayerLoopStep(PlayerLoopStep::WillRenderCanvases); };
    SetCameraEnvironment(cameras);
    FlareManager::SetDeltaTimeSource([] {
        const TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetDeltaTime() : 0.0f;
    });
    SetDynamicBatchingSettingSource(&BuildAllowsDynamicBatching);
    RegisterClass_PlayerSettings();
    RegisterClass_BuildSettings();
    RegisterClass_ResourceManager();
    RegisterClass_RuntimeInitializeOnLoadManager();
    RegisterClass_AssetBundleManifest();
    RegisterClass_PreloadData();
}

// CleanupAllObjects uses this to hold such objects back for its later sweeps, so ordinary objects
// are destroyed while these still exist.
bool IsDontSave(Object& object)
{
    return (object.GetHideFlags() & Object::kHideFlagDontSave) != 0;
}
}  // namespace

// The struct is copied, but the functions it points to must stay callable until PlayerCleanup has
// run, which calls the cleanup entry if one is set.
void SetPlayerScriptRuntime(const PlayerScriptRuntime& runtime)
{
    gScriptRuntime = runtime;
}

const PlayerScriptRuntime& GetPlayerScriptRuntime()
{
    return gScriptRuntime;
}

// Has to run before Object::InitializeAllClasses, which InitializeEngineNoGraphics calls once all
// the groups of classes are registered.
void RegisterPlayerClasses()
{
    RegisterModuleClassRegistration(&RegisterPlayerClassesWithContext);
    // The audio manager is a global manager every data folder holds.
    RegisterAudioClasses();
    // The shader name registry is a global manager every data folder holds.
    RegisterShaderClasses();
    // Clips are assets any level or bundle may hold.
    RegisterAnimationClasses();
}

void RuntimeInitialize()
{
    if (g_RuntimeInitialized)
        return;
    // The calling thread becomes the main thread. This is recorded first, so the memory manager,
    // the file system and the registered initialisers can already tell which thread they run on.
    Thread::mainThreadId = Thread::GetCurrentThreadID();
    g_RuntimeInitialized = 1;
    MemoryManager::StaticInitialize();
    FileSystem::Start();
    // The registered initialisers come last because they may allocate memory and open files.
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
}

void RuntimeCleanup()
{
    if (!g_RuntimeInitialized)
        return;
    g_RuntimeInitialized = 0;
    // Mirrors RuntimeInitialize: what was registered is cleaned up while files and memory still
    // work.
    RegisterRuntimeInitializeAndCleanup::ExecuteCleanup();
    // After the pass context went with the clean-ups: its sheet holds interned names.
    Vendra::CleanupVendra();
    FileSystem::Shutdown();
    File::CleanupClass();
    GetMemoryManager().FrameMaintenance(true);
    // Goes last, since each of the steps above may still free memory.
    MemoryManager::StaticDestroy();
}

void GiveDebuggerChanceToAttachIfRequired()
{
}

namespace
{
// A free temporary render texture lives through 15 collections.
void CollectRenderBuffers()
{
    if (RenderBufferManager* pool = GetRenderBufferManagerPtr())
        pool->GarbageCollect(15);
}

Object* GetBuiltinShaderResource(int32_t classID, const char* name)
{
    return GetBuiltinResourceManager().GetResource(classID, name);
}

// The shaders read the built-in resource file through the player's manager;
// failed shaders move to the error shader once a frame.
void InstallShaderAssetServices()
{
    ShaderAssetServices services;
    // LoadDefaultShaders depends on this lookup, so InitializeEngineGraphics installs these
    // services before it loads the default shaders.
    services.getBuiltinResource = &GetBuiltinShaderResource;
    SetShaderAssetServices(services);
    RegisterPlayerLoopStep(PlayerLoopPhase::kEndOfFrame, PlayerLoopStep::handleShadersWithErrors,
                           &Shader::HandleShadersWithErrors);
    RegisterPlayerLoopStep(PlayerLoopPhase::kEarlyFrame, PlayerLoopStep::garbageCollectRenderBuffers,
                           &CollectRenderBuffers);
    // A device that reloads its resources uploads every texture again (their
    // shader slots kept), parses the shaders again and drops every render
    // texture's surfaces (made again on their next use).
    GfxResourceReloaders reloaders;
    reloaders.reloadAllTextures = [] { Texture::ReloadAll(true, true, false, true); };
    reloaders.reloadAllShaders = &Shader::ReloadAllShaders;
    reloaders.releaseAllRenderTextures = &RenderTexture::ReleaseAll;
    SetGfxResourceReloaders(reloaders);
}

// The scene's renderers: invisibility notices for the frame drawn before,
// the update-list walk before rendering, the cameras' two passes, and the
// one-frame renderers cleared after them.
void InstallRendererSteps()
{
    RegisterPlayerLoopStep(PlayerLoopPhase::kVisibility, PlayerLoopStep::notifyInvisible,
                           [] { Ludra::GetScene().NotifyInvisible(); });
    RegisterPlayerLoopStep(PlayerLoopPhase::kRendererUpdate, PlayerLoopStep::updateAllRenderers,
                           &RenderManager::UpdateAllRenderers);
    RegisterPlayerLoopStep(PlayerLoopPhase::kSkinning, PlayerLoopStep::updateAllSkinnedMeshes,
                           &SkinnedMeshRenderer::UpdateAllSkinnedMeshes);
    // Skinned renderers read the quality level's bones per vertex and the
    // player's GPU skinning switch through these.
    SkinnedMeshSettings skinning;
    // Read on each call, so a change of quality level takes effect without installing the settings
    // again. An empty list of levels is checked first because GetCurrent would have no level to
    // return; that case, like a missing manager, gives 4 bones.
    skinning.bonesPerVertex = [] {
        const QualitySettings* quality = GetQualitySettingsPtr();
        return quality != nullptr && !quality->GetQualitySettings().empty() ? int(quality->GetCurrent().blendWeights)
                                                                           : 4;
    };
    skinning.gpuSkinning = [] {
        const PlayerSettings* settings = GetPlayerSettingsPtr();
        return settings != nullptr && settings->gpuSkinning;
    };
    SetSkinnedMeshSettings(skinning);
    RegisterPlayerLoopStep(PlayerLoopPhase::kRenderCameras, PlayerLoopStep::renderOffscreenCameras,
                           [] { GetRenderManager().RenderOffscreenCameras(); });
    RegisterPlayerLoopStep(PlayerLoopPhase::kRenderCameras, PlayerLoopStep::renderCameras,
                           [] { GetRenderManager().RenderCameras(0); });
    RegisterPlayerLoopStep(PlayerLoopPhase::kAfterRendering, PlayerLoopStep::clearIntermediateRenderers,
                           [] {
                               // Asks for the scene by pointer, so the step does nothing when no
                               // scene exists.
                               if (Ludra::Scene* scene = Ludra::GetScenePtr())
                                   scene->ClearIntermediateRenderers();
                           });
}
}  // namespace

void AddPathRemapsForBuiltinResources(const std::string& applicationFolder)
{
    PersistentManager& persistent = GetPersistentManager();
    // The project's default resources lie with the application, not in the data folder. With an
    // application folder of "/App", for example, the name leads to "Data/ludra default resources"
    // below "/App".
    persistent.SetPathRemap("library/ludra default resources",
                            AppendPathName(applicationFolder, "Data/ludra default resources").c_str());
    const char* extra = "Resources/ludra_builtin_extra";
    // The lower-case name is mapped to the spelling on disk: "resources/ludra_builtin_extra" leads
    // to "Resources/ludra_builtin_extra", which matters where file names are case-sensitive. The
    // target is relative, so it depends on the data folder being the current directory.
    persistent.SetPathRemap(ToLower(extra).c_str(), extra);
}

bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& applicationFolder)
{
    GiveDebuggerChanceToAttachIfRequired();
    // Checked before anything is created, so a missing data folder ends the start-up with nothing
    // to undo.
    if (!IsFileCreated(AppendPathName(dataFolder, kMainData).c_str()))
    {
        printf_console("No mainData file was found, quitting player!\n");
        return false;
    }
    // The persistent manager must exist before the path remaps below, which are stored in it.
    InitPathNamePersistentManager();
    // From here on relative names such as kMainData are looked up in the data folder.
    File::SetCurrentDirectory(LudraStr(dataFolder.c_str()));
    AddPathRemapsForBuiltinResources(applicationFolder);
    if (!InitializeEngineNoGraphics())
    {
        printf_console("PlayerInitEngineNoGraphics: InitializeEngine failed\n");
        return false;
    }
    // Installed before the first data is loaded, so a shader that fails in that load is reported
    // too. The file is found from the shader's instance ID, or else from the file whose objects
    // are awaking. If neither gives a path, nothing is recorded, as there is no file to blame.
    Shader::SetErrorReporter([](int32_t instanceID, const std::string& name) {
        PersistentManager& persistent = GetPersistentManager();
        LudraStr path = persistent.GetAbsolutePathOfObject(instanceID);
        if (path.empty() && !GetFileBeingAwoken().empty())
            path = persistent.RemapToAbsolutePath(GetFileBeingAwoken().c_str());
        if (!path.empty())
            RecordDataFileFailure(path.c_str(), "its shader " + name + " does not compile");
    });
    // An empty string means success. Any other text goes to the console, while the failure is
    // recorded against the absolute path of the main data, and the start-up stops.
    const std::string error = PlayerLoadSettingsAndInput(kMainData);
    if (!error.empty())
    {
        printf_console("PlayerInitEngineNoGraphics settings: %s\n", error.c_str());
        RecordDataFileFailure(GetPersistentManager().RemapToAbsolutePath(kMainData).c_str(),
                              "lacks the settings the player starts with");
        return false;
    }
    GlobalCallbacks::Get().initializedPreloadedPlugins.Invoke();
    return true;
}

bool InitializeEngineNoGraphics()
{
    // Set here as well as in RuntimeInitialize, so the thread that starts the engine is the main
    // thread even if another one started the runtime.
    Thread::mainThreadId = Thread::GetCurrentThreadID();
    InitializeBatchDelete();
    RenderBufferManager::InitRenderBufferManager();
    RegisterPlayerClasses();
    RegisterGraphicsClasses();
    RegisterMeshClasses();
    RegisterRendererClasses();
    RegisterCameraFacingClasses();
    RegisterAllClasses();
    // Works on the classes registered so far, so a new group of classes has to be registered above
    // this line.
    Object::InitializeAllClasses();
    InitializeAsyncReadManager();
    GameObject::InitializeMessageIdentifiers();
    ManagerContextInitializeClasses();
    ModuleManager& modules = ModuleManager::Get();
    modules.Load();
    modules.InitializeModules();
    InstallAnimationSteps();
    InitScreenManager();
    // Leaves the processor's floating-point mode as the system set it; kept
    // in its place so a platform that must set one has where to.
    InitFloatExceptions();
    // Runs after the modules, the animation steps and the screen manager are set up, so class
    // initialisers can use them.
    Object::CallInitializeClass();
    return true;
}

bool InitializeEngineGraphics(bool)
{
    // A second call reports success without creating the job system or registering the loop steps
    // again.
    if (gEngineGraphicsInitialized)
        return true;
    printf_console("Initialize engine version: %s\n", kLudraVersion);
    CreateJobSystem();
    Vendra::SetShaderTimeSource(&ShaderClocks);
    Vendra::InitVendra();
    // The render settings' post-initialisation makes the built-in textures.
    Object::CallPostInitializeClass();
    GameObject::InitializeMessageHandlers();
    GetBuiltinResourceManager().InitializeAllResources();
    InstallShaderAssetServices();
    InstallRendererSteps();
    // The device's custom markers reach the native plug-ins' render events.
    SetPluginRenderMarkerFunction(&PluginsRenderMarker);
    Shader::LoadDefaultShaders();
    // Set before the callback, so a listener that calls this function again returns at once
    // instead of starting a second initialisation.
    gEngineGraphicsInitialized = true;
    GlobalCallbacks::Get().initializedEngineGraphics.Invoke();
    return true;
}

bool PlayerInitEngineGraphics(bool batchMode)
{
    if (!InitializeEngineGraphics(batchMode))
    {
        printf_console("PlayerInitEngineGraphics: InitializeEngineGraphics failed\n");
        return false;
    }
    // An empty string means the GPU is supported. The test comes before the global managers are
    // loaded, so an unsuitable device is turned away early.
    const std::string gpu = gGraphicsCaps.CheckGPUSupported();
    if (!gpu.empty())
    {
        printf_console("PlayerInitEngineGraphics: GPU not supported; %s\n", gpu.c_str());
        return false;
    }
    // Collects the class IDs of managers the main data did not supply. Each is recorded as a
    // failure of that file, but this alone does not stop the start-up; only a non-empty error
    // does.
    std::vector<int32_t> madeFromCode;
    const std::string error = PlayerLoadGlobalManagers(kMainData, &madeFromCode);
    const LudraStr mainData = GetPersistentManager().RemapToAbsolutePath(kMainData);
    for (int32_t classID : madeFromCode)
        RecordDataFileFailure(mainData.c_str(), std::string("has no ") + Object::ClassIDToString(classID) + " manager");
    if (!error.empty())
    {
        printf_console("PlayerInitEngineGraphics: %s\n", error.c_str());
        RecordDataFileFailure(mainData.c_str(), "its managers do not load");
        return false;
    }
    // The warm-up runs once the global managers are loaded: before them (in
    // the engine's graphics start-up) no graphics settings exist yet, and the
    // preloaded shaders would never be warmed.
    if (GraphicsSettings* settings = GetGraphicsSettingsPtr())
        settings->WarmupPreloadedShaders();
    Vendra::UpdateGlobalShaderProperties(-1.0f);
    return true;
}

void PlayerLoadFirstLevel()
{
    LoadManagersRecordingDuplicates(kMainData);
    // The level state and the clock are reset before the load starts, so objects awaking in it see
    // level 0 and a fresh time.
    GetLevelLoading().ResetLoadLevel(0);
    if (TimeManager* time = GetTimeManagerPtr())
        time->ResetTime(true);
    LoadLevelOperation* operation = LoadLevelOperation::LoadLevel(kMainData, "sharedassets0.assets", 0,
                                                                  LoadLevelOperation::kLoadMainData, true);
    // Blocks until the load has finished. The operation is released only afterwards, so this
    // function's own reference keeps it alive throughout the wait.
    GetPreloadManager().WaitForAllAsyncOperationsToComplete();
    operation->Release();
    // The initialise-on-load methods run after the first level is complete, so they can find its
    // objects.
    if (RuntimeInitializeOnLoadManager* manager = GetRuntimeInitializeOnLoadManagerPtr())
        manager->ExecuteInitializeOnLoad();
}

bool NotifyPlayerQuit(bool forceQuit)
{
    // Without player settings no game is running that could object, so the quit is accepted with
    // no message sent.
    if (GetManagerPtrFromContext(ManagerContext::kPlayerSettings) == nullptr)
        return true;
    InputManager* input = GetInputManagerPtr();
    // The flag works as a vote: it starts as true, and a handler of the quit message may clear it.
    // If one does and forceQuit is false, this function returns false and the player goes on; with
    // forceQuit true the vote is ignored. Without an input manager a quit cannot be refused.
    if (input != nullptr)
        input->SetShouldQuit(true);
    MessageData data;
    SendMessageToEveryone(kPlayerQuit, data);
    if (!forceQuit && input != nullptr && !input->GetShouldQuit())
        return false;
    // From here on the quit is final, so nothing above this line may stop or release what a
    // continuing game needs.
    if (IAudio* audio = GetIAudio())
        audio->StopVideoTextures();
    for (int slot : {int(ManagerContext::kNetworkManager), int(ManagerContext::kMasterServerInterface)})
    {
        if (auto* manager = static_cast<GameManager*>(GetManagerPtrFromContext(slot)))
            manager->NetworkOnApplicationQuit();
    }
    // Gives the cursor back to the user: visible, free to leave the window and no longer lockable.
    ScreenManager& screen = GetScreenManager();
    screen.SetShowCursor(true);
    screen.SetCursorInsideWindow(false);
    screen.SetLockCursor(false);
    screen.SetAllowCursorLock(false);
    StopPreloadManager();
    return true;
}

bool PlayerEngineStarted()
{
    // The persistent manager serves as the sign. It is made early in PlayerInitEngineNoGraphics
    // and removed at the end of PlayerCleanup, so this is also true while start-up or shutdown is
    // still under way.
    return GetPersistentManagerPtr() != nullptr;
}

bool PlayerCleanup(bool forceQuit)
{
    // The player counts as paused while the quit handlers run; a refused quit sets it running
    // again.
    SetPlayerPauseState(kPlayerPausedApplication);
    if (!NotifyPlayerQuit(forceQuit))
    {
        SetPlayerPauseState(kPlayerRunning);
        return false;
    }
    GlobalCallbacks::Get().playerCleanupStarting.Invoke();
    ReleasePreloadManager();
    PlayerPrefs::Sync();
    // Must come before CleanupPersistentManager, because destroying the objects locks that manager
    // and takes the global managers out of it.
    CleanupEngine();
    if (gScriptRuntime.cleanup != nullptr)
        gScriptRuntime.cleanup();
    CleanupPersistentManager();
    return true;
}

void CleanupAllObjects()
{
    FinishAllCaptureScreenshot();
    if (RenderBufferManager* pool = GetRenderBufferManagerPtr())
        pool->Cleanup();
    std::vector<int32_t> objects;
    // Gathers instance IDs rather than pointers. Destroying one object can take others in the list
    // with it, and each ID is looked up again just before use, so those come back as null and are
    // skipped.
    Object::FindAllDerivedObjects(ClassID_Object, &objects, false);
    for (int32_t instanceID : objects)
    {
        Object* object = Object::IDToPointer(instanceID);
        if (object != nullptr && object->IsDerivedFrom(ClassID_GameObject) && !object->IsPersistent() && !IsDontSave(*object))
            DestroyObjectHighLevel(object);
    }
    objects.clear();
    // The second pass also takes the game objects marked as not saved, which the first one spared.
    // Persistent ones stay for the sweeps below.
    Object::FindAllDerivedObjects(ClassID_GameObject, &objects, false);
    for (int32_t instanceID : objects)
    {
        Object* object = Object::IDToPointer(instanceID);
        if (object != nullptr && !object->IsPersistent())
            DestroyObjectHighLevel(object);
    }

    // No thread creates objects while they are deleted. The persistent
    // manager's lock comes first, as everywhere: managers are made
    // unpersistent under the creation lock below.
    PersistentManager* persistent = GetPersistentManagerPtr();
    if (persistent != nullptr)
        persistent->Lock();
    LockObjectCreation();
    objects.clear();
    Object::FindAllDerivedObjects(ClassID_Object, &objects, false);
    for (int32_t instanceID : objects)
    {
        Object* object = Object::IDToPointer(instanceID);
        // Managers are spared in this sweep and the next, so destructors of ordinary objects can
        // still reach them.
        if (object != nullptr && !IsDontSave(*object) && !object->IsDerivedFrom(ClassID_GameManager))
            delete_object_internal(object);
    }
    objects.clear();
    Object::FindAllDerivedObjects(ClassID_Object, &objects, false);
    for (int32_t instanceID : objects)
    {
        Object* object = Object::IDToPointer(instanceID);
        if (object != nullptr && !object->IsDerivedFrom(ClassID_GameManager))
            delete_object_internal(object);
    }
    // Managers go from the highest slot down to 1. Slot 0 is left out, so a manager held there
    // outlives the others and falls to the last sweep.
    for (int slot = ManagerContext::kManagerCount - 1; slot >= 1; --slot)
    {
        Object* manager = GetManagerPtrFromContext(slot);
        if (manager == nullptr)
            continue;
        // The manager leaves the persistent manager first, then it is deleted and its slot
        // cleared, so later lookups find null and not a dead pointer.
        if (persistent != nullptr)
            persistent->MakeObjectUnpersistent(manager->GetInstanceID(), kDontDestroyFromFile);
        delete_object_internal(manager);
        SetManagerPtrInContext(slot, nullptr);
    }
    objects.clear();
    Object::FindAllDerivedObjects(ClassID_Object, &objects, false);
    for (int32_t instanceID : objects)
    {
        if (Object* object = Object::IDToPointer(instanceID))
            delete_object_internal(object);
    }
    // The last sweep deletes objects without touching the slots, so this one is cleared by hand.
    // NotifyPlayerQuit reads it to tell whether a game is loaded.
    SetManagerPtrInContext(ManagerContext::kPlayerSettings, nullptr);
    UnlockObjectCreation();
    // The locks are given back in the reverse of the order they were taken.
    if (persistent != nullptr)
        persistent->Unlock();
}

void CleanupEngine()
{
    // Rendering already issued is finished before the objects it may draw from are destroyed.
    if (IsGfxDevice())
        GetGfxDevice().FinishRendering();
    CleanupAllObjects();
    // The batch thread may still be running destructors of the objects just
    // destroyed; it is joined before the classes, modules and managers those
    // destructors reach are torn down.
    CleanupBatchDelete();
    Object::CleanupAllClasses();
    ModuleManager& modules = ModuleManager::Get();
    modules.Load();
    modules.CleanupModules();
    Shader::CleanupShaders();
    RenderBufferManager::CleanupRenderBufferManager();
    SkyboxGenerator::ReleaseSkyboxVertexBuffers();
    // Comes after the object, class and module clean-ups, so all of them still run with a job
    // system present.
    DestroyJobSystem();
    Cursors::CleanupCursors();
    ReleaseScreenManager();
}

namespace systeminfo
{
namespace
{
// A value of -1 means no override. It is atomic so that any thread may ask for the platform;
// relaxed order is enough because no other data depends on it.
std::atomic<int> gRuntimePlatformOverride {-1};
}  // namespace

int GetRuntimePlatform()
{
    const int platform = gRuntimePlatformOverride.load(std::memory_order_relaxed);
    return platform >= 0 ? platform : 8;
}

void SetRuntimePlatformOverride(int platform)
{
    // Any negative number clears the override: -7 is stored as -1, and GetRuntimePlatform then
    // answers 8 again. Zero counts as a real override.
    gRuntimePlatformOverride.store(platform < 0 ? -1 : platform, std::memory_order_relaxed);
}

bool IsPlatformWebPlayer(int platform)
{
    // Both ends belong to the range: 3, 4 and 5 give true, 2 and 6 give false.
    return platform >= 3 && platform <= 5;
}
}  // namespace systeminfo

bool PluginsAdd(const LudraPluginEntry& entry)
{
    gPlugins.push_back(entry);
    return true;
}

int PluginsGetCount()
{
    return int(gPlugins.size());
}

void PluginsRenderMarker(int eventID)
{
    // Without a device the event is dropped, not kept for later.
    if (!IsGfxDevice())
        return;
    // Each plug-in with a render callback gets every event ID and must pick out its own. A
    // callback must not add a plug-in, since growing the list would break this loop.
    for (const LudraPluginEntry& entry : gPlugins)
    {
        if (entry.renderEvent == nullptr)
            continue;
        // Wrapped around each callback separately, so the device can deal with state one plug-in
        // changed before the next one runs.
        GetRealGfxDevice().BeforePluginRender();
        entry.renderEvent(eventID);
        GetRealGfxDevice().AfterPluginRender();
    }
}

int GetAudioEffectDefinitions(int index, void* output)
{
    // Valid indices run from 0 to the count minus 1: with two plug-ins, index 2 gives 0. A plug-in
    // without audio effects also gives 0, so the mixer can walk all indices without checking
    // first.
    if (index < 0 || index >= int(gPlugins.size()) || gPlugins[size_t(index)].audioEffectDefinitions == nullptr)
        return 0;
    return gPlugins[size_t(index)].audioEffectDefinitions(output);
}

void PluginsInitializePreloadedPlugins()
{
    // The audio mixer finds the plug-ins' effects through this.
    static const AudioEffectPluginSource source = {&PluginsGetCount, &GetAudioEffectDefinitions};
    // The source is passed by address, which is why it is static: it has to outlive this call.
    SetAudioEffectPluginSource(&source);
}
