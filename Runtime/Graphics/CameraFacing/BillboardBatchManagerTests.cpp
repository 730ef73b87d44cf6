/*
 * Exercises the billboard batch manager through the engine's single instance, from registration to
 * the geometry of a batched draw. The fixture builds quad assets whose texture coordinates tell
 * their images apart, registers them and gives the references back at the end of the test. The
 * tests then read the manager's asset records and batches, or the properties saved on a generated
 * material, to see how slots and image ranges were assigned. The camera test drives the
 * before-render step twice with different culling masks, while the geometry test calls the static
 * transform with hand-packed instance words and needs no registered assets.
 */
#include "Runtime/Graphics/CameraFacing/BillboardBatchManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"
#include "Tests/Runtime/Graphics/CameraFacing/CameraFacingTestSupport.h"

namespace
{
using camerafacingtest::Assign;
using camerafacingtest::CameraFacingTest;

// The list of assets mirrors the registrations still open: whatever a test registers by hand it
// must also add here, and whatever it unregisters early it must take out, or the references given
// back at the end no longer match those taken.
class BillboardBatchTest : public CameraFacingTest
{
protected:
    void TearDown() override
    {
        // The manager outlives this fixture's use of it, so each reference is returned explicitly,
        // and before the base class tears down its own state.
        for (BillboardAsset* asset : assets)
            manager.Unregister(PPtr<BillboardAsset>(asset));
        manager.PurgeUnreferencedBillboardAssets();
        CameraFacingTest::TearDown();
    }
    Material& MakeMaterial()
    {
        Material* material = Produce<Material>();
        m_Objects.push_back(material);
        return *material;
    }
    // A quad cut-out with the given number of images, registered once.
    BillboardAsset& MakeAsset(Material* material, int images, const char* name = "Tree")
    {
        BillboardAsset* asset = Produce<BillboardAsset>();
        m_Objects.push_back(asset);
        asset->SetName(name);
        Billboard& b = asset->m_Billboard;
        b.width = 2.0f;
        b.height = 4.0f;
        b.bottom = 0.5f;
        // The first texture coordinate is the image's own number, so a test can tell which image
        // landed in which property. Only image 1 is flagged as rotated, which gives both cases as
        // soon as there are two images.
        for (int i = 0; i < images; ++i)
        {
            b.imageTexCoords.push_back(Vector4f(float(i), 0.25f, 0.5f, 0.125f));
            b.rotated.push_back(i == 1 ? 1 : 0);
        }
        Assign(b.vertices, {Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1), Vector2f(0, 1)});
        Assign(b.indices, {0, 1, 2, 0, 2, 3});
        // The material has to be in place before registering, because an asset registered without
        // one gets no batch.
        asset->m_Material = material;
        manager.Register(PPtr<BillboardAsset>(asset));
        assets.push_back(asset);
        return *asset;
    }
    // Throws when the asset has no entry, so a test that expects a null batch also proves that the
    // record itself exists.
    const BillboardAssetData& Data(const BillboardAsset& asset) const
    {
        return manager.GetAssetData().at(asset.GetInstanceID());
    }
    // A property that was not saved reads as -1 in all four channels, which keeps it distinct from
    // a stored zero.
    static ColorRGBAf Saved(Material& material, const char* name)
    {
        const auto& colors = material.GetSavedProperties().m_Colors;
        auto it = colors.find(Vendra::FastPropertyName(name));
        return it != colors.end() ? it->second : ColorRGBAf(-1, -1, -1, -1);
    }
    BillboardBatchManager& manager = GetBillboardBatchManager();
    std::vector<BillboardAsset*> assets;
};
}  // namespace

TEST_F(BillboardBatchTest, AssetsOfOneMaterialShareBatchesUpToFourAssetsAnd32Images)
{
    Material& material = MakeMaterial();
    BillboardAsset& a = MakeAsset(&material, 16);
    BillboardAsset& b = MakeAsset(&material, 16);
    // The first two assets use up the image limit exactly, 16 + 16 = 32. A third would make 48, so
    // it opens a second batch although two slots of the first are still free.
    BillboardAsset& c = MakeAsset(&material, 16);
    EXPECT_EQ(Data(a).batch, Data(b).batch);
    EXPECT_NE(Data(c).batch, Data(a).batch);
    EXPECT_EQ(manager.GetBatches().size(), 2u);
}

TEST_F(BillboardBatchTest, FiveAssetsOfTwoImagesMakeBatchesOfFourAndOne)
{
    Material& material = MakeMaterial();
    std::vector<BillboardAsset*> five;
    for (int i = 0; i < 5; ++i)
        five.push_back(&MakeAsset(&material, 2));
    // Five assets of two images need only 10 of the 32 images, so here it is the four slots that
    // run out first.
    EXPECT_EQ(Data(*five[0]).batch, Data(*five[3]).batch);
    EXPECT_NE(Data(*five[4]).batch, Data(*five[0]).batch);
    EXPECT_EQ(Data(*five[0]).batch->OccupiedSlots(), 4);
    EXPECT_EQ(Data(*five[4]).batch->OccupiedSlots(), 1);
}

TEST_F(BillboardBatchTest, AssetsThatCannotBeDrawnStayUnbatched)
{
    Material& material = MakeMaterial();
    BillboardAsset& many = MakeAsset(&material, 33, "Oak");
    EXPECT_EQ(Data(many).batch, nullptr);
    EXPECT_EQ(testlog::Count("Tree 'Oak' have too many billboard images (max 32)."), 1);
    // The remaining two refusals are an asset with no images at all and one with no material to
    // compare batches by.
    EXPECT_EQ(Data(MakeAsset(&material, 0)).batch, nullptr);
    EXPECT_EQ(Data(MakeAsset(nullptr, 2)).batch, nullptr);

    // Built by hand because the helper makes valid quads only. Three vertices allow the indices 0
    // to 2, so the 3 is the first value out of range.
    BillboardAsset* bad = Produce<BillboardAsset>();
    m_Objects.push_back(bad);
    bad->SetName("Bent");
    bad->m_Billboard.imageTexCoords.push_back(Vector4f(0, 0, 1, 1));
    Assign(bad->m_Billboard.vertices, {Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1)});
    Assign(bad->m_Billboard.indices, {0, 1, 3});
    bad->m_Material = &material;
    manager.Register(PPtr<BillboardAsset>(bad));
    assets.push_back(bad);
    EXPECT_EQ(Data(*bad).batch, nullptr);
    EXPECT_EQ(testlog::Count("Billboard 'Bent' has an index past its 3 vertices"), 1);
}

TEST_F(BillboardBatchTest, TheBatchMaterialDescribesEverySlot)
{
    Material& material = MakeMaterial();
    BillboardAsset& a = MakeAsset(&material, 16);
    BillboardAsset& b = MakeAsset(&material, 3);
    Material* batch = manager.GetMaterial(PPtr<BillboardAsset>(&a));
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->GetHideFlags(), 61);
    const ColorRGBAf info0 = Saved(*batch, "_TreeInfo0");
    EXPECT_EQ(info0.r, 16.0f);
    // The second channel is the number of images per radian: 16 / 6.2831853 = 2.546479. A view
    // angle multiplied by it gives a position in the ring of images.
    EXPECT_NEAR(info0.g, 2.546479f, 1e-6f);
    EXPECT_EQ(info0.b, 0.0f);
    const ColorRGBAf info1 = Saved(*batch, "_TreeInfo1");
    EXPECT_EQ(info1.r, 3.0f);
    EXPECT_EQ(info1.b, 16.0f) << "the second slot's images follow the first's";
    const ColorRGBAf size = Saved(*batch, "_TreeSize0");
    EXPECT_EQ(size.r, 2.0f);
    EXPECT_EQ(size.g, 4.0f);
    EXPECT_EQ(size.b, 0.5f);
    // Image 1 of each asset is stored rotated.
    const ColorRGBAf rotated = Saved(*batch, "_ImageTexCoords17");
    // Image numbers run on across the slots: the second asset starts at 16, so 17 is its image 1.
    // Rotation is carried by the sign of the size, which turns the stored 0.5 and 0.125 into -0.5
    // and -0.125.
    EXPECT_EQ(rotated.r, 1.0f);
    EXPECT_EQ(rotated.b, -0.5f);
    EXPECT_EQ(rotated.a, -0.125f);
    EXPECT_EQ(Saved(*batch, "_ImageTexCoords16").b, 0.5f);
    EXPECT_EQ(manager.GetMaterial(PPtr<BillboardAsset>(&b)), batch);

    // Unregistering one of two rebuilds the material without the freed slot;
    // the other keeps its index.
    manager.Unregister(PPtr<BillboardAsset>(&a));
    // Taken out by hand so that the teardown does not return the same reference twice.
    assets.erase(assets.begin());
    Material* rebuilt = manager.GetMaterial(PPtr<BillboardAsset>(&b));
    EXPECT_EQ(rebuilt, batch);
    EXPECT_EQ(Saved(*rebuilt, "_TreeInfo0").r, -1.0f);
    EXPECT_EQ(Saved(*rebuilt, "_TreeInfo1").r, 3.0f);
    // The slot number is baked into the asset's mesh, so moving the survivor down to slot 0 would
    // make the mesh point at the wrong properties.
    EXPECT_EQ(Data(b).batch->SlotOf(&Data(b)), 1);
    // Unregistering the last destroys both batch materials.
    Material* intermediate = manager.GetMaterialIntermediate(PPtr<BillboardAsset>(&b));
    // The IDs are read while the materials still exist; after the last unregistration the pointers
    // may no longer be followed, but an ID can still be looked up.
    const int32_t ids[2] = {rebuilt->GetInstanceID(), intermediate->GetInstanceID()};
    manager.Unregister(PPtr<BillboardAsset>(&b));
    assets.clear();
    EXPECT_TRUE(manager.GetBatches().empty());
    EXPECT_EQ(Object::IDToPointer(ids[0]), nullptr);
    EXPECT_EQ(Object::IDToPointer(ids[1]), nullptr);
}

TEST_F(BillboardBatchTest, ACameraOfLayer31AloneGetsItsPropertiesButRearrangesNothing)
{
    Material& material = MakeMaterial();
    BillboardAsset& a = MakeAsset(&material, 2);
    ASSERT_NE(manager.GetMaterial(PPtr<BillboardAsset>(&a)), nullptr);
    a.m_Billboard.width = 7.0f;  // a change the next rearrangement sees

    Camera& camera = MakeCamera();
    // Bit 31 alone is set, 1 << 31 = 2147483648, so the mask names layer 31 and no other.
    camera.SetCullingMask(2147483648u);
    // Looking straight down: the tangent is the camera's right axis.
    camera.QueryComponent<Transform>()->SetRotation(Quaternionf(0.7071068f, 0, 0, 0.7071068f));
    manager.BeforeRender(camera);
    EXPECT_FALSE(Data(a).batch->materialDirty);
    const float* tangent = manager.GetCameraProperties().FindVector(Vendra::FastPropertyName("_BillboardTangent"));
    ASSERT_NE(tangent, nullptr);
    EXPECT_NEAR(std::fabs(tangent[0]), 1.0f, 1e-5f);
    EXPECT_NEAR(tangent[1], 0.0f, 1e-5f);
    EXPECT_NEAR(tangent[2], 0.0f, 1e-5f);
    // Seen from straight above, the view direction has no horizontal part. Dividing by its
    // horizontal length would be 0 / 0, so the angle is checked for NaN as well as the tangent for
    // its axis.
    EXPECT_FALSE(std::isnan(manager.GetCameraProperties().FindFloat(Vendra::FastPropertyName("_CameraXZAngle"))[0]));

    // With other layers in the mask the same call compares the asset with the manager's copy,
    // finds the new width and marks the material dirty; the next request for the material then
    // writes the 7.
    camera.SetCullingMask(0xFFFFFFFFu);
    manager.BeforeRender(camera);
    EXPECT_TRUE(Data(a).batch->materialDirty);
    EXPECT_EQ(Saved(*manager.GetMaterial(PPtr<BillboardAsset>(&a)), "_TreeSize0").r, 7.0f);
}

TEST_F(BillboardBatchTest, TransformBillboardsWritesEveryInstanceItsSlotAndAllIndices)
{
    Billboard odd;
    Assign(odd.vertices, {Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1)});
    Assign(odd.indices, {0, 1, 2, 2, 1});  // an odd count
    Billboard quad;
    Assign(quad.vertices, {Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1), Vector2f(0, 1)});
    Assign(quad.indices, {0, 1, 2, 0, 2, 3});
    const Billboard* slots[4] = {&odd, nullptr, &quad, nullptr};
    auto words = [](float x, uint32_t slot)
    {
        // One instance is eight words: the position from word 0, the slot in the top byte of word
        // 3 and the scale from word 4. Slot 2, for example, is stored as 2 << 24 = 0x02000000. The
        // floats are copied bit by bit, not converted.
        std::vector<uint32_t> w(8, 0);
        std::memcpy(&w[0], &x, 4);
        w[3] = slot << 24;
        const float sx = 2.0f;
        std::memcpy(&w[4], &sx, 4);
        return w;
    };
    std::vector<uint32_t> all = words(1, 0);
    // Slot 1 is within the table but empty, and 255 lies beyond its four entries; both must be
    // passed over without using up vertices or indices.
    for (uint32_t s : {1u, 2u, 255u})
    {
        const std::vector<uint32_t> w = words(float(s), s);
        all.insert(all.end(), w.begin(), w.end());
    }
    std::vector<BillboardVertex> v(16);
    std::vector<uint16_t> i(16);
    uint32_t vertices = 0, indices = 0;
    const uint32_t drawn = BillboardBatchManager::TransformBillboards(v.data(), i.data(), 10, slots, all.data(),
                                                                      uint32_t(all.size()), 16, 16, vertices, indices);
    EXPECT_EQ(drawn, 2u) << "slots without a billboard are skipped";
    EXPECT_EQ(vertices, 7u);
    EXPECT_EQ(indices, 11u);
    // The base vertex is 10, so the first billboard's three vertices are 10 to 12 and the quad
    // starts at 13. Its indices 0, 1, 2, 0, 2, 3 become 13, 14, 15, 13, 15, 16, following directly
    // after the five of the odd list.
    EXPECT_EQ(std::vector<uint16_t>(i.begin(), i.begin() + 11),
              (std::vector<uint16_t>{10, 11, 12, 12, 11, 13, 14, 15, 13, 15, 16}));
    EXPECT_EQ(v[3].slotWord, 2u << 24);
    EXPECT_EQ(v[3].position[0], 2.0f);
    EXPECT_EQ(v[4].cutout[0], 1.0f);
    EXPECT_EQ(v[4].instance[0], 2.0f);
}
