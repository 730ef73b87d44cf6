/*
 * Tests grab passes, the pass reference count and the values hash. The grab tests replace the
 * camera and texture-pool callbacks with fakes that write to a global log, then compare how often
 * textures were made, copied, published and released. A new pass starts with one reference, so
 * every test releases the passes it made.
 */
#include "Runtime/Shaders/ShaderImpl/ShaderPass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"

using namespace Vendra;

namespace
{
// Global because the services are plain function pointers, which a lambda with captures cannot
// become; SetUp resets it for each test.
struct GrabLog
{
    int made = 0;
    std::vector<void*> released;
    std::vector<void*> grabbed;
    std::vector<std::pair<int, void*>> globals;
    bool camera = true;
};
GrabLog gLog;
// Only the addresses of these are used, as distinct texture handles; they repeat after 16
// requests.
int gTextures[16];

GrabPassServices FakeGrab()
{
    GrabPassServices s;
    s.getGrabSize = [](int& w, int& h) {
        w = 64;
        h = 32;
        return gLog.camera;
    };
    s.getTempTexture = [](int, int) -> void* { return &gTextures[gLog.made++ % 16]; };
    s.releaseTempTexture = [](void* t) { gLog.released.push_back(t); };
    s.grabInto = [](void* t) { gLog.grabbed.push_back(t); };
    s.setGlobalTexture = [](FastPropertyName name, void* t) { gLog.globals.emplace_back(name.index, t); };
    return s;
}

class GrabTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gLog = GrabLog();
        SetGrabPassServices(FakeGrab());
        sheet = new PropertySheet();
    }
    void TearDown() override
    {
        // Held grabs live in globals of the pass code; a leftover "_Behind" entry would make a
        // later test reuse its texture instead of grabbing.
        Pass::DidClearAllTempRenderTextures();
        SetGrabPassServices(GrabPassServices());
        sheet->Release();
    }
    Pass* Grab(const char* name)
    {
        auto* pass = new Pass(Pass::kPassGrab);
        if (name != nullptr)
            pass->SetGrabTextureName(FastPropertyName(name));
        return pass;
    }
    PropertySheet* sheet = nullptr;
};
}  // namespace

TEST_F(GrabTest, NamedGrabsGrabOncePerFrame)
{
    Pass* a = Grab("_Behind");
    Pass* b = Grab("_Behind");
    EXPECT_EQ(a->ApplyPass(0, *sheet, GetSharedPassContext(), nullptr, 0), nullptr);
    b->ApplyPass(0, *sheet, GetSharedPassContext(), nullptr, 0);
    EXPECT_EQ(gLog.made, 1);
    EXPECT_EQ(gLog.grabbed.size(), 1u);
    // The second pass makes no copy but still publishes the texture, hence two globals for one
    // grab.
    ASSERT_EQ(gLog.globals.size(), 2u);
    EXPECT_EQ(gLog.globals[1].first, FastPropertyName("_Behind").index);
    EXPECT_EQ(gLog.globals[1].second, gLog.grabbed[0]);
    // The next frame grabs again.
    Pass::ClearGrabPassFrameState();
    EXPECT_EQ(gLog.released.size(), 1u);
    b->ApplyPass(0, *sheet, GetSharedPassContext(), nullptr, 0);
    EXPECT_EQ(gLog.grabbed.size(), 2u);
    a->Release();
    b->Release();
}

TEST_F(GrabTest, UnnamedGrabsGrabEachTimeAndGiveTheFirstBack)
{
    Pass* a = Grab(nullptr);
    a->ApplyPass(0, *sheet, GetSharedPassContext(), nullptr, 0);
    void* first = gLog.grabbed.at(0);
    a->ApplyPass(0, *sheet, GetSharedPassContext(), nullptr, 0);
    EXPECT_EQ(gLog.grabbed.size(), 2u);
    // The second grab releases the first texture and keeps its own, so two grabs log one release.
    ASSERT_EQ(gLog.released.size(), 1u);
    EXPECT_EQ(gLog.released[0], first);
    EXPECT_EQ(gLog.globals.back().first, FastPropertyName("_GrabTexture").index);

    // Without a camera nothing happens.
    gLog.camera = false;
    a->ApplyPass(0, *sheet, GetSharedPassContext(), nullptr, 0);
    EXPECT_EQ(gLog.grabbed.size(), 2u);
    a->Release();
}

TEST(ShaderPass, SharedPassLivesUntilItsLastRelease)
{
    auto* pass = new Pass(Pass::kPassNormal);
    pass->Retain();
    pass->Release();
    // One reference is left of two; the next Release deletes the pass, so the count cannot be read
    // after it.
    EXPECT_EQ(pass->GetRefCount(), 1);
    pass->Release();
}

TEST(ShaderPass, ValuesHashFollowsKeywordsAndIdentity)
{
    InstallRecordingGfxDevice();
    auto* sheet = new PropertySheet();
    auto* a = new Pass(Pass::kPassNormal);
    auto* b = new Pass(Pass::kPassNormal);
    ShaderKeywordSet none, one;
    one.Enable(3);
    const ShaderPassContext& context = GetSharedPassContext();
    // No programs are attached, so the hash covers just 20 bytes: the serial and the keyword
    // words. Keyword 3 changes the words, and b differs from a by its serial alone.
    EXPECT_EQ(a->ComputePassValuesHash(none, *sheet, context, nullptr),
              a->ComputePassValuesHash(none, *sheet, context, nullptr));
    EXPECT_NE(a->ComputePassValuesHash(none, *sheet, context, nullptr),
              a->ComputePassValuesHash(one, *sheet, context, nullptr));
    EXPECT_NE(a->ComputePassValuesHash(none, *sheet, context, nullptr),
              b->ComputePassValuesHash(none, *sheet, context, nullptr));
    a->Release();
    b->Release();
    sheet->Release();
    DestroyRealGfxDevice();
}
