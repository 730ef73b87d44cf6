/*
 * Checks how stored occlusion bytes become a tome, how the renderer registry maps renderers onto
 * it, and in which order the two are torn down. A fake occlusion module counts loads, frees and
 * frees made while the registry still maps the tome. The fixture writes a stored object by hand,
 * reads it into the settings, awakes them and begins a camera render; the tests then compare the
 * module's counters with the registry's state. The module has to stay installed until the settings
 * are destroyed, since they hand their tome back to it.
 */
#include "Runtime/Camera/SceneSettings.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Culling/Scene.h"
#include "Runtime/Graphics/Renderer/MeshRenderer.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"
#include "Tests/Runtime/Umbra/NullUmbra.h"

namespace
{
// An occlusion module whose tome is a copy of its stored bytes: the first
// byte counts the objects, object i names entry i of the static renderer list.
class FakeOcclusionModule final : public NullUmbra
{
public:
    const Umbra::Tome* LoadUmbraTome(const uint8_t* data, size_t size) override
    {
        ++loads;
        // The copy gives the tome an address of its own, which serves as its identity. The pair
        // kept in sizes is what Find and the clean-up look up later, as a bare pointer does not
        // carry its length.
        auto* copy = new uint8_t[size];
        std::copy(data, data + size, copy);
        sizes.emplace_back(copy, size);
        return reinterpret_cast<const Umbra::Tome*>(copy);
    }
    void CleanupUmbraTomeData(const Umbra::Tome* tome) override
    {
        // The mapping is sampled before the bytes are deleted. A registry that still points at
        // this tome adds one to freedWhileMapped, which the tests expect to stay 0.
        const Ludra::Scene* scene = Ludra::GetScenePtr();
        freedWhileMapped += scene != nullptr && scene->GetUmbraTome() == tome ? 1 : 0;
        ++frees;
        const auto* bytes = reinterpret_cast<const uint8_t*>(tome);
        // The tome has to come from LoadUmbraTome and not be freed yet: for another pointer
        // find_if returns end(), which erase must not be given.
        sizes.erase(std::find_if(sizes.begin(), sizes.end(), [bytes](const auto& e) { return e.first == bytes; }));
        delete[] bytes;
    }
    size_t GetTomeSize(const Umbra::Tome* tome) override { return Find(tome).second; }
    int GetUmbraObjectCount(const Umbra::Tome* tome) override { return reinterpret_cast<const uint8_t*>(tome)[0]; }
    int GetObjectUserID(const Umbra::Tome*, int objectIndex) override { return objectIndex; }

    const std::pair<const uint8_t*, size_t>& Find(const Umbra::Tome* tome) const
    {
        const auto* bytes = reinterpret_cast<const uint8_t*>(tome);
        // The reference points into sizes, so it holds until the next load or free changes that
        // vector.
        return *std::find_if(sizes.begin(), sizes.end(), [bytes](const auto& e) { return e.first == bytes; });
    }
    int loads = 0;
    int frees = 0;
    int freedWhileMapped = 0;
    std::vector<std::pair<const uint8_t*, size_t>> sizes;
};

class SceneSettingsTest : public cameratest::CameraTest
{
protected:
    void TearDown() override
    {
        // The settings return their tome to the module, so they go before it is uninstalled. The
        // module is a member of the fixture, so the global pointer to it has to be cleared before
        // the fixture ends.
        if (settings != nullptr)
            DestroySingleObject(settings);
        SetIUmbra(nullptr);
        CameraTest::TearDown();
        Ludra::GetScene().CleanupUmbra();
    }
    // The scene's settings, in the manager context as a loaded scene has them.
    SceneSettings& MakeSettings()
    {
        settings = Produce<SceneSettings>();
        SetManagerPtrInContext(ManagerContext::kSceneSettings, settings);
        return *settings;
    }
    MeshRenderer& MakeRenderer()
    {
        MeshRenderer& renderer = MakeComponent<MeshRenderer>();
        Renderer::UpdateAllRenderersInternal();
        return renderer;
    }
    // Loads the stored form of settings whose data is `pvs`, naming `renderers`.
    void Load(const std::vector<uint8_t>& pvs, const std::vector<Renderer*>& renderers)
    {
        // The fields are written by hand in the order the settings store them: bytes, renderers,
        // portals. StoredLayout checks the same order, so a change of layout has to be made here
        // too.
        const std::vector<uint8_t> bytes = transfertest::WriteWith([&](auto& write) {
            dynamic_array<uint8_t> data(kMemTempAlloc);
            data.assign(pvs.data(), pvs.data() + pvs.size());
            dynamic_array<PPtr<Renderer>> objects(kMemTempAlloc);
            for (Renderer* r : renderers)
                objects.push_back(PPtr<Renderer>(r));
            dynamic_array<int32_t> portals(kMemTempAlloc);  // none: an empty array's count
            write.Transfer(data, "m_PVSData");
            write.Transfer(objects, "m_PVSObjectsArray");
            write.Transfer(portals, "m_PVSPortalsArray");
        });
        // Reading makes the tome, awaking drops the registry's old mapping, and the camera render
        // builds the new one. Without that last step the static object count would not yet reflect
        // the new data.
        transfertest::ReadVirtual(*settings, bytes);
        settings->AwakeFromLoad(kDidLoadFromDisk);
        Ludra::GetScene().BeginCameraRender();
    }
    SceneSettings* settings = nullptr;
    FakeOcclusionModule module;
};

TEST_F(SceneSettingsTest, OnlyDataTheModuleLoadsMakesRenderersStatic)
{
    struct Case
    {
        bool module;
        std::vector<uint8_t> pvs;
        int loads, staticObjects;
    };
    // Two objects naming the two renderers; without the module or the data none.
    const Case cases[] = {
        {true, {}, 0, 0},
        {false, {2, 9, 9}, 0, 0},
        {true, {2, 9, 9}, 1, 2},
    };
    for (const Case& c : cases)
    {
        // A fresh module sets the counters back to zero for each case. The previous case has
        // already destroyed its settings, so no tome of the old module is left to return.
        module = FakeOcclusionModule();
        SetIUmbra(c.module ? &module : nullptr);
        MeshRenderer& a = MakeRenderer();
        MeshRenderer& b = MakeRenderer();
        SceneSettings& scene = MakeSettings();
        // The renderers are named in the reverse of their creation order, so the handles checked
        // below show that the stored list decides them.
        Load(c.pvs, {&b, &a});
        const std::string label = std::to_string(c.module) + "/" + std::to_string(c.pvs.size());
        EXPECT_EQ(module.loads, c.loads) << label;
        // The expected static count doubles as the sign that a tome should exist: 2 in the last
        // case, 0 in the others.
        EXPECT_EQ(scene.GetUmbraTome() != nullptr, c.staticObjects != 0) << label;
        EXPECT_EQ(scene.ShouldWriteForBuild(), c.staticObjects != 0) << label;
        EXPECT_EQ(scene.GetPVSObjectsArray().size(), 2u) << label;
        EXPECT_EQ(Ludra::GetScene().GetStaticObjectCount(), c.staticObjects) << label;
        if (c.staticObjects != 0)
        {
            // The data's object order: b first.
            EXPECT_EQ(b.GetSceneHandle(), 0) << label;
            EXPECT_EQ(a.GetSceneHandle(), 1) << label;
            // Written back, the data is the tome's bytes unchanged.
            SceneSettings& copy = *Produce<SceneSettings>();
            // Reading the copy loads a second tome through the same module. The copy is destroyed
            // before frees are compared with loads, or its tome would still be outstanding.
            transfertest::ReadVirtual(copy, transfertest::WriteVirtual(scene));
            ASSERT_NE(copy.GetUmbraTome(), nullptr);
            const auto& stored = module.Find(copy.GetUmbraTome());
            EXPECT_EQ(std::vector<uint8_t>(stored.first, stored.first + stored.second), c.pvs);
            DestroySingleObject(&copy);
        }
        DestroySingleObject(settings);
        settings = nullptr;
        EXPECT_EQ(module.frees, module.loads) << label;
        Ludra::GetScene().BeginCameraRender();
    }
}

TEST_F(SceneSettingsTest, UnloadingDropsTheMappingBeforeTheTomeIsFreed)
{
    SetIUmbra(&module);
    MeshRenderer& renderer = MakeRenderer();
    SceneSettings& scene = MakeSettings();
    Load({1}, {&renderer});
    ASSERT_NE(Ludra::GetScene().GetUmbraTome(), nullptr);
    ASSERT_EQ(Ludra::GetScene().GetUmbraTome(), scene.GetUmbraTome());

    DestroySingleObject(settings);
    settings = nullptr;
    EXPECT_EQ(module.frees, 1);
    EXPECT_EQ(module.freedWhileMapped, 0);
    EXPECT_EQ(Ludra::GetScene().GetUmbraTome(), nullptr);
    EXPECT_EQ(GetSceneSettingsPtr(), nullptr);
    // The next camera finds no settings: the renderer is dynamic again.
    Ludra::GetScene().BeginCameraRender();
    EXPECT_EQ(Ludra::GetScene().GetStaticObjectCount(), 0);
    EXPECT_TRUE(renderer.IsInScene());

    // New data over a mapped tome: the mapping goes first there too.
    SceneSettings& again = MakeSettings();
    Load({1}, {&renderer});
    ASSERT_NE(Ludra::GetScene().GetUmbraTome(), nullptr);
    again.SetPVSData(nullptr, 0);
    // The counters run on from the first half: one free for the destroyed settings and one for the
    // data replaced here.
    EXPECT_EQ(module.frees, 2);
    EXPECT_EQ(module.freedWhileMapped, 0);
    EXPECT_EQ(again.GetUmbraTome(), nullptr);
    EXPECT_EQ(Ludra::GetScene().GetUmbraTome(), nullptr);
}

TEST_F(SceneSettingsTest, StoredBytesAreBoundedByTheObject)
{
    SetIUmbra(&module);
    SceneSettings& scene = MakeSettings();
    // A count of 1000 bytes with three behind it.
    const std::vector<uint8_t> bytes = {0xE8, 0x03, 0x00, 0x00, 1, 2, 3};
    // The count is little-endian: 0xE8 is 232 and 0x03 adds 3 times 256, which makes 1000. Reading
    // has to stop before the module is handed anything.
    transfertest::ReadVirtual(scene, bytes);
    EXPECT_EQ(module.loads, 0);
    EXPECT_EQ(scene.GetUmbraTome(), nullptr);
    EXPECT_TRUE(scene.GetPVSObjectsArray().empty());
    ASSERT_FALSE(testlog::Lines().empty());
    EXPECT_NE(testlog::Lines()[0].find("a count of 1000 does not fit"), std::string::npos);
}

TEST_F(SceneSettingsTest, StoredLayout)
{
    SceneSettings& scene = MakeSettings();
    TypeTree tree;
    GenerateTypeTree(scene, tree, 0);
    const TypeTreeIterator data = cameratest::FindChild(tree, "m_PVSData");
    ASSERT_TRUE(data);
    EXPECT_STREQ(data.Type(), "vector");
    EXPECT_STREQ(data.Children().Type(), "Array");
    // The array node's first child is its count and the next one its element, hence the step with
    // Next.
    EXPECT_STREQ(data.Children().Children().Next().Type(), "UInt8");
    EXPECT_NE(data.Children().GetNode().m_MetaFlag & 0x4000u, 0u);  // aligned after the bytes
    const TypeTreeIterator objects = cameratest::FindChild(tree, "m_PVSObjectsArray");
    EXPECT_STREQ(objects.Children().Children().Next().Type(), "PPtr<Renderer>");
    const TypeTreeIterator portals = cameratest::FindChild(tree, "m_PVSPortalsArray");
    EXPECT_STREQ(portals.Children().Children().Next().Type(), "PPtr<OcclusionPortal>");
    EXPECT_EQ(data.Next(), objects);
    EXPECT_EQ(objects.Next(), portals);
}
}  // namespace
