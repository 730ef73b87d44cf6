// The harness over the real player: a camera ten units behind a widget-sized
// box collider (200 x 60 points under the toolkit's 1/400 scale) at the
// centre of a 480 x 320 screen, the box carrying a recorder, described for
// the asset writer as a prefab of a bundle or as the first scene.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "Platform/Native/UIKit/Host.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "LudraEngine/Color.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Rect.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/Vector4.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"

namespace
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// The camera and the widget, at local identifiers 10 to 19 under the root
// game object 2 (whose transform is 3).
const char* const kCameraAndWidget =
    "object 10 GameObject\n"
    "set name Eye\n"
    "set active 1\n"
    "ref component 11\n"
    "ref component 12\n"
    "object 11 Transform\n"
    "set position 0 0 -10\n"
    "ref parent 3\n"
    "object 12 Camera\n"
    "object 13 GameObject\n"
    "set name Widget\n"
    "set active 1\n"
    "ref component 14\n"
    "ref component 15\n"
    "ref component 16\n"
    "object 14 Transform\n"
    "set scale 0.0025 0.0025 1\n"
    "ref parent 3\n"
    "object 15 BoxCollider\n"
    "set size 200 60 0\n"
    "behaviour 16 Vask.dll Tests EventRecorder\n";

// The root's transform is local identifier 3, which the camera's and the widget's transforms name
// as their parent. Renumbering it here means changing both "ref parent 3" lines above.
const char* const kRoot =
    "object 2 GameObject\n"
    "set name Screen\n"
    "set active 1\n"
    "ref component 3\n"
    "object 3 Transform\n";

// The leading "bundle screens" line and the closing asset line give the two names that Instantiate
// is called with later: "screens" and "Assets/UI/Screen.prefab". The asset line points at object
// 2, so the copy carries the whole hierarchy under the root.
std::string WidgetBundle()
{
    return std::string("bundle screens\n") + kRoot + kCameraAndWidget + "asset Assets/UI/Screen.prefab 2\n";
}

// With no "bundle" line the same objects become the first scene. They are not copied there, so the
// recorder's path is "Screen/Widget", whereas the prefab's copy logs as "Screen(Clone)/Widget".
std::string WidgetScene()
{
    return std::string(kRoot) + kCameraAndWidget;
}

// Starts the player on the widget scene in one call, for runs that need no bundle and no script
// classes of their own. A null contentVersion leaves the choice of version to the harness.
ScreenHarness& StartWidgetScene(const char* contentVersion = nullptr)
{
    ScreenHarnessOptions options;
    const std::string scene = WidgetScene();
    // The option holds a bare pointer into the local string, so `scene` has to be a named variable
    // that lives until Start returns. A temporary would be gone by the end of this statement.
    options.content = scene.c_str();
    options.contentVersion = contentVersion;
    return ScreenHarness::Start(options);
}

// Lines other than input in the log, from `from` on.
// A behaviour of a test's own, with a serialized field: the README's example.
class OkButton : public EventRecorder
{
    KELTO_SCRIPT_CLASS(EventRecorder)
public:
    KELTO_MEMBER(int32_t, clicks);
    // The increment comes before the conversion to text, so the logged number is the count
    // including this click: a stored 41 is logged as "clicked 42".
    KELTO_METHOD_DECL(void, OnMouseUpAsButton, ()) { Record("clicked", std::to_string(++clicks).c_str()); }
};

// Runs in the child process of a death test and returns the harness's status as the exit code. The
// order is fixed: options go to Prepare, descriptions to Build, and only then does Launch start
// the player on them.
int RunOk()
{
    ScreenHarnessOptions options;
    // The script class has to be known by the time the description below names it as "Tests
    // OkButton", so it is handed over with the options and not after Prepare.
    options.classes = [] { Kelto::ClassOf<OkButton>(); };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(R"(
bundle screens
object 2 GameObject
set name Panel
set active 1
ref component 3
ref component 4
ref component 5
object 3 Transform
set scale 0.0025 0.0025 1
object 4 BoxCollider
set size 200 60 0
behaviour 5 Vask.dll Tests OkButton
field clicks int 41
asset Assets/UI/Panel.prefab 2
)");
    // This second description has no "bundle" line, so the camera goes into the first scene while
    // the panel waits in its bundle. The panel's root stands at the origin, ten units in front of
    // the camera.
    harness.Build("object 10 GameObject\nset active 1\nref component 11\nref component 12\n"
                  "object 11 Transform\nset position 0 0 -10\nobject 12 Camera\n");
    harness.Launch();
    harness.Instantiate("screens", "Assets/UI/Panel.prefab");
    // The point is the centre of the 480 x 320 screen, where the camera looks straight at the
    // panel.
    harness.Tap(240, 160);
    // 42 can only come from the stored 41 plus one click. A field that was lost on loading would
    // give "clicked 1", and a tap heard twice would be logged as 43 as well.
    harness.Check(Events().Find("Panel(Clone) clicked 42") >= 0, "the tap clicks once, counting on from the stored field");
    return harness.Finish();
}

TEST(ScreenHarness, ABehaviourOfTheTestsOwnKeepsItsStoredFieldAndHearsATap)
{
    // The threadsafe style runs the test binary anew for the child instead of only forking, so the
    // player and its threads start in a fresh process. It has to be set before the EXPECT_EXIT it
    // applies to.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit turns the run's returned status into the exit code that the predicate compares.
    // The empty pattern accepts whatever the child writes to its error stream.
    EXPECT_EXIT(std::exit(RunOk()), ::testing::ExitedWithCode(0), "");
}

// The sample scene (tools/assetwriter/default-data.txt): a camera 3 units in
// front of a 2 x 2 lit quad, a directional light turned 60 degrees. The quad
// is moved right by `shiftX` world units.
std::string SampleScene(float shiftX)
{
    // The light's rotation is a quaternion about the y axis: sin 30 = 0.5 and cos 30 = 0.8660254
    // make a turn of 60 degrees. The quad's normals point to -z, towards the camera at z = -3.
    // std::to_string keeps six decimals, so a shift of one pixel is written as 0.010825, still
    // close enough to a whole pixel.
    return "object 22 GameObject\nset active 1\nref component 23\nref component 24\n"
           "object 23 Transform\nset position 0 0 -3\nobject 24 Camera\n"
           "object 25 GameObject\nset active 1\nref component 26\nref component 27\n"
           "object 26 Transform\nset rotation 0 0.5 0 0.8660254\n"
           "object 27 Light\nset type 1\nset color 1 1 1 1\nset intensity 1\n"
           "object 28 GameObject\nset active 1\nref component 29\nref component 30\nref component 31\n"
           "object 29 Transform\nset position " +
           std::to_string(shiftX) +
           " 0 0\n"
           "object 30 MeshFilter\nref mesh 32\nobject 31 MeshRenderer\nref material 33\n"
           "object 32 Mesh\nset name Quad\nset vertices -1 -1 0 1 -1 0 1 1 0 -1 1 0\n"
           "set normals 0 0 -1 0 0 -1 0 0 -1 0 0 -1\nset triangles 0 1 2 0 2 3\n"
           "object 33 Material\nset name Sample Lit\nset color _Color 0.9 0.6 0.3 1\nref shader 34\n"
           "object 34 Shader\nset sample Lit\n";
}

// Exits 3 when a mismatch wrote no difference image, else Finish's status.
int RunGoldenSample(ScreenGraphics graphics, float shiftX)
{
    // One options object selects the graphics interface, and everything after it is the same for
    // both, so the Gles2 and Gles3 runs are compared with one golden image under one name.
    ScreenHarnessOptions options;
    options.graphics = graphics;
    // Single-sampled: Mesa's OpenGL ES 2 has no multisampled framebuffers,
    // and both interfaces are to draw the same picture.
    options.qualitySettings = "set antiAliasing 0";
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(SampleScene(shiftX).c_str());
    harness.Launch();
    harness.RunFrames(3);
    // A mismatch is expected of one case: what it writes is this run's, and
    // removed once seen.
    const std::string written = ScreenHarness::FailureFolder() + "/sample-quad";
    // An image left over from an earlier run would make the check for a written difference succeed
    // by itself, so it is removed before the comparison.
    std::filesystem::remove(written + ".difference.png");
    const bool matched = harness.MatchesGolden("sample-quad");
    // This has to be looked up before the removals below, which would otherwise make it false for
    // a mismatch too.
    const bool differenceWritten = std::filesystem::exists(written + ".difference.png");
    std::filesystem::remove(written + ".difference.png");
    std::filesystem::remove(written + ".actual.png");
    // A mismatch is already recorded in the harness by now, so Finish returns 1 for the shifted
    // quad and 0 for the matching one.
    const int status = harness.Finish();
    // The condition is the whole of `matched || differenceWritten`. A mismatch with its image
    // gives Finish's 1, and a mismatch without one gives 3, which fails the test that expects 1.
    return matched || differenceWritten ? status : 3;
}

// One pixel of the 480 x 320 screen, in world units at the quad: the
// camera's 60-degree view is 2 x 3 x tan 30 degrees high at 3 units.
constexpr float kOnePixel = 2 * 3 * 0.57735027f / 320;

// The shifted case shows that the comparison is sharp enough to notice a single pixel. Without it,
// a comparison that accepted anything would pass the other two cases.
TEST(ScreenHarness, TheSampleSceneOnMesaMatchesItsGoldenFrameAndAQuadOnePixelOffDoesNot)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunGoldenSample(ScreenGraphics::Gles3, 0)), ::testing::ExitedWithCode(0), "");
    // Writing new goldens, the shifted quad would replace the right one.
    if (std::getenv("LUDRA_UPDATE_GOLDEN") != nullptr)
        return;
    // The total in the message is the whole screen, 480 x 320 = 153600 pixels. The number that
    // differ is left open as [0-9]+, since it depends on the quad's edges and its shading.
    EXPECT_EXIT(std::exit(RunGoldenSample(ScreenGraphics::Gles3, kOnePixel)), ::testing::ExitedWithCode(1),
                "the frame does not match the golden .*sample-quad.png: [0-9]+ of 153600 pixels differ by more than 2");
    // OpenGL ES 2 draws the same picture.
    EXPECT_EXIT(std::exit(RunGoldenSample(ScreenGraphics::Gles2, 0)), ::testing::ExitedWithCode(0), "");
}

// Counts the log lines from index `from` on that are not the harness's own "input ..." lines. The
// harness logs the taps it sends, so a tap that no object hears still lengthens the log. If the
// log holds 5 lines before a tap and gains only input lines, the result is 0.
int HeardSince(int from)
{
    int heard = 0;
    for (int i = from; i < Events().Count(); ++i)
        heard += std::string(Events().Text(i)).starts_with("input ") ? 0 : 1;
    return heard;
}

// Drives the prefab through a miss first and then a hit. The miss comes first so that the later
// searches for OnMouseDown and OnMouseUpAsButton, and the counts of them, cover one press and one
// release.
int RunPressAndRelease()
{
    ScreenHarnessOptions options;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(WidgetBundle().c_str());
    harness.Launch();
    harness.Check(harness.Instantiate("screens", "Assets/UI/Screen.prefab") != nullptr, "the prefab is made");
    // The copy gets frames to run before its log is read, as Start is expected as well as
    // OnEnable.
    harness.RunFrames(10);
    harness.Check(Events().Find("Screen(Clone)/Widget OnEnable") >= 0 && Events().Find("Screen(Clone)/Widget Start") >= 0,
                  "the recorder is enabled and started with its path");
    // The log's length is taken after the start-up messages and before the tap, so that OnEnable
    // and Start do not count as something heard.
    const int beforeBeside = Events().Count();
    // The collider is 200 x 60 scaled by 0.0025, or 0.5 x 0.15 world units around the centre of
    // the view. This point lies 160 points across and 100 points along the other axis from the
    // centre, well clear of it.
    harness.Tap(400, 60);
    harness.RunFrames(3);
    harness.Check(HeardSince(beforeBeside) == 0, "a tap beside the widget is heard by nobody");

    harness.Press(1, 240, 160);
    // Find gives an index into the log, negative when there is no such line. The coordinates are
    // part of the text, so the earlier tap at 400, 60 cannot be mistaken for this press.
    const int press = Events().Find("input press 1 240 160");
    const char* down = "Screen(Clone)/Widget OnMouseDown";
    const char* up = "Screen(Clone)/Widget OnMouseUpAsButton";
    // Waits at most 4 frames for the message, and a message that never comes is reported under
    // this description. The check after it is stricter: the log stores a frame with each line, and
    // both lines have to carry the same one.
    harness.RunUntil([&] { return Events().Find(down) >= 0; }, "the widget hears the press", 4);
    harness.Check(press >= 0 && Events().Frame(Events().Find(down)) == Events().Frame(press),
                  "OnMouseDown in the frame the press is delivered");
    // The press is held over two frames, so the release is delivered in a later frame than the
    // press and the two comparisons of frames stay independent.
    harness.RunFrames(2);
    harness.Release(1, 240, 160);
    const int release = Events().Find("input release 1 240 160");
    harness.RunUntil([&] { return Events().Find(up) >= 0; }, "the widget hears the release", 4);
    harness.Check(release >= 0 && Events().Frame(Events().Find(up)) == Events().Frame(release),
                  "OnMouseUpAsButton in the frame the release is delivered");
    // Finding a line says nothing about repeats, so the counts are checked as well: a message sent
    // twice would pass the checks above and fail here.
    harness.Check(Events().CountOf(down) == 1 && Events().CountOf(up) == 1, "one press and one release");
    return harness.Finish();
}

TEST(ScreenHarness, APressAndReleaseOnAWidgetOfABundlesPrefabAreHeardInTheFramesTheyAreDeliveredAndATapBesideItIsNot)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunPressAndRelease()), ::testing::ExitedWithCode(0), "");
}

// The messages with arguments reach the recorder with them.
int RunApplicationMessages()
{
    // Content newer than 2.6.1f3 hears focus changes.
    ScreenHarness& harness = StartWidgetScene("4.6.0f1");
    harness.RunFrames(2);
    // The four calls follow an application being left and returned to: it loses focus, goes to the
    // background, comes back and regains focus. Each has its own line in the list below, with the
    // argument telling the two directions apart.
    harness.Host().ResignActive();
    harness.Host().EnterBackground();
    harness.Host().EnterForeground();
    harness.Host().BecomeActive();
    harness.RunFrames(2);
    // The text serves both as the line to look for and as the name of the check, so a failure
    // names the missing message. The loop checks that each line is there, not the order they came
    // in.
    for (const char* heard : {"Screen/Widget Awake", "Screen/Widget OnApplicationFocus false",
                              "Screen/Widget OnApplicationPause true", "Screen/Widget OnApplicationPause false",
                              "Screen/Widget OnApplicationFocus true"})
        harness.Check(Events().Find(heard) >= 0, heard);
    return harness.Finish();
}

TEST(ScreenHarness, TheRecorderLogsTheApplicationsMessagesWithTheirArguments)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunApplicationMessages()), ::testing::ExitedWithCode(0), "");
}

int RunKeysAndText()
{
    ScreenHarness& harness = StartWidgetScene();
    harness.RunFrames(2);
    InputManager& input = GetInputManager();
    // The two escapes are the UTF-8 bytes of one accented letter, so the text has five characters
    // in six bytes. A hexadecimal escape runs on as long as hex digits follow; it ends here
    // because "l" is not one.
    harness.Type("h\xC3\xA9llo");
    harness.Check(input.inputString == "h\xC3\xA9llo", "typed text reaches the input manager's text");
    // A frame is run after each change of the key, before GetKey is asked, so the input manager
    // has taken in the new state. Asking for both states shows that the release arrives too and
    // the key does not stay held.
    harness.Key("return", true);
    harness.RunFrames(1);
    harness.Check(input.GetKey(StringToKey("return")), "return held");
    harness.Key("return", false);
    harness.RunFrames(1);
    harness.Check(!input.GetKey(StringToKey("return")), "return released");
    harness.Check(Events().Find("input text h\xC3\xA9llo") >= 0 && Events().Find("input key return down") >= 0,
                  "the input is logged");
    return harness.Finish();
}

TEST(ScreenHarness, TypedTextAndKeysReachTheInputManagerThroughTheShell)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunKeysAndText()), ::testing::ExitedWithCode(0), "");
}

// Exits 2 when the run did not take exactly its frames, else Finish's status.
int RunNeverHolds()
{
    ScreenHarness& harness = StartWidgetScene();
    harness.RunFrames(2);
    // The frame number is read after the start-up frames, so the difference below measures
    // RunUntil alone: from frame n it has to stop at n + 5.
    const int32_t before = harness.Frame();
    const bool held = harness.RunUntil([] { return false; }, "the sky falls", 5);
    // Exit code 2 keeps a wrong frame count apart from the failure the test expects. The condition
    // that never holds is itself recorded as a failure, so Finish then returns 1.
    if (held || harness.Frame() != before + 5)
        std::exit(2);
    return harness.Finish();
}

// `expect` is the error line the run announces, or null.
int RunEngineError(const char* expect)
{
    ScreenHarness& harness = StartWidgetScene();
    harness.RunFrames(2);
    // The announcement has to come before the error is raised. Part of the line is enough: "widget
    // fell" covers "the widget fell over".
    if (expect != nullptr)
        harness.ExpectError(expect);
    ErrorString("the widget fell over");
    harness.RunFrames(1);
    // The line is logged whether or not it was announced. What differs is Finish: 1 with the line
    // named as unexpected when `expect` is null, 0 when it matches.
    harness.Check(Events().Find("error the widget fell over") >= 0, "the error line is logged");
    return harness.Finish();
}

// A refused description: the writer's error, numbered within its Build, and
// the player never starts.
int RunRefusedContent()
{
    ScreenHarnessOptions options;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(WidgetBundle().c_str());
    harness.Build("bundle more\nobject 2 GameObject\nset sise 1\n");
    if (harness.Launch() || harness.Frame() != -1)
        std::exit(2);
    return harness.Finish();
}

// Here a failing harness is the expected result. Exit code 1 alone would not tell which check
// failed, so the failing cases also match the message that names the cause.
TEST(ScreenHarness, ANeverHoldingRunAnUnexpectedErrorARefusedDescriptionAndAMissingAssetFailNamingTheirCause)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunNeverHolds()), ::testing::ExitedWithCode(1), "after 5 frames, still not: the sky falls");
    EXPECT_EXIT(std::exit(RunEngineError(nullptr)), ::testing::ExitedWithCode(1),
                "unexpected engine error: the widget fell over");
    EXPECT_EXIT(std::exit(RunEngineError("widget fell")), ::testing::ExitedWithCode(0), "");
    // Announced but never written.
    EXPECT_EXIT(std::exit([] {
                    // The lambda is called on the spot, inside std::exit, so its whole body runs
                    // in the child process. Finish is where an announced error that never came
                    // turns into a failure.
                    ScreenHarness& harness = StartWidgetScene();
                    harness.ExpectError("the roof caved in");
                    harness.RunFrames(1);
                    return harness.Finish();
                }()),
                ::testing::ExitedWithCode(1), "an expected engine error never came: the roof caved in");
    EXPECT_EXIT(std::exit([] {
                    ScreenHarnessOptions options;
                    ScreenHarness& harness = ScreenHarness::Prepare(options);
                    harness.Build(WidgetBundle().c_str());
                    harness.Launch();
                    // The bundle exists but has no asset of this name. The result is not looked at
                    // here: the failed call itself is recorded, and Finish reports it.
                    harness.Instantiate("screens", "Assets/UI/Missing.prefab");
                    return harness.Finish();
                }()),
                ::testing::ExitedWithCode(1),
                "Instantiate\\(\"screens\", \"Assets/UI/Missing.prefab\"\\) failed: the bundle has no game object asset");
    EXPECT_EXIT(std::exit(RunRefusedContent()), ::testing::ExitedWithCode(1),
                "the content was refused: content 2, line 3: expected a field that can be set in \"set sise 1\"");
}
// Plain stored objects, and a behaviour holding the engine's value types, a
// list of such objects, two objects whose fields name engine objects and a
// list of references.
class Entry : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Serializable())
public:
    // The list in the description gives `name` and then `size` for both elements. One of the
    // refused cases below shows that a later element has to have the same fields as the first.
    KELTO_MEMBER(System::String*, name);
    KELTO_MEMBER(int32_t, size);
};

class Pin : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Serializable())
public:
    // A reference to an engine object inside a plain stored object. The description gives it as a
    // local identifier, with 0 for none.
    KELTO_MEMBER(LudraEngine::Transform*, who);
    KELTO_MEMBER(float, at);
};

class Shapes : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(LudraEngine::Color, tint);
    KELTO_MEMBER(LudraEngine::Vector2, offset);
    KELTO_MEMBER(LudraEngine::Vector3, position);
    KELTO_MEMBER(LudraEngine::Vector4, border);
    KELTO_MEMBER(LudraEngine::Rect, area);
    KELTO_MEMBER(System::Collections::Generic::List<Entry*>*, entries);
    // Stands behind the list to show that reading ends where the list does. If the list were read
    // with a wrong length, this would not come out as 99.
    KELTO_MEMBER(int32_t, after);
    KELTO_MEMBER(Pin*, first);
    KELTO_MEMBER(Pin*, second);
    KELTO_MEMBER(System::Collections::Generic::List<LudraEngine::GameObject*>*, marks);
    KELTO_MEMBER(System::Collections::Generic::List<int32_t>*, counts);
};

// Has two halves: a prefab whose fields are read back from a loaded copy, then descriptions that
// the writer has to refuse, each with its own message.
int RunValueTypesAndLists()
{
    ScreenHarnessOptions options;
    options.classes = [] {
        Kelto::ClassOf<Entry>();
        Kelto::ClassOf<Pin>();
        Kelto::ClassOf<Shapes>();
    };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    // The fields follow the order of the members of Shapes. Object 5 is a child of the holder's
    // transform, but its name appears in no asset line: it comes with the copy because it belongs
    // to the hierarchy of object 2. In "marks refs GameObject 5 0 2" the middle 0 is an empty
    // reference.
    harness.Build(
        "bundle shapes\n"
        "object 2 GameObject\nset name Holder\nset active 1\nref component 3\nref component 4\n"
        "object 3 Transform\nbehaviour 4 Vask.dll Tests Shapes\n"
        "field tint color 1 0.5 0 0.25\nfield offset vector2 3 -4\nfield position vector3 1 2 3\n"
        "field border vector4 7 8 9 10\nfield area rect 0.5 0.25 0.5 0.75\n"
        "field entries list Entry\nitem\nfield name string first\nfield size int 31\n"
        "item\nfield name string second\nfield size int 20\nend\n"
        "field after int 99\nfield first object Pin\nfield who ref 3 Transform\nfield at float 0.5\nend\n"
        "field second object Pin\nfield who ref 0 Transform\nfield at float 2\nend\n"
        "field marks refs GameObject 5 0 2\n"
        "field counts ints 28 -1 2147483647\n"
        "object 5 GameObject\nset name Mark\nset active 1\nref component 6\n"
        "object 6 Transform\nref parent 3\n"
        "asset Assets/Shapes.prefab 2\n");
    harness.Launch();
    LudraEngine::GameObject* go = harness.Instantiate("shapes", "Assets/Shapes.prefab");
    auto* shapes = go != nullptr ? go->GetComponent<Shapes>() : nullptr;
    harness.Check(shapes != nullptr, "the behaviour loads");
    // Everything after this reads through the pointer, so a behaviour that did not load ends the
    // run here, with the failed check already recorded.
    if (shapes == nullptr)
        return harness.Finish();
    // Exact comparison of floats works here because 0.5 and 0.25 have exact binary forms. A value
    // such as 0.1 would need care about its type or a tolerance.
    harness.Check(shapes->tint.r == 1 && shapes->tint.g == 0.5f && shapes->tint.a == 0.25f, "a colour field");
    harness.Check(shapes->offset.y == -4 && shapes->position.z == 3 && shapes->border.w == 10, "vector fields");
    harness.Check(shapes->area.get_y() == 0.25f && shapes->area.get_height() == 0.75f, "a rectangle field");
    auto* entries = shapes->entries.Get();
    harness.Check(entries != nullptr && entries->get_Count() == 2 && entries->get_Item(1)->size == 20 &&
                      entries->get_Item(0)->name->ToUTF8() == "first",
                  "a list of plain objects, in order");
    harness.Check(shapes->after == 99, "the field after the list");
    // The reference has to lead to the transform of this copy, not to that of the prefab it was
    // made from. A reference that was not moved over to the copy would fail here.
    harness.Check(shapes->first.Get() != nullptr && LudraEngine::Object::op_Equality(shapes->first->who.Get(), go->get_transform()) &&
                      shapes->first->at == 0.5f,
                  "an object whose field names the copy's own transform");
    harness.Check(shapes->second.Get() != nullptr && shapes->second->who.Get() == nullptr && shapes->second->at == 2,
                  "and one whose reference is none");
    // The copy's own objects, in order, with the child the list alone names.
    auto* marks = shapes->marks.Get();
    // GetChild(0) is asked for only when there is exactly one child. Otherwise `child` is null and
    // the check below fails instead of reading a child that is not there.
    LudraEngine::Transform* child = go->get_transform()->get_childCount() == 1 ? go->get_transform()->GetChild(0) : nullptr;
    harness.Check(marks != nullptr && marks->get_Count() == 3 && child != nullptr &&
                      LudraEngine::Object::op_Equality(marks->get_Item(0), child->get_gameObject()) &&
                      marks->get_Item(1) == nullptr && LudraEngine::Object::op_Equality(marks->get_Item(2), go),
                  "a list of references to the copy's objects");
    auto* counts = shapes->counts.Get();
    harness.Check(counts != nullptr && counts->get_Count() == 3 && counts->get_Item(0) == 28 &&
                      counts->get_Item(1) == -1 && counts->get_Item(2) == INT32_MAX,
                  "a list of integers, in order");

    // Lists the writer refuses, with the script classes known.
    struct Case
    {
        // The text is added after an opened behaviour of class Shapes, so it starts with that
        // behaviour's fields. The error needs to be only a part of the writer's message, which
        // lets the cases leave out line numbers and quoted text.
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"field entries list Entry\nitem\nfield size int 1\n", "the description ends inside a list"},
        {"field entries list Entry\nitem\nfield size int 1\nitem\nfield name string x\nend\n",
         "expected the previous element's fields to be the first element's"},
        {"field entries list Entry\nitem\nfield inner list Entry\nitem\nfield size int 1\nend\n",
         "the description ends inside a list"},
        {"field entries list Entry\nfield size int 1\n", "expected an \"item\" line before the list's fields"},
        {"field entries list Entry\nitem\nobject 9 GameObject\n", "expected an \"end\" line closing the open list"},
        {"field first object Pin\nfield at float 1\n", "the description ends inside an object"},
        {"field first object Pin\nitem\n", "expected \"field\" or \"end\" lines inside an object field"},
        {"field first object Pin\nfield inner object Pin\nfield at float 1\nend\n",
         "the description ends inside an object"},
        {"field first object Pin\nfield who ref 9 Transform\nend\n",
         "expected the local identifier of an object of the file in field \"who\""},
        {"field marks refs GameObject 2 9\n",
         "expected the local identifier of an object of the file in field \"marks\""},
        {"field marks refs 2 3\n", "expected a field name, \"refs\", the class of its elements"},
        {"field marks refs GameObject 2 x\n", "expected a field name, \"refs\", the class of its elements"},
        {"field counts ints 1 x\n", "expected a field name, a kind (int, ints,"},
        {"field counts ints 2147483648\n", "expected a field name, a kind (int, ints,"},
        {"field entries list Entry\nitem\nfield look style name=x\nend\n", "outside lists and objects"},
        {"end\n", "or \"field <name> object <class>\" line before it"},
        // Two behaviours of a class in one file share its stored layout.
        {"field after int 1\nobject 4 GameObject\nref component 5\nbehaviour 5 Vask.dll Tests Shapes\n",
         "expected behaviour 5 to have the fields of the file's first Tests.Shapes behaviour, in its order"},
        {"field after int 1\nobject 4 GameObject\nref component 5\nbehaviour 5 Vask.dll Tests Shapes\n"
         "field tint color 1 1 1 1\n",
         "expected behaviour 5 to have the fields"},
    };
    for (const Case& c : cases)
    {
        // Supplies objects 2 and 3 only, so identifier 9 in the cases names nothing in the file.
        // "counts ints 2147483648" is one more than an int32_t can hold, while the prefab above
        // stores the largest value that fits.
        const std::string text =
            std::string("bundle b\nobject 2 GameObject\nref component 3\nbehaviour 3 Vask.dll Tests Shapes\n") + c.text;
        std::istringstream input(text);
        DataDescriptionResult result;
        // Both parts matter: a description that is accepted fails the check, and so does one
        // refused for another reason.
        harness.Check(!CheckDataDescription(input, result) && result.error.find(c.error) != std::string::npos,
                      c.error);
    }
    return harness.Finish();
}

TEST(ScreenHarness, BehavioursStoreTheEnginesValueTypesListsOfPlainObjectsObjectsWithReferencesAndReferenceLists)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunValueTypesAndLists()), ::testing::ExitedWithCode(0), "");
}

// A behaviour with an enum field of each stored width between other fields,
// which logs what it was stored with as it wakes.
enum class Facing : int32_t { kLeft, kRight, kUp };
// One byte wide, where Facing takes four. A reader that assumed one width for all enums would go
// wrong on one of the two, and the fields behind them would show it.
enum class Weight : uint8_t { kLight, kHeavy };
KELTO_ENUM(Facing)
KELTO_ENUM(Weight)
KELTO_DEFINE_ENUM(Facing, ::Kelto::kGameAssembly, "Tests", "Facing")
KELTO_DEFINE_ENUM(Weight, ::Kelto::kGameAssembly, "Tests", "Weight")

class Posed : public EventRecorder
{
    KELTO_SCRIPT_CLASS(EventRecorder)
public:
    // `before` and `after` enclose the two enums, and `label` closes the row with a string. If an
    // enum is read with the wrong width or skipped, the values behind it change.
    KELTO_MEMBER(int32_t, before);
    KELTO_MEMBER(Facing, facing);
    KELTO_MEMBER(Weight, weight);
    KELTO_MEMBER(int32_t, after);
    KELTO_MEMBER(System::String*, label);
    KELTO_METHOD_DECL(void, Awake, ())
    {
        // A scoped enum does not convert to a number by itself, hence the casts. The label may be
        // null when nothing was stored, and is then written as "null" instead of being read
        // through.
        const std::string values = std::to_string(before) + " " + std::to_string(int(facing)) + " " +
                                   std::to_string(int(weight)) + " " + std::to_string(after) + " " +
                                   (label != nullptr ? label->ToUTF8() : std::string("null"));
        Record("woke", values.c_str());
    }
};

// An enum field the description leaves out keeps its default, and the
// fields after it what was described: in a bundle's prefab (stored layouts)
// and in the first scene (none stored), the wide enum or the byte-wide one
// left out.
int RunLeftOutEnums()
{
    ScreenHarnessOptions options;
    options.classes = [] { Kelto::ClassOf<Posed>(); };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    // Builds one game object with three consecutive identifiers: the object at `id`, its transform
    // at id + 1 and its behaviour at id + 2, so 10 gives 10, 11 and 12. `fields` goes between
    // `before` and `after`, where the enums belong.
    const auto posed = [](int id, const char* name, const char* fields) {
        const std::string at = std::to_string(id);
        return "object " + at + " GameObject\nset name " + name + "\nset active 1\nref component " +
               std::to_string(id + 1) + "\nref component " + std::to_string(id + 2) + "\nobject " +
               std::to_string(id + 1) + " Transform\nbehaviour " + std::to_string(id + 2) +
               " Vask.dll Tests Posed\nfield before int 5\n" + fields + "field after int 7\nfield label string kept\n";
    };
    // The first scene's lines come first; a file keeps one layout per class.
    harness.Build(posed(10, "SceneNoWeight", "field facing int 2\n").c_str());
    harness.Build(("bundle posed\n" + posed(2, "NoFacing", "field weight int 1\n") +
                   "asset Assets/NoFacing.prefab 2\n")
                      .c_str());
    // A bundle of its own, since the class's layout in the first bundle has `weight` and not
    // `facing`, and this behaviour has it the other way round.
    harness.Build(("bundle weightless\n" + posed(2, "NoWeight", "field facing int 2\n") +
                   "asset Assets/NoWeight.prefab 2\n")
                      .c_str());
    harness.Launch();
    harness.RunFrames(1);
    harness.Instantiate("posed", "Assets/NoFacing.prefab");
    harness.Instantiate("weightless", "Assets/NoWeight.prefab");
    // The numbers are before, facing, weight, after and label. NoFacing describes only weight 1,
    // so it logs "5 0 1 7 kept"; the two without a weight describe facing 2 and log "5 2 0 7
    // kept". In each the 7 and "kept" show that the later fields stayed in place.
    for (const char* woke : {"SceneNoWeight woke 5 2 0 7 kept",
                             "NoFacing(Clone) woke 5 0 1 7 kept", "NoWeight(Clone) woke 5 2 0 7 kept"})
        harness.Check(Events().Find(woke) >= 0, woke);
    return harness.Finish();
}

TEST(ScreenHarness, AnEnumFieldLeftOutOfADescriptionKeepsItsDefaultAndTheFieldsAfterItTheirs)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunLeftOutEnums()), ::testing::ExitedWithCode(0), "");
}

// Without type trees a behaviour is read by its class's stored fields, so a
// field left out would shift the ones after it. The writer of the test's
// process, which knows the class, refuses such a behaviour, naming the class
// and the field, and writes one that leaves none out, which reads back
// every field as written; a class it does not know (as the writer program
// knows none) it refuses whole.
int RunFieldsWithoutTypeTrees()
{
    ScreenHarnessOptions options;
    options.classes = [] { Kelto::ClassOf<Posed>(); };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    // Nothing is built beforehand: the player starts first, and the one accepted bundle is written
    // into it while it runs.
    harness.Launch();
    // `before` and `label` are in every text, and a case supplies only what lies between them. The
    // bundle's name is also the name of the object and of the prefab, so "whole" gives
    // "Assets/whole.prefab" and, once copied, "whole(Clone)".
    const auto posed = [](const char* bundle, const char* className, const char* fields) {
        return std::string("bundle ") + bundle + "\ntypetrees off\nobject 2 GameObject\nset name " + bundle +
               "\nset active 1\nref component 3\nref component 4\nobject 3 Transform\nbehaviour 4 Vask.dll Tests " +
               className + "\nfield before int 5\n" + fields + "field label string kept\nasset Assets/" + bundle +
               ".prefab 2\n";
    };
    struct Case
    {
        const char* className;
        const char* fields;
        const char* error;
    };
    const Case refused[] = {
        {"Posed", "field facing int 2\nfield after int 7\n",
         "behaviour 4 of script class Tests.Posed does not describe every stored field of the class in its order, "
         "as a file without type trees must: the class's stored field \"weight\" is left out"},
        {"Posed", "field facing int 2\nfield weight int 1\n", "the class's stored field \"after\" is left out"},
        {"Posed", "field facing int 2\nfield weight int 1\nfield after int 7\nfield extra int 3\n",
         "field \"extra\" is none of the class's stored fields"},
        {"Posed", "field weight int 1\nfield facing int 2\nfield after int 7\n",
         "field \"weight\" comes before \"facing\", out of the class's order"},
        {"Unknown", "field facing int 2\nfield weight int 1\nfield after int 7\n",
         "behaviour 4 of script class Tests.Unknown needs type trees on (\"typetrees off\" is refused): the writer "
         "does not know the class's stored fields"},
    };
    for (const Case& c : refused)
    {
        std::istringstream input(posed("refused", c.className, c.fields));
        DataDescriptionResult result;
        const bool written = CheckDataDescription(input, result);
        // The message holds the error that was received next to the expected one, so a failure
        // shows how the two differ. The joined string is a temporary that lasts until the call is
        // over.
        harness.Check(!written && result.error.find(c.error) != std::string::npos,
                      (std::string("refused: ") + c.error + " (got: " + result.error + ")").c_str());
    }
    // The same writer now gets all five stored fields in the class's order, which is what the
    // refused cases each break in one way. Reading the copy back as "5 2 1 7 kept" shows that
    // nothing was shifted.
    harness.WriteInPlayer(posed("whole", "Posed", "field facing int 2\nfield weight int 1\nfield after int 7\n").c_str());
    harness.Instantiate("whole", "Assets/whole.prefab");
    harness.Check(Events().Find("whole(Clone) woke 5 2 1 7 kept") >= 0, "every field as written");
    return harness.Finish();
}

TEST(ScreenHarness, AFileWithoutTypeTreesHoldsOnlyBehavioursThatDescribeEveryStoredField)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunFieldsWithoutTypeTrees()), ::testing::ExitedWithCode(0), "");
}
}  // namespace

// The namespace and class name given here are what the descriptions use, as in "behaviour 5
// Vask.dll Tests OkButton". Changing one without the other leaves the description naming a class
// that is not there. The definitions stand at global scope, after the unnamed namespace is closed.
KELTO_DEFINE_NAMED(OkButton, "Tests", "OkButton")
KELTO_DEFINE_NAMED(Entry, "Tests", "Entry")
KELTO_DEFINE_NAMED(Pin, "Tests", "Pin")
KELTO_DEFINE_NAMED(Shapes, "Tests", "Shapes")
KELTO_DEFINE_NAMED(Posed, "Tests", "Posed")
