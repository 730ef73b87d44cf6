// Shadows of every kind in the real player on Mesa: cubes on a ground plane
// under a sun whose four cascades are collected in screen space, beside a
// spot light drawing its depth map and a point light its distance cube. The
// OpenGL ES devices draw no shadows and collect none as they come: the test
// turns both on after the player has started, with the quality level's four
// cascades. Frame 30 against its golden, the spot's shadow on the ground
// where the light and the cube put it, the open ground lit out to its far
// corner, and the sun's shadow edge hard; with soft lights, the edge fades.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Platform/Native/UIKit/Host.h"
#include "Platform/Native/UIKit/UIKit.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Graphics/QualitySettings/QualitySettings.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Tests/ScreenHarness/ScreenHarness.h"

namespace
{
// A unit cube's 24 corners (four a face, outward normals) as description lines.
std::string CascadeCubeMesh(int id)
{
    static const float faces[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    std::string vertices, normals, triangles;
    for (int f = 0; f < 6; ++f)
    {
        const float* n = faces[f];
        // Two axes across the face; the corners run clockwise seen from outside.
        float u[3] = {n[1] + n[2], n[0], 0}, v[3];
        if (n[2] != 0)
            u[0] = 1, u[1] = 0, u[2] = 0;
        v[0] = n[1] * u[2] - n[2] * u[1];
        v[1] = n[2] * u[0] - n[0] * u[2];
        v[2] = n[0] * u[1] - n[1] * u[0];
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners)
        {
            for (int k = 0; k < 3; ++k)
                vertices += " " + std::to_string(0.5f * (n[k] + c[0] * u[k] + c[1] * v[k]));
            for (int k = 0; k < 3; ++k)
                normals += " " + std::to_string(n[k]);
        }
        const int b = 4 * f;
        for (int i : {b, b + 1, b + 2, b, b + 2, b + 3})
            triangles += " " + std::to_string(i);
    }
    return "object " + std::to_string(id) + " Mesh\nset name Cube\nset vertices" + vertices + "\nset normals" + normals +
           "\nset triangles" + triangles + "\n";
}

std::string CascadeScene()
{
    std::string text =
        "object 1 GameObject\nset active 1\nref component 2\nref component 3\n"
        "object 2 Transform\nset position 0 9 -16\nset rotation 0.2588190 0 0 0.9659258\n"
        "object 3 Camera\nset backgroundColor 0.05 0.05 0.2 1\n"
        "object 4 GameObject\nset name Sun\nset active 1\nref component 5\nref component 6\n"
        "object 5 Transform\nset rotation 0.4082483 0.2886751 -0.1494292 0.8528685\n"
        "object 6 Light\nset type 1\nset color 1 0.95 0.85 1\nset intensity 0.8\n"
        "object 7 GameObject\nset name Spot\nset active 1\nref component 8\nref component 9\n"
        "object 8 Transform\nset position 4 6 4\nset rotation 0.8910065 0 0 0.4539905\n"
        "object 9 Light\nset type 0\nset color 0.3 0.6 1 1\nset intensity 1.5\nset range 14\nset spotAngle 50\n"
        "object 10 GameObject\nset name Point\nset active 1\nref component 11\nref component 12\n"
        "object 11 Transform\nset position -5 2.5 0\n"
        "object 12 Light\nset type 2\nset color 1 0.4 0.2 1\nset intensity 1.5\nset range 9\n"
        "object 20 GameObject\nset name Ground\nset active 1\nref component 21\nref component 22\nref component 23\n"
        "object 21 Transform\n"
        "object 22 MeshFilter\nref mesh 90\n"
        "object 23 MeshRenderer\nref material 95\n"
        "object 90 Mesh\nset name Ground\nset vertices -20 0 -20 20 0 -20 20 0 40 -20 0 40\n"
        "set normals 0 1 0 0 1 0 0 1 0 0 1 0\nset triangles 0 2 1 0 3 2\n" +
        CascadeCubeMesh(91) +
        "object 95 Material\nset name Ground\nset color _Color 0.7 0.75 0.7 1\nref shader 97\n"
        "object 96 Material\nset name Cube\nset color _Color 0.9 0.6 0.3 1\nref shader 97\n"
        "object 97 Shader\nset sample Shadowed Lights\n";
    // Cubes spread from near the camera to past the third cascade.
    const float places[][3] = {{-2, 0.5f, -9}, {4, 0.5f, 0}, {-5, 0.5f, 2}, {1, 0.5f, 8}, {-3, 0.5f, 18}, {5, 0.5f, 28}};
    int id = 30;
    for (const auto& p : places)
    {
        text += "object " + std::to_string(id) + " GameObject\nset name Cube\nset active 1\nref component " +
                std::to_string(id + 1) + "\nref component " + std::to_string(id + 2) + "\nref component " +
                std::to_string(id + 3) + "\nobject " + std::to_string(id + 1) + " Transform\nset position " +
                std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]) + "\nobject " +
                std::to_string(id + 2) + " MeshFilter\nref mesh 91\nobject " + std::to_string(id + 3) +
                " MeshRenderer\nref material 96\n";
        id += 4;
    }
    return text;
}

// Shadows on: the device's shadow drawing and screen-space collection, the
// quality level's shadows to 40 units in four cascades with two extra pixel
// lights, and every light's hard shadow; or, soft, the quality level's soft
// shadows and every light's soft one, the sun's map at the second lowest
// resolution (its texels large enough on screen to see the filter).
bool TurnEveryShadowOn(ScreenHarness& harness, bool soft)
{
    QualitySettings* quality = GetQualitySettingsPtr();
    std::vector<Object*> lights;
    Object::FindObjectsOfType(ClassID_Light, &lights);
    harness.Check(quality != nullptr && lights.size() == 3, "the player's quality settings and the scene's lights");
    if (quality == nullptr || lights.size() != 3)
        return false;
    gGraphicsCaps.useShadowRenderingFlag = true;
    gGraphicsCaps.hasScreenSpaceShadows = true;
    QualitySetting& level = quality->GetQualitySettingsForEditing()[size_t(quality->GetCurrentIndex())];
    level.shadows = soft ? 2 : 1;
    level.shadowDistance = 40.0f;
    level.shadowCascades = 4;
    level.pixelLightCount = 2;
    for (Object* object : lights)
    {
        Light& light = *static_cast<Light*>(object);
        light.GetShadowsForEditing().m_Type = soft ? 2 : 1;
        if (soft && light.GetType() == Light::kDirectional)
            light.GetShadowsForEditing().m_Resolution = 1;
    }
    return true;
}

// The camera and the last frame, looked up once for the many ground points a
// run reads (a camera search walks every object).
struct GroundView
{
    ScreenHarness& harness;
    Camera* camera = nullptr;
    const HeadlessHost::Frame* frame = nullptr;

    explicit GroundView(ScreenHarness& owner) : harness(owner)
    {
        std::vector<Object*> cameras;
        Object::FindObjectsOfType(ClassID_Camera, &cameras);
        const HeadlessHost::Frame* last = harness.Host().GetFrame(UIScreen::MainScreen());
        const bool ready = cameras.size() == 1 && last != nullptr && !last->rgba.empty();
        harness.Check(ready, "the camera and a presented frame");
        if (ready)
        {
            camera = static_cast<Camera*>(cameras[0]);
            frame = last;
        }
    }

    // The frame's pixel at a ground point; false (and a failure) when it is
    // off screen or there is no frame.
    bool Pixel(const Vector3f& point, const char* what, const uint8_t*& rgba) const
    {
        if (camera == nullptr)
            return false;
        const Vector3f screen = camera->WorldToScreenPoint(point);
        const int x = int(screen.x);
        const int y = frame->height - 1 - int(screen.y);
        const bool inside = x >= 0 && y >= 0 && x < frame->width && y < frame->height;
        harness.Check(inside, what);
        if (inside)
            rgba = &frame->rgba[(size_t(y) * size_t(frame->width) + size_t(x)) * 4];
        return inside;
    }
};

// The sun's shadow of the near cube (on -2, 0.5, -9) beside its +x face:
// from the face, dark, to past the edge, lit, in 30 steps along z = -9
// (the edge falls near x = -1.13). Returns how many steps lie in the middle
// half between the two levels: a hard shadow steps over about one of the
// map's texels, a filtered one fades over several.
int StepsBetweenShadowAndLight(const GroundView& view)
{
    int values[31];
    for (int i = 0; i <= 30; ++i)
    {
        const uint8_t* rgba = nullptr;
        if (!view.Pixel(Vector3f(-1.45f + 0.85f * float(i) / 30.0f, 0.0f, -9.0f), "the ground by the cube", rgba))
            return -1;
        values[i] = int(rgba[0]) + int(rgba[1]) + int(rgba[2]);
    }
    const int dark = values[0], lit = values[30];

    view.harness.Check(lit - dark > 150, ("the cube's shadow, " + std::to_string(dark) + " against the lit ground, " +
                                          std::to_string(lit)).c_str());
    int between = 0;
    for (int value : values)
        between += value > dark + (lit - dark) / 4 && value < lit - (lit - dark) / 4 ? 1 : 0;
    return between;
}

// The spot's shadow where the geometry puts it. The spot at (4, 6, 4) looks
// down at the cube on (4, 0.5, 0): the cube's top edge nearest the camera
// throws its shadow on the ground to z = -1.4. There the ground lacks the
// spot's blue; beside the shadow and past its end it has it.
void CheckSpotShadow(const GroundView& view)
{
    struct GroundPoint
    {
        Vector3f point;
        bool shadowed;
        const char* what;
    };
    const GroundPoint points[] = {
        {Vector3f(4.0f, 0.0f, -1.0f), true, "the ground in the cube's spot shadow"},
        {Vector3f(4.0f, 0.0f, -0.8f), true, "the ground in the cube's spot shadow, nearer the cube"},
        {Vector3f(2.8f, 0.0f, -1.0f), false, "the spot-lit ground beside the shadow"},
        {Vector3f(4.0f, 0.0f, -2.2f), false, "the spot-lit ground past the shadow's end"},
    };
    for (const GroundPoint& ground : points)
    {
        const uint8_t* rgba = nullptr;
        if (!view.Pixel(ground.point, ground.what, rgba))
            continue;
        const int blue = int(rgba[2]) - int(rgba[0]);
        view.harness.Check(ground.shadowed ? blue < 10 : blue > 40,
                           (std::string(ground.what) + ": blue over red " + std::to_string(blue)).c_str());
    }
}

// Open ground far from every cube and outside the spot's and the point
// light's reach is lit by the sun alone, the same everywhere: out to the
// ground's far left corner, where the view's edge runs past the last
// cascade's split sphere before the shadow distance (a lookup by view depth
// alone read another cascade's part of the atlas there: a dark dash). A
// patch of points 0.1 apart there, against the open ground nearer by.
void CheckOpenGroundLit(const GroundView& view)
{
    const uint8_t* reference = nullptr;
    if (!view.Pixel(Vector3f(-10.0f, 0.0f, 10.0f), "the open ground", reference))
        return;
    int worst = 0;
    for (int i = 0; i <= 20; ++i)
        for (int j = 0; j <= 25; ++j)
        {
            const uint8_t* rgba = nullptr;
            if (!view.Pixel(Vector3f(-19.5f + 0.1f * float(i), 0.0f, 23.0f + 0.1f * float(j)),
                             "the ground's far left corner", rgba))
                return;
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(int(rgba[c]) - int(reference[c])));
        }
    view.harness.Check(worst <= 4, ("the far left corner lit as the open ground: off by " + std::to_string(worst)).c_str());
}

int RunCascadeScene(bool soft)
{
    ScreenHarnessOptions options;
    options.graphics = ScreenGraphics::Gles3;
    options.mappedShaders = {"Collect Shadows"};
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(CascadeScene().c_str());
    harness.Launch();
    if (TurnEveryShadowOn(harness, soft))
    {
        harness.RunUntil([&] { return harness.Frame() >= 30; }, "frame 30", 60);
        const GroundView view(harness);
        const int between = StepsBetweenShadowAndLight(view);
        if (soft)
        {
            harness.Check(between >= 6, ("a soft edge: " + std::to_string(between) + " of 31 steps between").c_str());
        }
        else
        {
            harness.MatchesGolden("shadows-cascades");
            CheckSpotShadow(view);
            CheckOpenGroundLit(view);
            harness.Check(between >= 0 && between <= 3,
                          ("a hard edge: " + std::to_string(between) + " of 31 steps between").c_str());
        }
    }
    return harness.Finish();
}

TEST(ScreenHarness, ShadowCascadesDraw)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunCascadeScene(false)), ::testing::ExitedWithCode(0), "");
}

// Soft lights collect through the map's 5 x 5 filter.
TEST(ScreenHarness, SoftShadowsFadeAtTheirEdges)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunCascadeScene(true)), ::testing::ExitedWithCode(0), "");
}
}  // namespace
