/*
 * Checks the path of terrain details from stored counts per cell to built meshes and queued draws,
 * on a recording graphics device. The fixture makes flat terrain data; the tests add prototypes to
 * it, append layers of counts to its patches and refresh the prototypes before they build a mesh
 * or render. Mesh tests call BuildMesh directly and read back vertices, bounds and cells, while
 * the last two tests go through DetailRenderer with a camera and look at its cache, range and
 * queue. What the fixture's helpers create collects in one list, which TearDown destroys before
 * the graphics device goes.
 */
#include "Runtime/Terrain/DetailDatabase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <set>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Culling/IntermediateRenderer.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"
#include "Runtime/Graphics/Renderer/MeshFilter.h"
#include "Runtime/Graphics/Renderer/MeshRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/PerlinNoise.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"
#include "Tests/Runtime/Terrain/TerrainTestSupport.h"

using namespace terraintest;

namespace
{
// Flat terrain data with detail patches P x P of S x S cells; prototypes
// are added by the tests.
class DetailTest : public TerrainDataFixture<physicstest::PhysicsTest>
{
protected:
    void SetUp() override
    {
        // The base fixture comes up first and goes down after the assets; the recording device
        // stands in for a real one, so textures and meshes can be made without a window.
        TerrainDataFixture<physicstest::PhysicsTest>::SetUp();
        InstallRecordingGfxDevice();
        RenderManager::InitializeClass();
    }
    void TearDown() override
    {
        // Textures, meshes and materials go first, while the vertex format manager and the device
        // they were made with still exist. The device is the last thing to be destroyed.
        for (::Object* object : m_Assets)
            DestroySingleObject(object);
        TerrainDataFixture<physicstest::PhysicsTest>::TearDown();
        DestroyMeshVertexFormatManager();
        DestroyRealGfxDevice();
    }
    TerrainData& Details(int patches, int samples, const Vector3f& scale = Vector3f(4, 10, 4))
    {
        // One level of patches gives 32 height cells a side, so the default scale makes a terrain
        // of 32 x 4 = 128 units a side and 10 high.
        TerrainData& data = Terrain("flat", 1, scale);
        DetailDatabase& details = data.GetDetailDatabase();
        details.SetPatchCount(patches);
        details.SetPatchSamples(samples);
        // The list must hold patches x patches records to agree with the patch count. Each starts
        // without layers, so a patch that Fill never touches places nothing.
        details.GetPatches().assign(size_t(patches * patches), DetailPatch());
        return data;
    }
    // Every cell of the patch's new layer holds `count`.
    static void Fill(TerrainData& data, int x, int z, int prototype, uint8_t count)
    {
        // Patches lie row by row, x + z * patch count. A layer is one entry in layerIndices plus S
        // x S counts at the end of numberOfObjects, and both must grow together: with S = 2 the
        // second layer's counts begin at offset 4. Calling this twice with the same prototype
        // appends a second layer and does not add to the first.
        DetailDatabase& details = data.GetDetailDatabase();
        DetailPatch& patch = details.GetPatches()[size_t(x + z * details.GetPatchCount())];
        patch.layerIndices.push_back(uint8_t(prototype));
        const int s = details.GetPatchSamples();
        patch.numberOfObjects.insert(patch.numberOfObjects.end(), size_t(s * s), count);
    }
    Texture2D* Grass()
    {
        auto* texture = static_cast<Texture2D*>(
            ::Object::Produce(ClassID_Texture2D, 0, kMemBaseObject, kCreateAndRegister));
        // Reset puts the fresh object into its default state before the 4 x 4 storage is
        // allocated.
        texture->Reset();
        texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1);
        m_Assets.push_back(texture);
        return texture;
    }
    void AddGrass(TerrainData& data, int mode = kDetailBillboard)
    {
        // The prototype list is changed directly here, so a test has to refresh the prototypes
        // afterwards for the atlas and the coordinates to follow.
        DetailPrototype prototype;
        prototype.prototypeTexture = Grass();
        prototype.renderMode = mode;
        data.GetDetailDatabase().GetDetailPrototypes().push_back(prototype);
    }
    // A mesh prototype: a quad with or without texture coordinates on a
    // renderer of `materials` materials.
    void AddMeshPrototype(TerrainData& data, bool withUvs, int materials)
    {
        GameObject& go = Object();
        auto* mesh = static_cast<Mesh*>(::Object::Produce(ClassID_Mesh, 0, kMemBaseObject, kCreateAndRegister));
        // Listed at once, so the mesh is destroyed in TearDown even if a later assertion ends the
        // test early.
        m_Assets.push_back(mesh);
        const Vector3f corners[4] = {{-1, 0, 0}, {1, 0, 0}, {-1, 1, 0}, {1, 1, 0}};
        const Vector2f uvs[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        const uint16_t triangles[6] = {0, 2, 1, 1, 2, 3};
        mesh->SetVertices(corners, 4);
        // Normals and colours are left unset on purpose of the defaults: the refresh has to fill
        // them in, which the mesh prototype test checks.
        if (withUvs)
            mesh->SetUv(0, uvs, 4);
        mesh->SetIndices(triangles, 6, 0, kPrimitiveTriangles);
        auto* filter = physicstest::MakeObject<MeshFilter>();
        go.AddComponentInternal(filter);
        filter->SetSharedMesh(mesh);
        auto* renderer = physicstest::MakeObject<MeshRenderer>();
        go.AddComponentInternal(renderer);
        for (int i = 0; i < materials; ++i)
        {
            auto* material = static_cast<Ludra::Material*>(
                ::Object::Produce(ClassID_Material, 0, kMemBaseObject, kCreateAndRegister));
            m_Assets.push_back(material);
            // The slot has to exist before it is set, so the count grows by one ahead of each
            // assignment.
            renderer->SetMaterialCount(i + 1);
            renderer->SetMaterial(material, i);
        }
        DetailPrototype prototype;
        prototype.prototype = &go;
        // Takes the geometry from the game object's mesh, where AddGrass supplies a texture
        // instead.
        prototype.usePrototypeMesh = 1;
        prototype.renderMode = kDetailMeshLit;
        data.GetDetailDatabase().GetDetailPrototypes().push_back(prototype);
    }
    Mesh* Build(TerrainData& data, int mode, float density, int x = 0, int z = 0)
    {
        // Null means that nothing was placed for this mode and density, which several tests
        // expect. A mesh that is returned belongs to the caller, so it joins the list for TearDown
        // and a test may ignore the result.
        Mesh* mesh = data.GetDetailDatabase().BuildMesh(x, z, data.GetHeightmap().GetSize(), mode, density);
        if (mesh != nullptr)
            m_Assets.push_back(mesh);
        return mesh;
    }
    // The cells (i + j * S) that hold an instance, from the second texture coordinates.
    static std::set<int> Cells(Mesh& mesh, int samples)
    {
        // The second coordinate set holds an instance's place within the patch as a fraction of
        // its side. Scaling by the cell count and cutting off the fraction gives the cell: with 8
        // samples, (0.40, 0.70) becomes 3 and 5, so cell 3 + 5 * 8 = 43. The vertices of one
        // instance fall into the same cell and the set merges them.
        std::vector<float> uv(mesh.GetVertexCount() * 2);
        mesh.ExtractUvArray(1, uv.data(), 2);
        std::set<int> cells;
        for (size_t v = 0; v < uv.size(); v += 2)
            cells.insert(int(uv[v] * float(samples)) + int(uv[v + 1] * float(samples)) * samples);
        return cells;
    }
    std::vector<::Object*> m_Assets;
};

// Density thinning relies on the dither table and placement on the noise, so a change in either
// would move the details of existing terrains. This pins the values and symmetries they must keep.
TEST(DetailNoiseTest, TheDitherTableAndTheNoiseKeepTheirShape)
{
    const int row0[8] = {0, 32, 8, 40, 2, 34, 10, 42};
    std::set<int> all;
    for (int c = 0; c < 8; ++c)
    {
        EXPECT_EQ(DetailDatabase::GetDitherValue(0, c), row0[c]);
        for (int r = 0; r < 8; ++r)
            all.insert(DetailDatabase::GetDitherValue(r, c));
    }
    // 64 different values in an 8 x 8 table means that no rank occurs twice, so thinning removes
    // cells one rank at a time instead of in clumps.
    EXPECT_EQ(all.size(), 64u);
    // Gradient noise is zero on whole-number lattice points, however far out they lie.
    for (float v : {0.0f, 1.0f, 7.0f, 300.0f})
        EXPECT_EQ(PerlinNoise::Noise(v, 3.0f), 0.0f) << v;
    for (float x : {0.3f, 2.71f, 11.5f})
    {
        const float n = PerlinNoise::Noise(x, 0.6f);
        // Flipping the sign of both coordinates or of one leaves the result alone, while swapping
        // the two, checked below, changes it.
        EXPECT_EQ(PerlinNoise::Noise(-x, -0.6f), n);
        EXPECT_EQ(PerlinNoise::Noise(-x, 0.6f), n);
        EXPECT_LT(std::fabs(n), 1.0f);
    }
    EXPECT_NE(PerlinNoise::Noise(0.3f, 0.6f), PerlinNoise::Noise(0.6f, 0.3f));
    // Nan reads as 0 and a huge coordinate wraps with period 256, so neither reaches the table
    // lookup as an index out of range.
    EXPECT_EQ(PerlinNoise::Noise(std::nanf(""), 1e30f), PerlinNoise::Noise(0.0f, std::fmod(1e30f, 256.0f)));
}

// Runs one filled patch through several densities. It stores 8 x 8 cells x 2 = 128 instances, and
// the share placed follows the density: 0.25 leaves 32.
TEST_F(DetailTest, DensityDecidesHowManyOfTheStoredInstancesArePlaced)
{
    TerrainData& data = Details(1, 8);
    AddGrass(data);
    Fill(data, 0, 0, 0, 2);
    data.GetDetailDatabase().RefreshPrototypes();
    struct Case
    {
        float density;
        int instances;
    };
    for (const Case& c : {Case{1.0f, 128}, Case{0.0f, 0}, Case{-0.5f, 0}, Case{0.25f, 32}})
    {
        SCOPED_TRACE(c.density);
        Mesh* mesh = Build(data, kDetailBillboard, c.density);
        if (c.instances == 0)
        {
            // Zero and negative densities give no mesh at all rather than a mesh without vertices.
            EXPECT_EQ(mesh, nullptr);
            continue;
        }
        ASSERT_NE(mesh, nullptr);
        // Each instance is a quad of four vertices, so 128 instances make 512.
        EXPECT_EQ(mesh->GetVertexCount(), uint32_t(c.instances * 4));
    }
    EXPECT_EQ(Build(data, kDetailWavingGrass, 1.0f), nullptr);  // nothing of that mode

    // The same patch twice gives the same mesh, whatever was built between.
    Mesh* first = Build(data, kDetailBillboard, 1.0f);
    // A build at another density sits between the two equal ones, so any state carried from one
    // build to the next would show up as different positions.
    Build(data, kDetailBillboard, 0.5f);
    Mesh* again = Build(data, kDetailBillboard, 1.0f);
    std::vector<Vector3f> a(first->GetVertexCount()), b(again->GetVertexCount());
    first->ExtractVertexArray(a.data());
    again->ExtractVertexArray(b.data());
    EXPECT_EQ(a, b);
}

// Looks at which cells survive, where the test before looks at how many. With one instance per
// cell, density 0.5 puts the threshold at 0.5 x 64 = 32, and the cells of rank 32 and above stay.
TEST_F(DetailTest, HalfDensityKeepsTheCellsTheDitherRanksHigh)
{
    TerrainData& data = Details(1, 8);
    AddGrass(data);
    Fill(data, 0, 0, 0, 1);
    data.GetDetailDatabase().RefreshPrototypes();
    Mesh* mesh = Build(data, kDetailBillboard, 0.5f);
    ASSERT_NE(mesh, nullptr);
    // The table is asked by row j and column i, and the cell is numbered i + j * 8, the same
    // numbering Cells uses. Swapping the two would compare against the transposed pattern.
    std::set<int> expected;
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i)
            if (DetailDatabase::GetDitherValue(j, i) >= 32)
                expected.insert(i + j * 8);
    EXPECT_EQ(Cells(*mesh, 8), expected);
    // Half of the 64 cells, at four vertices each.
    EXPECT_EQ(mesh->GetVertexCount(), 32u * 4u);
}

// A billboard's vertices hold the instance's point and the shader spreads them into a quad, so
// bounds taken from the vertices alone would be too small and the patch would be culled while
// still in view.
TEST_F(DetailTest, BillboardBoundsHoldTheQuadsTheShaderBuilds)
{
    TerrainData& data = Details(1, 8);
    AddGrass(data);
    DetailPrototype& grass = data.GetDetailDatabase().GetDetailPrototypes()[0];
    // Equal minimum and maximum leave no variation in size, so the expected growth of the bounds
    // is exact.
    grass.minWidth = grass.maxWidth = 3.0f;  // half width 1.5
    grass.minHeight = grass.maxHeight = 2.0f;
    Fill(data, 0, 0, 0, 1);
    data.GetDetailDatabase().RefreshPrototypes();
    Mesh* mesh = Build(data, kDetailBillboard, 1.0f);
    ASSERT_NE(mesh, nullptr);
    // Instances on the flat ground at height 0 spread over the terrain.
    std::vector<Vector3f> points(mesh->GetVertexCount());
    mesh->ExtractVertexArray(points.data());
    // Starts from the first point, not from a zero box, so that the origin does not widen the
    // result.
    MinMaxAABB around(points[0], points[0]);
    for (const Vector3f& point : points)
        around.Encapsulate(point);
    const AABB bounds = mesh->GetLocalAABB();
    // All points lie at height 0, so centre and half height both come out as 1 and the box runs
    // from 0 to 2, the full height of the grass.
    EXPECT_FLOAT_EQ(bounds.GetCenter().y, (around.m_Min.y + around.m_Max.y) * 0.5f + 1.0f);  // up by Hmax / 2
    EXPECT_FLOAT_EQ(bounds.GetExtent().y, (around.m_Max.y - around.m_Min.y) * 0.5f + 1.0f);
    // Sideways the box grows by the larger of half width and height, here the height of 2.
    EXPECT_NEAR(bounds.GetExtent().x, (around.m_Max.x - around.m_Min.x) * 0.5f + 2.0f, 1e-4f);  // max(1.5, 2)
}

// A new database splits a patch into 8 x 8 cells, and its first refresh
// makes the atlas even with nothing to pack: the detail renderer binds it.
TEST_F(DetailTest, ANewDatabaseHasEightCellsAPatchSideAndAlwaysAnAtlas)
{
    // Uses the terrain data as it comes and not Details, which would overwrite the sample count
    // under test.
    TerrainData& data = Terrain("flat", 1, Vector3f(4, 10, 4));
    DetailDatabase& details = data.GetDetailDatabase();
    EXPECT_EQ(details.GetPatchSamples(), 8);
    ASSERT_TRUE(details.GetDetailPrototypes().empty());
    details.RefreshPrototypes();
    Texture2D* atlas = details.GetAtlas();
    ASSERT_NE(atlas, nullptr);
    // With nothing to pack the atlas is still a real texture, two pixels wide.
    EXPECT_EQ(atlas->GetDataWidth(), 2);
    EXPECT_EQ(atlas->GetHideFlags(), 61);
    EXPECT_TRUE(atlas->HasMipMap());
    details.RefreshPrototypes();
    // A second refresh keeps the same texture object, so a pointer taken earlier stays valid.
    EXPECT_EQ(details.GetAtlas(), atlas);
}

// The loading thread packs the preload textures into an atlas no one else
// sees yet; the main thread's refresh registers and uploads it and moves the
// prototypes' coordinates into it. Without every preload texture the atlas
// is the main thread's to make.
TEST_F(DetailTest, TheLoadingThreadPacksTheAtlasAndTheRefreshRegistersIt)
{
    // Two prototypes with a 4 x 4 texture each go through the threaded step and then the main
    // thread's step. The same atlas object must come out of both.
    TerrainData& data = Details(1, 8);
    DetailDatabase& details = data.GetDetailDatabase();
    AddGrass(data);
    AddGrass(data);
    for (const DetailPrototype& prototype : details.GetDetailPrototypes())
        details.GetPreloadTextureAtlasData().push_back(prototype.prototypeTexture);
    details.AwakeFromLoadThreaded();
    Texture2D* atlas = details.GetAtlas();
    ASSERT_NE(atlas, nullptr);
    // An instance id of 0 shows that the object is not registered yet; registration is left to the
    // main thread.
    EXPECT_EQ(atlas->GetInstanceID(), 0);
    EXPECT_EQ(atlas->GetDataWidth(), 8);  // two 4 x 4 textures side by side
    details.UpdateDetailPrototypesIfDirty();
    EXPECT_EQ(details.GetAtlas(), atlas);
    // Registered in place: the pointer is unchanged and now has an id.
    EXPECT_NE(atlas->GetInstanceID(), 0);
    EXPECT_EQ(atlas->GetHideFlags(), 61);
    const std::vector<Vector2f>& first = details.GetDetailPrototypes()[0].uvs;
    const std::vector<Vector2f>& second = details.GetDetailPrototypes()[1].uvs;
    ASSERT_EQ(first.size(), 4u);
    // Compares the same corner of both prototypes. If the coordinates were still relative to each
    // texture, both would be equal.
    EXPECT_NE(first[2], second[2]);  // each its own rectangle
    EXPECT_LE(first[2].x, 1.0f);

    TerrainData& missing = Details(1, 8);
    DetailDatabase& waiting = missing.GetDetailDatabase();
    AddGrass(missing);
    // No texture exists under this id, so the preload list cannot be resolved. The threaded step
    // then leaves the atlas null, and the refresh makes and registers one.
    waiting.GetPreloadTextureAtlasData().push_back(PPtr<Texture2D>::FromInstanceID(424242));
    waiting.AwakeFromLoadThreaded();
    EXPECT_EQ(waiting.GetAtlas(), nullptr);
    waiting.UpdateDetailPrototypesIfDirty();
    ASSERT_NE(waiting.GetAtlas(), nullptr);
    EXPECT_NE(waiting.GetAtlas()->GetInstanceID(), 0);
}

// Three mesh prototypes differ in one point each: complete, two materials, no texture coordinates.
// The incomplete ones end up without vertices, and their layers add nothing to the patch although
// their cells are filled.
TEST_F(DetailTest, MeshPrototypesDrawOnlyWhenComplete)
{
    TerrainData& data = Details(1, 4);
    AddMeshPrototype(data, true, 1);
    AddMeshPrototype(data, true, 2);
    AddMeshPrototype(data, false, 1);
    for (int layer = 0; layer < 3; ++layer)
        Fill(data, 0, 0, layer, 1);
    DetailDatabase& details = data.GetDetailDatabase();
    details.RefreshPrototypes();
    const std::vector<DetailPrototype>& prototypes = details.GetDetailPrototypes();
    ASSERT_EQ(prototypes[0].vertices.size(), 4u);
    // The source mesh has neither colours nor normals, so the prototype gets white and straight
    // up.
    EXPECT_EQ(prototypes[0].colors[3], ColorRGBA32(255, 255, 255, 255));
    EXPECT_EQ(prototypes[0].normals[2], Vector3f(0, 1, 0));
    // No "_MainTex": its coordinates sit at the origin of an empty rectangle.
    for (const Vector2f& uv : prototypes[0].uvs)
        EXPECT_EQ(uv, Vector2f(0, 0));
    EXPECT_TRUE(prototypes[1].vertices.empty());  // two materials
    EXPECT_TRUE(prototypes[2].vertices.empty());  // no texture coordinates

    Mesh* mesh = Build(data, kDetailMeshLit, 1.0f);
    ASSERT_NE(mesh, nullptr);
    // One instance in each of the 4 x 4 cells, four vertices each: 64. Had all three layers been
    // drawn it would be 192.
    EXPECT_EQ(mesh->GetVertexCount(), 16u * 4u);  // the first layer's alone
}

// Two layers ask for 2 x 65,280 = 130,560 quads, over 520,000 vertices. The count stops at 50,000,
// and the mesh must be sized by that same number, with no unwritten vertices at its end.
TEST_F(DetailTest, APatchPastTheCapHoldsExactlyTheVerticesWritten)
{
    TerrainData& data = Details(1, 16);
    AddGrass(data, kDetailWavingGrass);
    Fill(data, 0, 0, 0, 255);  // 65,280 quads' worth
    Fill(data, 0, 0, 0, 255);
    data.GetDetailDatabase().RefreshPrototypes();
    int vertices = 0, indices = 0;
    // BuildMesh has to agree with the numbers this count gives, so both are checked against the
    // same cap.
    data.GetDetailDatabase().ComputeVertexAndTriangleCount(data.GetDetailDatabase().GetPatches()[0],
                                                           kDetailWavingGrass, 1.0f, &vertices, &indices);
    EXPECT_EQ(vertices, 50000);
    Mesh* mesh = Build(data, kDetailWavingGrass, 1.0f);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetVertexCount(), 50000u);
    std::vector<uint32_t> triangles;
    mesh->GetTriangles(triangles);
    // 50,000 vertices are 12,500 quads, each of two triangles or six indices.
    EXPECT_EQ(triangles.size(), 12500u * 6u);
    // No index may point past the vertices that were written.
    EXPECT_LT(*std::max_element(triangles.begin(), triangles.end()), 50000u);
}

// Covers two kinds of bad data: a layer that names a missing prototype is dropped by itself, while
// sizes that do not fit together empty the patches.
TEST_F(DetailTest, ValidationDropsLayersOfMissingPrototypesAndDamagedPatches)
{
    TerrainData& data = Details(1, 2);
    for (int i = 0; i < 3; ++i)
        AddGrass(data);
    // Each layer holds its own number plus one, so the counts show which layers survived: 0 and 1
    // leave four ones and four twos, and both layers 5 go with their sixes.
    for (int layer : {0, 5, 5, 1})
        Fill(data, 0, 0, layer, uint8_t(layer + 1));
    DetailDatabase& details = data.GetDetailDatabase();
    details.ValidateDetails();
    EXPECT_EQ(details.GetPatches()[0].layerIndices, (std::vector<uint8_t>{0, 1}));
    EXPECT_EQ(details.GetPatches()[0].numberOfObjects, (std::vector<uint8_t>{1, 1, 1, 1, 2, 2, 2, 2}));
    // Two layers name prototype 5, but the message appears once for the prototype.
    EXPECT_EQ(testlog::Count("Detail removed: invalid detail layer 5"), 1);
    EXPECT_EQ(testlog::Count("Detail removed"), 1);

    struct Case
    {
        const char* name;
        int patchCount, samples;
        size_t patches;
        bool cutCounts;
    };
    const Case cases[] = {
        {"too few patches", 2, 2, 3, false},
        {"too many patches a side", 2000, 2, 4, false},
        {"no cells", 2, 0, 4, false},
        {"counts that do not fill the layers", 2, 2, 4, true},
        // Its square passes an int: the resolution goes back to the default.
        {"a resolution past every patch", 2, 4128768, 4, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        testlog::Clear();
        details.SetPatchCount(c.patchCount);
        details.SetPatchSamples(c.samples);
        // Starts each case from fresh patches, since the case before has emptied them. The first
        // patch gets one layer so that there is something to lose.
        details.GetPatches().assign(c.patches, DetailPatch());
        details.GetPatches()[0].layerIndices = {0};
        // A cut list holds 3 counts, too few for one layer. The product is evaluated just for the
        // other cases, which keeps 4,128,768 squared from overflowing int here.
        details.GetPatches()[0].numberOfObjects.assign(c.cutCounts ? 3 : size_t(c.samples * c.samples), 1);
        details.ValidateDetails();
        EXPECT_EQ(testlog::Count("Terrain data 'Hill' has damaged detail patches"), 1);
        // Validation may remove the patches or just empty them; either way no layer is left to
        // draw.
        EXPECT_TRUE(details.GetPatches().empty() || details.GetPatches()[0].layerIndices.empty());
        // A sample count from 1 to 64 is kept, so 2 stays 2, and one outside that range, such as 0
        // or 4,128,768, falls back to 8.
        EXPECT_EQ(details.GetPatchSamples(), c.samples >= 1 && c.samples <= 64 ? c.samples : 8);
        EXPECT_EQ(Build(data, kDetailBillboard, 1.0f), nullptr);
    }
}

// Follows one renderer through five passes: near the middle, outside the western edge with and
// without gathering, with a negative density, and without patches. Patches are 512 / 16 = 32 units
// wide.
TEST_F(DetailTest, TheRendererVisitsTheRangeAroundTheCameraAndDropsWhatItLeft)
{
    TerrainData& data = Details(16, 2, Vector3f(16, 10, 16));  // 512 x 512
    ASSERT_FLOAT_EQ(data.GetHeightmap().GetSize().x, 512.0f);
    AddGrass(data, kDetailWavingGrass);
    for (int z = 0; z < 16; ++z)
        for (int x = 0; x < 16; ++x)
            Fill(data, x, z, 0, 1);
    Camera* camera = physicstest::MakeObject<Camera>();
    GameObject& eye = Object(Vector3f(256, 10, 256));
    eye.AddComponentInternal(camera);
    camera->Reset();
    DetailRenderer renderer(&data, Vector3f(0, 0, 0));
    // No shaders are registered in this test, so the constructor reports them missing once. The
    // range and the cache work all the same.
    EXPECT_EQ(testlog::Count("Unable to find shaders used for the terrain engine"), 1);

    renderer.Render(camera, 80.0f, 0, 1.0f, true);
    EXPECT_EQ(renderer.GetPassCounter(), 1);
    const int* range = renderer.GetLastRange();
    // The camera stands at 256 / 32 = patch 8 and sees 80 / 32 = 2.5 patches far. That gives 4
    // patches to each side, 4 to 12, so 9 x 9 = 81 records.
    EXPECT_EQ(range[0], 8 - 4);  // ceil(2.5) + 1 around the camera's patch
    EXPECT_EQ(range[1], 8 + 4);
    EXPECT_EQ(renderer.GetCache(kDetailWavingGrass).size(), 81u);

    // West of the terrain: clamped at 0.
    eye.QueryComponent<Transform>()->SetPosition(Vector3f(-100, 10, 256));
    // Without gathering the pass does not limit itself to the range: all 16 x 16 patches get a
    // record, and none is dropped.
    renderer.Render(camera, 80.0f, 0, 1.0f, false);
    EXPECT_EQ(renderer.GetLastRange()[0], 0);
    EXPECT_EQ(renderer.GetLastRange()[1], 1);  // floor(-3.125 + 0.5) + 4
    EXPECT_EQ(renderer.GetCache(kDetailWavingGrass).size(), 256u);  // everything gathered once
    renderer.Render(camera, 80.0f, 0, 1.0f, true);
    // Gathering again keeps x 0 to 1 and z 4 to 12 and drops the other 238 records.
    EXPECT_EQ(renderer.GetCache(kDetailWavingGrass).size(), 2u * 9u);

    // Density below 0 places nothing: every record is empty.
    renderer.ReloadAllDetails();
    // A cached patch keeps the mesh it was first built with, so the reload before this pass is
    // what lets the new density take effect.
    renderer.Render(camera, 80.0f, 0, -0.5f, true);
    for (const auto& entry : renderer.GetCache(kDetailWavingGrass))
        EXPECT_TRUE(entry.second.empty);

    // No patches: nothing drawn, the counter still runs.
    data.GetDetailDatabase().SetPatchCount(0);
    // Patch count and list are cleared together to stay in agreement, and the reload drops records
    // that belong to patches no longer there.
    data.GetDetailDatabase().GetPatches().clear();
    renderer.ReloadAllDetails();
    renderer.Render(camera, 80.0f, 0, 1.0f, true);
    EXPECT_EQ(renderer.GetPassCounter(), 5);
    EXPECT_TRUE(renderer.GetCache(kDetailWavingGrass).empty());
}
// The wave block every queued patch carries: the vertex-lit meshes do not
// wave (z 0), the billboards and waving grass by six times the amount.
TEST_F(DetailTest, QueuedPatchesCarryTheWaveOfTheirMode)
{
    // Shader and material classes must be set up before shaders are registered, and the shaders
    // before the renderer is made, because its constructor looks them up.
    Shader::InitializeClass();
    Ludra::Material::InitializeClass();
    ScriptMapperScope shaders;
    for (const char* name : {"Hidden/TerrainEngine/Details/BillboardWavingDoublePass",
                             "Hidden/TerrainEngine/Details/Vertexlit", "Hidden/TerrainEngine/Details/WavingDoublePass"})
        shaders.Register(("Shader \"" + std::string(name) + "\" { SubShader { Pass { } } }").c_str());

    TerrainData& data = Details(1, 2);
    AddGrass(data, kDetailBillboard);
    AddGrass(data, kDetailWavingGrass);
    AddMeshPrototype(data, true, 1);
    for (int prototype = 0; prototype < 3; ++prototype)
        Fill(data, 0, 0, prototype, 1);
    DetailDatabase& details = data.GetDetailDatabase();
    // These amounts give round expected values: 0.25 x 6 = 1.5 for the bend and 0.5 x 0.4 = 0.2
    // for the speed.
    details.m_WavingGrassAmount = 0.25f;
    details.m_WavingGrassSpeed = 0.5f;

    Camera* camera = physicstest::MakeObject<Camera>();
    GameObject& eye = Object(Vector3f(64, 5, -10));  // looking north across the 128 x 128 terrain
    eye.AddComponentInternal(camera);
    camera->Reset();
    DetailRenderer renderer(&data, Vector3f(0, 0, 0));
    EXPECT_EQ(testlog::Count("Unable to find shaders used for the terrain engine"), 0);
    renderer.Render(camera, 80.0f, 0, 1.0f, true);

    const IntermediateRenderers& queued = camera->GetIntermediateRenderers();
    // One patch with a layer in each of the three modes queues one request per mode.
    ASSERT_EQ(queued.size(), 3u);
    // Keyed by shader name, so the check does not depend on the order of the queue.
    std::map<std::string, Vector4f> waves;
    for (size_t i = 0; i < queued.size(); ++i)
    {
        IntermediateRenderer* request = queued.GetRenderer(i);
        const Ludra::Material* material = request->GetMaterial(0);
        ASSERT_NE(material, nullptr);
        const float* wave = request->GetProperties().FindVector(Vendra::FastPropertyName("_WaveAndDistance"));
        ASSERT_NE(wave, nullptr);
        waves[material->GetShader()->GetName()] = Vector4f(wave[0], wave[1], wave[2], wave[3]);
    }
    struct Case
    {
        const char* shader;
        float z;
    };
    for (const Case& c : {Case{"Hidden/TerrainEngine/Details/BillboardWavingDoublePass", 1.5f},
                          Case{"Hidden/TerrainEngine/Details/Vertexlit", 0.0f},
                          Case{"Hidden/TerrainEngine/Details/WavingDoublePass", 1.5f}})
    {
        SCOPED_TRACE(c.shader);
        ASSERT_EQ(waves.count(c.shader), 1u);
        const Vector4f& wave = waves[c.shader];
        EXPECT_FLOAT_EQ(wave.x, 0.0f);  // not playing: the wave time stands
        EXPECT_FLOAT_EQ(wave.y, 0.2f);  // speed x 0.4
        EXPECT_FLOAT_EQ(wave.z, c.z);
        // The last component carries the squared draw distance, 6,400, so a shader can compare
        // squared lengths.
        EXPECT_FLOAT_EQ(wave.w, 80.0f * 80.0f);
    }
}
}  // namespace
