// The navigation configuration: the project's table of 32 areas with their
// names and costs, the scene's settings object that names its baked data and
// loads it (also the data additive levels bring) when the scene wakes, and an
// empty stand-in for the old asset format so old references read and report.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Runtime/AI/NavMeshData.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"

struct NavMeshAreaData
{
    std::string name;
    float cost = 0.0f;
    static const char* GetTypeString() { return "NavMeshAreaData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class NavMeshAreas final : public GlobalGameManager
{
public:
    static constexpr int32_t kClassID = ClassID_NavMeshAreas;
    static const int kAreaCount = 32;
    using Super = GlobalGameManager;
    static const ObjectTransferRedirects<NavMeshAreas> kTransferRedirects;
    static void RegisterClass();

    NavMeshAreas(MemLabelId label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void Reset() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Logs "Index out of bounds" and gives 0 past the last area.
    float GetAreaCost(unsigned area) const;
    void SetAreaCost(unsigned area, float cost);
    const std::string& GetAreaName(unsigned area) const { return m_Areas[area < kAreaCount ? area : 0].name; }

private:
    NavMeshAreaData m_Areas[kAreaCount];
};

class NavMeshObsolete final : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID_NavMeshObsolete;
    using Super = NamedObject;
    static const ObjectTransferRedirects<NavMeshObsolete> kTransferRedirects;
    static void RegisterClass() { RegisterObjectClass<NavMeshObsolete>("NavMeshObsolete", false); }

    NavMeshObsolete(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void MainThreadCleanup() override {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
};

class NavMeshSettings final : public LevelGameManager
{
public:
    static constexpr int32_t kClassID = ClassID_NavMeshSettings;
    using Super = LevelGameManager;
    static const ObjectTransferRedirects<NavMeshSettings> kTransferRedirects;
    static void RegisterClass();
    static void InitializeClass();
    static void CleanupClass();

    NavMeshSettings(MemLabelId label, ObjectCreationMode mode);
    ~NavMeshSettings() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override {}
    bool ShouldWriteForBuild() const override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void LoadNavMeshData(const std::string& levelName, NavMeshData& data);
    void AcquireNavMeshData(const std::string& levelName, NavMeshSettings& other);
    void UnloadNavMeshData();

    void SetNavMeshData(NavMeshData* data) { m_NavMeshData = data; }
    NavMeshData* GetNavMeshData() const { return m_NavMeshData; }
    const std::map<std::string, int>& GetLoadedLevels() const { return m_Loaded; }

    static int GetLiveCount() { return s_LiveCount; }
    // The settings object of the open scene, other than the one given.
    static NavMeshSettings* GetSceneSettings(const NavMeshSettings* other);

private:
    PPtr<NavMeshData> m_NavMeshData;
    std::map<std::string, int> m_Loaded;
    bool m_Live = true;
    static int s_LiveCount;
};

NavMeshAreas* GetNavMeshAreasPtr();
NavMeshSettings* GetNavMeshSettingsPtr();

void RegisterClass_NavMeshAreas();
void RegisterClass_NavMeshObsolete();
void RegisterClass_NavMeshSettings();
