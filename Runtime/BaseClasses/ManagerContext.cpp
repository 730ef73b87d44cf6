#include "Runtime/BaseClasses/ManagerContext.h"

#include <algorithm>
#include <map>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
ManagerContext gContext;

const char* const kSlotClassNames[ManagerContext::kManagerCount] = {
    "PlayerSettings",     "InputManager",          "TagManager",         "AudioManager",
    "ScriptMapper",       "KeltoManager",          "GraphicsSettings",   "TimeManager",
    "DelayedCallManager", "PhysicsManager",        "BuildSettings",      "QualitySettings",
    "ResourceManager",    "NetworkManager",        "MasterServerInterface", "NavMeshAreas",
    "Physics2DSettings",  "RuntimeInitializeOnLoadManager", "SceneSettings", "RenderSettings",
    "HaloManager",        "LightmapSettings",      "NavMeshSettings",
};

bool ValidSlot(int slot)
{
    return slot >= 0 && slot < ManagerContext::kManagerCount;
}

Object* CreateManagerFromCode(int32_t classID)
{
    Object* manager = Object::Produce(classID, 0, kMemBaseObject, kCreateAndRegister);
    if (manager == nullptr)
        return nullptr;
    manager->Reset();
    manager->AwakeFromLoad(kDefaultAwakeFromLoad);
    manager->SetName(Object::ClassIDToString(classID));
    return manager;
}

void LoadedGameManagers(std::vector<Object*>& out)
{
    Object::FindObjectsOfType(ClassID_GameManager, &out, true);
}
}  // namespace

void ManagerContext::InitializeClasses()
{
    for (int i = 0; i < kManagerCount; ++i)
        m_ManagerClassIDs[i] = -1;
    for (int i = 0; i < kManagerCount; ++i)
        m_ManagerClassIDs[i] = Object::StringToClassID(kSlotClassNames[i]);
}

const char* GetManagerContextSlotClassName(int slot)
{
    return ValidSlot(slot) ? kSlotClassNames[slot] : "";
}

void ManagerContextInitializeClasses()
{
    gContext.InitializeClasses();
}

const ManagerContext& GetManagerContext()
{
    return gContext;
}

Object* GetManagerFromContext(int slot)
{
    return ValidSlot(slot) ? gContext.m_Managers[slot] : nullptr;
}

Object* GetManagerPtrFromContext(int slot)
{
    return GetManagerFromContext(slot);
}

Object* GetGameManagerIfExists(int slot)
{
    return GetManagerFromContext(slot);
}

void SetManagerPtrInContext(int slot, Object* manager)
{
    if (ValidSlot(slot))
        gContext.m_Managers[slot] = manager;
}

bool IsManagerContextAvailable(int slot)
{
    return GetManagerFromContext(slot) != nullptr;
}

void GameManager::MainThreadCleanup()
{
    Super::MainThreadCleanup();
    for (Object*& slot : gContext.m_Managers)
    {
        if (slot == this)
            slot = nullptr;
    }
}

void RegisterClass_GameManager()
{
    RegisterInitializeClassCallback(ClassID_GameManager, &GameManager::RegisterClass, nullptr, nullptr, nullptr);
}

void RegisterClass_GlobalGameManager()
{
    RegisterInitializeClassCallback(ClassID_GlobalGameManager, &GlobalGameManager::RegisterClass, nullptr, nullptr,
                                    nullptr);
}

void RegisterClass_LevelGameManager()
{
    RegisterInitializeClassCallback(ClassID_LevelGameManager, &LevelGameManager::RegisterClass, nullptr, nullptr,
                                    nullptr);
}

// --- Loading ---

void ExtractGlobalManagers(const char* path, GlobalManagerMap& out)
{
    out.clear();
    PersistentManagerInterface* persistent = GetPersistentManagerInterface();
    if (persistent == nullptr)
        return;
    persistent->Lock();
    std::vector<int64_t> fileIDs;
    std::vector<int32_t> classIDs;
    persistent->GetAllFileIDsAndClassIDsFromPath(path, fileIDs, classIDs);
    const size_t count = std::min(fileIDs.size(), classIDs.size());
    for (size_t i = 0; i < count; ++i)
    {
        if (Object::IsDerivedFromClassID(classIDs[i], ClassID_GlobalGameManager))
            out.emplace_back(classIDs[i], persistent->GetInstanceIDFromPathAndFileID(path, fileIDs[i]));
    }
    persistent->Unlock();
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

Object* LoadManager(const GlobalManagerMap& managers, int32_t classID)
{
    auto it = std::lower_bound(managers.begin(), managers.end(), classID,
                               [](const auto& entry, int32_t id) { return entry.first < id; });
    if (it == managers.end() || it->first != classID)
        return nullptr;
    return PPtr<Object>::FromInstanceID(it->second);
}

std::string PlayerLoadSettingsAndInput(const char* path)
{
    static const int kPreloadSlots[] = {ManagerContext::kPlayerSettings,   ManagerContext::kInputManager,
                                        ManagerContext::kBuildSettings,    ManagerContext::kGraphicsSettings,
                                        ManagerContext::kQualitySettings,  ManagerContext::kRuntimeInitializeOnLoadManager};
    GlobalManagerMap managers;
    ExtractGlobalManagers(path, managers);
    for (int i = 0; i < 6; ++i)
    {
        const int slot = kPreloadSlots[i];
        const int32_t classID = gContext.m_ManagerClassIDs[slot];
        Object* manager = LoadManager(managers, classID);
        gContext.m_Managers[slot] = manager;
        if (manager == nullptr || classID < 0 || !manager->IsDerivedFrom(classID))
        {
            char text[128];
            std::snprintf(text, sizeof(text), "Could..... not preload global game manager #%i   i=%i", slot, i);
            return text;
        }
    }
    return std::string();
}

std::string PlayerLoadGlobalManagers(const char* path, std::vector<int32_t>* madeFromCode)
{
    GlobalManagerMap managers;
    ExtractGlobalManagers(path, managers);
    for (int slot = 0; slot < ManagerContext::kGlobalManagerCount; ++slot)
    {
        const int32_t classID = gContext.m_ManagerClassIDs[slot];
        if (classID == -1)
        {
            gContext.m_Managers[slot] = nullptr;
            continue;
        }
        Object* manager = LoadManager(managers, classID);
        if (manager == nullptr)
        {
            manager = CreateManagerFromCode(classID);
            printf_console("Loading manager failed, creating from code %d\n", classID);
            if (madeFromCode != nullptr)
                madeFromCode->push_back(classID);
        }
        gContext.m_Managers[slot] = manager;
    }
    const std::string error = ResetManagerContextFromLoaded();
    if (!error.empty())
        return "PlayerLoadGlobalManagers: " + error + "\n";
    if (PersistentManagerInterface* persistent = GetPersistentManagerInterface())
        persistent->DoneLoadingManagers();
    else
        Object::DoneLoadingManagers();
    return std::string();
}

std::string ResetManagerContextFromLoaded()
{
    std::vector<Object*> loaded;
    LoadedGameManagers(loaded);
    std::string error;
    for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
    {
        const int32_t classID = gContext.m_ManagerClassIDs[slot];
        gContext.m_Managers[slot] = nullptr;
        if (classID == -1)
            continue;
        Object* found = nullptr;
        int count = 0;
        for (Object* object : loaded)
        {
            if (object->IsDerivedFrom(classID))
            {
                found = object;
                ++count;
            }
        }
        if (count == 1)
            gContext.m_Managers[slot] = found;
        else if (slot < ManagerContext::kGlobalManagerCount)
            error += (count == 0 ? " Missing " : " Too many instances of ") + std::string(kSlotClassNames[slot]);
    }
    return error;
}

std::vector<int32_t> LoadManagersFromLoadedObjects()
{
    std::vector<int32_t> doubled;
    std::vector<Object*> loaded;
    LoadedGameManagers(loaded);
    std::map<int32_t, std::vector<Object*>> byClass;
    for (Object* object : loaded)
        byClass[object->GetClassID()].push_back(object);
    for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
    {
        const int32_t classID = gContext.m_ManagerClassIDs[slot];
        if (classID == -1)
        {
            gContext.m_Managers[slot] = nullptr;
            continue;
        }
        auto it = byClass.find(classID);
        if (it == byClass.end() || it->second.empty())
        {
            gContext.m_Managers[slot] = CreateManagerFromCode(classID);
            continue;
        }
        if (it->second.size() > 1)
        {
            ErrorString(std::string("Multiple managers are loaded of type: ") + kSlotClassNames[slot]);
            for (Object* manager : it->second)
                doubled.push_back(manager->GetInstanceID());
        }
        // The one with the lowest instance identifier is kept.
        gContext.m_Managers[slot] = it->second.front();
    }
    return doubled;
}

void CollectLevelGameManagers(std::vector<int32_t>& out, bool onlyWrittenForBuild)
{
    for (Object* manager : gContext.m_Managers)
    {
        if (manager == nullptr || !manager->IsDerivedFrom(ClassID_LevelGameManager))
            continue;
        if (onlyWrittenForBuild && !static_cast<LevelGameManager*>(manager)->ShouldWriteForBuild())
            continue;
        out.push_back(manager->GetInstanceID());
    }
}

void DestroyLevelManagers()
{
    std::vector<int32_t> managers;
    CollectLevelGameManagers(managers, false);
    for (int32_t instanceID : managers)
        DestroySingleObject(Object::IDToPointer(instanceID));
}
