/*
 * Loads a level in two halves: LoadLevelOperation::Perform reads the asset and level files into
 * queues, and IntegrateMainThread then finishes by mode, as a level replacing the scene, an
 * additive scene or the first scene in "mainData". All three register the queued objects first and
 * awake them through CompleteAwakeSequence; the two that are not additive also run
 * LoadManagersRecordingDuplicates before that. gLevelLoading holds which level is loaded and which
 * objects outlive an unload. GetLevelAndAssetPath turns a name or index into the paths to load and
 * leaves an asset bundle scene's name pending for the switch.
 */
#include "Runtime/Player/LevelLoading.h"

#include "Runtime/Player/ProceduralLoadHooks.h"

#include <atomic>
#include <cstdio>
#include <set>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Input/KeyboardOnScreen.h"
#include "Runtime/Interfaces/IAudio.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BakedLighting/LightmapSettings.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Player/PlayerStandIns.h"
#include "Runtime/Player/PreloadData.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Profiler/TimeHelper.h"
#include "Runtime/Serialize/Persistent/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/Persistent/LoadProgress.h"
#include "Runtime/Serialize/Persistent/PersistentManager.h"
#include "Runtime/File/DataFileFailures.h"
#include "Runtime/File/FileVFS.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LogUtility.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// Main thread only: awakes run there.
std::string gFileBeingAwoken;
}  // namespace

// Empty except while CompleteAwakeSequence is awaking a file's objects.
std::string GetFileBeingAwoken()
{
    return gFileBeingAwoken;
}

void LoadManagersRecordingDuplicates(const char* loadingPath, AwakeFromLoadQueue* queue)
{
    if (queue != nullptr)
    {
        // The managers awake before anything else in the queue. Clearing their queue keeps the
        // full awake in CompleteAwakeSequence from awaking them a second time.
        queue->PersistentManagerAwakeFromLoad(AwakeFromLoadQueue::kManagersQueue, kLoadedFromFileAwakeFromLoad);
        queue->ClearQueue(AwakeFromLoadQueue::kManagersQueue);
    }
    PersistentManager& persistent = GetPersistentManager();
    // One failure is recorded for each reported manager whose file is known. If none has a path,
    // the file being loaded is named instead, so duplicates do not pass in silence.
    const std::vector<int32_t> doubled = LoadManagersFromLoadedObjects();
    bool named = false;
    for (int32_t instanceID : doubled)
    {
        const LudraStr path = persistent.GetAbsolutePathOfObject(instanceID);
        if (path.empty())
            continue;
        const Object* manager = Object::IDToPointer(instanceID);
        RecordDataFileFailure(path.c_str(), std::string("holds one of several ") +
                                                (manager != nullptr ? manager->GetClassName() : "game") + " managers");
        named = true;
    }
    if (!doubled.empty() && !named)
        RecordDataFileFailure(persistent.RemapToAbsolutePath(loadingPath).c_str(), "brings several managers of a kind");
}

namespace
{
LevelLoading gLevelLoading;
LateBoundLevelFunction gLateBoundLevel = nullptr;
std::atomic<LevelPreloadCollector> gLevelPreloadCollector {nullptr};

void CopyPreloadData(const PreloadData& preload, std::vector<int32_t>& list, std::vector<std::string>& bundleNames)
{
    // Empty references are dropped, so the list can be shorter than the asset table: identifiers
    // 5, 0, 7 give 5, 7.
    list.reserve(preload.m_Assets.size());
    for (const PreloadData::Ref& asset : preload.m_Assets)
        if (asset.instanceID != 0)
            list.push_back(asset.instanceID);
    bundleNames = preload.m_Dependencies;
}

bool IsSceneGameObject(Object& object)
{
    // UnloadGameScene destroys what passes this test. LoadLevel sets the don't-save flag on
    // objects to make them fail it for the length of one unload.
    return !object.IsPersistent() && (object.GetHideFlags() & Object::kHideFlagDontSave) == 0;
}

void CompleteAwakeSequence(const char* path, AwakeFromLoadQueue& queue, int mode)
{
    // The file name is set for the awake alone; both callbacks run with it empty. Mode is 0 for a
    // level that replaces the scene, 1 for an additive one and 2 for main data.
    GlobalCallbacks::Get().sceneLoadedBeforeAwake.Invoke(path, queue, mode);
    gFileBeingAwoken = path;
    queue.PersistentManagerAwakeFromLoad();
    gFileBeingAwoken.clear();
    GlobalCallbacks::Get().sceneLoadedAfterAwake.Invoke(path, queue, mode);
}

void RunAfterLoadDelayedCalls()
{
    if (auto* delayed = static_cast<DelayedCallManager*>(GetManagerPtrFromContext(ManagerContext::kDelayedCallManager)))
        delayed->Update(DelayedCallManager::kDelayedCallAfterLoad);
}

void CleanupAfterLoad()
{
    GlobalCallbacks::Get().cleanupAfterLoad.Invoke();
    if (IsGfxDevice())
        GetGfxDevice().InvalidateState();
    ClearRepeatingLogMessageState();
    if (const PlayerScriptRuntime& scripts = GetPlayerScriptRuntime(); scripts.collectAllGenerations != nullptr)
        scripts.collectAllGenerations();
    if (Object* physics = GetManagerPtrFromContext(ManagerContext::kPhysicsManager))
        physics->AwakeFromLoad(kDefaultAwakeFromLoad);
    RunAfterLoadDelayedCalls();
    // Every free temporary render texture goes after a load.
    if (RenderBufferManager* pool = GetRenderBufferManagerPtr())
        pool->GarbageCollect(0);
    RenderManager::UpdateAllRenderers();
    if (QualitySettings* quality = GetQualitySettingsPtr())
        quality->ApplySettings(-1, false);
}

void CompletePreloadManagerLoadLevel(const std::string& path, AwakeFromLoadQueue& queue)
{
    // Managers are settled before the scene's objects awake, since those may ask for them.
    queue.RegisterObjectInstanceIDs();
    LoadManagersRecordingDuplicates(path.c_str(), &queue);
    CompleteAwakeSequence(path.c_str(), queue, 0);
    CleanupAfterLoad();
}

void CompletePreloadMainData(AwakeFromLoadQueue& queue)
{
    // The old level managers go before those from the file are loaded. Unlike a level load, this
    // path sends no level-was-loaded message and skips the cleanup callbacks, the device state
    // reset and the script collection.
    DestroyLevelManagers();
    queue.RegisterObjectInstanceIDs();
    LoadManagersRecordingDuplicates(kMainData, &queue);
    CompleteAwakeSequence(kMainData, queue, 2);
    if (Object* physics = GetManagerPtrFromContext(ManagerContext::kPhysicsManager))
        physics->AwakeFromLoad(kDefaultAwakeFromLoad);
    RunAfterLoadDelayedCalls();
    // Every free temporary render texture goes after a load.
    if (RenderBufferManager* pool = GetRenderBufferManagerPtr())
        pool->GarbageCollect(0);
    RenderManager::UpdateAllRenderers();
    if (QualitySettings* quality = GetQualitySettingsPtr())
        quality->ApplySettings(-1, false);
}

// An additively loaded scene's renderers name lightmaps of that scene: they
// move past the ones already loaded. 0xFFFE and 0xFFFF mark no lightmap.
void PatchRendererLightmapIndices(AwakeFromLoadQueue& queue, int offset)
{
    if (offset == 0)
        return;
    for (int q = 0; q < AwakeFromLoadQueue::kMaxQueues; ++q)
    {
        for (size_t i = 0; i < queue.GetQueueSize(q); ++i)
        {
            Object* object = queue.GetItem(q, i).object;
            if (object == nullptr || !object->IsDerivedFrom(ClassID_Renderer))
                continue;
            Renderer& renderer = static_cast<Renderer&>(*object);
            for (LightmapType type : {kStaticLightmap, kDynamicLightmap})
            {
                // With three lightmaps already loaded, index 0 becomes 3 and 2 becomes 5; negative
                // values and the two markers stay as they are.
                const int index = renderer.GetLightmapIndexInt(type);
                if (index >= 0 && index <= 0xFFFD)
                    renderer.SetLightmapIndexInt(index + offset, type);
            }
        }
    }
}

// The loaded scene's lightmaps join the current settings; its probes, GI
// settings and scene mapping go with the loaded settings object.
void MergeLightmapData(AwakeFromLoadQueue& queue)
{
    LightmapSettings* current = GetLightmapSettingsPtr();
    LightmapSettings* loaded = queue.GetManagerFromQueue<LightmapSettings>();
    // If the loaded settings are already the current ones there is nothing to merge, and
    // destroying them below would take away the settings in use.
    if (loaded == nullptr || loaded == current)
        return;
    if (current != nullptr && !loaded->GetLightmaps().empty())
    {
        if (current->GetLightmapsMode() != loaded->GetLightmapsMode())
            WarningString(std::string(Format("The loaded level has a different lightmaps mode than the current one. "
                                             "Current: %d. Loaded: %d. Will use: %d.",
                                             current->GetLightmapsMode(), loaded->GetLightmapsMode(),
                                             current->GetLightmapsMode())));
        // The offset is the count before appending. With 2 current and 3 loaded lightmaps, a
        // renderer's index 1 becomes 3, which is where the second loaded lightmap lands; appending
        // first would give 6.
        PatchRendererLightmapIndices(queue, int(current->GetLightmaps().size()));
        current->AppendLightmaps(loaded->GetLightmaps());
    }
    DestroySingleObject(loaded);
}

void PostLoadLevelAdditive(const std::string& path, AwakeFromLoadQueue& queue)
{
    // The current scene stays, so no managers are switched and no cleanup runs. The merge needs
    // the queue still filled to find the new renderers and settings; IntegrateMainThread clears it
    // only afterwards.
    queue.RegisterObjectInstanceIDs();
    CompleteAwakeSequence(path.c_str(), queue, 1);
    MergeLightmapData(queue);
}
}  // namespace

LevelLoading& GetLevelLoading()
{
    return gLevelLoading;
}

void SetLateBoundLevelFunction(LateBoundLevelFunction function)
{
    gLateBoundLevel = function;
}

void SetLevelPreloadCollector(LevelPreloadCollector collector)
{
    gLevelPreloadCollector.store(collector);
}

void LevelLoading::ResetLoadLevel(int index)
{
    // Forgets the kept objects as well as the level, so nothing registered before survives the
    // next unload by way of this list.
    dontDestroyOnLoad.clear();
    loadedLevel = index;
    loadedLevelPath.clear();
    fromAssetBundle = false;
    currentAssetBundleSceneName.clear();
    pendingAssetBundleSceneName.clear();
}

void DontDestroyOnLoad(Object& object)
{
    // The identifier is kept, not the pointer, so LoadLevel can tell when the object has been
    // destroyed. A second entry for the same object changes nothing, as its references are already
    // flagged by then.
    gLevelLoading.dontDestroyOnLoad.push_back(object.GetInstanceID());
}

int PlayerGetLoadedLevel()
{
    return gLevelLoading.loadedLevel;
}

std::string PlayerGetLoadedLevelName()
{
    if (gLevelLoading.loadedLevel >= 0)
        return GetBuildSettingsPtr() != nullptr ? GetBuildSettings().GetLevelName(gLevelLoading.loadedLevel) : "";
    if (gLevelLoading.fromAssetBundle)
        return gLevelLoading.currentAssetBundleSceneName;
    return std::string();
}

bool GetLevelAndAssetPath(const std::string& levelName, int levelIndex, std::string& levelPath,
                          std::string& assetPath, int& loadLevelIndex)
{
    levelPath.clear();
    assetPath.clear();
    loadLevelIndex = -1;
    // Index -1 means look up by name. The late-bound function is asked first, so a scene it knows
    // wins over a build settings level of the same name. Success then leaves loadLevelIndex at -1,
    // which LevelLoading::LoadLevel takes as the sign of an asset bundle scene.
    if (levelIndex == -1)
    {
        std::string scenePath;
        if (gLateBoundLevel != nullptr && gLateBoundLevel(levelName, scenePath))
        {
            levelPath = scenePath;
            assetPath = scenePath + ".sharedAssets";
            // Kept pending because the load finishes later; until then the current scene's name
            // must still be the answer.
            gLevelLoading.pendingAssetBundleSceneName = levelName;
            return true;
        }
        levelIndex = GetBuildSettingsPtr() != nullptr ? GetBuildSettings().GetLevelIndex(levelName.c_str()) : -1;
    }
    const std::string candidate = GetBuildSettingsPtr() != nullptr ? GetBuildSettings().GetLevelPathName(levelIndex) : "";
    // The file must exist as well as be listed. Index 3 gives "sharedassets3.assets".
    if (!candidate.empty() && IsFileCreated(candidate.c_str()))
    {
        levelPath = candidate;
        loadLevelIndex = levelIndex;
        char shared[64];
        std::snprintf(shared, sizeof(shared), "sharedassets%d.assets", levelIndex);
        assetPath = shared;
        return true;
    }
    char text[512];
    std::snprintf(text, sizeof(text),
                  "Level '%s' (%d) couldn't be loaded because it has not been added to the build settings.\n"
                  "To add a level to the build settings use the menu File->Build Settings...",
                  levelName.c_str(), levelIndex);
    ErrorString(text);
    return false;
}

// Appends identifiers, not pointers, because destroying one object can take others on the list
// with it.
void CollectSceneGameObjects(std::vector<int32_t>& out)
{
    std::vector<Object*> objects;
    Object::FindObjectsOfType(ClassID_GameObject, &objects, false);
    for (Object* object : objects)
    {
        if (IsSceneGameObject(*object))
            out.push_back(object->GetInstanceID());
    }
}

void UnloadGameScene()
{
    const uint64_t start = GetProfileTicks();
    std::vector<int32_t> collected;
    CollectSceneGameObjects(collected);
    for (int32_t instanceID : collected)
    {
        auto* gameObject = static_cast<GameObject*>(Object::IDToPointer(instanceID));
        if (gameObject == nullptr)
            continue;
        auto* transform = static_cast<Transform*>(gameObject->QueryComponentImplementation(ClassID_Transform));
        // Roots go first, so that a hierarchy is destroyed from its top. The second pass takes
        // what is left, for example a child whose parent carries the don't-save flag but which
        // does not carry it itself.
        if (transform == nullptr || transform->GetParent() == nullptr)
            DestroyObjectHighLevel(gameObject);
    }
    for (int32_t instanceID : collected)
    {
        if (Object* object = Object::IDToPointer(instanceID))
            DestroyObjectHighLevel(object);
    }
    std::vector<int32_t> managers;
    CollectLevelGameManagers(managers, false);
    for (int32_t instanceID : managers)
    {
        if (Object* manager = Object::IDToPointer(instanceID))
            DestroyObjectHighLevel(manager);
    }
    GlobalCallbacks::Get().didUnloadScene.Invoke();
    printf_console("UnloadTime: %f ms\n", double(GetProfileTime(GetProfileTicks() - start)) / 1e6);
}

void LevelLoading::LoadLevel(int index, const std::string& path, AwakeFromLoadQueue& queue)
{
    KeyboardOnScreen::Hide();
    // Everything a kept object references survives the unload with it.
    std::vector<Object*> marked;
    // Entries whose object is gone are dropped by moving the last one into their place, and i
    // stays so that the moved one is examined too.
    for (size_t i = 0; i < dontDestroyOnLoad.size();)
    {
        Object* kept = PPtr<Object>::FromInstanceID(dontDestroyOnLoad[i]);
        if (kept == nullptr)
        {
            dontDestroyOnLoad[i] = dontDestroyOnLoad.back();
            dontDestroyOnLoad.pop_back();
            continue;
        }
        // Strong references only: the owner links of components and children.
        std::set<int32_t> referenced;
        CollectPPtrs(kept->GetInstanceID(), referenced, [](int32_t id) -> Object* { return PPtr<Object>::FromInstanceID(id); });
        for (int32_t instanceID : referenced)
        {
            Object* object = PPtr<Object>::FromInstanceID(instanceID);
            // Only objects without the flag are flagged and remembered, so the loop after the
            // unload takes it off those alone; an object that carried it from the start keeps it.
            if (object != nullptr && (object->GetHideFlags() & Object::kHideFlagDontSave) == 0)
            {
                object->SetHideFlags(object->GetHideFlags() | Object::kHideFlagDontSave);
                marked.push_back(object);
            }
        }
        ++i;
    }
    if (IAudio* audio = GetIAudio())
        audio->PauseVideoTextures();
    UnloadGameScene();
    // Without this, the objects would also survive later unloads in which no kept object refers to
    // them.
    for (Object* object : marked)
    {
        if (Object::IDToPointer(object->GetInstanceID()) == object)
            object->SetHideFlags(object->GetHideFlags() & ~Object::kHideFlagDontSave);
    }
    // Set before the awake, so code that runs there and asks for the loaded level gets the new
    // one.
    loadedLevel = index;
    loadedLevelPath = path;
    fromAssetBundle = false;
    if (index < 0)
    {
        // The name GetLevelAndAssetPath left pending becomes current, and is cleared so no later
        // load can take it up.
        fromAssetBundle = true;
        currentAssetBundleSceneName = pendingAssetBundleSceneName;
        pendingAssetBundleSceneName.clear();
    }
    CompletePreloadManagerLoadLevel(path, queue);
    MessageData data;
    data.SetInt(index);
    SendMessageToEveryone(kLevelWasLoaded, data);
    GlobalCallbacks::Get().levelLoadRandomReset.Invoke();
    if (TimeManager* time = GetTimeManagerPtr())
        time->DidFinishLoadingLevel();
}

// --- The operation ---

LoadLevelOperation::LoadLevelOperation(const std::string& levelPath, const std::string& assetPath, int levelIndex,
                                       LoadingMode mode, bool mustCompleteNextFrame)
    : m_LevelPath(levelPath),
      m_AssetPath(assetPath),
      m_Mode(mode),
      m_LevelIndex(levelIndex),
      m_MustCompleteNextFrame(mustCompleteNextFrame)
{
    // The label must match the one the destructor frees with.
    m_AwakeQueue = NewWithLabel<AwakeFromLoadQueue>(kMemSerialization, kMemSerialization);
}

LoadLevelOperation::~LoadLevelOperation()
{
    DeleteWithLabel(m_AwakeQueue, kMemSerialization);
}

LoadLevelOperation* LoadLevelOperation::LoadLevel(const std::string& levelPath, const std::string& assetPath,
                                                  int levelIndex, LoadingMode mode, bool mustCompleteNextFrame)
{
    auto* operation = NewAsyncOperation<LoadLevelOperation>(levelPath, assetPath, levelIndex, mode, mustCompleteNextFrame);
    GetPreloadManager().AddToQueue(operation);
    // Queued behind the level, the unload can find assets that only the old scene used. An
    // additive load keeps the old scene, so it asks for none.
    if (mode == kLoadLevel)
        CreateUnloadUnusedAssetsOperation(true)->Release();
    return operation;
}

void LoadLevelOperation::Perform()
{
    NotifyProceduralLoadStarted();
    PersistentManager& persistent = GetPersistentManager();
    if (!m_AssetPath.empty() && IsFileCreated(m_AssetPath.c_str()))
    {
        // A preload table is looked for as object 1 of the asset file. Its class is checked first,
        // since the file may hold something else there.
        const int32_t preloadID = persistent.GetInstanceIDFromPathAndFileID(m_AssetPath.c_str(), 1);
        if (persistent.GetSerializedClassID(preloadID) == ClassID_PreloadData)
        {
            LockObjectCreation();
            Object* found = Object::IDToPointer(preloadID);
            std::vector<int32_t> list;
            std::vector<std::string> bundleNames;
            // Copied under the lock: the main thread may destroy a loaded one.
            if (auto* preload = dynamic_cast<PreloadData*>(found))
                CopyPreloadData(*preload, list, bundleNames);
            UnlockObjectCreation();
            if (found == nullptr)
            {
                if (auto* preload = dynamic_cast<PreloadData*>(persistent.ReadObjectThreaded(preloadID)))
                    CopyPreloadData(*preload, list, bundleNames);
            }
            // The pointer is read once, so the test and the call use the same collector even if
            // another thread sets a new one.
            if (LevelPreloadCollector collector = gLevelPreloadCollector.load(); collector != nullptr && !list.empty())
                collector(bundleNames, list);
            m_PreloadList.assign(list.data(), list.data() + list.size());
        }
    }

    std::vector<int64_t> chosenFileIDs;
    std::vector<int32_t> chosenClassIDs;
    if (!m_LevelPath.empty())
    {
        persistent.Lock();
        std::vector<int64_t> fileIDs;
        std::vector<int32_t> classIDs;
        persistent.GetAllFileIDsAndClassIDsFromPath(m_LevelPath.c_str(), fileIDs, classIDs);
        for (size_t i = 0; i < fileIDs.size() && i < classIDs.size(); ++i)
        {
            const int32_t classID = classIDs[i];
            if (Object::IsDerivedFromClassID(classID, ClassID_GlobalGameManager))
                continue;
            // An additive scene must not replace the level managers. Its lightmap settings are
            // still read for MergeLightmapData, and its navigation settings pass as well.
            if (m_Mode == kLoadLevelAdditive && Object::IsDerivedFromClassID(classID, ClassID_LevelGameManager) &&
                classID != ClassID_LightmapSettings && classID != ClassID_NavMeshSettings)
                continue;
            chosenFileIDs.push_back(fileIDs[i]);
            chosenClassIDs.push_back(classID);
        }
        persistent.Unlock();
    }

    LoadProgress record;
    // Reading fills the progress up to 0.9; the rest comes when IntegrateMainThread is done. With
    // 200 preloaded and 50 scene objects the item count is 250; the asset file's other objects are
    // not in it.
    record.progress = &GetProgressField();
    record.totalProgress = 0.9f;
    record.itemCount = float(m_PreloadList.size() + chosenFileIDs.size());
    record.userData = &awakeQueue;
    record.callback = &AddToTimeSliceAwakeFromLoadQueueProgressCallback;

    // Held over all the reads and both extractions, so that nobody else who takes this lock can
    // come in between.
    persistent.Lock();
    if (!m_PreloadList.empty())
        persistent.LoadObjectsThreaded(m_PreloadList.data(), int(m_PreloadList.size()), record);
    // A missing asset file is recorded and the level is still read; an empty path is no failure.
    if (!m_AssetPath.empty() && IsFileCreated(m_AssetPath.c_str()))
        persistent.LoadFileCompletelyThreaded(m_AssetPath.c_str(), nullptr, nullptr, -1, false, record);
    else if (!m_AssetPath.empty())
        RecordDataFileFailure(PathToAbsolutePath(m_AssetPath.c_str()).c_str(), "missing");
    if (!chosenFileIDs.empty())
    {
        // The first scene's objects in "mainData" are scene objects like a
        // level's: read as assets, its game objects would never be active.
        std::vector<int32_t> instanceIDs(chosenFileIDs.size(), 0);
        persistent.LoadFileCompletelyThreaded(m_LevelPath.c_str(), chosenFileIDs.data(), instanceIDs.data(),
                                              int(chosenFileIDs.size()), true, record);
        // These objects leave for the operation's own queue, to awake together on the main thread.
        // It must come before the extraction below, which takes what is left.
        persistent.ExtractAwakeFromLoadQueue(instanceIDs.data(), int(instanceIDs.size()), *m_AwakeQueue);
    }
    // Whatever else finished reading joins the time-sliced awake.
    dynamic_array<int32_t> waiting(kMemTempAlloc);
    persistent.ExtractTimeSliceAwakeFromLoadQueue(waiting);
    for (int32_t instanceID : waiting)
        awakeQueue.Add(instanceID);
    // The first scene's files stay open with the global managers of "mainData".
    if (m_Mode != kLoadMainData)
    {
        for (const std::string* path : {&m_LevelPath, &m_AssetPath})
        {
            if (!path->empty() && !persistent.HasMemoryOrCachedSerializedFile(path->c_str()))
                persistent.UnloadStream(path->c_str(), false);
        }
    }
    persistent.Unlock();
    SetProgress(0.9f);
}

void LoadLevelOperation::IntegrateMainThread()
{
    LoadOperation::IntegrateMainThread();
    switch (m_Mode)
    {
        case kLoadLevel:
            gLevelLoading.LoadLevel(m_LevelIndex, m_LevelPath, *m_AwakeQueue);
            break;
        case kLoadLevelAdditive:
            PostLoadLevelAdditive(m_LevelPath, *m_AwakeQueue);
            break;
        case kLoadMainData:
            CompletePreloadMainData(*m_AwakeQueue);
            break;
    }
    // Cleared only after the mode's work, which reads the queue to the end.
    m_PreloadList.clear();
    m_AwakeQueue->Clear();
    SetProgress(1.0f);
}
