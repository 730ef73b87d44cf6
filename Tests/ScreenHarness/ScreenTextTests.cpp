// Texts in the real player: two text meshes with rich-text tags under an
// orthographic camera, drawn with the built-in font on Mesa's ES3 against
// their golden (red ink only inside the red word's quads), and on the
// recording device one draw call a text, a GUI text without font or material
// drawn by the camera's GUI layer with the built-in font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/TextRendering/TextMesh.h"
#include "Platform/Native/UIKit/Host.h"
#include "Platform/Native/UIKit/UIKit.h"
#include "Tests/ScreenHarness/ScreenHarness.h"

namespace screentext
{
// The second text's red word: its first 15 characters are the colour tag's.
constexpr int kRedFirstCharacter = 15;
// Together with the offset above it picks quads 15 to 17. At four vertices a character, tag
// characters included, that is vertices 60 to 71. Any change to the tagged text before or inside
// the red word must change these two constants as well.
constexpr int kRedCharacters = 3;

// Both tests build from this one description. The names Styled, Tagged and Text Mesh Font are
// looked up again later, by TextNamed or in the draw log, so renaming one here breaks those
// checks.
std::string Scene(bool withGUIText)
{
    std::string scene =
        "object 1 GameObject\nset name Eye\nset active 1\nref component 2\nref component 3\nref component 4\n"
        "object 2 Transform\nset position 0 0 -10\n"
        "object 3 Camera\nset orthographic 1\nset orthographicSize 2\nset backgroundColor 0.1 0.1 0.2 1\n"
        "object 4 GUILayer\n"
        "object 10 GameObject\nset name Styled\nset active 1\nref component 11\nref component 12\nref component 13\n"
        "object 11 Transform\nset position 0 0.7 0\n"
        "object 12 MeshRenderer\nset emptyMaterials 1\n"
        "object 13 TextMesh\nset text <b>Bold</b> and <i>italic</i>\nset anchor 4\nset alignment 1\n"
        "set characterSize 0.25\nref font 40\n"
        "object 20 GameObject\nset name Tagged\nset active 1\nref component 21\nref component 22\nref component 23\n"
        "object 21 Transform\nset position 0 -0.5 0\n"
        "object 22 MeshRenderer\nset emptyMaterials 1\n"
        "object 23 TextMesh\nset text <color=#ff0000>red</color>\\t<size=48>big</size>\nset anchor 4\n"
        "set alignment 1\nset characterSize 0.25\nref font 40\n"
        // The scene's own copy of the built-in font, drawn with vertex colours.
        "object 40 Font\nset builtin Arial.ttf\nref texture 41\nref material 42\n"
        "object 41 Texture2D\nset builtin Arial.ttf\n"
        "object 42 Material\nset name Text Mesh Font\nref shader 43\nref texture 41\n"
        "object 43 Shader\nset sample Text Mesh\n";
    // The caption goes only into the recording run. The golden frame is drawn without it, so it
    // must stay optional.
    if (withGUIText)
        scene += "object 30 GameObject\nset name Caption\nset active 1\nref component 31\nref component 32\n"
                 "object 31 Transform\nset position 0.05 0.95 0\n"
                 "object 32 GUIText\nset text caption\n";
    return scene;
}

// Finds a text by the name of its game object, not by its content. Returns the first match, or
// null when no text has that name, which the caller has to test.
TextRenderingPrivate::TextMesh* TextNamed(const char* name)
{
    std::vector<Object*> texts;
    Object::FindObjectsOfType(ClassID_TextMesh, &texts);
    for (Object* object : texts)
    {
        // The cast is sound because the search asked for text meshes alone.
        auto* text = static_cast<TextRenderingPrivate::TextMesh*>(object);
        if (std::string(text->GetGameObject().GetName()) == name)
            return text;
    }
    return nullptr;
}

// The red word's quads on the screen, in frame pixels (rows from the top),
// one pixel wider each way for the edges' blending.
bool RedWordBox(ScreenHarness& harness, int frameHeight, float box[4])
{
    std::vector<Object*> cameras;
    Object::FindObjectsOfType(ClassID_Camera, &cameras);
    TextRenderingPrivate::TextMesh* text = TextNamed("Tagged");
    harness.Check(cameras.size() == 1 && text != nullptr, "the camera and the tagged text");
    // Check is handed the result but the function goes on after it, so the same condition is
    // tested again before anything is dereferenced.
    if (cameras.size() != 1 || text == nullptr)
        return false;
    Mesh& mesh = *text->GetMesh();
    // Sized to the full vertex count first, as the extraction below writes through a bare pointer.
    std::vector<Vector3f> vertices(mesh.GetVertexCount());
    // The loop reads up to vertex 71, so at least 4 * (15 + 3) = 72 vertices must be there.
    harness.Check(vertices.size() >= size_t(4 * (kRedFirstCharacter + kRedCharacters)), "the red word's quads");
    if (vertices.size() < size_t(4 * (kRedFirstCharacter + kRedCharacters)))
        return false;
    mesh.ExtractVertexArray(vertices.data());
    // The mesh's vertices are local to the text, which stands at y = -0.5. Without this matrix the
    // box would sit half a unit too high.
    const Matrix4x4f& toWorld = text->GetGameObject().QueryComponentTransform()->GetLocalToWorldMatrix();
    const auto& camera = *static_cast<Camera*>(cameras[0]);
    // Left, top, right, bottom. The box starts inside out, so the first vertex sets all four
    // sides.
    box[0] = box[1] = 1e9f;
    box[2] = box[3] = -1e9f;
    for (int v = 4 * kRedFirstCharacter; v < 4 * (kRedFirstCharacter + kRedCharacters); ++v)
    {
        const Vector3f screen = camera.WorldToScreenPoint(toWorld.MultiplyPoint3(vertices[size_t(v)]));
        // Screen points count upwards from the bottom, frame rows downwards from the top: in a
        // frame 480 high, y = 100 is row 380.
        const float row = float(frameHeight) - screen.y;
        box[0] = std::min(box[0], screen.x - 1), box[2] = std::max(box[2], screen.x + 1);
        box[1] = std::min(box[1], row - 1), box[3] = std::max(box[3], row + 1);
    }
    return true;
}

// Reads the frame last presented on the main screen, so it has to run after the harness has drawn
// and before Finish.
void CheckRedInk(ScreenHarness& harness)
{
    const HeadlessHost::Frame* frame = harness.Host().GetFrame(UIScreen::MainScreen());
    harness.Check(frame != nullptr && !frame->rgba.empty(), "a presented frame");
    float box[4];
    // The order matters: the frame is tested for null before its height is passed on, and box is
    // filled only when RedWordBox returns true.
    if (frame == nullptr || frame->rgba.empty() || !RedWordBox(harness, frame->height, box))
        return;
    int inside = 0, outside = 0;
    for (int y = 0; y < frame->height; ++y)
        for (int x = 0; x < frame->width; ++x)
        {
            // Four bytes a pixel, rows packed without padding: in a frame 100 wide, pixel (3, 2)
            // starts at byte 812.
            const uint8_t* p = &frame->rgba[size_t(4 * (y * frame->width + x))];
            // Red ink is strong in red and weak in green and blue. The dark background fails on
            // red and a white pixel on green, while an edge half blended with the background,
            // about (140, 13, 26), still counts.
            if (p[0] < 128 || p[1] > 64 || p[2] > 64)
                continue;
            const bool within = x >= box[0] && x <= box[2] && y >= box[1] && y <= box[3];
            (within ? inside : outside) += 1;
        }
    // Without this lower bound a frame with no text at all would pass, since it has no red outside
    // the box either.
    harness.Check(inside > 20, "red ink in the red word");
    harness.Check(outside == 0, "no red ink outside the red word's quads");
}

int RunGolden()
{
    ScreenHarnessOptions options;
    options.graphics = ScreenGraphics::Gles3;
    options.textShader = true;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    const std::string scene = Scene(false);
    harness.Build(scene.c_str());
    harness.Launch();
    harness.RunUntil([&] { return harness.Frame() >= 10; }, "frame 10", 30);
    harness.MatchesGolden("text-mesh");
    CheckRedInk(harness);
    return harness.Finish();
}

// The draws of the last frame whose line holds `part`.
int DrawsWith(int32_t frame, const char* part)
{
    int count = 0;
    for (int i = 0; i < DrawCalls().Count(); ++i)
        if (DrawCalls().Frame(i) == frame && std::string(DrawCalls().Text(i)).find(part) != std::string::npos)
            ++count;
    return count;
}

int RunRecording()
{
    ScreenHarnessOptions options;
    options.textShader = true;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    const std::string scene = Scene(true);
    harness.Build(scene.c_str());
    harness.Launch();
    harness.RunFrames(5);
    // Taken after the run, so the counts below cover the last frame alone and do not add up over
    // all five.
    const int32_t frame = harness.Frame();
    // The two text meshes share their font's material: they batch into one draw, as on GLES.
    harness.Check(DrawsWith(frame, "Styled:0") == 1, "one draw for the styled text");
    harness.Check(DrawsWith(frame, "Tagged:0") == 1, "one draw for the tagged text");
    // One draw here and one for each name above hold together only if both texts stand in the same
    // logged line.
    harness.Check(DrawsWith(frame, "material=Text Mesh Font") == 1, "the text meshes' batch with their font's material");
    harness.Check(DrawsWith(frame, "material=Font Material") == 1, "the GUI text's draw with the built-in font's");
    // Finish gives the verdict on all the checks, so the log is printed only when one of them
    // failed.
    const int status = harness.Finish();
    if (status != 0)
        DrawCalls().Print();
    return status;
}
}  // namespace screentext

TEST(ScreenHarness, TextMeshFrameMatchesGolden)
{
    // This style starts the test binary afresh for the child, so the player does not inherit the
    // state of a forked parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The harness's status becomes the child's exit code, and only 0 passes.
    EXPECT_EXIT(std::exit(screentext::RunGolden()), ::testing::ExitedWithCode(0), "");
}

TEST(ScreenHarness, TextsDrawOnceEachOnTheRecordingDevice)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(screentext::RunRecording()), ::testing::ExitedWithCode(0), "");
}
