// A shadowed mesh in the real player on Mesa: a sun slanting over a ground
// quad throws the shadow of a smaller quad hanging above it. The OpenGL ES
// devices draw no shadows as they come: the test turns shadow drawing on,
// with the quality level's shadows, after the player has started. Frame 30
// against its golden.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Graphics/QualitySettings/QualitySettings.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Tests/ScreenHarness/ScreenHarness.h"

namespace
{
// A camera 10 units from the origin looks down at it from 37 degrees; the
// sun shines along (0.39, -0.87, 0.30). The ground (8 units square, grey
// blue) lies flat at the origin, the orange blocker (2 units) 1.5 above it.
const char* const kShadowScene =
    "object 1 GameObject\nset active 1\nref component 2\nref component 3\n"
    "object 2 Transform\nset position 0 6 -8\nset rotation 0.3162278 0 0 0.9486833\n"
    "object 3 Camera\nset backgroundColor 0.05 0.05 0.2 1\n"
    "object 4 GameObject\nset name Sun\nset active 1\nref component 5\nref component 6\n"
    "object 5 Transform\nset rotation 0.5379330 0.2420698 0 0.8074839\n"
    "object 6 Light\nset type 1\nset color 1 1 1 1\nset intensity 1\n"
    "object 10 GameObject\nset name Ground\nset active 1\nref component 11\nref component 12\n"
    "ref component 13\n"
    "object 11 Transform\n"
    "object 12 MeshFilter\nref mesh 30\n"
    "object 13 MeshRenderer\nref material 40\n"
    "object 14 GameObject\nset name Blocker\nset active 1\nref component 15\nref component 16\n"
    "ref component 17\n"
    "object 15 Transform\nset position -0.5 1.5 0.5\n"
    "object 16 MeshFilter\nref mesh 31\n"
    "object 17 MeshRenderer\nref material 41\n"
    "object 30 Mesh\nset name Ground\nset vertices -4 0 -4 4 0 -4 4 0 4 -4 0 4\n"
    "set normals 0 1 0 0 1 0 0 1 0 0 1 0\nset uv 0 0 1 0 1 1 0 1\nset triangles 0 2 1 0 3 2\n"
    "object 31 Mesh\nset name Blocker\nset vertices -1 0 -1 1 0 -1 1 0 1 -1 0 1\n"
    "set normals 0 1 0 0 1 0 0 1 0 0 1 0\nset uv 0 0 1 0 1 1 0 1\nset triangles 0 2 1 0 3 2\n"
    "object 40 Material\nset name Ground\nset color _Color 0.6 0.7 0.9 1\nref shader 42\n"
    "object 41 Material\nset name Blocker\nset color _Color 1 0.6 0.2 1\nref shader 42\n"
    "object 42 Shader\nset sample Shadowed\n";

// Shadows on: the device's shadow drawing, the quality level's hard
// shadows to 30 units (close fit), and the sun's hard shadow.
bool TurnShadowsOn(ScreenHarness& harness)
{
    QualitySettings* quality = GetQualitySettingsPtr();
    std::vector<Object*> lights;
    Object::FindObjectsOfType(ClassID_Light, &lights);
    harness.Check(quality != nullptr && lights.size() == 1, "the player's quality settings and the scene's sun");
    if (quality == nullptr || lights.size() != 1)
        return false;
    gGraphicsCaps.useShadowRenderingFlag = true;
    QualitySetting& level = quality->GetQualitySettingsForEditing()[size_t(quality->GetCurrentIndex())];
    level.shadows = 1;
    level.shadowDistance = 30.0f;
    level.shadowProjection = 0;
    static_cast<Light*>(lights[0])->GetShadowsForEditing().m_Type = 1;
    return true;
}

int RunShadowScene()
{
    ScreenHarnessOptions options;
    options.graphics = ScreenGraphics::Gles3;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(kShadowScene);
    harness.Launch();
    if (TurnShadowsOn(harness))
    {
        harness.RunUntil([&] { return harness.Frame() >= 30; }, "frame 30", 60);
        harness.MatchesGolden("shadowed-mesh");
    }
    return harness.Finish();
}

TEST(ScreenHarness, AShadowedMeshThrowsItsShadowOnTheGround)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunShadowScene()), ::testing::ExitedWithCode(0), "");
}
}  // namespace
