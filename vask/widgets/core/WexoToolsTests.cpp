// The utilities that name, create and call into objects, and the camera
// helpers, on the engine's own frames (each scenario in a player of its own).
#include <gtest/gtest.h>

#include <string>

#include "LudraEngine/Application.h"
#include "LudraEngine/Audio.h"
#include "LudraEngine/Camera.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Material.h"
#include "LudraEngine/PlayerPrefs.h"
#include "LudraEngine/Screen.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/System/IO/File.h"
#include "Runtime/Literals/LudraAssetwriterLiterals.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/ScreenHarness/ScreenLog.h"
#include "vask/widgets/core/WexoMath.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/render/UIOrthoCamera.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/render/UIRoot.h"
#include "vask/widgets/render/UIViewport.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/VaskWidgetsLiterals.h"

using namespace vask::widgets;
using LudraEngine::GameObject;
using LudraEngine::Vector2;
using LudraEngine::Vector3;

namespace toolstest
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// Counts what is called on it by name: a declared method, one taking an
// argument (which a call without arguments must not reach), and one not
// declared to the runtime at all.
class Callee : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // The scenarios compare these with exact numbers, so they have to start at 0 in a new
    // component.
    KELTO_MEMBER(int32_t, pinged);
    KELTO_MEMBER(int32_t, withArgument);
    KELTO_MEMBER(int32_t, hidden);
    // The one method here that a call by name can land on: it is declared to the runtime and takes
    // nothing.
    KELTO_METHOD_DECL(void, Ping, ()) { ++pinged; }
    // Declared, but with a parameter, so a count above 0 would show that a call by name ignores
    // the parameter list.
    KELTO_METHOD_DECL(void, Take, (int32_t)) { ++withArgument; }
    // A plain C++ member without the declaring macro. The runtime has no entry for it, and hidden
    // must stay 0.
    void Secret() { ++hidden; }
};

// Adds nothing of its own. It is there so that a search for Callee can be shown to find a derived
// component too, with the inherited Ping counting on it.
class OtherCallee : public Callee
{
    KELTO_SCRIPT_CLASS(Callee)
};

// A widget of one white quad over its rectangle, drawing with a material it
// is given.
class Patch : public UIWidget
{
    KELTO_SCRIPT_CLASS(UIWidget)
public:
    // Stays unset until a scenario assigns it; get_material hands out whatever is here.
    KELTO_MEMBER(LudraEngine::Material*, mat);
    KELTO_METHOD_DECL(LudraEngine::Material*, get_material, ()) override { return mat; }
    KELTO_METHOD_DECL(void, OnFill,
                      (BetterList<Vector3> * verts, BetterList<Vector2>* uvs, BetterList<LudraEngine::Color32>* cols)) override
    {
        // The rectangle comes packed in one vector: x and z are its two horizontal edges, y and w
        // its two vertical ends.
        const LudraEngine::Vector4 d = get_drawingDimensions();
        // The corners go round the rectangle, (x, y), (x, w), (z, w), (z, y), so that each shares
        // an edge with the next. Swapping two of them would make the quad cross itself.
        const Vector3 corners[4] = {Vector3(d.x, d.y, 0), Vector3(d.x, d.w, 0), Vector3(d.z, d.w, 0), Vector3(d.z, d.y, 0)};
        for (const Vector3& c : corners)
        {
            // The three lists grow together, one entry a corner, so that the same index means the
            // same vertex in all of them. Four passes add exactly one quad.
            verts->Add(c);
            uvs->Add(Vector2(0, 0));
            cols->Add(LudraEngine::Color32(255, 255, 255, 255));
        }
    }
};
// Holds a clip from the bundle for the interface sound.
class ClipHolder : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // Filled from the scene text of the sound scenario, where the line "field clip ref 8
    // AudioClip" names this member, so renaming it means changing that text too.
    KELTO_MEMBER(LudraEngine::AudioClip*, clip);
};
}  // namespace toolstest
// Placed at global scope, outside toolstest, with the namespace and name that scripts see. The
// names scenario expects "Tests.Callee" from here, and the sound scenario's bundle names
// ClipHolder under Tests.
KELTO_DEFINE_NAMED(toolstest::ClipHolder, "Tests", "ClipHolder")
KELTO_DEFINE_NAMED(toolstest::Callee, "Tests", "Callee")
KELTO_DEFINE_NAMED(toolstest::OtherCallee, "Tests", "OtherCallee")
KELTO_DEFINE_NAMED(toolstest::Patch, "Tests", "Patch")

namespace toolstest
{

// Shared start of the scenarios. It only prepares the harness: a scenario still has to build its
// bundle, if it has one, and then call Launch.
ScreenHarness& Prepare()
{
    ScreenHarnessOptions options;
    // Passed as a callback, so the classes are not touched here but when the harness runs it.
    options.classes = [] {
        Kelto::ClassOf<UIRoot>();
        Kelto::ClassOf<UIPanel>();
        Kelto::ClassOf<UIOrthoCamera>();
        Kelto::ClassOf<UIViewport>();
        Kelto::ClassOf<UICamera>();
        Kelto::ClassOf<Callee>();
        Kelto::ClassOf<toolstest::OtherCallee>();
        Kelto::ClassOf<toolstest::Patch>();
        Kelto::ClassOf<toolstest::ClipHolder>();
    };
    return ScreenHarness::Prepare(options);
}

// An orthographic camera of size 1 at the origin on the default layer.
LudraEngine::Camera* NewCamera(const char* name)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    auto* cam = go->AddComponent<LudraEngine::Camera>();
    cam->set_orthographic(true);
    // Size is half the height of the view, so this camera sees y from -1 to 1 and x from minus the
    // aspect to plus the aspect. The expected numbers in the camera scenario rest on this.
    cam->set_orthographicSize(1);
    // The near plane lies behind the camera, so objects at z = 0, in the camera's own plane, are
    // inside the view.
    cam->set_nearClipPlane(-10);
    cam->set_farClipPlane(10);
    return cam;
}

// Checks the difference in both directions against 0.001. A value that is not a number fails both
// comparisons, so it can't pass as near.
bool Near(float a, float b)
{
    return a - b < 1e-3f && b - a < 1e-3f;
}

// Like the other scenarios, returns what Finish reports as the exit code of its process; the test
// at the end expects 0.
int RunNamesAndChildren()
{
    ScreenHarness& harness = Prepare();
    harness.Launch();
    struct Case
    {
        System::String* name;
        const char* expected;
    };
    auto* holder = Kelto::New<GameObject>(Kelto::Str("Holder"));
    auto* panel = holder->AddComponent<UIPanel>();
    // Destroyed before the table is filled, because the table calls GetTypeName while it is being
    // built. The pointer itself is not null, so its row shows that a destroyed object is named
    // like a null one.
    auto* gone = Kelto::New<GameObject>(Kelto::Str("Gone"));
    LudraEngine::Object::DestroyImmediate(gone);
    // The expected names show what is cut: the UI prefix and the engine's namespace go, while the
    // Tests namespace stays. GetFuncName differs here, as it keeps LudraEngine in front of
    // GameObject.
    const Case cases[] = {
        {WexoTools::GetTypeName(panel), "Panel"},
        {WexoTools::GetTypeName<UIWidget>(), "Widget"},
        {WexoTools::GetTypeName<WexoMath>(), "WexoMath"},
        {WexoTools::GetTypeName(holder), "GameObject"},
        {WexoTools::GetTypeName(holder->get_transform()), "Transform"},
        {WexoTools::GetTypeName<Callee>(), "Tests.Callee"},
        {WexoTools::GetTypeName(nullptr), LudraLiterals::kWidgetNullTypeName},
        {WexoTools::GetTypeName(gone), LudraLiterals::kWidgetNullTypeName},
    };
    // The expected name also serves as the label of its check, so a failure tells which row it
    // was.
    for (const Case& c : cases)
        harness.Check(c.name->ToUTF8() == c.expected, c.expected);

    // Any layer but the default 0 will do: with 0, a child that never took over its parent's layer
    // would pass unnoticed.
    holder->set_layer(5);
    auto* callee = WexoTools::AddChild<Callee>(holder);
    GameObject* child = callee->get_gameObject();
    harness.Check(child->get_name()->ToUTF8() == "Tests.Callee" && child->get_layer() == 5 &&
                      child->get_transform()->get_parent() == holder->get_transform(),
                  "AddChild<T> names the child after T, on the parent's layer, under it");

    // The two calls without a depth get 0 and then 1, each one above the highest so far. The
    // Callee child made before holds no widget and does not count.
    auto* first = WexoTools::AddWidget<toolstest::Patch>(holder);
    auto* second = WexoTools::AddWidget<toolstest::Patch>(holder);
    // The explicit 7 must be used as it is; counting on from the others would give 2.
    auto* placed = WexoTools::AddWidget<toolstest::Patch>(holder, 7);
    harness.Check(first->get_width() == 100 && first->get_height() == 100 && first->get_depth() == 0 &&
                      second->get_depth() == 1 && placed->get_depth() == 7,
                  "AddWidget makes 100 x 100 widgets in front of those already there, or at the depth given");
    return harness.Finish();
}

int RunCallsByName()
{
    ScreenHarness& harness = Prepare();
    harness.Launch();
    // Four receivers: own on the top object, below on its child, deeper on the grandchild, and
    // elsewhere on an object outside this hierarchy.
    auto* top = Kelto::New<GameObject>(Kelto::Str("Top"));
    auto* own = top->AddComponent<Callee>();
    auto* below = WexoTools::AddChild<toolstest::OtherCallee>(top);
    auto* deeper = WexoTools::AddChild<Callee>(below->get_gameObject());
    auto* elsewhere = Kelto::New<GameObject>(Kelto::Str("Elsewhere"))->AddComponent<Callee>();

    // Only own may go to 1. The child would be reached if the call went down the hierarchy.
    WexoTools::Execute<Callee>(top, Kelto::Str("Ping"));
    harness.Check(own->pinged == 1 && below->pinged == 0, "Execute reaches the object's own components only");
    // Counts add up over the scenario: own goes from 1 to 2, below and deeper from 0 to 1, and
    // elsewhere stays at 0 since it is not under top.
    WexoTools::ExecuteAll<Callee>(top, Kelto::Str("Ping"));
    harness.Check(own->pinged == 2 && below->pinged == 1 && deeper->pinged == 1 && elsewhere->pinged == 0,
                  "ExecuteAll reaches every object below, a derived class's too");
    // Three calls that must do nothing: one method wants an argument, one is unknown to the
    // runtime, and one does not exist. The scenario also has to get past the last one without an
    // exception.
    WexoTools::ExecuteAll<Callee>(top, Kelto::Str("Take"));
    WexoTools::ExecuteAll<Callee>(top, Kelto::Str("Secret"));
    WexoTools::ExecuteAll<Callee>(top, Kelto::Str("Missing"));
    harness.Check(own->withArgument == 0 && own->hidden == 0,
                  "a method taking arguments, or not declared to the runtime, is not called by name");

    // Now the hierarchy no longer matters: own goes from 2 to 3, deeper from 1 to 2, and elsewhere
    // gets its first call.
    WexoTools::Broadcast(Kelto::Str("Ping"));
    harness.Check(own->pinged == 3 && deeper->pinged == 2 && elsewhere->pinged == 1,
                  "Broadcast reaches every loaded object, those without a receiver skipped");
    return harness.Finish();
}

// A hierarchy built in code draws within the frame it was built in.
int RunImmediateDrawCalls()
{
    ScreenHarness& harness = Prepare();
    // A small bundle with one prefab, a built-in shader and a material using it. It has to be
    // built before Launch, as in the sound scenario.
    harness.Build("bundle ui\nobject 2 GameObject\nset name M\nset active 1\nref component 3\nobject 3 Transform\n"
                  "object 89 Shader\nset builtin Wexo-Transparent-Colored.shader\n"
                  "object 90 Material\nset name m1\nref shader 89\nasset Assets/UI/M.prefab 2\nasset Assets/UI/m1.mat 90\n");
    harness.Launch();
    // Lets the player get going before the hierarchy is built. From here on no frame is run, or
    // the panel could make its draw call in the normal course and the check would prove nothing.
    harness.RunFrames(1);
    auto* root = Kelto::New<GameObject>(Kelto::Str("Built"));
    auto* panel = root->AddComponent<UIPanel>();
    auto* patch = WexoTools::AddWidget<toolstest::Patch>(root);
    patch->mat = Kelto::New<LudraEngine::Material>(LudraEngine::Shader::Find(Kelto::Str(LudraLiterals::kWidgetDefaultShader)));
    // Confirms the starting point: adding the panel and the widget has not built a draw call by
    // itself.
    harness.Check(panel->drawCalls->size == 0, "nothing is drawn before");
    WexoTools::ImmediatelyCreateDrawCalls(root);
    // The panel was never assigned to the widget, so both halves count: the widget must look up
    // its panel, and the panel must then turn the one quad into one draw call.
    harness.Check(panel->drawCalls->size == 1 && patch->panel == panel,
                  "the widget finds its panel and the panel builds its draw call at once");
    return harness.Finish();
}

int RunCameraHelpers()
{
    ScreenHarness& harness = Prepare();
    harness.Launch();
    // Taken as floats so that w / h further down is the true aspect and not a whole-number
    // division.
    const float w = static_cast<float>(LudraEngine::Screen::get_width());
    const float h = static_cast<float>(LudraEngine::Screen::get_height());
    LudraEngine::Camera* cam = NewCamera("Eye");
    auto* holder = Kelto::New<GameObject>(Kelto::Str("Holder"));
    holder->get_transform()->set_localScale(Vector3(0.5f, 0.5f, 1));
    // The screen's top right corner is world (aspect, 1): (2 aspect, 2) in the
    // holder's halved space.
    const Vector2 px = WexoMath::ScreenToPixels(Vector2(w, h), holder->get_transform());
    // On a screen of 800 x 600 the corner is at world x 1.333, which is 2.667 in the halved space;
    // y goes from 1 to 2.
    harness.Check(Near(px.x, 2 * w / h) && Near(px.y, 2), "ScreenToPixels goes through the layer's camera");

    auto* lonely = Kelto::New<GameObject>(Kelto::Str("Lonely"));
    // With the mask at 1 the camera draws layer 0 alone, so nothing renders layer 9 and the lookup
    // has to fail.
    lonely->set_layer(9);
    cam->set_cullingMask(1);
    const Vector2 same = WexoMath::ScreenToPixels(Vector2(3, 4), lonely->get_transform());
    // Compared exactly, not with Near, because the input must come back untouched. The 9 at the
    // end of the warning is the layer.
    harness.Check(same.x == 3 && same.y == 4 &&
                      Events().Find((std::string("warning ") + LudraLiterals::kWidgetNoCameraForLayer + "9").c_str()) >= 0,
                  "without a camera the position comes back unchanged, with a warning");
    // All bits set: the camera draws each layer again, which the checks that follow need.
    cam->set_cullingMask(-1);

    // A world camera twice as wide: what it shows at (1, 0) the interface
    // camera shows at (0.5, 0).
    LudraEngine::Camera* world = NewCamera("World");
    world->set_orthographicSize(2);
    auto* marker = Kelto::New<GameObject>(Kelto::Str("Marker"));
    // The holder's scale of 0.5 carries over to the marker, so world 0.5 reads as 1 in its local
    // position. That is why the check below expects 1 and not 0.5.
    marker->get_transform()->set_parent(holder->get_transform());
    // The world camera shows (1, 0) halfway from its centre to the side as measured in heights, 1
    // / 2. At the same spot on screen the interface camera, of size 1, has world x 0.5.
    WexoMath::OverlayPosition(marker->get_transform(), Vector3(1, 0, 0), world, cam);
    const Vector3 at = marker->get_transform()->get_localPosition();
    harness.Check(Near(at.x, 1) && Near(at.y, 0), "OverlayPosition places the marker in its parent's space");

    // The pixel-sized camera: half the viewport's pixel height times the scale.
    auto* ortho = cam->get_gameObject()->AddComponent<UIOrthoCamera>();
    // The scale of 2 and the half-height viewport are chosen so that both factors have to appear
    // in the result. At a height of 600 the viewport has 300 pixels, half of that is 150, and
    // times 2 gives 300.
    cam->get_transform()->set_localScale(Vector3(1, 2, 1));
    cam->set_rect(LudraEngine::Rect(0, 0, 1, 0.5f));
    harness.RunFrames(2);
    harness.Check(Near(cam->get_orthographicSize(), h * 0.5f * 0.5f * 2), "UIOrthoCamera keeps the size at pixels");
    // Under a root it is switched off and the root's own scale holds.
    auto* root = Kelto::New<GameObject>(Kelto::Str("Root"));
    // The camera is moved under the root's object first, then the root component is added, and the
    // frames after that let the helper notice it.
    ortho->get_transform()->set_parent(root->get_transform());
    root->AddComponent<UIRoot>();
    harness.RunFrames(2);
    // Size 1 is compared exactly: it is set outright, no longer worked out from pixels.
    harness.Check(!ortho->get_enabled() && cam->get_orthographicSize() == 1 &&
                      Events().FindStarting((std::string("warning ") + LudraLiterals::kWidgetOrthoCameraUnderRoot).c_str()) >= 0,
                  "a root switches the helper off with a warning, size 1");

    // A viewport between two markers seen by the world camera.
    LudraEngine::Camera* inset = NewCamera("Inset");
    auto* viewport = inset->get_gameObject()->AddComponent<UIViewport>();
    viewport->sourceCamera = world;
    // A value apart from the camera sizes in use, 1 and 2, so that the resulting 1.5 can only come
    // from 3 times the viewport's height of 0.5.
    viewport->fullSize = 3;
    auto* tl = Kelto::New<GameObject>(Kelto::Str("TopLeft"));
    auto* br = Kelto::New<GameObject>(Kelto::Str("BottomRight"));
    // World (0, 2) is the top middle of the world camera's view, (aspect 2, 0)
    // the right middle.
    tl->get_transform()->set_position(Vector3(0, 2, 0));
    // The world camera has size 2, so its right edge is at 2 times the aspect. In viewport terms
    // the markers are at (0.5, 1) and (1, 0.5).
    br->get_transform()->set_position(Vector3(2 * w / h, 0, 0));
    viewport->topLeft = tl->get_transform();
    viewport->bottomRight = br->get_transform();
    harness.RunFrames(2);
    // The markers span x from 0.5 to 1 and y from 0.5 to 1, which gives a rectangle at (0.5, 0.5)
    // with sides of 0.5: the top right quarter of the screen.
    const LudraEngine::Rect r = inset->get_rect();
    harness.Check(Near(r.get_x(), 0.5f) && Near(r.get_y(), 0.5f) && Near(r.get_width(), 0.5f) &&
                      Near(r.get_height(), 0.5f) && Near(inset->get_orthographicSize(), 1.5f) && inset->get_enabled(),
                  "the viewport spans the markers, its size fullSize times its height");
    // One hidden marker is enough, although the other is still active and both references are
    // still set.
    tl->SetActive(false);
    harness.RunFrames(1);
    harness.Check(!inset->get_enabled(), "a hidden marker switches the camera off");
    return harness.Finish();
}
// A fresh interface root's camera takes input and hears, and the camera
// that renders its layer is that input camera even where the main camera
// draws the layer too.
int RunCreatedInterface()
{
    ScreenHarness& harness = Prepare();
    harness.Launch();
    // Not the default layer, so the bit tested below, 1 << 8 or 256, belongs to the new interface
    // alone.
    constexpr int32_t kLayer = 8;
    LudraEngine::Camera* main = NewCamera("Main");
    // The main camera is looked up by this tag. The check that follows makes sure it holds before
    // the rest of the scenario relies on it.
    main->get_gameObject()->set_tag(Kelto::Str("MainCamera"));
    harness.Check(Same(LudraEngine::Camera::get_main(), main), "the scene's camera is the main one");
    // The first argument chooses a flat or a 3D interface; the second call below passes true.
    UIPanel* panel = WexoTools::CreateUI(false, kLayer);
    harness.RunFrames(1);
    GameObject* eye = panel->get_gameObject()->GetComponentInChildren<LudraEngine::Camera>()->get_gameObject();
    harness.Check(eye->GetComponent<UICamera>() != nullptr && eye->GetComponent<LudraEngine::AudioListener>() != nullptr,
                  "the new camera takes input and, with no listener loaded, hears");
    harness.Check(eye->get_name()->ToUTF8() == WexoTools::GetTypeName<LudraEngine::Camera>()->ToUTF8(),
                  "the new camera's object is named after its type");
    harness.Check((main->get_cullingMask() & (1 << kLayer)) == 0, "the other cameras no longer draw the layer");
    // Gives the main camera the layer back, undoing what CreateUI took away. Now both cameras draw
    // layer 8, and the lookup has to choose between them.
    main->set_cullingMask(-1);
    harness.Check(Same(WexoTools::FindCameraForLayer(kLayer), eye->GetComponent<LudraEngine::Camera>()),
                  "an input camera of the layer comes before the main camera");
    // Layer 3 has no input camera of its own, so the lookup falls through to the main one.
    harness.Check(Same(WexoTools::FindCameraForLayer(3), main), "then the main camera");

    // A 3D root beside the 2D one: a camera of its own, and no second listener.
    UIPanel* deep = WexoTools::CreateUI(true, kLayer);
    harness.RunFrames(1);
    GameObject* deepEye = deep->get_gameObject()->GetComponentInChildren<LudraEngine::Camera>()->get_gameObject();
    // The first interface's listener is still loaded, so a second must not be added. The camera
    // has to be a new one even though the layer is the same.
    harness.Check(!Same(deepEye, eye) && deepEye->GetComponent<UICamera>() != nullptr &&
                      deepEye->GetComponent<LudraEngine::AudioListener>() == nullptr,
                  "a second root's camera takes input but adds no listener");
    return harness.Finish();
}
}  // namespace toolstest

TEST(WexoTools, ACreatedInterfacesCameraTakesInputHearsAndRendersItsLayerBeforeTheMainCamera)
{
    // With this style the child process starts the test binary afresh and runs only this test in
    // it, so static state, such as the stored volume or the last clip, does not carry over between
    // scenarios.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The scenario runs inside the child, which leaves with its result as the exit code. Failures
    // are counted there, so here they show only as a code other than 0.
    EXPECT_EXIT(std::exit(toolstest::RunCreatedInterface()), ::testing::ExitedWithCode(0), "");
}

TEST(WexoTools, TypeNamesNameNewChildrenAndWidgetsComeInFront)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(toolstest::RunNamesAndChildren()), ::testing::ExitedWithCode(0), "");
}

TEST(WexoTools, CallsByNameReachOnlyDeclaredMethodsWithoutArguments)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(toolstest::RunCallsByName()), ::testing::ExitedWithCode(0), "");
}

TEST(WexoTools, ImmediatelyCreateDrawCallsDrawsAFreshHierarchyAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(toolstest::RunImmediateDrawCalls()), ::testing::ExitedWithCode(0), "");
}

TEST(WexoMath, ScreenAndOverlayPositionsAndTheCameraHelpers)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(toolstest::RunCameraHelpers()), ::testing::ExitedWithCode(0), "");
}

namespace toolstest
{
int RunServices()
{
    ScreenHarness& harness = Prepare();
    harness.Launch();
    // Has to come before the first set_soundVolume: it checks the value given when the preferences
    // hold nothing.
    harness.Check(WexoTools::get_soundVolume() == 1, "with nothing stored the sound volume reads 1");
    WexoTools::set_soundVolume(0.5f);
    // Asks both places, the value in memory and the stored one. The fallback of 1 in the direct
    // read makes a missing entry show up as a wrong number.
    harness.Check(WexoTools::get_soundVolume() == 0.5f &&
                      LudraEngine::PlayerPrefs::GetFloat(Kelto::Str(LudraLiterals::kWidgetSoundVolumeKey), 1) == 0.5f,
                  "0.5 is kept in the player preferences");
    // Half green is 127.5 of 255 and has to come out as 128, hex 80. The alpha of 0.2 must leave
    // no trace.
    harness.Check(WexoTools::EncodeColor(LudraEngine::Color{1, 0.5f, 0, 0.2f})->ToUTF8() == "FF8000",
                  "a colour's code is its red, green and blue bytes, alpha dropped");
    const LudraEngine::Color parsed = WexoTools::ParseColor(Kelto::Str("[FF8000]"), 1);
    // Hex 80 reads back as 128 / 255, about 0.502, so green is not exactly the 0.5 that was
    // encoded. Alpha, absent from the code, comes back as 1.
    harness.Check(parsed.r == 1 && Near(parsed.g, 128.0f / 255.0f) && parsed.b == 0 && parsed.a == 1 &&
                      WexoTools::StripSymbols(Kelto::Str("[FF8000]gold[-] [b]now[/b]"))->ToUTF8() == "gold now",
                  "colour codes read back, and markup stripped");
    const LudraEngine::Color pma = WexoTools::ApplyPMA(LudraEngine::Color{1, 0.5f, 0.2f, 0.5f});
    harness.Check(Near(pma.r, 0.5f) && Near(pma.g, 0.25f) && Near(pma.b, 0.1f) && pma.a == 0.5f, "premultiplied alpha");
    // Takes the branch for equal ends, the one result that is certain without fixing the random
    // sequence.
    harness.Check(WexoTools::RandomRange(3, 3) == 3, "a range of one number");
    harness.Check(WexoTools::Keys()->m_Length == 145 && (*WexoTools::Keys())[0] == LudraEngine::KeyCode::Backspace,
                  "the key table holds 145 keys, backspace first");
    using LudraEngine::KeyCode;
    // Turns a null caption into the word none, so captions can be compared as plain strings. No
    // entry in either table uses that word.
    auto caption = [](KeyCode k) {
        System::String* s = WexoTools::KeyToCaption(k);
        return s == nullptr ? std::string("none") : s->ToUTF8();
    };
    // Mouse0 is the case that tells the two tables apart: Keys() does not list it, yet it has a
    // caption.
    harness.Check(caption(KeyCode::KeypadEnter) == caption(KeyCode::Return) && caption(KeyCode::F1) != caption(KeyCode::F2) &&
                      caption(KeyCode::Joystick1Button0) == "none" && caption(KeyCode::Mouse0) != "none" &&
                      caption(KeyCode::Backslash) == LudraLiterals::kWidgetPathSeparator &&
                      caption(KeyCode::KeypadDivide) == LudraLiterals::kWidgetFileSeparator,
                  "shared and own captions, none for a key outside the table");
    // Every key of the table has a caption of its own but for the keypad's
    // twins of main keys.
    int32_t shared = 0;
    // The inner loop starts at i + 1, so a pair is counted once and no key is compared with
    // itself. Three keys with one caption would add 3, not 2.
    for (int32_t i = 0; i < WexoTools::Keys()->m_Length; ++i)
        for (int32_t j = i + 1; j < WexoTools::Keys()->m_Length; ++j)
            shared += caption((*WexoTools::Keys())[i]) == caption((*WexoTools::Keys())[j]) ? 1 : 0;
    // They are the keypad's period, divide, multiply, minus, plus, enter and equals. A new row
    // whose caption is already taken raises the count and fails here.
    harness.Check(shared == 7, "seven keypad keys share a main key's caption");
    auto* go = Kelto::New<GameObject>(Kelto::Str("Named"));
    harness.Check(WexoTools::GetFuncName(go, Kelto::Str("Run"))->ToUTF8() ==
                          std::string("LudraEngine.GameObject") + LudraLiterals::kWidgetFileSeparator + "Run" &&
                      WexoTools::GetFuncName(nullptr, nullptr)->ToUTF8() == LudraLiterals::kWidgetNullTypeName,
                  "call names");

    // Small files in the persistent data folder: saved, read, replaced,
    // deleted; a name that would leave the folder is refused.
    auto* bytes = Kelto::Array<uint8_t>::New(3);
    // Fills in 7, 8 and 9, so checking for 9 at index 2 further down shows that the last byte came
    // back too.
    for (int32_t i = 0; i < 3; ++i)
        (*bytes)[i] = static_cast<uint8_t>(7 + i);
    const std::string folder = LudraEngine::Application::get_persistentDataPath()->ToUTF8();
    // The path is put together here by hand, so the check does not depend on PersistentPathOf
    // being right.
    harness.Check(!folder.empty() && WexoTools::Save(Kelto::Str("slot.bin"), bytes) &&
                      System::IO::File::Exists(Kelto::Str(folder + "/slot.bin")),
                  "Save writes into the persistent data folder");
    Kelto::Array<uint8_t>* back = WexoTools::Load(Kelto::Str("slot.bin"));
    harness.Check(back != nullptr && back->m_Length == 3 && (*back)[2] == 9, "Load reads it back whole");
    // An empty array is not the same as null: the file must still be there with length 0, and the
    // earlier three bytes must be gone.
    harness.Check(WexoTools::Save(Kelto::Str("slot.bin"), Kelto::Array<uint8_t>::New(0)) &&
                      WexoTools::Load(Kelto::Str("slot.bin"))->m_Length == 0,
                  "a second Save replaces it");
    // The second half needs the first: the file existed until this Save, so a null from Load shows
    // that it was deleted.
    harness.Check(WexoTools::Save(Kelto::Str("slot.bin"), nullptr) && WexoTools::Load(Kelto::Str("slot.bin")) == nullptr,
                  "Save with no bytes deletes it; Load of a missing file is null");
    // Both errors are announced before the calls that log them. The texts must match what
    // PersistentPathOf builds, the quoted name included.
    harness.ExpectError("Refused a file name that is not one file's: \"../slot.bin\"");
    harness.ExpectError("Refused a file name that is not one file's: \"sub/slot.bin\"");
    // The last part looks next to the folder itself, so a Save that returned false but had written
    // the file would still be caught.
    harness.Check(!WexoTools::Save(Kelto::Str("../slot.bin"), bytes) && WexoTools::Load(Kelto::Str("sub/slot.bin")) == nullptr &&
                      !System::IO::File::Exists(Kelto::Str(folder + "/../slot.bin")),
                  "names reaching outside the folder are refused");
    return harness.Finish();
}
}  // namespace toolstest

namespace toolstest
{
// The interface sound: a listener where there is none, on the scene's camera,
// with a priority-50 source; one clip not again within a tenth of a second.
int RunInterfaceSound()
{
    ScreenHarness& harness = Prepare();
    const std::string click = harness.WriteTone("click", 0.5f);
    // Two objects: Eye with a camera and no listener, and Holder with a ClipHolder whose clip
    // points at object 8. The path of the tone is only known at run time, so the text is joined
    // here.
    harness.Build(("object 2 GameObject\nset name Eye\nset active 1\nref component 3\nref component 4\n"
                   "object 3 Transform\nset position 0 0 -10\nobject 4 Camera\n"
                   "object 5 GameObject\nset name Holder\nset active 1\nref component 6\nref component 7\n"
                   "object 6 Transform\nbehaviour 7 Vask.dll Tests ClipHolder\nfield clip ref 8 AudioClip\n"
                   "object 8 AudioClip\nset name Click\nset resource " +
                   click + "\n")
                      .c_str());
    harness.Launch();
    harness.RunFrames(2);
    LudraEngine::AudioClip* clip = LudraEngine::GameObject::Find(Kelto::Str("Holder"))->GetComponent<ClipHolder>()->clip;
    LudraEngine::GameObject* eye = LudraEngine::GameObject::Find(Kelto::Str("Eye"));
    harness.Check(eye->GetComponent<LudraEngine::AudioListener>() == nullptr, "the scene starts without a listener");
    // Read just before the first PlaySound with the same clock it uses, so the waits below are
    // measured from the moment it records.
    const float first = RealTime::get_time();
    LudraEngine::AudioSource* source = WexoTools::PlaySound(clip);
    // Eye has the scene's only camera, so the new listener has to land there, with the source
    // beside it on the same object.
    harness.Check(source != nullptr && eye->GetComponent<LudraEngine::AudioListener>() != nullptr &&
                      Same(source->get_gameObject(), eye),
                  "the first sound adds a listener and its source to the camera's object");
    harness.RunUntil([&] { return RealTime::get_time() >= first + 0.05f; }, "0.05 s pass", 100);
    // 0.05 s is inside the pause of 0.1 s.
    harness.Check(WexoTools::PlaySound(clip) == nullptr, "the same clip 0.05 s later is not played");
    harness.RunUntil([&] { return RealTime::get_time() >= first + 0.12f; }, "0.12 s pass", 100);
    // Also shows that the refused call did not restart the pause: counted from 0.05 s it would
    // last until 0.15 s, and this call would return null.
    harness.Check(WexoTools::PlaySound(clip) != nullptr, "0.12 s after the first it plays again");
    harness.RunFrames(3);
    // Three calls but two starts: the refused one must not have reached the audio output.
    harness.Check(Sounds().CountStarting("start ") == 2, "two sounds started");
    WexoTools::set_soundVolume(0);
    // The second sound was accepted shortly after 0.12 s, so by 0.3 s its pause is meant to be
    // over and the null below comes from the volume: 0 is not above 0.01.
    harness.RunUntil([&] { return RealTime::get_time() >= first + 0.3f; }, "0.3 s pass", 100);
    harness.Check(WexoTools::PlaySound(clip) == nullptr, "at volume 0 nothing plays");
    return harness.Finish();
}
}  // namespace toolstest

TEST(WexoTools, TheInterfaceSoundFindsAListenerAndDoesNotRepeatAClipAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Runs in a process of its own, which the listener check depends on: a listener or last clip
    // left by another scenario would change the outcome.
    EXPECT_EXIT(std::exit(toolstest::RunInterfaceSound()), ::testing::ExitedWithCode(0), "");
}

TEST(WexoTools, ServicesKeepTheVolumeEncodeColoursAndCaptionKeys)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child process also gives the volume check its fresh start, with nothing yet read into
    // memory.
    EXPECT_EXIT(std::exit(toolstest::RunServices()), ::testing::ExitedWithCode(0), "");
}
