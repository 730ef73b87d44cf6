// Realtime GI fixtures: the class start-up, a scene's lightmap and render
// settings in the context with realtime GI turned on after the load (the
// loaded settings turn it off), a temporary GI folder, and a scene mapping
// of systems sharing atlases.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Runtime/GI/Enlighten/HLRTThreadGroup.h"
#include "Runtime/GI/EnvironmentInput.h"
#include "Runtime/Graphics/BakedLighting/LightmapSettings.h"
#include "Runtime/Graphics/BakedLighting/LightProbes.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Interfaces/ITerrainManager.h"
#include "Runtime/VirtualFileSystem/VirtualFileSystem.h"
#include "Tests/Runtime/Camera/CameraClassesSupport.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "tools/assetwriter/AssetWriter/GIDataWriter.h"

namespace gitest
{
class Environment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        InstallRealtimeGI();
        RegisterClass_LightProbes();
        RegisterClass_LightmapSettings();
        cameratest::StartCameraClasses();
    }
};
inline ::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new Environment);

struct SystemPlace
{
    int32_t atlas = 0;
    int32_t x = 0, y = 0;
};

class GITest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testlog::Clear();
        SetLogEntryHandler(&testlog::Record<false>);
        InstallRecordingGfxDevice();
        m_Render = &Produce<RenderSettings>();
        SetManagerPtrInContext(ManagerContext::kRenderSettings, m_Render);
        m_Settings = &Produce<LightmapSettings>();
        SetManagerPtrInContext(ManagerContext::kLightmapSettings, m_Settings);
        m_Settings->AwakeFromLoad(kDefaultAwakeFromLoad);
        m_Settings->SetGIMode(1);
        m_Settings->GetGISettingsMutable().m_EnableRealtimeLightmaps = true;
        m_Settings->GetGISettingsMutable().m_EnableBakedLightmaps = false;
        m_Settings->SetRuntimeCPUUsage(25);
        std::string pattern = ::testing::TempDir() + "ludra_gi_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << pattern;
        m_Folder = pattern;
        FileSystem::Start();
        Runtime().Clear();
        Runtime().SetProcessorCount(4);
    }
    void TearDown() override
    {
        Runtime().Clear();
        m_Settings->SetLightProbes(nullptr);
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroySingleObject(*it);
        SetManagerPtrInContext(ManagerContext::kLightmapSettings, nullptr);
        SetManagerPtrInContext(ManagerContext::kRenderSettings, nullptr);
        DestroyRealGfxDevice();
        SetLogEntryHandler(nullptr);
        FileSystem::Shutdown();
        std::filesystem::remove_all(m_Folder);
    }
    template <class T>
    T& Produce()
    {
        T* object = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        object->Reset();
        m_Objects.push_back(object);
        return *object;
    }
    static EnlightenRuntimeManager& Runtime() { return *EnlightenRuntimeManager::Get(); }

    // Writes each system's files and maps them: system i at places[i] in
    // atlas places[i].atlas of `atlasSize` texels; no renderers, unless the
    // systems are the chunks of a terrain (chunksX by chunksY from the
    // first), which is then the first system's one renderer (a texture
    // stands in for it: the mapping needs only its id).
    std::vector<Hash128> MapSystems(const std::vector<GISystemFixture>& systems, const std::vector<SystemPlace>& places,
                                    int32_t atlasSize, int32_t chunksX = 0, int32_t chunksY = 0)
    {
        std::vector<Hash128> hashes;
        dynamic_array<EnlightenSystemInformation> infos;
        int32_t atlases = 0;
        for (size_t i = 0; i < systems.size(); ++i)
        {
            const Hash128 hash = WriteGISystem(m_Folder, systems[i]);
            hashes.push_back(hash);
            EnlightenSystemInformation info;
            info.atlasIndex = places[i].atlas;
            info.atlasOffsetX = places[i].x;
            info.atlasOffsetY = places[i].y;
            info.inputSystemHash = GuidToHash128(systems[i].guid);
            info.radiositySystemHash = hash;
            infos.push_back(info);
            atlases = std::max(atlases, places[i].atlas + 1);
        }
        dynamic_array<EnlightenSystemAtlasInformation> atlasInfos;
        for (int32_t a = 0; a < atlases; ++a)
        {
            EnlightenSystemAtlasInformation atlas;
            atlas.atlasSize = atlasSize;
            atlas.atlasHash.bytes[0] = uint8_t(0xA0 + a);
            for (size_t i = 0; i < places.size(); ++i)
            {
                if (places[i].atlas == a)
                {
                    atlas.firstSystemId = int32_t(i);
                    break;
                }
            }
            atlasInfos.push_back(atlas);
        }
        dynamic_array<EnlightenRendererInformation> renderers;
        dynamic_array<EnlightenTerrainChunksInformation> terrains;
        if (chunksX > 0 && chunksY > 0)
        {
            EnlightenRendererInformation terrain;
            terrain.renderer = &Produce<Texture2D>();
            renderers.push_back(terrain);
            infos[0].rendererSize = 1;
            EnlightenTerrainChunksInformation chunks;
            chunks.numChunksInX = chunksX;
            chunks.numChunksInY = chunksY;
            terrains.push_back(chunks);
        }
        EXPECT_TRUE(m_Settings->GetEnlightenSceneMappingMutable().SetData(renderers, infos, atlasInfos, terrains));
        return hashes;
    }

    static GISystemFixture Plane(uint32_t id, int32_t size = 4)
    {
        GISystemFixture system;
        system.guid = Geo::GeoGuid{id, 0, 0, 0};
        system.outputWidth = system.outputHeight = size;
        system.albedoWidth = system.albedoHeight = size;
        system.MakeFlatPlane();
        return system;
    }

    // Frames of the runtime until the kit has solved what was sent.
    void SolveFrames()
    {
        Runtime().PostUpdate();
        Runtime().GetUpdateManager()->FlushCommands();
        Runtime().PostUpdate();
        Runtime().GetUpdateManager()->FlushCommands();
    }

    RenderSettings* m_Render = nullptr;
    LightmapSettings* m_Settings = nullptr;
    std::string m_Folder;
    std::vector<Object*> m_Objects;
};

// A terrain module, installed for its life, that takes one object for a
// terrain: its base material, GI proxy mesh, bounds and lightmap placement
// are the test's. The terrain pointer it hands out is a token it is given
// back, never read.
class FakeTerrains final : public ITerrainManager
{
public:
    FakeTerrains() : m_Previous(GetITerrainManager()) { SetITerrainManager(this); }
    ~FakeTerrains() override { SetITerrainManager(m_Previous); }
    FakeTerrains(const FakeTerrains&) = delete;
    FakeTerrains& operator=(const FakeTerrains&) = delete;

    PxHeightField* Heightmap_GetPxHeightField(Heightmap&) const override { return nullptr; }
    Vector3f Heightmap_GetSize(const Heightmap&) const override { return Vector3f(0, 0, 0); }
    bool GetInterpolatedHeight(const Object*, const Vector3f&, const Vector3f&, float&) const override { return false; }
    AABB GetWorldAABB(Ludra::Component&) const override { return bounds; }
    AABB GetWorldAABB(const Terrain&) const override { return bounds; }
    Terrain* AsTerrain(Object& object) const override
    {
        return &object == terrain ? reinterpret_cast<Terrain*>(&object) : nullptr;
    }
    Ludra::Material* TryGetSplatBaseMaterial(Terrain&) const override { return baseMaterial; }
    Mesh* GetEnlightenProxyMesh(Terrain&) const override { return proxyMesh; }
    Vector4f GetDynamicLightmapST(const Terrain&) const override { return dynamicLightmapST; }
    Vector4f GetChunkDynamicUVST(const Terrain&) const override { return chunkDynamicUVST; }

    Object* terrain = nullptr;
    Ludra::Material* baseMaterial = nullptr;
    Mesh* proxyMesh = nullptr;
    AABB bounds = AABB::zero;
    Vector4f dynamicLightmapST = Vector4f(1, 1, 0, 0);
    Vector4f chunkDynamicUVST = Vector4f(1, 1, 0, 0);

private:
    ITerrainManager* m_Previous;
};
}  // namespace gitest
