/*
 * Exercises one-frame draw requests from queueing to destruction, and the lazy bounds refresh of
 * their base class. The fixture's tests queue requests into a list, and those that draw compare
 * what the recording device logged with the expected indices. The pool, sprite and scene tests run
 * without the fixture and check lifetimes: who still holds a request or a node after a clean-up, a
 * deletion or a clear. The last test uses a small record type that counts its own refreshes.
 */
#include "Runtime/Culling/IntermediateRenderer.h"

#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"
#include "Runtime/Graphics/Sprite.h"
#include "Tests/Runtime/Culling/RendererTestSupport.h"

using namespace rendertest;

namespace
{
// Owns what a test creates: Queue hands each request to the list, and ThreeTriangles records its
// mesh for TearDown to destroy. A test that destroys such a mesh itself must take it out of meshes
// first.
class IntermediateRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        device = InstallRecordingGfxDevice();
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    }
    void TearDown() override
    {
        // Requests unlink themselves from their meshes when destroyed, so they go while the meshes
        // still exist; the device goes last.
        list.Clear(0);
        for (Mesh* m : meshes)
            DestroySingleObject(m);
        DestroyMeshVertexFormatManager();
        DestroyRealGfxDevice();
    }
    // Three sub-meshes of one triangle each over a unit box's corners.
    Mesh& ThreeTriangles()
    {
        Mesh* mesh = MakeObject<Mesh>();
        const Vector3f corners[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}};
        mesh->SetVertices(corners, 4);
        mesh->SetSubMeshCount(3, false);
        // Each sub-mesh has a different index sequence, so the logged indices tell which one was
        // drawn.
        const uint16_t triangles[3][3] = {{0, 1, 2}, {1, 3, 2}, {0, 3, 1}};
        for (int i = 0; i < 3; ++i)
            mesh->SetIndices(triangles[i], 3, i, kPrimitiveTriangles);
        mesh->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        meshes.push_back(mesh);
        return *mesh;
    }
    MeshIntermediateRenderer& Queue(Mesh* mesh, int subMesh, int layer = 0,
                                    const Matrix4x4f& matrix = Matrix4x4f::identity)
    {
        auto* request = new MeshIntermediateRenderer();
        // The bounds are those of the mesh at queue time; a request without a mesh gets the zero
        // box.
        const AABB bounds = mesh != nullptr ? mesh->GetLocalAABB() : AABB::zero;
        request->Initialize(matrix, mesh, bounds, PPtr<Material>(), layer, 1, true, subMesh);
        list.Add(request);
        return *request;
    }
    // Renders one request into an emptied log and returns the indices of its first draw, or an
    // empty vector when nothing was drawn.
    std::vector<uint16_t> DrawnIndices(MeshIntermediateRenderer& request)
    {
        device->ClearLog();
        request.Render(request.GetSubsetIndex(0), channels);
        return device->GetDraws().empty() ? std::vector<uint16_t>() : device->GetDraws()[0].indices;
    }

    RecordingGfxDevice* device = nullptr;
    ChannelAssigns channels;
    IntermediateRenderers list;
    std::vector<Mesh*> meshes;
};

TEST_F(IntermediateRendererTest, LayersAndSubMeshesOutOfRangeFallBackToTheFirst)
{
    Mesh& mesh = ThreeTriangles();
    struct Case
    {
        int layer, subMesh;
        uint32_t drawnLayer;
        std::vector<uint16_t> indices;
    };
    // The first two rows lie outside the limits on either side and fall back to layer 0 and
    // sub-mesh 0. The third has the highest accepted values, layer 31 and sub-mesh 2, and the
    // fourth lies inside the range.
    const Case cases[] = {{32, 3, 0, {0, 1, 2}},
                          {-1, -2, 0, {0, 1, 2}},
                          {31, 2, 31, {0, 3, 1}},
                          {5, 1, 5, {1, 3, 2}}};
    for (const Case& c : cases)
    {
        MeshIntermediateRenderer& request = Queue(&mesh, c.subMesh, c.layer);
        EXPECT_EQ(c.drawnLayer, request.GetLayer()) << c.layer;
        EXPECT_EQ(1u << c.drawnLayer, request.GetLayerMask()) << c.layer;
        EXPECT_EQ(c.indices, DrawnIndices(request)) << c.subMesh;
    }
    // Node 2 belongs to the third case; the list copied its layer when the request was added.
    EXPECT_EQ(31u, list.GetSceneNodes()[2].layer);
    // Without a mesh the index is kept and nothing is drawn.
    MeshIntermediateRenderer& meshless = Queue(nullptr, 7);
    EXPECT_EQ(7, meshless.GetSubsetIndex(0));
    EXPECT_TRUE(DrawnIndices(meshless).empty());
    EXPECT_FALSE(meshless.AllowsBatching());
}

TEST_F(IntermediateRendererTest, OneMaterialWhateverTheIndexAndAVisibleFixedTransform)
{
    Mesh& mesh = ThreeTriangles();
    Matrix4x4f moved;
    moved.SetTranslate(Vector3f(10, 0, 0));
    auto* request = new MeshIntermediateRenderer();
    request->Initialize(moved, &mesh, mesh.GetLocalAABB(), PPtr<Material>::FromInstanceID(42), 0, 0, false, 0);
    list.Add(request);
    EXPECT_EQ(1, request->GetMaterialCount());
    // GetMaterial ignores its argument, so index 5 still gives the one material.
    EXPECT_EQ(42, request->GetMaterial(5).GetInstanceID());
    EXPECT_TRUE(request->IsVisibleInScene());
    EXPECT_FALSE(request->IsTransformDirty() || request->IsBoundsDirty());
    EXPECT_EQ(0, request->GetShadowCastingMode());
    EXPECT_FALSE(request->GetReceiveShadows());
    EXPECT_EQ(kRendererIntermediate, request->GetRendererType());
    // The block was never filled, so it keeps the hash computed in the constructor; the pointer
    // checked next stays null until SetCustomProperties is called.
    EXPECT_EQ(MaterialPropertyBlock::s_ZeroHash, request->GetProperties().GetHash());
    EXPECT_EQ(nullptr, request->GetPropertyBlock());
    // The corners span 0 to 1 in x, so the local centre is 0.5, and the move by 10 makes it 10.5.
    EXPECT_FLOAT_EQ(10.5f, list.GetBoundingBoxes()[0].GetCenter().x);
}

TEST_F(IntermediateRendererTest, AMeshThatChangesOrGoesKeepsTheQueuedBounds)
{
    Mesh& mesh = ThreeTriangles();
    MeshIntermediateRenderer& request = Queue(&mesh, 1);
    const AABB queued = list.GetBoundingBoxes()[0];
    // The same corners shifted by 50 on each axis: bounds that followed the mesh would move their
    // centre from 0.5 to 50.5.
    const Vector3f far[4] = {{50, 50, 50}, {51, 50, 50}, {50, 51, 50}, {51, 51, 51}};
    mesh.SetVertices(far, 4);
    mesh.RecalculateBounds();
    EXPECT_EQ(queued.GetCenter(), request.GetTransformInfo().worldAABB.GetCenter());
    EXPECT_TRUE(request.AllowsBatching());

    // The mesh is destroyed by hand below, so it leaves the fixture's record first, or TearDown
    // would destroy it a second time.
    meshes.clear();
    DestroySingleObject(&mesh);
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ(&request, list.GetRenderer(0));
    EXPECT_EQ(queued.GetCenter(), list.GetBoundingBoxes()[0].GetCenter());
    // OnAssetDeleted cleared the request's mesh pointer and nothing else, so the list still holds
    // the request and its bounds.
    EXPECT_EQ(nullptr, request.GetMesh());
    EXPECT_FALSE(request.AllowsBatching());
    EXPECT_TRUE(DrawnIndices(request).empty());
}

TEST_F(IntermediateRendererTest, ClearingDestroysFromTheIndexOnAndUnlinksFromTheMesh)
{
    Mesh& mesh = ThreeTriangles();
    Queue(&mesh, 0);
    Queue(&mesh, 1);
    // This request is never initialised: Add reads its default layer 0 and zero box, and its
    // destructor finds the node in no list.
    list.Add(new MeshIntermediateRendererWithDistanceSortingOrder(7));
    EXPECT_EQ(7, list.GetRenderer(2)->GetDistanceSortPriority());
    list.Clear(1);
    ASSERT_EQ(1u, list.size());
    // The first request is still linked to the mesh after the two behind it have gone.
    EXPECT_FALSE(mesh.GetIntermediateUsers().IsEmpty());
    list.Clear(0);
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(mesh.GetIntermediateUsers().IsEmpty());
}

TEST_F(IntermediateRendererTest, RequestsOfOneMaterialDrawInOneBatch)
{
    Mesh& mesh = ThreeTriangles();
    mesh.SetIsReadable(true);
    MeshIntermediateRenderer& a = Queue(&mesh, 0);
    Matrix4x4f moved;
    moved.SetTranslate(Vector3f(0, 5, 0));
    MeshIntermediateRenderer& b = Queue(&mesh, 1, 0, moved);
    BatchInstanceData instances[2];
    instances[0].renderer = &a;
    instances[0].xform = a.GetTransformInfo().worldMatrix;
    instances[1].renderer = &b;
    instances[1].subMeshIndex = 1;
    instances[1].xform = b.GetTransformInfo().worldMatrix;
    RenderMultipleMeshData data;
    data.instances = instances;
    data.count = 2;
    device->ClearLog();
    // The first request receives the whole batch and is passed on as the batch source for both
    // instances.
    a.RenderMultiple(&data, channels);
    // Both triangles go in one draw, the second moved up by 5.
    ASSERT_EQ(1u, device->GetDraws().size());
    // Two triangles of three indices each.
    EXPECT_EQ(6u, device->GetDraws()[0].indices.size());
}

// The run-time clean-up may come while a list still holds requests (a scene
// destroyed later): their memory stays good until they go, and a request
// made afterwards gets a fresh pool.
TEST(IntermediateRendererPools, CleanupWithLiveRequestsWaitsForTheLastOne)
{
    IntermediateRenderers list;
    auto* early = new MeshIntermediateRenderer();
    early->Initialize(Matrix4x4f::identity, nullptr, AABB::zero, PPtr<Material>(), 4, 1, true, 0);
    list.Add(early);
    list.Add(new MeshIntermediateRendererWithDistanceSortingOrder(3));
    // Each pool still has a live request, so both are only marked as closing.
    CleanupIntermediateRendererPools();
    // Reading the layer touches the request's own block, which has to outlive the clean-up.
    EXPECT_EQ(4u, list.GetRenderer(0)->GetLayer());
    // Returning the last block destroys each closing pool, so the next request makes a new one in
    // Allocate.
    list.Clear(0);
    auto* late = new MeshIntermediateRenderer();
    late->Initialize(Matrix4x4f::identity, nullptr, AABB::zero, PPtr<Material>(), 2, 1, true, 0);
    list.Add(late);
    EXPECT_EQ(2u, list.GetRenderer(0)->GetLayer());
    list.Clear(0);
    // Brings back the distance-sorted pool, which nothing has recreated since the clean-up; the
    // mesh pool already exists and is kept.
    InitializeIntermediateRendererPools();
}

// Stands for a request drawing a sprite.
struct SpriteUser final : IntermediateAssetUser
{
    int deleted = 0;
    // The node is built with its user, which is how the sprite's list reaches OnAssetDeleted.
    IntermediateUsers::Node node{this};
    void OnAssetDeleted() override { ++deleted; }
};

TEST(IntermediateRendererSprite, ASpriteThatGoesTellsItsUsersOnceAndLetsThemGo)
{
    Sprite* sprite = MakeObject<Sprite>();
    SpriteUser first, second;
    sprite->GetIntermediateUsers().AddUser(first.node);
    sprite->GetIntermediateUsers().AddUser(second.node);
    DestroySingleObject(sprite);
    EXPECT_EQ(1, first.deleted);
    EXPECT_EQ(1, second.deleted);
    // The nodes must be out of the list as well as notified, because the users outlive the sprite.
    EXPECT_FALSE(first.node.IsInList() || second.node.IsInList());
}

TEST(IntermediateRendererScene, TheScenesRequestsGoWhenItsListIsCleared)
{
    Ludra::Scene& scene = Ludra::GetScene();
    auto* request = new MeshIntermediateRenderer();
    request->Initialize(Matrix4x4f::identity, nullptr, AABB::zero, PPtr<Material>(), 0, 1, true, 0);
    // The scene's list takes ownership, so the test does not delete the request. The count of 1
    // below also relies on that list being empty at the start.
    scene.GetIntermediateRenderers().Add(request);
    EXPECT_EQ(1u, scene.GetIntermediateRenderers().size());
    scene.ClearIntermediateRenderers();
    EXPECT_TRUE(scene.GetIntermediateRenderers().empty());
}
}  // namespace

namespace
{
// A record that counts its refreshes and can mark either flag again.
struct CountingRecord final : BaseRenderer
{
    CountingRecord() : BaseRenderer(0) {}
    void Render(int, const ChannelAssigns&) override {}
    uint32_t GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 0; }
    PPtr<Material> GetMaterial(int) const override { return PPtr<Material>(); }
    void UpdateTransformInfo() override
    {
        ++updates;
        // The centre's x equals the number of refreshes, so a returned box shows which refresh
        // produced it.
        m_TransformInfo.worldAABB = AABB(Vector3f(float(updates), 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
    }
    // Writes both flags outright, so passing false clears a flag rather than leaving it as it was.
    void Mark(bool transform, bool bounds)
    {
        m_TransformDirty = transform;
        m_BoundsDirty = bounds;
    }
    int updates = 0;
};

TEST(BaseRendererTest, WorldBoundsRefreshOnlyWhenAFlagIsSet)
{
    CountingRecord record;
    EXPECT_EQ(record.GetLightmapIndexInt(kStaticLightmap), -1);
    EXPECT_EQ(record.GetLightmapIndexInt(kDynamicLightmap), -1);
    EXPECT_EQ(record.GetLightmapST(kStaticLightmap), Vector4f(1.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_EQ(record.GetSortingKey(), 0x80008000u);
    EXPECT_EQ(record.GetShadowCastingMode(), 1);
    EXPECT_TRUE(record.GetReceiveShadows());
    EXPECT_EQ(record.GetLightProbeIndex(), -1);
    // New records start with both flags set.
    EXPECT_EQ(record.GetWorldAABB().GetCenter().x, 1.0f);
    EXPECT_FALSE(record.IsTransformDirty() || record.IsBoundsDirty());
    struct Case
    {
        bool transform, bounds;
        int updates;
    };
    // The query above has already counted one refresh. No flag leaves the count at 1, and then the
    // transform flag, the bounds flag and both together add one each, giving 2, 3 and 4; two flags
    // still cause a single refresh.
    for (const Case& c : {Case{false, false, 1}, Case{true, false, 2}, Case{false, true, 3}, Case{true, true, 4}})
    {
        record.Mark(c.transform, c.bounds);
        record.GetWorldAABB();
        EXPECT_EQ(record.updates, c.updates) << c.transform << c.bounds;
        EXPECT_FALSE(record.IsTransformDirty() || record.IsBoundsDirty());
    }
}
}  // namespace
