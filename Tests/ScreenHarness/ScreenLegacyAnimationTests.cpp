// A legacy clip's material curves in the real player on Mesa: the colour
// they give a renderer is the colour drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "Platform/Native/UIKit/Host.h"
#include "Tests/ScreenHarness/ScreenHarness.h"

namespace
{
// A quad at x, in a white material, that the clip `clip` animates.
std::string AnimatedQuad(int id, float x, int clip)
{
    const auto at = [id](int offset) { return std::to_string(id + offset); };
    return "object " + at(0) + " GameObject\nset active 1\nref component " + at(1) + "\nref component " + at(2) +
           "\nref component " + at(3) + "\nref component " + at(4) + "\nobject " + at(1) +
           " Transform\nset position " + std::to_string(x) + " 0 0\nobject " + at(2) +
           " MeshFilter\nref mesh 32\nobject " + at(3) + " MeshRenderer\nref material " + at(5) + "\nobject " +
           at(4) + " Animation\nref clip " + std::to_string(clip) + "\nset playAutomatically 1\nset wrapMode 2\n" +
           "object " + at(5) + " Material\nset color _Color 1 1 1 1\nref shader 34\n";
}

// Keys holding orange (1, 0.5, 0, 1) on the four channels of the colour
// named by `prefix` + channel, curves of class `classID`.
std::string OrangeClip(int id, int classID, const std::string& prefix)
{
    std::string text = "object " + std::to_string(id) + " AnimationClip\nset legacy 1\nset wrapMode 2\n";
    const char* const channels[][2] = {{"r", "1"}, {"g", "0.5"}, {"b", "0"}, {"a", "1"}};
    for (const auto& channel : channels)
        for (const char* time : {"0", "1"})
            text += "set floatKey " + std::to_string(classID) + " " + prefix + channel[0] + " " + time + " " +
                    channel[1] + "\n";
    return text;
}

// A camera 3 units in front of two quads lit head on (the light points
// the way the camera looks), so each draws its material's colour: the left
// one's clip names the material ("_Color.r", class 21), the right one's the
// renderer ("material._Color.r" on the mesh renderer, class 23).
std::string TintedQuads()
{
    return "object 22 GameObject\nset active 1\nref component 23\nref component 24\n"
           "object 23 Transform\nset position 0 0 -3\n"
           "object 24 Camera\nset backgroundColor 0 0 0 1\n"
           "object 25 GameObject\nset active 1\nref component 26\nref component 27\n"
           "object 26 Transform\n"
           "object 27 Light\nset type 1\nset color 1 1 1 1\nset intensity 1\n"
           "object 32 Mesh\nset name Quad\nset vertices -0.8 -0.8 0 0.8 -0.8 0 0.8 0.8 0 -0.8 0.8 0\n"
           "set normals 0 0 -1 0 0 -1 0 0 -1 0 0 -1\nset triangles 0 1 2 0 2 3\n"
           "object 34 Shader\nset sample Lit\n" +
           AnimatedQuad(40, -1.1f, 60) + AnimatedQuad(50, 1.1f, 61) + OrangeClip(60, 21, "_Color.") +
           OrangeClip(61, 23, "material._Color.");
}

int RunTint()
{
    ScreenHarnessOptions options;
    options.graphics = ScreenGraphics::Gles3;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(TintedQuads().c_str());
    harness.Launch();
    harness.RunFrames(5);
    const HeadlessHost::Frame* frame = harness.Host().GetFrame(UIScreen::MainScreen());
    harness.Check(frame != nullptr && !frame->rgba.empty(), "a presented frame");
    if (frame == nullptr || frame->rgba.empty())
        return harness.Finish();
    // Each quad's centre: 1.1 units off the middle, where half the view
    // (3 tan 30 degrees high at the quads) is 1.73 units high.
    const int offset = int(1.1f / (3 * 0.57735027f) * float(frame->height) / 2 + 0.5f);
    for (const auto& [name, x] : {std::pair{"the material's curves", frame->width / 2 - offset},
                                  std::pair{"the renderer's material curves", frame->width / 2 + offset}})
    {
        const uint8_t* p = &frame->rgba[size_t(4 * ((frame->height / 2) * frame->width + x))];
        const std::string seen = std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]);
        harness.Check(p[0] > 240 && p[1] > 110 && p[1] < 145 && p[2] < 15,
                      (std::string(name) + " tint the quad orange (seen " + seen + ")").c_str());
    }
    return harness.Finish();
}

TEST(ScreenHarness, ALegacyClipsMaterialCurvesTintTheDrawnMesh)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunTint()), ::testing::ExitedWithCode(0), "");
}
}  // namespace
