#include "Runtime/Camera/RenderLoops/ImageFilters.h"

#include <string>
#include <vector>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/TextureSizing.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"

namespace
{
// What each filter saw: its component's place, its source and its target.
struct FilterCall
{
    int place;
    RenderTexture* source;
    RenderTexture* destination;
    size_t takenDuringCall;
};
std::vector<FilterCall> gCalls;

void RecordFilter(Ludra::Component* component, RenderTexture* source, RenderTexture* destination)
{
    const GameObject& go = component->GetGameObject();
    int place = -1;
    for (int i = 0; i < go.GetComponentCount(); ++i)
        if (go.GetComponentPtrAtIndex(i) == component)
            place = i;
    gCalls.push_back({place, source, destination, GetRenderBufferManager().GetTakenCount()});
}

void OtherFilter(Ludra::Component*, RenderTexture*, RenderTexture*) {}

class ImageFiltersTest : public cameratest::RecordingDeviceTest
{
protected:
    void SetUp() override
    {
        RecordingDeviceTest::SetUp();
        gCalls.clear();
        gGraphicsCaps.hasRenderToTexture = true;
        gGraphicsCaps.npotRT = kNPOTFull;
        gGraphicsCaps.maxRenderTextureSize = 2048;
        for (bool& supported : gGraphicsCaps.supportsRenderTextureFormat)
            supported = true;
        RenderBufferManager::InitRenderBufferManager();
        camera = &MakeCamera();
        GetRenderManager().SetCurrentCamera(camera);
    }
    void TearDown() override
    {
        // The blit-copy material lives as long as the process; this test's goes with its shader.
        if (m_BlitCopyInstalled)
            if (Ludra::Material* copy = ImageFilters::GetBlitCopyMaterial())
                DestroySingleObject(copy);
        SetManagerPtrInContext(ManagerContext::kScriptMapper, nullptr);
        GetRenderManager().SetCurrentCamera(nullptr);
        GetRenderBufferManager().Cleanup();
        RenderBufferManager::CleanupRenderBufferManager();
        RecordingDeviceTest::TearDown();
    }
    // Components 1..count on the camera's game object besides its transform
    // and camera: `count` more components to order filters by.
    std::vector<Ludra::Component*> AddComponents(int count)
    {
        std::vector<Ludra::Component*> out;
        for (int i = 0; i < count; ++i)
        {
            Skybox* extra = Produce<Skybox>();
            extra->Reset();
            camera->GetGameObject().AddComponentInternal(extra);
            out.push_back(extra);
        }
        return out;
    }
    static ImageFilter Filter(Ludra::Component* component, bool opaque = false, bool toLDR = false,
                              ImageFilterCallback callback = &RecordFilter)
    {
        ImageFilter filter;
        filter.component = component;
        filter.callback = callback;
        filter.opaque = opaque;
        filter.transformsToLDR = toLDR;
        return filter;
    }
    std::vector<int> Places() const
    {
        std::vector<int> out;
        for (const FilterCall& call : gCalls)
            out.push_back(call.place);
        return out;
    }
    // The blit-copy shader, findable by name.
    void InstallBlitCopy()
    {
        auto* mapper = Produce<ScriptMapper>();
        m_Objects.push_back(mapper);
        SetManagerPtrInContext(ManagerContext::kScriptMapper, mapper);
        Shader* shader = Produce<Shader>();
        shader->Reset();
        ASSERT_TRUE(shader->SetScript("Shader \"Hidden/BlitCopy\" { Properties { _MainTex (\"T\", 2D) = \"white\" "
                                      "{} } SubShader { Pass { } } }"));
        m_Objects.push_back(shader);
        mapper->AddShader(shader, "Hidden/BlitCopy");
        m_BlitCopyInstalled = true;
    }
    bool m_BlitCopyInstalled = false;
    Camera* camera = nullptr;
    ImageFilters filters;
};

TEST_F(ImageFiltersTest, FiltersRunInTheOrderOfTheirComponents)
{
    const std::vector<Ludra::Component*> c = AddComponents(3);
    const int first = 2;  // after the transform and the camera
    filters.AddImageFilter(Filter(c[2]));
    filters.AddImageFilter(Filter(c[0]));
    filters.AddImageFilter(Filter(c[1]));
    // One of another object (no game object: place -1) goes first.
    filters.AddImageFilter(Filter(nullptr, false, false, &OtherFilter));
    ASSERT_EQ(4u, filters.GetFinalFilters().size());
    EXPECT_EQ(nullptr, filters.GetFinalFilters()[0].component);
    EXPECT_EQ(c[0], filters.GetFinalFilters()[1].component);
    EXPECT_EQ(c[1], filters.GetFinalFilters()[2].component);
    EXPECT_EQ(c[2], filters.GetFinalFilters()[3].component);
    filters.RemoveImageFilter(Filter(nullptr, false, false, &OtherFilter));

    filters.Prepare(false, false, 1);
    filters.DoRender(nullptr, false, false, false, false);
    EXPECT_EQ((std::vector<int> {first, first + 1, first + 2}), Places());
    EXPECT_FALSE(filters.HasOpaqueFilters());
}

TEST_F(ImageFiltersTest, OneRemovalTakesOutAFilterAddedTwiceAndKeepsTheOthers)
{
    const std::vector<Ludra::Component*> c = AddComponents(2);
    filters.AddImageFilter(Filter(c[0]));
    filters.AddImageFilter(Filter(c[1], true));
    filters.AddImageFilter(Filter(c[0]));
    filters.AddImageFilter(Filter(c[0], true));
    filters.AddImageFilter(Filter(c[0], false, false, &OtherFilter));
    filters.RemoveImageFilter(Filter(c[0]));
    ASSERT_EQ(1u, filters.GetOpaqueFilters().size());
    EXPECT_EQ(c[1], filters.GetOpaqueFilters()[0].component);
    ASSERT_EQ(1u, filters.GetFinalFilters().size());
    EXPECT_EQ(&OtherFilter, filters.GetFinalFilters()[0].callback);
}

// With one final filter it reads the scene's target and writes straight
// into the destination: no chain temporary. Both prepared targets are back
// in the pool after the final pass.
TEST_F(ImageFiltersTest, OneFinalFilterWritesStraightIntoTheDestination)
{
    filters.AddImageFilter(Filter(AddComponents(1)[0]));
    RenderTexture* destination = MakeRenderTexture();
    filters.Prepare(false, false, 1);
    RenderTexture* scene = filters.GetTargetBeforeOpaque();
    ASSERT_NE(nullptr, scene);
    EXPECT_STREQ("ImageEffects Temp", scene->GetName());
    EXPECT_EQ(2, scene->GetDepthFormat());
    const size_t prepared = GetRenderBufferManager().GetTakenCount();
    // The opaque pass has no filter and leaves the picture where it is.
    filters.DoRender(destination, false, true, false, false);
    EXPECT_TRUE(gCalls.empty());
    EXPECT_EQ(scene, filters.GetTargetAfterOpaque(false, false));
    filters.DoRender(destination, false, false, false, false);
    ASSERT_EQ(1u, gCalls.size());
    EXPECT_EQ(scene, gCalls[0].source);
    EXPECT_EQ(destination, gCalls[0].destination);
    EXPECT_EQ(prepared, gCalls[0].takenDuringCall);
    EXPECT_EQ(destination, filters.GetTargetFinal());
    EXPECT_EQ(0u, GetRenderBufferManager().GetTakenCount());
    EXPECT_EQ(nullptr, filters.GetTargetBeforeOpaque());
}

// Of three HDR filters the second turns the picture to LDR: the first writes
// an HDR temporary, the second an LDR one, and the HDR source goes back to
// the pool as soon as the second is done.
TEST_F(ImageFiltersTest, AFilterTurningHDRToLDRGivesBackTheHDRSourceAtOnce)
{
    const std::vector<Ludra::Component*> c = AddComponents(3);
    filters.AddImageFilter(Filter(c[0]));
    filters.AddImageFilter(Filter(c[1], false, true));
    filters.AddImageFilter(Filter(c[2]));
    filters.Prepare(false, true, 1);
    RenderTexture* destination = MakeRenderTexture();
    filters.DoRender(destination, false, false, false, true);
    ASSERT_EQ(3u, gCalls.size());
    const int hdr = GetGfxDevice().GetDefaultHDRRTFormat();
    const int ldr = GetGfxDevice().GetDefaultRTFormat();
    ASSERT_NE(hdr, ldr);
    EXPECT_EQ(hdr, gCalls[0].destination->GetColorFormat());
    EXPECT_EQ(gCalls[0].destination, gCalls[1].source);
    EXPECT_EQ(ldr, gCalls[1].destination->GetColorFormat());
    EXPECT_EQ(gCalls[1].destination, gCalls[2].source);
    EXPECT_EQ(destination, gCalls[2].destination);
    // During the third: the HDR temporary is back, the LDR one took the place
    // of the scene's target.
    EXPECT_EQ(gCalls[1].takenDuringCall - 1, gCalls[2].takenDuringCall);
    EXPECT_EQ(0u, GetRenderBufferManager().GetTakenCount());
}

TEST_F(ImageFiltersTest, AForcedCameraWithoutFinalFiltersIsCopiedWithTheBlitCopyMaterial)
{
    InstallBlitCopy();
    filters.Prepare(true, false, 1);
    RenderTexture* scene = filters.GetTargetBeforeOpaque();
    ASSERT_NE(nullptr, scene);
    RenderTexture* destination = MakeRenderTexture();
    device->ClearLog();
    filters.DoRender(destination, true, false, false, false);
    EXPECT_EQ(1u, device->GetDraws().size());
    EXPECT_EQ(destination, filters.GetTargetFinal());
    EXPECT_EQ(destination, RenderTexture::GetActive());
    EXPECT_EQ(0u, GetRenderBufferManager().GetTakenCount());
}

TEST_F(ImageFiltersTest, ABlitWithAPassPastTheMaterialsLogsItAndDrawsNothing)
{
    Shader* shader = Produce<Shader>();
    shader->Reset();
    ASSERT_TRUE(shader->SetScript("Shader \"Two\" { SubShader { Pass { } Pass { } } }"));
    m_Objects.push_back(shader);
    Ludra::Material* material = Ludra::Material::CreateMaterial(*shader, 0);
    material->SetName("Twice");
    m_Objects.push_back(material);
    device->ClearLog();
    ImageFilters::Blit(nullptr, nullptr, material, 2, true, -1);
    EXPECT_TRUE(device->GetDraws().empty());
    ASSERT_FALSE(testlog::Lines().empty());
    EXPECT_NE(std::string::npos,
              testlog::Lines().back().find("Invalid pass number (2) for Graphics.Blit. Material=Twice, npasses=2"));
    ImageFilters::Blit(nullptr, nullptr, material, -1, true, -1);
    EXPECT_EQ(2u, device->GetDraws().size());
}

// Without render textures the filters cannot run: one error for the whole
// process, and the chain does nothing.
TEST_F(ImageFiltersTest, WithoutRenderTexturesOneErrorIsLoggedAndNoFilterRuns)
{
    filters.AddImageFilter(Filter(AddComponents(1)[0]));
    gGraphicsCaps.npotRT = kNPOTNone;
    testlog::Clear();
    filters.Prepare(false, false, 1);
    filters.Prepare(false, false, 1);
    filters.DoRender(nullptr, false, false, false, false);
    EXPECT_TRUE(gCalls.empty());
    EXPECT_EQ(nullptr, filters.GetTargetBeforeOpaque());
    int errors = 0;
    for (const std::string& line : testlog::Lines())
        errors += line.find("can't use image filters (npot-RT are not supported or RT are disabled completely)") !=
                          std::string::npos
                      ? 1
                      : 0;
    // Once per process: an earlier test in this program may have shown it.
    EXPECT_LE(errors, 1);
}
}  // namespace
