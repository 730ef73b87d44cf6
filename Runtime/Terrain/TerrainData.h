// The terrain data asset (class 156): the heightmap, the texture layers, the
// detail layers and the trees, and the game objects whose terrains use it,
// which it tells of its changes.
#pragma once

#include <cstdint>
#include <set>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/Heightmap.h"
#include "Runtime/Terrain/SplatDatabase.h"
#include "Runtime/Terrain/TreeDatabase.h"

class Texture2D;

class TerrainData : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID_TerrainData;
    using Super = NamedObject;
    static void RegisterClass() { RegisterObjectClass<TerrainData>("TerrainData", false); }

    // The engine message argument "TerrainChangedFlags".
    enum ChangedFlags : int32_t
    {
        kTerrainChangedHeightmap = 1,
        kTerrainChangedTreeInstances = 2,
        kTerrainChangedHeightmapError = 4,
        kTerrainChangedFlushEverything = 8,
        kTerrainChangedDirtyDetails = 16,
        kTerrainChangedWillBeDestroyed = 256,
    };

    TerrainData(MemLabelId label, ObjectCreationMode mode);
    ~TerrainData() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void AwakeFromLoadThreaded() override;
    void CheckConsistency() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const ObjectTransferRedirects<TerrainData> kTransferRedirects;

    SplatDatabase& GetSplatDatabase() { return m_SplatDatabase; }
    TreeDatabase& GetTreeDatabase() { return m_TreeDatabase; }
    DetailDatabase& GetDetailDatabase() { return m_DetailDatabase; }
    Heightmap& GetHeightmap() { return m_Heightmap; }
    const Heightmap& GetHeightmap() const { return m_Heightmap; }

    // A null game object counts as instance identifier 0.
    void AddUser(Ludra::GameObject* user);
    void RemoveUser(Ludra::GameObject* user);
    bool HasUser(Ludra::GameObject* user) const;
    size_t GetUserCount() const { return m_Users.size(); }
    void NotifyUsers(int32_t flags);

private:
    SplatDatabase m_SplatDatabase;
    TreeDatabase m_TreeDatabase;
    DetailDatabase m_DetailDatabase;
    Heightmap m_Heightmap;
    std::set<PPtr<Ludra::GameObject>> m_Users;
};

void RegisterClass_TerrainData();

// A texture for the loading thread: it gets no instance identifier, so
// nothing else sees it before the main thread registers it; null when the
// class cannot be made.
Texture2D* ProduceUnregisteredTexture2D();
