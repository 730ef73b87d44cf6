// The fixed table of 23 manager slots: 0-17 global managers, 18-22 level
// managers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>


class Object;

struct ManagerContext
{
    enum Slot : int
    {
        kPlayerSettings = 0,
        kInputManager,
        kTagManager,
        kAudioManager,
        kScriptMapper,
        kKeltoManager,
        kGraphicsSettings,
        kTimeManager,
        kDelayedCallManager,
        kPhysicsManager,
        kBuildSettings,
        kQualitySettings,
        kResourceManager,
        kNetworkManager,
        kMasterServerInterface,
        kNavMeshAreas,
        kPhysics2DSettings,
        kRuntimeInitializeOnLoadManager,
        kGlobalManagerCount,
        kSceneSettings = kGlobalManagerCount,
        kRenderSettings,
        kHaloManager,
        kLightmapSettings,
        kNavMeshSettings,
        kManagerCount,
    };

    Object* m_Managers[kManagerCount];
    int32_t m_ManagerClassIDs[kManagerCount];

    void InitializeClasses();
};

// The class name of each slot.
const char* GetManagerContextSlotClassName(int slot);

void ManagerContextInitializeClasses();
const ManagerContext& GetManagerContext();
Object* GetManagerFromContext(int slot);
Object* GetManagerPtrFromContext(int slot);
Object* GetGameManagerIfExists(int slot);
void SetManagerPtrInContext(int slot, Object* manager);
bool IsManagerContextAvailable(int slot);

// Class identifier -> instance identifier of the global managers of a file.
using GlobalManagerMap = std::vector<std::pair<int32_t, int32_t>>;

std::string PlayerLoadSettingsAndInput(const char* path);
// Managers the file lacks are made from code; their class identifiers go
// into madeFromCode when given.
std::string PlayerLoadGlobalManagers(const char* path, std::vector<int32_t>* madeFromCode = nullptr);
void ExtractGlobalManagers(const char* path, GlobalManagerMap& out);
Object* LoadManager(const GlobalManagerMap& managers, int32_t classID);
std::string ResetManagerContextFromLoaded();
// Fills every slot from the loaded managers after a level load; the awake
// of the load queue's managers runs before this. Returns every manager of a
// kind that was loaded more than once (the kept one first).
std::vector<int32_t> LoadManagersFromLoadedObjects();
void CollectLevelGameManagers(std::vector<int32_t>& out, bool onlyWrittenForBuild);
void DestroyLevelManagers();
