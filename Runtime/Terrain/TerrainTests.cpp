/*
 * Drives terrain components and their manager against a recording graphics device, checking
 * lightmap indices, material templates, cached renderers, neighbours and registration with the
 * terrain data. The fixture supplies one current camera and a time manager; a test places terrains
 * with MakeTerrain, and Cull() runs the pass that creates or refreshes a renderer entry for the
 * current camera. Entries age in frames, so tests advance time by hand with Frames(). Additive
 * loading is tested from outside, by filling a load queue and invoking the scene-loaded callback.
 */
#include "Runtime/Terrain/Terrain.h"

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/BakedLighting/LightmapSettings.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/Persistent/AwakeFromLoadQueue.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/SplatMaterials.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"
#include "Tests/Runtime/Terrain/TerrainTestSupport.h"

using namespace terraintest;

namespace
{
// A recording device, the terrain module, a time manager whose frames the
// test counts, and one camera current at the origin looking along +z.
class TerrainComponentTest : public TerrainDataFixture<physicstest::PhysicsTest>
{
protected:
    void SetUp() override
    {
        TerrainDataFixture<physicstest::PhysicsTest>::SetUp();
        // The render manager is initialised before the last line here makes a camera current
        // through it, and the time manager is in the context before a test body can cull.
        InstallRecordingGfxDevice();
        RenderManager::InitializeClass();
        InitializeModule_Terrain();
        m_Time = physicstest::MakeObject<TimeManager>();
        SetManagerPtrInContext(ManagerContext::kTimeManager, m_Time);
        camera = &MakeCamera(Vector3f(0, 50, -50));
        GetRenderManager().SetCurrentCamera(camera);
    }
    void TearDown() override
    {
        // Dropped first, so the render manager doesn't hold the camera while the base fixture
        // tears down.
        GetRenderManager().SetCurrentCamera(nullptr);
        TerrainDataFixture<physicstest::PhysicsTest>::TearDown();
        CleanupModule_Terrain();
        // Cleared before the object is destroyed, so the context doesn't keep a dangling time
        // manager.
        SetManagerPtrInContext(ManagerContext::kTimeManager, nullptr);
        DestroySingleObject(m_Time);
        DestroyMeshVertexFormatManager();
        DestroyRealGfxDevice();
    }
    // The new camera isn't made current. A test that wants to cull through it calls
    // SetCurrentCamera itself.
    Camera& MakeCamera(const Vector3f& position)
    {
        auto* c = physicstest::MakeObject<Camera>();
        Object(position).AddComponentInternal(c);
        c->Reset();
        return *c;
    }
    ::Terrain& MakeTerrain(TerrainData* data, const Vector3f& position = Vector3f(0, 0, 0), uint32_t layer = 0)
    {
        // The data is set last, once the terrain has its game object, because terrain data keeps
        // its users by game object. Null data is allowed and gives a terrain that is registered
        // with no data.
        GameObject& go = Object(position, Vector3f(1, 1, 1), layer);
        auto* terrain = physicstest::MakeObject<::Terrain>();
        terrain->Reset();
        go.AddComponentInternal(terrain);
        terrain->SetTerrainData(data);
        return *terrain;
    }
    // Unqualified, Terrain names the helper that returns a TerrainData, which is why the component
    // class is written ::Terrain in these tests.
    TerrainData& Hill() { return Terrain("hill", 1, Vector3f(4, 20, 4)); }
    // The default mask has all 32 bits set, so no layer is left out.
    static void Cull(uint32_t mask = 0xFFFFFFFFu) { GetITerrainManager()->CullAllTerrains(mask); }
    // One Update counts as one frame, the unit in which renderer entries age.
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            m_Time->Update();
    }

    Camera* camera = nullptr;
    TimeManager* m_Time = nullptr;
};

TEST_F(TerrainComponentTest, LightmapIndicesAndScaleOffsets)
{
    ::Terrain& terrain = MakeTerrain(&Hill());
    // 70000 is past the limit, so the call is refused with one logged message and the terrain has
    // no lightmap.
    terrain.SetLightmapIndex(70000, ::Terrain::kStaticLightmap);
    EXPECT_EQ(terrain.GetLightmapIndex(::Terrain::kStaticLightmap), ::Terrain::kNoLightmap);
    EXPECT_EQ(testlog::Count("Lightmap index must be less than 65535"), 1);
    // A shift adds to a valid index: 2 + 3 = 5.
    terrain.SetLightmapIndex(2, ::Terrain::kStaticLightmap);
    terrain.ShiftLightmapIndex(3);
    EXPECT_EQ(terrain.GetLightmapIndex(::Terrain::kStaticLightmap), 5);
    // -1 means no lightmap and is accepted silently, as the unchanged message count below shows.
    // The shift has to skip this marker, or an unlit terrain would end up pointing at some real
    // lightmap.
    terrain.SetLightmapIndex(-1, ::Terrain::kStaticLightmap);
    terrain.ShiftLightmapIndex(3);
    EXPECT_EQ(terrain.GetLightmapIndex(::Terrain::kStaticLightmap), ::Terrain::kNoLightmap);
    EXPECT_EQ(testlog::Count("Lightmap index"), 1);

    terrain.SetLightmapST(Vector4f(2, 3, 0.5f, 0.25f), ::Terrain::kDynamicLightmap);
    terrain.SetDynamicUVST(Vector4f(0.5f, 0.25f, 1, 2));
    // The dynamic UV rectangle is applied first and the lightmap's scale and offset after it.
    // Scales multiply, to 1 and 0.75; the rectangle's offset is scaled before it is added, giving
    // 0.5 + 2 = 2.5 and 0.25 + 6 = 6.25.
    EXPECT_EQ(terrain.GetLightmapSTConsideringDynamicUVRect(::Terrain::kDynamicLightmap),
              Vector4f(2 * 0.5f, 3 * 0.25f, 0.5f + 2 * 1, 0.25f + 3 * 2));
    // The static slot was given no scale or offset and ignores the dynamic rectangle, so it stays
    // at scale 1, offset 0.
    EXPECT_EQ(terrain.GetLightmapSTConsideringDynamicUVRect(::Terrain::kStaticLightmap), Vector4f(1, 1, 0, 0));

    Mesh* proxy = terrain.GetEnlightenProxyMesh();
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->GetVertexCount(), 4u);
    std::vector<uint32_t> indices;
    proxy->GetTriangles(indices);
    // Two triangles over four corners. The shared edge runs 1 to 2 in the first and 2 to 1 in the
    // second, so both wind the same way.
    EXPECT_EQ(indices, (std::vector<uint32_t>{0, 1, 2, 2, 1, 3}));
    // A second request returns the same mesh, so the proxy is kept rather than rebuilt.
    EXPECT_EQ(terrain.GetEnlightenProxyMesh(), proxy);

    // What realtime GI asks of the module for an object it holds by id.
    const ITerrainManager& manager = *GetITerrainManager();
    EXPECT_EQ(manager.AsTerrain(terrain), &terrain);
    // An object that isn't a terrain gives null, so the caller has to test the result.
    EXPECT_EQ(manager.AsTerrain(*proxy), nullptr);
    terrain.SetChunkDynamicUVST(Vector4f(0.5f, 0.5f, 0.5f, 0));
    EXPECT_EQ(manager.GetChunkDynamicUVST(terrain), Vector4f(0.5f, 0.5f, 0.5f, 0));
    // This is the stored value alone, not combined with the rectangle set through SetDynamicUVST
    // above.
    EXPECT_EQ(manager.GetDynamicLightmapST(terrain), Vector4f(2, 3, 0.5f, 0.25f));
}

TEST_F(TerrainComponentTest, OldVersionsChooseTheMaterialTypeByTheTemplate)
{
    // Only whether a template is named matters here.
    const PPtr<Ludra::Material> material = PPtr<Ludra::Material>::FromInstanceID(12345);
    for (bool withTemplate : {true, false})
    {
        ::Terrain& source = MakeTerrain(nullptr);
        if (withTemplate)
            source.SetMaterialTemplate(material);
        ::Terrain& read = MakeTerrain(nullptr);
        // Stamping the root node with version 2 makes the reader treat the data as old. The stored
        // material type then gives way to one derived from the template: 3 when one is named, 1
        // when none is.
        transfertest::SafeReadThroughTree(source, read, [](TypeTree& t) { t.GetNodeMutable(t.Root()).m_Version = 2; });
        EXPECT_EQ(read.GetMaterialType(), withTemplate ? 3 : 1);
    }
}

// The splat materials draw with the template only for the custom type; the
// template stays stored for when the type is switched back.
TEST_F(TerrainComponentTest, OnlyTheCustomMaterialTypeHandsItsTemplateToTheSplats)
{
    const PPtr<Ludra::Material> material = PPtr<Ludra::Material>::FromInstanceID(12345);
    ::Terrain& terrain = MakeTerrain(&Hill());
    // The terrain has to be in the manager here, since the splat materials checked below are
    // reached through its registered state.
    ASSERT_TRUE(terrain.IsInManager());
    terrain.SetMaterialType(0);
    terrain.SetMaterialTemplate(material);
    ASSERT_NE(terrain.GetSplatMaterials(), nullptr);
    EXPECT_EQ(terrain.GetSplatMaterials()->GetTemplateMaterial(), PPtr<Ludra::Material>());
    terrain.SetMaterialType(::Terrain::kCustomMaterial);
    EXPECT_EQ(terrain.GetSplatMaterials()->GetTemplateMaterial(), material);
    terrain.SetMaterialType(1);
    EXPECT_EQ(terrain.GetSplatMaterials()->GetTemplateMaterial(), PPtr<Ludra::Material>());
    EXPECT_EQ(terrain.GetMaterialTemplate(), material);
    // A type changed while the terrain is out of the manager must still count: adding it again has
    // to hand the template to the splat materials.
    terrain.RemoveFromManager();
    terrain.SetMaterialType(::Terrain::kCustomMaterial);
    terrain.AddToManager();
    EXPECT_EQ(terrain.GetSplatMaterials()->GetTemplateMaterial(), material);
}

TEST_F(TerrainComponentTest, ChangesWaitForTheCullingPassButAFlushIsAtOnce)
{
    TerrainData& data = Hill();
    ::Terrain& terrain = MakeTerrain(&data);
    EXPECT_TRUE(data.HasUser(&terrain.GetGameObject()));
    // The first pass creates the entry whose renderer pointer is compared below.
    Cull();
    ASSERT_EQ(terrain.GetRenderers().size(), 1u);
    TerrainRenderer* renderer = terrain.GetRenderers()[0].terrain;

    terrain.SetTerrainData(&data);  // the same data: nothing flushed
    EXPECT_EQ(terrain.GetRenderers().size(), 1u);

    for (int flags : {1, 2, 4})
    {
        // Flags 1, 2 and 4 are stored and leave the entry alone. The next pass consumes them and
        // updates the existing renderer, so its pointer stays the same.
        data.NotifyUsers(flags);
        EXPECT_EQ(terrain.GetDirtyFlags(), flags);
        EXPECT_EQ(terrain.GetRenderers().size(), 1u);
        Cull();
        EXPECT_EQ(terrain.GetDirtyFlags(), 0);
        EXPECT_EQ(terrain.GetRenderers()[0].terrain, renderer);
    }
    // With bit 8 in the mask the entries are dropped inside the call. Bits 1 and 4 sent along with
    // it leave nothing dirty, as there is no renderer left to update.
    data.NotifyUsers(8 | 1 | 4);
    EXPECT_TRUE(terrain.GetRenderers().empty());
    EXPECT_EQ(terrain.GetDirtyFlags(), 0);
}

TEST_F(TerrainComponentTest, EntriesGoAfterAHundredFramesUnusedOrWhenTheTerrainMoves)
{
    ::Terrain& terrain = MakeTerrain(&Hill());
    Camera& other = MakeCamera(Vector3f(0, 50, -60));
    GetRenderManager().SetCurrentCamera(&other);
    // Entries are kept per camera, so one pass through each of the two cameras gives two entries
    // for the one terrain.
    Cull();
    GetRenderManager().SetCurrentCamera(camera);
    Cull();
    ASSERT_EQ(terrain.GetRenderers().size(), 2u);
    // At an age of exactly 100 frames an unused entry is still kept. This pass also refreshes the
    // entry of the current camera, but not the other one.
    Frames(100);
    Cull();
    EXPECT_EQ(terrain.GetRenderers().size(), 2u);
    // The other camera's entry is now 101 frames old and goes, while the current camera's was used
    // one frame ago and stays.
    Frames(1);
    Cull();
    ASSERT_EQ(terrain.GetRenderers().size(), 1u);
    EXPECT_EQ(terrain.GetRenderers()[0].camera, camera);

    // Moved: renderers built anew at the new place.
    terrain.QueryComponent<Transform>()->SetPosition(Vector3f(10, 0, 0));
    Cull();
    ASSERT_EQ(terrain.GetRenderers().size(), 1u);
    EXPECT_EQ(terrain.GetRenderers()[0].terrain->GetPosition(), Vector3f(10, 0, 0));
}

TEST_F(TerrainComponentTest, TheManagerCullsRenderedLayersAndStitchesNeighbours)
{
    TerrainData& data = Hill();
    // The width of one terrain, used as the step so that the three stand edge to edge along x.
    const float side = data.GetHeightmap().GetSize().x;
    ::Terrain& left = MakeTerrain(&data);
    ::Terrain& right = MakeTerrain(&data, Vector3f(side, 0, 0));
    ::Terrain& hidden = MakeTerrain(&data, Vector3f(-side, 0, 0), 5);
    // The first argument is the neighbour on the left and the third the one on the right, as the
    // kLeft and kRight checks below confirm. Each link is given from both sides.
    left.SetNeighbors(&hidden, nullptr, &right, nullptr);
    right.SetNeighbors(&left, nullptr, nullptr, nullptr);
    hidden.SetNeighbors(nullptr, nullptr, &left, nullptr);

    ITerrainManager& manager = *GetITerrainManager();
    manager.AddTerrain(left);  // already there: kept once
    // The list keeps the order in which terrains were added, and the active terrain is its first
    // entry.
    EXPECT_EQ(manager.GetActiveTerrains(), (std::vector<::Terrain*>{&left, &right, &hidden}));
    EXPECT_EQ(manager.GetActiveTerrain(), &left);

    // Clears bit 5 alone, so the terrain on layer 5 is skipped and gets no renderer.
    camera->SetCullingMask(~(1u << 5));
    Cull(camera->GetCullingMask());
    EXPECT_TRUE(hidden.GetRenderers().empty());
    TerrainRenderer* l = left.GetTerrainRendererDontCreate();
    TerrainRenderer* r = right.GetTerrainRendererDontCreate();
    ASSERT_NE(l, nullptr);
    ASSERT_NE(r, nullptr);
    // The left terrain names the hidden one as its neighbour, but that one has no renderer to
    // stitch to, so the link comes out null.
    EXPECT_EQ(l->GetNeighbor(TerrainRenderer::kLeft), nullptr);
    EXPECT_EQ(l->GetNeighbor(TerrainRenderer::kRight), r);
    EXPECT_EQ(r->GetNeighbor(TerrainRenderer::kLeft), l);

    // Disabled: gone from the list and its renderers freed.
    left.SetEnabled(false);
    // With the first terrain gone, the next in the list becomes the active one.
    EXPECT_EQ(manager.GetActiveTerrain(), &right);
    EXPECT_TRUE(left.GetRenderers().empty());
    EXPECT_FALSE(data.HasUser(&left.GetGameObject()));

    // World bounds: the heightmap's, moved by the position.
    const AABB bounds = manager.GetWorldAABB(static_cast<Ludra::Component&>(right));
    EXPECT_FLOAT_EQ(bounds.GetMin().x, side);
    // Without data the box shrinks to a point at the terrain's position.
    EXPECT_EQ(MakeTerrain(nullptr, Vector3f(1, 2, 3)).GetWorldAABB(), AABB(Vector3f(1, 2, 3), Vector3f::zero));
}
}  // namespace

namespace
{
TEST_F(TerrainComponentTest, DistancesOfAThousandthOrLessDrawNoDetails)
{
    TerrainData& data = Hill();
    DetailDatabase& details = data.GetDetailDatabase();
    DetailPrototype grass;
    grass.renderMode = kDetailWavingGrass;
    grass.prototypeTexture = PPtr<Texture2D>();
    details.GetDetailPrototypes().push_back(grass);
    // One patch with one sample, holding one object of layer 0, is enough for the detail renderer
    // to have something to draw.
    details.SetPatchCount(1);
    details.SetPatchSamples(1);
    DetailPatch patch;
    patch.layerIndices = {0};
    patch.numberOfObjects = {1};
    details.GetPatches().assign(1, patch);
    ::Terrain& terrain = MakeTerrain(&data);
    // 0.001 itself still counts as off. The visible distance comes last, so the counter also shows
    // that the two earlier passes added nothing: it reads 0, 0, then 1.
    for (float distance : {0.001f, 0.0f, 80.0f})
    {
        SCOPED_TRACE(distance);
        terrain.m_DetailObjectDistance = distance;
        Cull();
        ASSERT_EQ(terrain.GetRenderers().size(), 1u);
        const DetailRenderer& renderer = *terrain.GetRenderers()[0].details;
        EXPECT_EQ(renderer.GetPassCounter(), distance > 1.0f ? 1 : 0);
    }
}

TEST_F(TerrainComponentTest, TheManagerMakesTerrainsClearsLightmapsAndAnswersHeights)
{
    TerrainData& data = Hill();
    ITerrainManager& manager = *GetITerrainManager();
    Ludra::GameObject* made = manager.CreateTerrainGameObject(&data);
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetName(), "Terrain");
    ASSERT_NE(made->QueryComponent<Transform>(), nullptr);
    ::Terrain* terrain = made->QueryComponent<::Terrain>();
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->GetTerrainData(), PPtr<TerrainData>(&data));

    terrain->SetLightmapIndex(4, ::Terrain::kStaticLightmap);
    terrain->SetLightmapST(Vector4f(2, 2, 1, 1), ::Terrain::kDynamicLightmap);
    // Clearing reaches both slots: the static index goes back to none and the dynamic scale and
    // offset to identity.
    manager.ClearLightmapsOnAllTerrains();
    EXPECT_EQ(terrain->GetLightmapIndex(::Terrain::kStaticLightmap), ::Terrain::kNoLightmap);
    EXPECT_EQ(terrain->GetLightmapSTConsideringDynamicUVRect(::Terrain::kDynamicLightmap), Vector4f(1, 1, 0, 0));
    DestroyObjectHighLevel(made);

    // The far edge (u = 1) answers its height; just beyond does not.
    const Vector3f origin(10, 5, 10);
    const float side = data.GetHeightmap().GetSize().x;
    float height = 0;
    // The position is turned into terrain coordinates by taking off the origin and dividing by the
    // side: u = side / side = 1, v = 0.5. The origin's y is added to the height found there, and
    // the data needs no terrain component for this.
    ASSERT_TRUE(manager.GetInterpolatedHeight(&data, origin, Vector3f(origin.x + side, 0, origin.z + side / 2), height));
    EXPECT_FLOAT_EQ(height, origin.y + data.GetHeightmap().GetInterpolatedHeight(1.0f, 0.5f));
    // Here u is 1.001, so the call returns false instead of clamping to the edge.
    EXPECT_FALSE(manager.GetInterpolatedHeight(&data, origin, Vector3f(origin.x + side * 1.001f, 0, origin.z), height));
}
}  // namespace

namespace
{
// The comma expression runs the registration while this constant is initialised and then yields
// true, which the test below asserts.
const bool gLightmapSettingsEnrolled = (RegisterClass_LightmapSettings(), true);

// Default entries will do, because the tests depend on how many lightmaps there are and not on
// what they hold.
dynamic_array<LightmapData> Lightmaps(int count)
{
    dynamic_array<LightmapData> entries;
    entries.resize_initialized(size_t(count), LightmapData());
    return entries;
}

TEST_F(TerrainComponentTest, AnAdditiveLoadMovesItsTerrainsPastTheLightmapsAlreadyLoaded)
{
    ASSERT_TRUE(gLightmapSettingsEnrolled);
    auto* current = physicstest::MakeObject<LightmapSettings>();
    SetManagerPtrInContext(ManagerContext::kLightmapSettings, current);
    struct Case
    {
        int mode, alreadyLoaded, brought;
        bool broughtSettings;
        int expected;  // the static index of a terrain stored with 2
    };
    // Modes 1 and 5, which share the lowest bit, shift by the number already loaded: 2 + 3 = 5.
    // Modes 0 and 2 leave the index alone. So does mode 1 when nothing was loaded before, when the
    // load brings no lightmaps, or when it brings no settings object.
    const Case cases[] = {
        {1, 3, 2, true, 5},  {5, 3, 1, true, 5},  {0, 3, 2, true, 2}, {2, 3, 2, true, 2},
        {1, 0, 2, true, 2},  {1, 3, 0, true, 2},  {1, 3, 2, false, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.alreadyLoaded << " + " << c.brought);
        current->SetLightmaps(Lightmaps(c.alreadyLoaded));
        ::Terrain& lit = MakeTerrain(&Hill());
        lit.SetLightmapIndex(2, ::Terrain::kStaticLightmap);
        lit.SetLightmapIndex(1, ::Terrain::kDynamicLightmap);
        ::Terrain& unlit = MakeTerrain(&Hill());
        ::Terrain& before = MakeTerrain(&Hill());
        // This terrain is kept out of the queue and stands for one already in the scene, so its
        // index must stay at 2 in every case.
        before.SetLightmapIndex(2, ::Terrain::kStaticLightmap);

        AwakeFromLoadQueue queue(kMemTempAlloc);
        LightmapSettings* loaded = nullptr;
        if (c.broughtSettings)
        {
            loaded = physicstest::MakeObject<LightmapSettings>();
            loaded->SetLightmaps(Lightmaps(c.brought));
            // The brought lightmaps are found through the queue, so leaving the settings out of it
            // is what the last case tests.
            queue.Add(*loaded);
        }
        queue.Add(lit);
        queue.Add(unlit);
        // As the loader does once the level's objects are awake.
        GlobalCallbacks::Get().sceneLoadedAfterAwake.Invoke("Assets/Extra.level", queue, c.mode);

        EXPECT_EQ(lit.GetLightmapIndex(::Terrain::kStaticLightmap), c.expected);
        // The shift covers the static slot alone.
        EXPECT_EQ(lit.GetLightmapIndex(::Terrain::kDynamicLightmap), 1);
        EXPECT_EQ(unlit.GetLightmapIndex(::Terrain::kStaticLightmap), ::Terrain::kNoLightmap);
        EXPECT_EQ(before.GetLightmapIndex(::Terrain::kStaticLightmap), 2);
        // Settings made for one case are destroyed before the next case builds its own; the
        // current settings live through the whole loop.
        if (loaded != nullptr)
            DestroySingleObject(loaded);
    }
    EXPECT_EQ(testlog::Count("Lightmap index"), 0);

    // Without the module nothing listens.
    CleanupModule_Terrain();
    ::Terrain& terrain = MakeTerrain(&Hill());
    // The current settings still hold three lightmaps from the last case, so a listener left
    // behind would turn this 2 into 5.
    terrain.SetLightmapIndex(2, ::Terrain::kStaticLightmap);
    auto* loaded = physicstest::MakeObject<LightmapSettings>();
    loaded->SetLightmaps(Lightmaps(1));
    AwakeFromLoadQueue queue(kMemTempAlloc);
    queue.Add(*loaded);
    queue.Add(terrain);
    GlobalCallbacks::Get().sceneLoadedAfterAwake.Invoke("Assets/Extra.level", queue, 1);
    EXPECT_EQ(terrain.GetLightmapIndex(::Terrain::kStaticLightmap), 2);
    DestroySingleObject(loaded);
    // The context lets go of the settings before they are destroyed.
    SetManagerPtrInContext(ManagerContext::kLightmapSettings, nullptr);
    DestroySingleObject(current);
}

TEST_F(TerrainComponentTest, ReconnectingRegistersOnlyTheTerrainsTheirDataForgot)
{
    TerrainData& data = Hill();
    ::Terrain& forgotten = MakeTerrain(&data);
    ::Terrain& known = MakeTerrain(&data, Vector3f(100, 0, 0));
    ::Terrain& empty = MakeTerrain(nullptr, Vector3f(200, 0, 0));
    Cull();
    ASSERT_EQ(forgotten.GetRenderers().size(), 1u);
    ASSERT_EQ(known.GetRenderers().size(), 1u);
    // Removes the registration on the data's side alone; the terrain still points at its data,
    // which is the state that reconnecting has to repair.
    data.RemoveUser(forgotten.GetGameObjectPtr());

    ITerrainManager& manager = *GetITerrainManager();
    manager.ReconnectTerrainData();
    EXPECT_TRUE(data.HasUser(forgotten.GetGameObjectPtr()));
    EXPECT_TRUE(data.HasUser(known.GetGameObjectPtr()));
    // Re-registering appends it again and drops what it drew for the old registration.
    EXPECT_EQ(manager.GetActiveTerrains(), (std::vector<::Terrain*>{&known, &empty, &forgotten}));
    EXPECT_TRUE(forgotten.GetRenderers().empty());
    EXPECT_EQ(known.GetRenderers().size(), 1u);

    // With every terrain that has data registered again, a second call changes nothing, not even
    // the order. The terrain without data keeps its place both times.
    manager.ReconnectTerrainData();
    EXPECT_EQ(manager.GetActiveTerrains(), (std::vector<::Terrain*>{&known, &empty, &forgotten}));
}
}  // namespace
