/*
 * Checks particle drawing without a GPU: a recording device keeps the draws and buffer bytes, and
 * the tests compare vertex counts, corners and settings with values worked out by hand. The
 * fixture installs the job system, clock, device and log handler and builds game objects, systems
 * and meshes, which TearDown releases. Most drawing tests fill a system's store directly, call
 * Render and read the recorded draws; the geometry tests bypass the renderer and call the quad
 * generator through Corners. The clock and the graphics caps are process-wide, so TearDown puts
 * them back.
 */
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/GfxDevice/BatchRendering.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometry.h"
#include "Runtime/ParticleSystem/ParticleSystemMeshParticles.h"
#include "Runtime/ParticleSystem/ParticleSystemSort.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/ParticleSystem/ParticleTestSupport.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"

namespace
{
// The clock's absolute time, moved by hand in the culling test. It sits at namespace scope so that
// the captureless lambdas in SetUp can read it.
double gNow = 0.0;
float gRendererDelta = 0.02f;

// Owns what its helpers create: root objects go into `objects` and meshes into `meshes`, and
// TearDown destroys both. An entry destroyed by a test itself has to be taken out of its list
// first.
class ParticleRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Created first and destroyed last, so that it outlives the systems, the device and any
        // job they start.
        CreateJobSystem(2);
        SetParticleSystemClock(
            ParticleSystemClock{[] { return gRendererDelta; }, [] { return 0.02f; }, [] { return gNow; }});
        // Copied before the device is installed, so that TearDown can restore the values that held
        // before it.
        m_Caps = gGraphicsCaps;
        device = InstallRecordingGfxDevice();
        // The three inputs of a particle corner that the tests ask for; the same assignment is
        // passed to each Render call.
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        channels.Bind(kShaderChannelColor, kVertexCompColor);
        channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
        // Log lines are collected so that a test can count warnings. Clearing them drops what an
        // earlier test left behind.
        SetLogEntryHandler(&testlog::Record<false>);
        testlog::Clear();
    }
    void TearDown() override
    {
        // Waits for running particle work before the systems it uses are destroyed.
        ParticleSystem::SyncJobs();
        for (GameObject* go : objects)
            DestroyObjectHighLevel(go);
        // Meshes go after the objects, so by now no renderer of this test still refers to them.
        for (Mesh* mesh : meshes)
            DestroySingleObject(mesh);
        // The handler is taken off before the device goes, so messages from the rest of the
        // teardown are not recorded.
        SetLogEntryHandler(nullptr);
        DestroyMeshVertexFormatManager();
        DestroyRealGfxDevice();
        gGraphicsCaps = m_Caps;
        ResetParticleSystemClock();
        DestroyJobSystem();
    }
    // The cast is unchecked: it holds because T::kClassID is the id under which T itself is
    // registered.
    template <class T>
    static T* Make()
    {
        return static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    }
    // Within the fixture this name hides the class Object. Make can still write Object::Produce,
    // because lookup in front of :: ignores functions.
    GameObject& Object(Transform* parent = nullptr)
    {
        GameObject* go = Make<GameObject>();
        Transform* transform = Make<Transform>();
        // The transform is attached before SetParent and Activate, since the parent link is made
        // through it.
        GameObject::AddComponentInternal(*go, *transform);
        transform->Reset();
        if (parent != nullptr)
            transform->SetParent(parent);
        go->Activate();
        // Only roots are listed. A child is destroyed along with its root, so listing it too would
        // destroy it twice.
        if (parent == nullptr)
            objects.push_back(go);
        return *go;
    }
    // A system that emits nothing by itself, with a renderer unless told not.
    ParticleSystem& System(bool withRenderer = true, Transform* parent = nullptr)
    {
        GameObject& go = Object(parent);
        ParticleSystem* system = Make<ParticleSystem>();
        // With a rate of zero, the particle counts in the tests are those that Fill puts in the
        // store.
        system->GetEmissionModule().GetEmissionData().rate.SetScalar(0.0f);
        // Switched off before the system is attached to an already active object and awakened, so
        // that neither step starts it playing.
        system->GetReadOnlyState().playOnAwake = false;
        go.AddComponentInternal(system);
        system->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        if (withRenderer)
        {
            ParticleSystemRenderer* renderer = Make<ParticleSystemRenderer>();
            go.AddComponentInternal(renderer);
            // Reset gives the new renderer its default state before the awake call works with it.
            renderer->Reset();
            renderer->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        }
        return *system;
    }
    // The result of the query is not checked, so the system must have been made with a renderer.
    static ParticleSystemRenderer& RendererOf(ParticleSystem& system)
    {
        return *system.QueryComponent<ParticleSystemRenderer>();
    }
    // A mesh of `vertices` vertices in one sub-mesh of `subMeshes`, whose
    // triangles cycle through them.
    Mesh& MakeMesh(uint32_t vertices, uint32_t subMeshes = 1)
    {
        Mesh* mesh = Make<Mesh>();
        std::vector<Vector3f> positions(vertices);
        // The remainders by 7, 5 and 3 keep the coordinates small and make the first 105 positions
        // distinct.
        for (uint32_t v = 0; v < vertices; ++v)
            positions[v] = Vector3f(float(v % 7), float(v % 5), float(v % 3));
        mesh->SetVertices(positions.data(), vertices);
        mesh->SetSubMeshCount(subMeshes, false);
        std::vector<uint16_t> indices;
        // Stops at the last whole triangle: 24 vertices give 8 triangles and 24 indices, while
        // 40000 give 39999 indices and leave the last vertex unused. Fewer than three vertices
        // give none. The casts hold up to 65536 vertices.
        for (uint32_t v = 0; v + 2 < vertices; v += 3)
            indices.insert(indices.end(), {uint16_t(v), uint16_t(v + 1), uint16_t(v + 2)});
        // Every sub-mesh receives the same triangles; only their number matters to the tests.
        for (uint32_t s = 0; s < subMeshes; ++s)
            EXPECT_TRUE(mesh->SetIndices(indices.data(), uint32_t(indices.size()), s, kPrimitiveTriangles));
        meshes.push_back(mesh);
        return *mesh;
    }
    // `count` particles of size 1 at `position`.
    static void Fill(ParticleSystem& system, size_t count, const Vector3f& position = Vector3f(0, 0, -5))
    {
        ParticleSystemParticles& ps = system.GetParticles();
        // The store is sized first; the loop then overwrites the position of each particle it
        // holds.
        particletest::MakeStore(ps, count);
        for (size_t i = 0; i < count; ++i)
            ps.position[i] = position;
    }
    // The corners of the last draw.
    std::vector<ParticleSystemVertex> LastCorners() const
    {
        // Needs at least one recorded draw, because back() on an empty list is undefined.
        const RecordedDraw& draw = device->GetDraws().back();
        const std::vector<uint8_t>& bytes = RecordingGfxDevice::GetBufferBytes(draw.streams[0].buffer);
        const DrawBuffersRange& range = draw.ranges[0];
        std::vector<ParticleSystemVertex> corners(range.vertexCount);
        // A corner takes 52 bytes. Chunks can lie anywhere in the dynamic buffer, so the copy
        // starts at the draw's first vertex: for vertex 4 that is byte 208.
        std::memcpy(corners.data(), bytes.data() + size_t(range.firstVertex) * 52, corners.size() * 52);
        return corners;
    }

    // Not owned through this pointer: DestroyRealGfxDevice in TearDown removes the device.
    RecordingGfxDevice* device = nullptr;
    ChannelAssigns channels;
    std::vector<GameObject*> objects;
    std::vector<Mesh*> meshes;
    GraphicsCaps m_Caps;
};

// One particle's four corners from a generator, with a view at the origin
// looking down -z and no size limit.
std::vector<ParticleSystemVertex> Corners(int mode, const ParticleSystemParticles& ps, float sheetIndex = -1.0f,
                                          int tiles = 1)
{
    ParticleSystemGeomConstInputData k;
    k.viewMatrix = Matrix4x4f::identity;
    k.maxSizeOrtho = -1.0f;
    k.tilesX = k.tilesY = tiles;
    // A sheet of `tiles` by `tiles`: 2 gives four tiles, each covering 0.5 of the texture in both
    // directions.
    k.tileCount = float(tiles * tiles);
    k.tileUScale = k.tileVScale = 1.0f / float(tiles);
    SetupParticleGeometryConstants(k, mode, 1.0f, Matrix4x4f::identity);
    // Default settings count here: length scale 2, velocity scale 0 and normal direction 1 shape
    // the expected corners.
    ParticleSystemRendererData data;
    std::vector<ColorRGBA32> colors(ps.array_size(), ColorRGBA32(255, 255, 255, 255));
    std::vector<float> sizes(ps.size.begin(), ps.size.end());
    std::vector<float> sheet(ps.array_size(), sheetIndex);
    ParticleSystemParticlesTempData temp;
    // The temp data holds bare pointers into these vectors, so they must stay alive and unresized
    // until the generator returns.
    temp.color = colors.data();
    temp.size = sizes.data();
    temp.particleCount = ps.array_size();
    // Written as a negated comparison so that NaN also counts as an index and reaches the
    // generator. The default of -1 leaves the sheet unused.
    if (!(sheetIndex < 0.0f))
    {
        temp.sheetIndex = sheet.data();
        k.usesSheetIndex = true;
    }
    std::vector<ParticleSystemVertex> out(ps.array_size() * 4);
    GenerateParticleGeometry(mode, out.data(), k, data, ps, temp, 0, ps.array_size(), Matrix4x4f::identity,
                             Matrix4x4f::identity);
    return out;
}

// Compares each component to within 1e-5; `what` names the corner or bound in a failure.
void ExpectNear(const Vector3f& a, const Vector3f& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}
}  // namespace

TEST_F(ParticleRendererTest, UsableMeshesArePackedIntoTheFirstSlotsAndRegisteredOnce)
{
    ParticleSystemRenderer& renderer = RendererOf(System());
    Mesh& single = MakeMesh(24);
    Mesh& two = MakeMesh(24, 2);
    // Slot 0 stays empty. The mesh with two sub-meshes is not usable, so the one in slot 1 is the
    // only one left and moves to the front.
    renderer.SetMesh(1, PPtr<Mesh>(&single));
    renderer.SetMesh(2, PPtr<Mesh>(&two));
    renderer.UpdateCachedMesh();
    EXPECT_EQ(renderer.GetCachedMesh(0), &single);
    EXPECT_EQ(renderer.GetCachedMesh(1), nullptr);
    EXPECT_EQ(renderer.GetCachedIndices(0).size(), 24u);

    // The same mesh in three slots fills three cached entries, yet only the first entry's node is
    // linked to the mesh. One list node per mesh is enough for its deletion to clear every slot.
    renderer.SetMesh(0, PPtr<Mesh>(&single));
    renderer.SetMesh(2, PPtr<Mesh>(&single));
    renderer.UpdateCachedMesh();
    EXPECT_EQ(renderer.GetCachedMesh(0), &single);
    EXPECT_EQ(renderer.GetCachedMesh(1), &single);
    EXPECT_EQ(renderer.GetCachedMesh(2), &single);
    EXPECT_TRUE(renderer.IsMeshNodeLinked(0));
    EXPECT_FALSE(renderer.IsMeshNodeLinked(1));
    EXPECT_FALSE(renderer.IsMeshNodeLinked(2));

    // Deleting the mesh reaches the renderer through its one registration.
    DestroySingleObject(&single);
    // `single` was made first, so it is the first entry. Left in the list, it would be destroyed a
    // second time in TearDown.
    meshes.erase(meshes.begin());
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(renderer.GetCachedMesh(slot), nullptr) << slot;
}

TEST_F(ParticleRendererTest, StoredSettingsAreClampedWhenRead)
{
    struct Case
    {
        // The normal direction is held to 0..1 and the maximum size to zero or more, so 1.5
        // becomes 1 and -1 becomes 0. NaN becomes 0 in both, and values in range stay exactly as
        // they were.
        float normalDirection, maxParticleSize, expectedNormal, expectedMax;
    } cases[] = {{1.5f, -1.0f, 1.0f, 0.0f}, {-0.2f, 0.0f, 0.0f, 0.0f}, {0.3f, 0.7f, 0.3f, 0.7f}, {NAN, NAN, 0.0f, 0.0f}};
    ParticleSystemRenderer& renderer = RendererOf(System());
    for (const Case& c : cases)
    {
        renderer.GetData().normalDirection = c.normalDirection;
        renderer.GetData().maxParticleSize = c.maxParticleSize;
        renderer.CheckConsistency();
        EXPECT_EQ(renderer.GetData().normalDirection, c.expectedNormal) << c.normalDirection;
        EXPECT_EQ(renderer.GetData().maxParticleSize, c.expectedMax) << c.maxParticleSize;
    }
    // AllowsBatching reads only the render mode, so changing that field alone switches the answer.
    renderer.GetData().renderMode = kRenderMeshParticle;
    EXPECT_FALSE(renderer.AllowsBatching());
    renderer.GetData().renderMode = kRenderVerticalBillboard;
    EXPECT_TRUE(renderer.AllowsBatching());
}

TEST_F(ParticleRendererTest, TheStoredFormReadsBackInBothByteOrders)
{
    ParticleSystemRenderer& renderer = RendererOf(System());
    ParticleSystemRendererData& d = renderer.GetData();
    d.renderMode = kRenderStretchedBillboard;
    d.sortMode = kSortOldestOnTop;
    d.maxParticleSize = 0.25f;
    d.cameraVelocityScale = 0.5f;
    d.velocityScale = 1.5f;
    d.lengthScale = 3.0f;
    d.sortingFudge = -2.0f;
    d.normalDirection = 0.75f;
    const std::vector<uint8_t> bytes = transfertest::Write(renderer);
    TypeTree tree(kMemTypeTree);
    GenerateTypeTree(renderer, tree, 0);
    // The type tree tells the size of each stored field, which is what lets a plain byte copy be
    // swapped field by field.
    std::vector<uint8_t> swapped = bytes;
    ASSERT_TRUE(SwapObjectBytesByTypeTree(tree, swapped.data(), swapped.size()));
    for (bool big : {false, true})
    {
        // A fresh renderer for each byte order, so values read in the first pass cannot make the
        // second one succeed.
        ParticleSystemRenderer& read = RendererOf(System());
        if (big)
            ReadStreamedFromMemory<true>(swapped.data(), swapped.size(), [&](auto& r) { read.Transfer(r); });
        else
            transfertest::Read(read, bytes);
        EXPECT_EQ(read.GetData().renderMode, kRenderStretchedBillboard) << big;
        EXPECT_EQ(read.GetData().sortMode, kSortOldestOnTop) << big;
        EXPECT_EQ(read.GetData().lengthScale, 3.0f) << big;
        EXPECT_EQ(read.GetData().sortingFudge, -2.0f) << big;
        // Writing the result out again also covers the fields that are not compared one by one
        // above.
        EXPECT_EQ(transfertest::Write(read), bytes) << big;
    }
    // LUDRA_PARTICLE_CORPUS=<folder> writes the fuzz target's seed of a
    // system with a renderer: the byte 16, the renderer's length in two
    // bytes, its stored form, then an emitting system's.
    if (const char* folder = std::getenv("LUDRA_PARTICLE_CORPUS"))
    {
        ParticleSystem& system = System();
        system.GetEmissionModule().GetEmissionData().rate.SetScalar(200.0f);
        system.GetUVModule().SetEnabled(true);
        system.GetSizeModule().SetEnabled(true);
        const std::vector<uint8_t> systemBytes = transfertest::Write(system);
        FILE* file = std::fopen((std::string(folder) + "/ParticleSystemRenderer").c_str(), "wb");
        // fopen does not create folders, so the folder named by the variable has to exist.
        ASSERT_NE(file, nullptr);
        std::fputc(16, file);
        // The length goes low byte first: 300 would be written as 44, then 1. Two bytes limit the
        // stored form to 65535 bytes.
        std::fputc(int(bytes.size() & 0xFF), file);
        std::fputc(int(bytes.size() >> 8), file);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fwrite(systemBytes.data(), 1, systemBytes.size(), file);
        std::fclose(file);
    }
}

TEST_F(ParticleRendererTest, BillboardCornersTurnWithTheRotation)
{
    ParticleSystemParticles ps;
    particletest::MakeStore(ps, 1);
    const Vector3f C(1.0f, 2.0f, -5.0f);
    ps.position[0] = C;
    // Size 2 puts each edge 1 unit from the centre, hence the offsets of 1 below.
    ps.size[0] = 2.0f;
    std::vector<ParticleSystemVertex> v = Corners(kRenderCameraBillboard, ps);
    ExpectNear(v[0].position, C + Vector3f(-1, 1, 0), "top-left at rest");
    ExpectNear(v[2].position, C + Vector3f(1, -1, 0), "bottom-right at rest");
    // A quarter turn, clockwise as the camera sees it: an offset (x, y) becomes (y, -x), so corner
    // 0 moves from (-1, 1) to (1, 1) and corner 1 from (1, 1) to (1, -1).
    ps.rotation[0] = 1.5707964f;
    v = Corners(kRenderCameraBillboard, ps);
    ExpectNear(v[0].position, C + Vector3f(1, 1, 0), "corner 0 turned");
    ExpectNear(v[1].position, C + Vector3f(1, -1, 0), "corner 1 turned");
    // Normal bending 1 faces every corner to the camera.
    for (const ParticleSystemVertex& corner : v)
        ExpectNear(corner.normal, Vector3f(0, 0, 1), "normal");
}

TEST_F(ParticleRendererTest, AStretchedParticleAtRestHasNoArea)
{
    ParticleSystemParticles ps;
    particletest::MakeStore(ps, 1);
    ps.position[0] = Vector3f(0, 0, -5);
    const std::vector<ParticleSystemVertex> v = Corners(kRenderStretchedBillboard, ps);
    ExpectNear(v[0].position, v[1].position, "head and tail above");
    ExpectNear(v[2].position, v[3].position, "head and tail below");

    // The speed of 4 supplies only a direction: with the default velocity scale of 0 it adds
    // nothing to the length.
    ps.velocity[0] = Vector3f(0, 4, 0);
    const std::vector<ParticleSystemVertex> moving = Corners(kRenderStretchedBillboard, ps);
    // Length scale 2 × size 1 behind the head, along the velocity.
    EXPECT_NEAR(moving[0].position.y - moving[1].position.y, 2.0f, 1e-4f);
}

TEST_F(ParticleRendererTest, TheSheetIndexPicksTheTileFromTheTop)
{
    ParticleSystemParticles ps;
    particletest::MakeStore(ps, 1);
    // Index 0.5 of four tiles is tile 2, the left one of the bottom row, as tiles count from the
    // top left.
    const std::vector<ParticleSystemVertex> v = Corners(kRenderCameraBillboard, ps, 0.5f, 2);
    // For each corner, the first pair is the uv in tile 2 and the second pair, kept in the
    // tangent, is the uv in the following tile 3. The tangent's third value is the blend between
    // them, 0 here because 0.5 × 4 is whole.
    const float expected[4][4] = {{0, 0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 1, 0.5f}, {0.5f, 0, 1, 0}, {0, 0, 0.5f, 0}};
    for (int c = 0; c < 4; ++c)
    {
        EXPECT_FLOAT_EQ(v[c].uv[0], expected[c][0]) << c;
        EXPECT_FLOAT_EQ(v[c].uv[1], expected[c][1]) << c;
        EXPECT_FLOAT_EQ(v[c].tangent[0], expected[c][2]) << c;
        EXPECT_FLOAT_EQ(v[c].tangent[1], expected[c][3]) << c;
        EXPECT_FLOAT_EQ(v[c].tangent[2], 0.0f) << c;
    }
    // An index that is no number shows the first tile (top left).
    const std::vector<ParticleSystemVertex> first = Corners(kRenderCameraBillboard, ps, std::nanf(""), 2);
    EXPECT_FLOAT_EQ(first[0].uv[0], 0.0f);
    EXPECT_FLOAT_EQ(first[0].uv[1], 1.0f);
    EXPECT_FLOAT_EQ(first[2].uv[1], 0.5f);
}

TEST_F(ParticleRendererTest, HorizontalAndVerticalQuadsLieInTheirPlanes)
{
    ParticleSystemParticles ps;
    particletest::MakeStore(ps, 1);
    ps.position[0] = Vector3f(0, 0, -5);
    const std::vector<ParticleSystemVertex> flat = Corners(kRenderHorizontalBillboard, ps);
    const std::vector<ParticleSystemVertex> upright = Corners(kRenderVerticalBillboard, ps);
    for (int c = 0; c < 4; ++c)
    {
        // The particle lies at y 0 and z -5, so a horizontal quad keeps that y at each corner and
        // a vertical one keeps that z.
        EXPECT_NEAR(flat[c].position.y, 0.0f, 1e-5f) << c;
        EXPECT_NEAR(upright[c].position.z, -5.0f, 1e-5f) << c;
        // Size 1 is the diagonal of a horizontal quad, with its corners 0.5 from the centre; for a
        // camera billboard it is the side.
        EXPECT_NEAR(Magnitude(flat[c].position - ps.position[0]), 0.5f, 1e-5f) << c;
    }
}

TEST_F(ParticleRendererTest, QuadsGoInChunksOfAtMost5333Particles)
{
    ParticleSystem& system = System();
    // The two sides of the limit: 5333 particles fill one chunk, and one more opens a second chunk
    // holding a single quad of 4 vertices.
    for (size_t count : {size_t(5333), size_t(5334)})
    {
        Fill(system, count);
        device->ClearLog();
        RendererOf(system).Render(0, channels);
        const std::vector<RecordedDraw>& draws = device->GetDraws();
        ASSERT_EQ(draws.size(), count == 5333 ? 1u : 2u) << count;
        EXPECT_EQ(draws[0].ranges[0].vertexCount, 5333u * 4);
        if (count == 5334)
        {
            EXPECT_EQ(draws[1].ranges[0].vertexCount, 4u);
        }
    }
    // Drawn with the identity view, which is put back afterwards.
    Matrix4x4f view;
    // The particle sits at the origin, so a corner at z -1 shows that the view was already applied
    // when the corners were written. Applying it again on the device would move them twice.
    view.SetTranslate(Vector3f(0, 0, -1));
    device->SetViewMatrix(view);
    Fill(system, 1, Vector3f(0, 0, 0));
    RendererOf(system).Render(0, channels);
    EXPECT_TRUE(CompareApproximately(device->GetViewMatrix(), view));
    const std::vector<ParticleSystemVertex> v = LastCorners();
    EXPECT_FLOAT_EQ(v[0].position.z, -1.0f);
    EXPECT_FLOAT_EQ(v[0].position.x, -0.5f);
}

TEST_F(ParticleRendererTest, ABufferThatRefusesTwiceEndsTheRenderersFrameWithOneWarning)
{
    ParticleSystem& system = System();
    ParticleSystem& other = System();
    Fill(system, 10);
    Fill(other, 10);
    // The second pass shows that the warning is kept to one per renderer and that the renderer
    // still asks for a chunk in later frames.
    for (int frame = 0; frame < 2; ++frame)
    {
        device->ClearLog();
        // Two refusals use up the first request and its retry, so the next renderer's request is
        // granted.
        device->SetDynamicChunkRefusals(2);
        RendererOf(system).Render(0, channels);
        EXPECT_EQ(device->GetDrawCount(), 0u);
        RendererOf(other).Render(0, channels);
        EXPECT_EQ(device->GetDrawCount(), 1u) << "the frame goes on";
    }
    int warnings = 0;
    for (const std::string& line : testlog::Lines())
        warnings += line.find("refused the particles") != std::string::npos;
    EXPECT_EQ(warnings, 1);

    // One refusal is asked again.
    device->ClearLog();
    device->SetDynamicChunkRefusals(1);
    RendererOf(system).Render(0, channels);
    EXPECT_EQ(device->GetDrawCount(), 1u);
}

TEST_F(ParticleRendererTest, BatchedRenderersShareChunksOfAtMost5333Particles)
{
    std::vector<BatchInstanceData> instances;
    // Chosen around the limit of 5333: 2000 and 3000 fit together, another 1000 does not, and 6000
    // exceeds it alone.
    for (size_t count : {2000, 3000, 1000, 6000})
    {
        ParticleSystem& system = System();
        Fill(system, count);
        BatchInstanceData instance;
        instance.renderer = &RendererOf(system);
        instances.push_back(instance);
    }
    RenderMultipleMeshData data;
    // The batch data only points into the vector, so the vector must not grow before
    // RenderMultiple returns.
    data.instances = instances.data();
    data.count = uint32_t(instances.size());
    device->ClearLog();
    const int batchesBefore = device->GetFrameStats().GetDrawStats().dynamicBatches;
    // Called on the first renderer, but it draws the systems of every renderer in the list.
    instances[0].renderer->RenderMultiple(&data, channels);
    // 2000 + 3000, then 1000 alone (6000 would pass the limit), then 6000 in
    // chunks of its own.
    const std::vector<RecordedDraw>& draws = device->GetDraws();
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[0].ranges[0].vertexCount, 5000u * 4);
    EXPECT_EQ(draws[1].ranges[0].vertexCount, 1000u * 4);
    EXPECT_EQ(draws[2].ranges[0].vertexCount, 5333u * 4);
    EXPECT_EQ(draws[3].ranges[0].vertexCount, 667u * 4);
    // Only the chunk shared by two renderers counts as a dynamic batch; the lone 1000 and the
    // split 6000 do not.
    EXPECT_EQ(device->GetFrameStats().GetDrawStats().dynamicBatches - batchesBefore, 1);
}

TEST_F(ParticleRendererTest, ARendererDrawsItsTreeUpToChildrenWithRenderersOfTheirOwn)
{
    ParticleSystem& root = System();
    Transform* rootTransform = root.QueryComponent<Transform>();
    ParticleSystem& plainChild = System(false, rootTransform);
    ParticleSystem& drawnChild = System(true, rootTransform);
    ParticleSystem& grandchild = System(false, drawnChild.QueryComponent<Transform>());
    // Counts that are powers of two make each sum name its systems: 3 is root plus plain child,
    // and 12 is drawn child plus grandchild.
    Fill(root, 1);
    Fill(plainChild, 2);
    Fill(drawnChild, 4);
    Fill(grandchild, 8);
    uint32_t count = 0;
    ParticleSystemRenderer::CalculateTotalParticleCount(count, root, true);
    EXPECT_EQ(count, 3u);
    count = 0;
    ParticleSystemRenderer::CalculateTotalParticleCount(count, drawnChild, true);
    EXPECT_EQ(count, 12u);

    device->ClearLog();
    RendererOf(root).Render(0, channels);
    ASSERT_EQ(device->GetDraws().size(), 1u);
    // The root's particle and the plain child's two share one chunk and one draw.
    EXPECT_EQ(device->GetDraws()[0].ranges[0].vertexCount, 3u * 4);

    // A world-space child's box arrives in the root's space.
    rootTransform->SetPosition(Vector3f(10, 0, 0));
    plainChild.GetReadOnlyState().moveWithTransform = false;
    // With the root at x 10, this box becomes (0, 1, 0) to (2, 2, 0) in its space. Joined with the
    // root's own box, a point at zero, it gives (0, 0, 0) to (2, 2, 0).
    plainChild.GetState().bounds = MinMaxAABB(Vector3f(10, 1, 0), Vector3f(12, 2, 0));
    root.GetState().bounds = MinMaxAABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    MinMaxAABB box;
    ParticleSystemRenderer::CombineBoundsRec(root, box, true);
    ExpectNear(box.GetMin(), Vector3f(0, 0, 0), "min");
    ExpectNear(box.GetMax(), Vector3f(2, 2, 0), "max");
}

TEST_F(ParticleRendererTest, AStretchedRendererKeepsItsSystemOffTheClosedForm)
{
    ParticleSystem& system = System();
    // The state is set by hand so that the first check passes; after that only the render mode
    // changes, so it alone causes the refusal.
    system.GetState().proceduralCapable = true;
    system.GetState().proceduralInvalidated = false;
    EXPECT_TRUE(ParticleSystem::CheckSupportsProcedural(system));
    RendererOf(system).GetData().renderMode = kRenderStretchedBillboard;
    EXPECT_FALSE(ParticleSystem::CheckSupportsProcedural(system));
}

TEST_F(ParticleRendererTest, AOneShotCulledPastItsLengthAndLifetimeIsClearedWhenSeenAgain)
{
    for (bool longAway : {false, true})
    {
        ParticleSystem& system = System();
        ParticleSystemReadOnlyState& ro = system.GetReadOnlyState();
        ro.looping = false;
        // Length and lifetime of 1 s each: 2 s after its start a one-shot has no live particles
        // left. With 0.2 s played, 2.0 s away passes that and 0.3 s does not.
        ro.lengthInSec = 1.0f;
        ro.moveWithTransform = true;
        system.GetInitialModule().GetLifeTimeCurve().SetScalar(1.0f);
        system.GetEmissionModule().GetEmissionData().rate.SetScalar(20.0f);
        // Worked out after the settings above, because the answer depends on them. Without it the
        // system could not be dropped and caught up later.
        system.GetState().proceduralCapable = ParticleSystem::DetermineSupportsProcedural(system);
        ASSERT_TRUE(system.GetState().proceduralCapable);
        system.Play();
        for (int frame = 0; frame < 10; ++frame)
            ParticleSystem::Update(system, 0.02f, false, false);
        ASSERT_GT(system.GetParticleCount(), 0);
        // Set before Cull so that the time away is counted from 100 in both passes.
        gNow = 100.0;
        system.Cull();
        EXPECT_TRUE(system.GetState().isCulled);
        // Culling frees the particles at once; they are rebuilt, or given up, when the renderer is
        // seen again.
        EXPECT_EQ(system.GetParticleCount(), 0);
        gNow += longAway ? 2.0 : 0.3;
        RendererOf(system).RendererBecameVisible();
        EXPECT_FALSE(system.GetState().isCulled);
        if (longAway)
        {
            EXPECT_TRUE(system.GetState().emissionStopped) << "finished";
            EXPECT_EQ(system.GetParticleCount(), 0);
        }
        else
        {
            EXPECT_FALSE(system.GetState().emissionStopped);
            // The time check below allows just over one step of 0.02, as the catch-up may end a
            // step away from 0.5.
            EXPECT_GT(system.GetParticleCount(), 0) << "caught up";
            // 0.2 s played and 0.3 s away, simulated in fixed steps of 0.02.
            EXPECT_NEAR(system.GetState().systemTime, 0.5f, 0.021f);
        }
    }
}

TEST_F(ParticleRendererTest, SortingOrdersByDepthOrAgeWithTheDrawingValues)
{
    ParticleSystemParticles ps;
    particletest::MakeStore(ps, 4);
    const float ages[4] = {0.2f, 0.9f, 0.5f, 0.1f};
    const float depths[4] = {-3.0f, -9.0f, -1.0f, -5.0f};
    for (int i = 0; i < 4; ++i)
    {
        // The store keeps the remaining lifetime, so an age of 0.2 is stored as 0.8.
        ps.lifetime[i] = 1.0f - ages[i];
        ps.position[i] = Vector3f(0, 0, depths[i]);
    }
    struct Case
    {
        ParticleSystemSortMode mode;
        // What is drawn first ends up underneath: oldest on top starts with age 0.1 and ends with
        // 0.9. By distance, the farthest particle (z -9, age 0.9) comes first and the nearest (z
        // -1, age 0.5) last.
        float firstAge, lastAge;
    } cases[] = {{kSortOldestOnTop, 0.1f, 0.9f}, {kSortYoungestOnTop, 0.9f, 0.1f}, {kSortByDistance, 0.9f, 0.5f}};
    for (const Case& c : cases)
    {
        // Sort reorders the store in place, so each mode starts from its own copy.
        ParticleSystemParticles sorted;
        particletest::MakeStore(sorted, 4);
        for (int i = 0; i < 4; ++i)
        {
            sorted.lifetime[i] = ps.lifetime[i];
            sorted.position[i] = ps.position[i];
        }
        // The drawing values travel with their particles.
        float sizes[4] = {0.2f, 0.9f, 0.5f, 0.1f};
        ColorRGBA32 colors[4] = {};
        ParticleSystemParticlesTempData temp;
        temp.size = sizes;
        temp.color = colors;
        temp.particleCount = 4;
        ParticleSystemSort::Sort(Matrix4x4f::identity, sorted, c.mode, &temp, true);
        EXPECT_NEAR(1.0f - sorted.lifetime[0], c.firstAge, 1e-6f) << c.mode;
        EXPECT_NEAR(1.0f - sorted.lifetime[3], c.lastAge, 1e-6f) << c.mode;
        // The sizes started out equal to the ages, so a size that did not move with its particle
        // no longer matches the age beside it.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(sizes[i], 1.0f - sorted.lifetime[i], 1e-6f) << c.mode << " " << i;
    }
}

TEST_F(ParticleRendererTest, SortEntriesStayOnTheStackUpTo248Particles)
{
    // The sizes around the limit: 248 entries still fit in the buffer itself, and the 249th makes
    // it allocate.
    EXPECT_FALSE(ParticleSortBuffer(248).OnHeap());
    EXPECT_TRUE(ParticleSortBuffer(249).OnHeap());
}

TEST_F(ParticleRendererTest, OldestOnTopDrawsTheYoungestFirst)
{
    ParticleSystem& system = System();
    RendererOf(system).GetData().sortMode = kSortOldestOnTop;
    Fill(system, 3);
    ParticleSystemParticles& ps = system.GetParticles();
    // Drawn youngest first, the ages 0.1, 0.5 and 0.9 belong to x 2, 0 and 1. Corner 0 of each
    // quad lies half a unit to the left of that.
    const float ages[3] = {0.5f, 0.9f, 0.1f};
    for (int i = 0; i < 3; ++i)
    {
        ps.lifetime[i] = 1.0f - ages[i];
        ps.position[i] = Vector3f(float(i), 0, -5);
    }
    RendererOf(system).Render(0, channels);
    const std::vector<ParticleSystemVertex> v = LastCorners();
    const float expectedX[3] = {2.0f, 0.0f, 1.0f};
    for (int p = 0; p < 3; ++p)
        EXPECT_NEAR(v[p * 4].position.x, expectedX[p] - 0.5f, 1e-5f) << p;
}

TEST_F(ParticleRendererTest, MeshesAreChosenBySeedAndBatchedWithinSixteenBitIndices)
{
    struct Case
    {
        float x;
        // The range 0..1 is split into equal parts and a value on a border belongs to the lower
        // one: 0.5 of 2 picks mesh 0 and 0.51 picks mesh 1. The ends stay in range, so 1.0 of 4
        // picks mesh 3.
        int meshes, expected;
    } cases[] = {{0.5f, 2, 0}, {0.51f, 2, 1}, {0.0f, 4, 0}, {1.0f, 4, 3}, {0.7f, 3, 2}, {0.2f, 1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ChooseParticleMeshByValue(c.x, c.meshes), c.expected) << c.x << " of " << c.meshes;
    // The choice must depend on the seed alone, or a particle would change its mesh from one frame
    // to the next.
    for (uint32_t seed = 1; seed < 50; ++seed)
        EXPECT_EQ(ChooseParticleMesh(seed, 3), ChooseParticleMesh(seed, 3));

    ParticleSystem& system = System();
    ParticleSystemRenderer& renderer = RendererOf(system);
    renderer.GetData().renderMode = kRenderMeshParticle;
    // Two copies would need 80000 vertices, more than the 65536 that 16-bit indices can address,
    // so each particle gets its own draw.
    renderer.SetMesh(0, PPtr<Mesh>(&MakeMesh(40000)));
    renderer.UpdateCachedMesh();
    Fill(system, 3);
    device->ClearLog();
    renderer.Render(0, channels);
    ASSERT_EQ(device->GetDraws().size(), 3u) << "one particle per batch";
    EXPECT_EQ(device->GetDraws()[0].ranges[0].vertexCount, 40000u);

    renderer.SetMesh(0, PPtr<Mesh>(&MakeMesh(24)));
    // SetMesh only stores the reference; drawing uses the cached mesh and triangles, which change
    // here.
    renderer.UpdateCachedMesh();
    device->ClearLog();
    renderer.Render(0, channels);
    ASSERT_EQ(device->GetDraws().size(), 1u);
    // Three copies of 24 vertices make 72, well within the index range, so they share one draw.
    EXPECT_EQ(device->GetDraws()[0].ranges[0].indexCount, 3u * 24);
}

TEST_F(ParticleRendererTest, AMeshWhoseCachedTrianglesNameMissingVerticesIsNotDrawn)
{
    ParticleSystem& system = System();
    ParticleSystemRenderer& renderer = RendererOf(system);
    renderer.GetData().renderMode = kRenderMeshParticle;
    Mesh& mesh = MakeMesh(24);
    renderer.SetMesh(0, PPtr<Mesh>(&mesh));
    renderer.UpdateCachedMesh();
    Fill(system, 2);
    // The mesh shrinks after the renderer copied its triangles (a mesh's
    // changes do not reach the renderer's copy).
    const uint16_t one[3] = {0, 1, 2};
    // The triangles are cut down before the vertices, so the mesh's own indices never name a
    // vertex that is gone.
    ASSERT_TRUE(mesh.SetIndices(one, 3, 0, kPrimitiveTriangles));
    const Vector3f three[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.SetVertices(three, 3);
    ASSERT_EQ(mesh.GetVertexCount(), 3u);
    device->ClearLog();
    // The copied triangles still name vertices up to 23 while the mesh has 3. Drawing them would
    // read past its vertices, so the renderer skips the mesh.
    renderer.Render(0, channels);
    EXPECT_EQ(device->GetDrawCount(), 0u);
    // Copying the triangles again brings them in line with the mesh. The log is not cleared in
    // between, so the count of one covers both calls.
    renderer.UpdateCachedMesh();
    renderer.Render(0, channels);
    EXPECT_EQ(device->GetDrawCount(), 1u);
}

TEST_F(ParticleRendererTest, ANewSystemGetsARendererAndHandsItItsBounds)
{
    ParticleSystem& system = System(false);
    // The object has no renderer yet, so the reset adds one, with a single material slot that
    // refers to nothing.
    system.SmartReset();
    ParticleSystemRenderer* renderer = system.QueryComponent<ParticleSystemRenderer>();
    ASSERT_NE(renderer, nullptr);
    // Its own kind, apart from the legacy particle renderer's 5.
    EXPECT_EQ(renderer->GetRendererType(), 8);
    EXPECT_EQ(renderer->GetMaterialCount(), 1);
    EXPECT_EQ(renderer->GetMaterial(0).GetInstanceID(), 0);
    system.SmartReset();
    // Transform, system and renderer make three.
    EXPECT_EQ(system.GetGameObject().GetComponentCount(), 3) << "a second reset adds none";

    system.GetReadOnlyState().moveWithTransform = true;
    Fill(system, 2, Vector3f(1, 2, 3));
    system.GetParticles().position[1] = Vector3f(-1, 0, 1);
    // Long enough for both particles to outlive the update, so that the box is built from them.
    system.GetParticles().lifetime[0] = system.GetParticles().lifetime[1] = 100.0f;
    system.Play();
    // The renderer's bounds are set in the last stage of this update; the test never calls the
    // renderer's own Update.
    ParticleSystem::Update(system, 0.02f, false, false);
    // The system's box, taken over as the renderer's local bounds.
    const MinMaxAABB& box = system.GetState().bounds;
    const AABB& bounds = renderer->GetLocalAABB();
    ExpectNear(bounds.GetMin(), box.GetMin(), "min");
    ExpectNear(bounds.GetMax(), box.GetMax(), "max");
    // Inequalities, because the box may reach beyond the particle centres at x -1 and y 2.
    EXPECT_LE(bounds.GetMin().x, -1.0f);
    EXPECT_GE(bounds.GetMax().y, 2.0f);
    // New bounds also queue the renderer for the next update of the renderers.
    EXPECT_TRUE(renderer->IsInUpdateList());
}
