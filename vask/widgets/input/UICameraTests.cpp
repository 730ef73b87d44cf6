// The input camera and the event listener on the engine's own frames, input
// given through the shell as a player's is (each scenario in a player of its
// own): ray casts through cameras, widgets and clipping panels; the event
// sequences of touches, the mouse, keys and the stick; the listener's
// collider rule; and a button prefab tapped end to end.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "LudraEngine/Camera.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Physics2D.h"
#include "LudraEngine/Screen.h"
#include "LudraEngine/Texture.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/ScreenHarness/ScreenLog.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIKeyNavigation.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/render/UIRoot.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UIAtlas.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/sprite/UITexture.h"
#include "vask/widgets/VaskWidgetsLiterals.h"

using namespace vask::widgets;
using LudraEngine::GameObject;
using LudraEngine::KeyCode;
using LudraEngine::Vector2;
using LudraEngine::Vector3;

namespace cameratest
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// Logs the input camera's messages as "<path> <message> [<argument>]".
class Target : public EventRecorder
{
    KELTO_SCRIPT_CLASS(EventRecorder)
public:
    // Each handler turns its argument into text, so that a test can compare a whole log line, such
    // as "Button OnPress true", instead of looking into the recorder.
    KELTO_METHOD_DECL(void, OnPress, (bool pressed)) { Record("OnPress", pressed ? "true" : "false"); }
    KELTO_METHOD_DECL(void, OnClick, ()) { Record("OnClick"); }
    KELTO_METHOD_DECL(void, OnDoubleClick, ()) { Record("OnDoubleClick"); }
    KELTO_METHOD_DECL(void, OnDragStart, ()) { Record("OnDragStart"); }
    // Only the horizontal part is logged, rounded to a whole pixel: a delta of (5.9999, 3) becomes
    // "OnDrag 6". Vertical movement does not show in the log.
    KELTO_METHOD_DECL(void, OnDrag, (Vector2 delta)) { Record("OnDrag", std::to_string(int(std::lround(delta.x))).c_str()); }
    KELTO_METHOD_DECL(void, OnDragOver, (GameObject * dragged)) { Record("OnDragOver", Name(dragged).c_str()); }
    KELTO_METHOD_DECL(void, OnDragOut, (GameObject * dragged)) { Record("OnDragOut", Name(dragged).c_str()); }
    KELTO_METHOD_DECL(void, OnDragEnd, ()) { Record("OnDragEnd"); }
    KELTO_METHOD_DECL(void, OnDrop, (GameObject * dragged)) { Record("OnDrop", Name(dragged).c_str()); }
    KELTO_METHOD_DECL(void, OnHover, (bool over)) { Record("OnHover", over ? "true" : "false"); }
    KELTO_METHOD_DECL(void, OnSelect, (bool selected)) { Record("OnSelect", selected ? "true" : "false"); }
    // Logged under the shared literal and not under the method's own name. IsToolkitMessage and
    // the long-press check in RunTouches use the same literal, so the three have to stay together.
    KELTO_METHOD_DECL(void, OnPressHeld, ()) { Record(LudraLiterals::kWidgetLongPressMessage); }
    // The key is written as its number, so the letter a appears as "OnKey 97".
    KELTO_METHOD_DECL(void, OnKey, (KeyCode key)) { Record("OnKey", std::to_string(int(key)).c_str()); }
    // With the clock, to read the repeat interval.
    KELTO_METHOD_DECL(void, OnNavigate, (KeyCode key))
    {
        // Gives "<path> OnNavigate <key> <seconds>". RunMouseKeysAndStick cuts the seconds out by
        // column, so a change of this layout breaks its parsing.
        Record("OnNavigate", (std::to_string(int(key)) + " " + std::to_string(RealTime::get_time())).c_str());
    }

private:
    // The dragged object may be null or already destroyed; both are logged as "none" rather than
    // followed.
    static std::string Name(GameObject* go) { return Alive(go) ? go->get_name()->ToUTF8() : "none"; }
};

// Answers every scroll by scrolling itself again.
class Echo : public EventRecorder
{
    KELTO_SCRIPT_CLASS(EventRecorder)
public:
    // The handler calls Notify for its own object while the outer send is still running, so
    // without a depth limit in Notify it would recurse without end. It records before sending
    // again, which makes the number of "Echo OnScroll" lines equal to the depth reached.
    KELTO_METHOD_DECL(void, OnScroll, (float delta))
    {
        Record("OnScroll");
        UICamera::Notify(get_gameObject(), Kelto::Str("OnScroll"), Kelto::Box(delta));
    }
};
}  // namespace cameratest
// These stand outside namespace cameratest and give each class the namespace and name under which
// content refers to it: kScene2D asks for its button script as "Tests Target".
KELTO_DEFINE_NAMED(cameratest::Target, "Tests", "Target")
KELTO_DEFINE_NAMED(cameratest::Echo, "Tests", "Echo")

namespace cameratest
{
// What the listener's callbacks received, by callback.
struct Heard
{
    int click = 0;
    int press = 0;
    int hover = 0;
    int drag = 0;
    int dragStart = 0;
    int dragEnd = 0;
    int drop = 0;
    int key = 0;
    // -1 means no click so far, a value that cannot equal the frame of a logged input line.
    int clickFrame = -1;
    // Starts true and is only cleared by the callbacks, so one wrong object among many calls stays
    // visible until the struct is reset.
    bool firstIsOwn = true;
};
// Shared by RunListener and RunButtonTap, whose lambdas write to it. Both assign a fresh Heard
// before they count; a new use has to do the same.
Heard gHeard;

// Brings up the player for most scenarios. The order is fixed: options go into Prepare, content is
// built before Launch, and only then may a scenario create objects or run frames. The returned
// harness also collects the checks that Finish turns into the exit code.
ScreenHarness& Start(const char* content = nullptr)
{
    ScreenHarnessOptions options;
    // Names the script classes the scenarios use, whether they are added from code or named as
    // text in a bundle such as kButtonScreen. A scenario that needs another script class should
    // have it listed here.
    options.classes = [] {
        Kelto::ClassOf<UICamera>();
        Kelto::ClassOf<UIEventListener>();
        Kelto::ClassOf<UIKeyNavigation>();
        Kelto::ClassOf<UIPanel>();
        Kelto::ClassOf<UIRoot>();
        Kelto::ClassOf<UISprite>();
        Kelto::ClassOf<UIAtlas>();
        Kelto::ClassOf<Target>();
        Kelto::ClassOf<Echo>();
        Kelto::ClassOf<UITexture>();
    };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    // Without content the scenario builds its objects in code after the launch.
    if (content != nullptr)
        harness.Build(content);
    harness.Launch();
    return harness;
}

// An orthographic input camera a hundred units in front of the origin whose
// world units are the screen's pixels (480 x 320: world x = pixel x - 240).
UICamera* NewInputCamera(const char* name, float depth, int32_t cullingMask = -1)
{
    // The size below is half the view's height, so 160 gives 320 world units over 320 pixels, one
    // unit per pixel. With the view centred on x 0 and y 0, pixel (180, 160) is world (-60, 0).
    // The pixel numbers in the scenarios rest on this.
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    go->get_transform()->set_position(Vector3(0, 0, -100));
    auto* cam = go->AddComponent<LudraEngine::Camera>();
    cam->set_orthographic(true);
    cam->set_orthographicSize(160);
    // The targets lie at z 0, a distance of 100 from the camera, and so well inside the clip
    // planes 1 and 1000.
    cam->set_nearClipPlane(1);
    cam->set_farClipPlane(1000);
    cam->set_depth(depth);
    cam->set_cullingMask(cullingMask);
    // Added last, when the engine camera beside it already has its depth and culling mask.
    return go->AddComponent<UICamera>();
}

// A collider of w x h pixels centred at world (x, y), listening.
GameObject* NewTarget(const char* name, float x, float y, float w, float h, LudraEngine::Transform* parent = nullptr,
                      int32_t layer = 0)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    go->set_layer(layer);
    // The parent comes first, so that the position and scale set next are relative to it. In the
    // other order, x and y would be set before the object had the space they are meant for.
    if (parent != nullptr)
        go->get_transform()->set_parent(parent);
    go->get_transform()->set_localPosition(Vector3(x, y, 0));
    go->get_transform()->set_localScale(Vector3(1, 1, 1));
    // One unit thick around z 0, which is enough for a ray along z to hit it.
    go->AddComponent<LudraEngine::BoxCollider>()->set_size(Vector3(w, h, 1));
    go->AddComponent<Target>();
    return go;
}

// The panel stays at the origin, so the local positions of its children are also their world
// positions.
UIPanel* NewPanel(const char* name, int32_t depth)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    auto* panel = go->AddComponent<UIPanel>();
    panel->set_depth(depth);
    return panel;
}

// A texture widget of depth `depth` with its collider, under the panel.
GameObject* NewWidgetTarget(const char* name, UIPanel* panel, int32_t depth, float x, float size)
{
    // The collider gets the same size as the widget, so what can be hit and what is drawn cover
    // the same square. The row is always y 0, pixel row 160.
    GameObject* go = NewTarget(name, x, 0, size, size, panel->get_transform());
    UITexture* q = go->AddComponent<UITexture>();
    q->set_mainTexture(Kelto::New<LudraEngine::Texture2D>(4, 4));
    // The size is cut to a whole number here but not for the collider, so pass whole sizes to keep
    // the two equal.
    q->set_width(int32_t(size));
    q->set_height(int32_t(size));
    q->set_depth(depth);
    return go;
}

// Reads the static result of the last cast through its 3D collider. It therefore suits 3D casts;
// the 2D scenario uses the pointer form of CastAt.
std::string HitName()
{
    LudraEngine::Collider* c = UICamera::lastHit.get_collider();
    return c != nullptr ? c->get_gameObject()->get_name()->ToUTF8() : "none";
}

// The object the cast of pixel (px, py) finds: through the camera list, or
// the pointer's result (fall-through, generic handler) with `pointer`.
std::string CastAt(float px, float py, bool pointer = false)
{
    // A fresh touch object has no state from earlier casts. The cast leaves its result in the
    // touch's current object, which is where a fall-through or generic handler shows up.
    if (pointer)
    {
        auto* touch = Kelto::New<UICamera::MouseOrTouch>();
        touch->pos = Vector2(px, py);
        UICamera::Raycast(touch);
        return Alive(touch->current) ? touch->current->get_name()->ToUTF8() : "none";
    }
    // Clears the static hit first, so that a cast cannot report the collider of an earlier one.
    UICamera::lastHit = LudraEngine::RaycastHit{};
    return UICamera::Raycast(Vector3(px, py, 0)) ? HitName() : "none";
}

// Tells the messages of interest from the other lines of the log, which also holds the harness's
// input lines. OnScroll is not in the list, so Echo's lines do not appear in Sequence and are
// counted with CountFrom.
bool IsToolkitMessage(const std::string& line)
{
    static const char* const kMessages[] = {"OnPress",   "OnClick",   "OnDoubleClick", "OnDragStart", "OnDrag",
                                            "OnDragOver", "OnDragOut", "OnDragEnd",     "OnDrop",      "OnHover",
                                            "OnSelect",  "OnKey",     "OnNavigate",    LudraLiterals::kWidgetLongPressMessage};
    const size_t space = line.find(' ');
    // A line without a space has no message part, and lines such as "input move ..." describe what
    // the harness delivered, not what an object heard.
    if (space == std::string::npos || line.starts_with("input "))
        return false;
    // Takes the second word. For "Button OnPress true" the spaces are at 6 and 14, so 14 - 6 - 1 =
    // 7 characters from index 7 give "OnPress". With no second space, as in "Button OnClick", the
    // length is huge and substr stops at the end of the line. Object names with spaces would break
    // this.
    const std::string message = line.substr(space + 1, line.find(' ', space + 1) - space - 1);
    for (const char* m : kMessages)
        if (message == m)
            return true;
    return false;
}

// The toolkit's messages logged from line `from` on, "; " between lines and
// " | " between frames.
std::string Sequence(int from)
{
    // Lets a test check order and frame in one comparison: "A OnClick; B OnClick | A OnHover true"
    // means two messages in one frame and a third in a later one.
    std::string text;
    int32_t frame = -1;
    for (int i = from; i < Events().Count(); ++i)
    {
        const std::string line = Events().Text(i);
        if (!IsToolkitMessage(line))
            continue;
        // Compares with the frame of the last line kept, not the last line read, so skipped lines
        // do not affect the separator. The starting -1 is not compared, because the text is still
        // empty at the first kept line.
        if (!text.empty())
            text += Events().Frame(i) == frame ? "; " : " | ";
        frame = Events().Frame(i);
        text += line;
    }
    return text;
}

// Matches whole lines: "Button OnPress" does not count "Button OnPress true". Callers take `from`
// as the event count just before the action, which leaves out earlier messages.
int CountFrom(int from, const char* text)
{
    int n = 0;
    for (int i = from; i < Events().Count(); ++i)
        n += std::string(Events().Text(i)) == text ? 1 : 0;
    return n;
}

// Returns -1 when no line from `from` on has the prefix.
int LastFrameStarting(const char* prefix, int from)
{
    int32_t frame = -1;
    for (int i = from; i < Events().Count(); ++i)
        if (std::string(Events().Text(i)).starts_with(prefix))
            frame = Events().Frame(i);
    return frame;
}

// --- Ray casts.

int RunRaycasts()
{
    ScreenHarness& harness = Start();
    // The pixel numbers below hold for this screen size only, so a different size is reported here
    // first.
    harness.Check(LudraEngine::Screen::get_width() == 480 && LudraEngine::Screen::get_height() == 320,
                  "a 480 x 320 pixel screen");
    // Cameras: Front (depth 10) renders layers 0 and 8, Back (depth 5) layers 0 and 9.
    UICamera* back = NewInputCamera("Back", 5, (1 << 0) | (1 << 9));
    // Created after Back but with the greater depth, so that its first place in the list can come
    // from the depth and not from the order of creation.
    UICamera* front = NewInputCamera("Front", 10, (1 << 0) | (1 << 8));
    auto* fallback = Kelto::New<GameObject>(Kelto::Str("Fallback"));

    // At x -25..25 around -150: High (panel depth 1, clipped to x < -150)
    // over Low (panel depth 0, widget depth 5).
    UIPanel* upper = NewPanel("Upper", 1);
    // The region is given as centre and size: centre -175 and width 50 cover world x -200 to -150,
    // pixels 40 to 90. High itself covers -175 to -125, so pixel 80 (x -160) hits its visible part
    // and pixel 100 (x -140) its clipped part.
    upper->set_clipping(UIPanel::Clipping::SoftClip);
    upper->set_baseClipRegion(LudraEngine::Vector4(-175, 0, 50, 320));
    UIPanel* lower = NewPanel("Lower", 0);
    NewWidgetTarget("High", upper, 0, -150, 50);
    NewWidgetTarget("Low", lower, 5, -150, 50);
    // Same place and same depth as Low, so that neither can win by depth where High is clipped.
    NewWidgetTarget("LowToo", lower, 5, -150, 50);
    // Two bare colliders of equal depth at x -60, and one in front at x 0 of
    // an invisible widget seen by Front only, with a collider behind it for Back.
    NewTarget("EqualA", -60, 0, 20, 20);
    NewTarget("EqualB", -60, 0, 20, 20);
    UIPanel* hidden = NewPanel("Hidden", 2);
    hidden->get_gameObject()->set_layer(8);
    GameObject* ghost = NewWidgetTarget("Ghost", hidden, 0, 0, 20);
    // NewWidgetTarget leaves its object on layer 0, which both cameras render. Moved to layer 8,
    // Ghost is seen by Front alone.
    ghost->set_layer(8);
    // The widget is invisible, yet its collider stays and is still hit by the physics query.
    ghost->GetComponent<UITexture>()->set_alpha(0);
    // Layer 9 is in Back's mask and not in Front's, so a result of "Behind" can only come through
    // the second camera.
    GameObject* behind = NewTarget("Behind", 0, 0, 20, 20, nullptr, 9);
    // One at the right edge, and one on a layer Front renders but does not take events from.
    NewTarget("Edge", 240, 0, 20, 20);
    NewTarget("Masked", 120, 0, 20, 20, nullptr, 8);
    // Cameras, panels and widgets get a few frames to settle before the first cast depends on
    // their order, depth and clipping.
    harness.RunFrames(3);
    UICamera::fallThrough = fallback;

    harness.Check(UICamera::list->size == 2 && Same(UICamera::list->get_Item(0), front) &&
                      Same(UICamera::get_eventHandler(), front),
                  "the depth-10 camera comes first and handles events");
    // Layer 12 is in neither mask, 257 for Front and 513 for Back, so the lookup has to give null.
    harness.Check(Same(UICamera::FindCameraForLayer(8), front) && Same(UICamera::FindCameraForLayer(9), back) &&
                      UICamera::FindCameraForLayer(12) == nullptr,
                  "the camera of a layer is the first whose culling mask holds it");

    // Equal depth: the physics query's own order decides.
    const LudraEngine::Ray equalRay = front->get_cachedCamera()->ScreenPointToRay(Vector3(180, 160, 0));
    // The expected name comes from the same physics query and is not assumed, since the engine is
    // free to order equal hits as it likes. Pixel 180 is world x -60, where EqualA and EqualB
    // coincide.
    Kelto::Array<LudraEngine::RaycastHit>* equal = LudraEngine::Physics::RaycastAll(equalRay, 1000, -1);
    // With any other number of hits the expectation becomes "?", which is no object's name, and
    // the case fails.
    const std::string firstEqual =
        equal->m_Length == 2 ? (*equal)[0].get_collider()->get_gameObject()->get_name()->ToUTF8() : "?";
    // Where High is clipped away, Low and LowToo share the next depth.
    const LudraEngine::Ray lowRay = front->get_cachedCamera()->ScreenPointToRay(Vector3(100, 160, 0));
    // Pixel 100 is world x -140, inside the colliders of High, Low and LowToo alike. Physics knows
    // nothing of clipping, so High is among the hits and has to be skipped below.
    Kelto::Array<LudraEngine::RaycastHit>* low = LudraEngine::Physics::RaycastAll(lowRay, 1000, -1);
    std::string firstLow = "?";
    // Runs backwards and keeps overwriting, so what remains is the first of Low and LowToo in the
    // hit order.
    for (int32_t i = low->m_Length - 1; i >= 0; --i)
        if (const std::string name = (*low)[i].get_collider()->get_gameObject()->get_name()->ToUTF8();
            name == "Low" || name == "LowToo")
            firstLow = name;

    // `expected` is a std::string because two of the cases take names found at run time. `pointer`
    // selects the second form of CastAt.
    struct Case
    {
        float px;
        bool pointer;
        std::string expected;
        const char* what;
    };
    // World x is the pixel minus 240. Edge covers pixels 470 to 490, so its collider reaches past
    // the screen: pixel 480 hits it, while at 481 the viewport test has to stop the cast even
    // though a collider is there.
    const std::vector<Case> cases = {
        {80, false, "High", "the higher raycast depth wins where both are visible"},
        {100, false, firstLow, "the lower wins where the higher one's panel clips it, equal ones in the physics order"},
        {180, false, firstEqual, "equal depths keep the physics order"},
        {240, false, "Behind", "an invisible single hit leaves the point to the next camera"},
        {480, false, "Edge", "x = 1 of the viewport is inside"},
        {481, false, "none", "past the viewport nothing is cast"},
        {360, false, "none", "a layer outside the event mask takes no events"},
        {20, true, "Fallback", "a pointer over nothing goes to the fall-through object"},
    };
    // Checked before the event mask is narrowed. This shows that Front does find the object at
    // pixel 360, so the later "none" comes from the mask and not from a missing collider.
    harness.Check(CastAt(360, 160) == "Masked", "a layer both masks hold takes events");
    for (const Case& c : cases)
    {
        // ~(1 << 8) is every layer but 8. The mask is set for this one case and put back to -1
        // after the cast, so the order of the cases does not matter.
        if (c.px == 360)
            front->eventReceiverMask.m_Mask = ~(1 << 8);
        const std::string got = CastAt(c.px, 160, c.pointer);
        harness.Check(got == c.expected, (std::string(c.what) + ": " + got).c_str());
        front->eventReceiverMask.m_Mask = -1;
    }
    // Front meets the invisible Ghost at this pixel first, and Back then finds Behind. The current
    // camera must therefore be Back's, not that of the camera asked first.
    harness.Check(CastAt(240, 160) == "Behind" && Same(UICamera::currentCamera.Get(), back->get_cachedCamera()),
                  "the hit reports the camera that found it");
    // With Behind off, only Ghost is left at pixel 240, and an invisible widget does not count as
    // a hit.
    behind->SetActive(false);
    harness.Check(CastAt(240, 160, true) == "Fallback", "without the collider behind, the fall-through object");
    // The fall-through object is cleared first. The same object then serves as generic handler, so
    // a leftover fall-through would give the same name and hide a failure.
    UICamera::fallThrough = nullptr;
    UICamera::set_genericEventHandler(fallback);
    harness.Check(CastAt(240, 160, true) == "Fallback", "and without one, the generic handler");
    UICamera::set_genericEventHandler(nullptr);
    // Finish's result becomes the exit code of the scenario's process, where the test expects 0.
    return harness.Finish();
}

// --- Sends and the tracked objects, outside the input processing.

int gSchemeChanges = 0;
// A plain function, because the test binds it by its address as a template argument.
void CountSchemeChange()
{
    ++gSchemeChanges;
}

int RunSendsAndTrackedObjects()
{
    ScreenHarness& harness = Start();
    auto* bare = Kelto::New<GameObject>(Kelto::Str("Bare"));
    // No engine camera is added here, unlike in NewInputCamera, so the one found below must have
    // come with the input camera.
    UICamera* added = bare->AddComponent<UICamera>();
    harness.Check(added != nullptr && Alive(bare->GetComponent<LudraEngine::Camera>()) && Alive(added->get_cachedCamera()),
                  "an input camera added alone brings its engine camera");
    // Switched off so that Main is the one active input camera for the rest of the scenario.
    bare->SetActive(false);
    NewInputCamera("Main", 0);
    GameObject* a = NewTarget("A", 0, 0, 20, 20);
    GameObject* asleep = NewTarget("Asleep", 40, 0, 20, 20);
    // Carries a Target all the same, so a message that got through would be logged and not simply
    // lost.
    asleep->SetActive(false);
    GameObject* handler = NewTarget("Handler", 80, 0, 20, 20);
    auto* echo = Kelto::New<GameObject>(Kelto::Str("Echo"));
    echo->AddComponent<Echo>();
    harness.RunFrames(2);

    // Sends: a copy to the generic handler, nothing to an inactive object,
    // the handler itself once, and no deeper than 11.
    UICamera::set_genericEventHandler(handler);
    // The start of the log section is taken after the handler is set, and again before each later
    // group of sends.
    int from = Events().Count();
    UICamera::Notify(asleep, Kelto::Str("OnClick"), nullptr);
    harness.Check(Sequence(from).empty(), "an inactive object gets nothing, nor does the generic handler");
    UICamera::Notify(a, Kelto::Str("OnClick"), nullptr);
    UICamera::Notify(handler, Kelto::Str("OnClick"), nullptr);
    // The first two lines come from the send to A: its own message, then the copy. The third is
    // the send to the handler itself; a fourth would mean it also got a copy of its own message.
    // All are joined by "; " because no frame passes between them.
    harness.Check(Sequence(from) == "A OnClick; Handler OnClick; Handler OnClick",
                  ("a copy to the handler, the handler once: " + Sequence(from)).c_str());
    // Removed before the nesting test, so that it follows Echo's own sends without copies.
    UICamera::set_genericEventHandler(nullptr);
    from = Events().Count();
    UICamera::Notify(echo, Kelto::Str("OnScroll"), Kelto::Box(1.0f));
    // The count includes the outermost send: one from here and ten that Echo makes from inside its
    // handler. The next nested send no longer reaches it.
    harness.Check(CountFrom(from, "Echo OnScroll") == 11,
                  ("sends nest 11 deep: " + std::to_string(CountFrom(from, "Echo OnScroll"))).c_str());

    // The scheme: a controller key hides the tooltip, tells once and makes
    // the next two mouse steps still; another mouse key changes nothing.
    UICamera::set_currentKey(KeyCode::Mouse0);
    // Bound after the key was set to Mouse0, so that entering the mouse scheme does not count as a
    // change.
    UICamera::onSchemeChange = UICamera::OnSchemeChange::Bind<&CountSchemeChange>();
    UICamera::ShowTooltip(a);
    // Set to zero so that the 2 expected below can only come from the change of scheme.
    UICamera::GetMouse(0)->ignoreDelta = 0;
    UICamera::set_currentKey(KeyCode::JoystickButton0);
    harness.Check(gSchemeChanges == 1 && UICamera::get_tooltipObject() == nullptr &&
                      UICamera::GetMouse(0)->ignoreDelta == 2 &&
                      UICamera::get_currentScheme() == UICamera::ControlScheme::Controller,
                  "Mouse0 to JoystickButton0: the controller scheme, told once, tooltip hidden, two still steps");
    UICamera::set_currentKey(KeyCode::Mouse0);
    UICamera::set_currentKey(KeyCode::Mouse1);
    // The count goes from 1 to 2 on the way back from the controller to the mouse. Mouse0 to
    // Mouse1 stays inside one scheme and must leave it at 2.
    harness.Check(gSchemeChanges == 2, "back to the mouse tells once more; Mouse0 to Mouse1 not at all");
    UICamera::onSchemeChange = nullptr;

    // Selecting the selected object again: no OnSelect, but it is hovered and focused.
    UICamera::set_selectedObject(a);
    from = Events().Count();
    // A is already selected from the call above, whose messages fall before `from`. Only what this
    // second call sends is counted.
    UICamera::set_selectedObject(a);
    harness.Check(CountFrom(from, "A OnSelect true") == 0 && CountFrom(from, "A OnSelect false") == 0 &&
                      Same(UICamera::get_hoveredObject(), a) && Same(UICamera::get_controllerNavigationObject(), a),
                  "selected again: no OnSelect, hovered and the controller's focus");
    from = Events().Count();
    // The selection above already made A the hovered object, so this setter finds nothing to
    // change.
    UICamera::set_hoveredObject(a);
    harness.Check(Sequence(from).empty(), "hovering the hovered object sends nothing");
    return harness.Finish();
}

// --- Replaced input sources.

// Two touches from a custom source with multi-touch off: only the first is
// processed, under id 1; the first frame without touches skips the mouse.
// A keypad enter while the submit key is Return makes Return the current key
// (the mouse scheme) and presses nothing.
int RunCustomSources()
{
    ScreenHarness& harness = Start();
    UICamera* eye = NewInputCamera("Main", 0);
    // With multi-touch off a touch is tracked under id 1, whatever finger id its source gives.
    eye->allowMultiTouch = false;
    // Covers pixels 220 to 260 across and 140 to 180 up, so of the two touches below only the one
    // at (240, 160) is on it.
    NewTarget("Pad", 0, 0, 40, 40);
    harness.RunFrames(2);

    // Static, so that the lambdas can read it without a capture while the test changes it between
    // frames.
    static int32_t touches = 0;
    UICamera::GetInputTouchCount = UICamera::GetTouchCountCallback::FromLambda([] { return touches; });
    UICamera::GetInputTouch = UICamera::GetTouchCallback::FromLambda([](int32_t i) {
        auto* t = Kelto::New<UICamera::Touch>();
        // Ids 5 and 6 differ from 1 on purpose: finding a touch under either would show that the
        // source's id was used.
        t->fingerId = 5 + i;
        // The phase is always Began, which holds up only because a single frame runs with touches
        // present.
        t->phase = LudraEngine::TouchPhase::Began;
        t->position = i == 0 ? Vector2(240, 160) : Vector2(20, 20);
        t->tapCount = 1;
        return t;
    });
    touches = 2;
    int from = Events().Count();
    harness.RunFrames(1);
    // Looks up all three ids: 1 must exist, while 5 and 6 must not. The size of the active list
    // shows in addition that the second touch was not tracked under some other id.
    harness.Check(CountFrom(from, "Pad OnPress true") == 1 && UICamera::activeTouches->size == 1 &&
                      UICamera::GetTouch(1, false) != nullptr && UICamera::GetTouch(5, false) == nullptr &&
                      UICamera::GetTouch(6, false) == nullptr,
                  ("one touch, id 1: " + Sequence(from)).c_str());
    harness.Check(UICamera::get_currentScheme() == UICamera::ControlScheme::Touch, "touches make the touch scheme");
    // The touches vanish without an Ended phase; the source just reports none in the next frame.
    touches = 0;
    harness.RunFrames(1);
    harness.Check(UICamera::get_currentScheme() == UICamera::ControlScheme::Touch,
                  "the first frame without touches leaves the mouse alone");
    // Both replacements are taken out before the key test, so that its frame does not run on the
    // touch source.
    UICamera::GetInputTouchCount = nullptr;
    UICamera::GetInputTouch = nullptr;

    static bool enter = false;
    // Answers true for the keypad's enter alone, so the Return found below must have been put in
    // its place by the input camera.
    UICamera::GetKeyDown =
        UICamera::GetKeyStateFunc::FromLambda([](KeyCode k) { return enter && k == KeyCode::KeypadEnter; });
    enter = true;
    from = Events().Count();
    // The key counts as down for exactly one frame, since the flag is cleared right after it.
    harness.RunFrames(1);
    enter = false;
    harness.Check(UICamera::get_currentKey() == KeyCode::Return &&
                      UICamera::get_currentScheme() == UICamera::ControlScheme::Mouse &&
                      CountFrom(from, "Pad OnPress true") == 0,
                  "keypad enter: the current key is Return, the mouse scheme, no press");
    return harness.Finish();
}

// --- 2D casts and the toolkit's 2D touch targets.

int RunRaycasts2D()
{
    ScreenHarness& harness = Start();
    // The two cameras share no layer: World renders layer 0 and UI layer 10. Each 2D event type
    // can thus be tested without hits from the other camera.
    UICamera* world = NewInputCamera("World", 0, 1 << 0);
    world->eventType = UICamera::EventType::World_2D;
    UICamera* ui = NewInputCamera("UI", 1, 1 << 10);
    ui->eventType = UICamera::EventType::UI_2D;
    harness.RunFrames(1);

    // A 2D body whose child carries the collider: the root body takes the event.
    auto* body = Kelto::New<GameObject>(Kelto::Str("Body"));
    // No frame runs between the creation of the body and the casts, so the simulation has not
    // moved it from the origin.
    body->AddComponent<LudraEngine::Rigidbody2D>();
    auto* child = Kelto::New<GameObject>(Kelto::Str("Child"));
    child->get_transform()->set_parent(body->get_transform());
    child->AddComponent<LudraEngine::BoxCollider2D>()->set_size(Vector2(40, 40));
    // Uses the pointer form, because HitName reads a 3D collider and would not see this hit. The
    // collider covers pixels 220 to 260 around the tested point.
    harness.Check(CastAt(240, 160, true) == "Body", "a World_2D hit on a child goes to its root 2D body");
    world->eventsGoToColliders = true;
    harness.Check(CastAt(240, 160, true) == "Child", "unless events go to colliders");
    // Put back, so that the rest of the scenario runs with the setting it began with.
    world->eventsGoToColliders = false;

    // A widget on the UI_2D camera's layer gets a 2D box trigger of its size.
    UIPanel* panel = NewPanel("Panel", 0);
    panel->get_gameObject()->set_layer(10);
    auto* go = Kelto::New<GameObject>(Kelto::Str("Widget"));
    // The widget's layer ties it to the UI_2D camera, and that camera's event type decides between
    // a 2D and a 3D box. The layer must be set before AddWidgetCollider is called.
    go->set_layer(10);
    go->get_transform()->set_parent(panel->get_transform());
    go->get_transform()->set_localPosition(Vector3(100, 0, 0));
    go->get_transform()->set_localScale(Vector3(1, 1, 1));
    UITexture* q = go->AddComponent<UITexture>();
    q->set_mainTexture(Kelto::New<LudraEngine::Texture2D>(4, 4));
    q->set_width(50);
    q->set_height(30);
    // Called after the size is set, because the box is checked against 50 x 30 at once, without a
    // frame in between.
    WexoTools::AddWidgetCollider(go);
    harness.Check(go->GetComponent<LudraEngine::BoxCollider>() == nullptr &&
                      go->GetComponent<LudraEngine::BoxCollider2D>() != nullptr && q->autoResizeBoxCollider,
                  "AddWidgetCollider under a UI_2D camera adds a 2D box and keeps it fitted");
    auto hits = [](float x, float y) {
        return LudraEngine::Physics2D::OverlapPoint(Vector2(x, y), 1 << 10) != nullptr;
    };
    // Centred at (100, 0), the box spans x 75 to 125 and y -15 to 15. Point (124, 14) is just
    // inside a corner, 126 is one unit past the right side and 16 one unit past the top.
    harness.Check(hits(124, 14) && !hits(126, 0) && !hits(100, 16), "of the widget's 50 x 30 size");
    harness.Check(UICamera::HasCollider(go), "a 2D collider counts as the object's collider");
    return harness.Finish();
}

// --- Touches, by frame.

int RunTouches()
{
    ScreenHarness& harness = Start();
    NewInputCamera("Eye", 0);
    // Button over pixels 190..290, Next over 290..390, both 100 high about the middle row.
    NewTarget("Button", 0, 0, 100, 100);
    // Starts exactly where Button ends, at pixel 290, so a touch sliding to the right leaves one
    // and enters the other with no gap.
    NewTarget("Next", 100, 0, 100, 100);
    harness.RunFrames(3);

    int from = Events().Count();
    // Goes from 200 to 239 in three steps of 13 pixels and stays on the button throughout, so the
    // distance alone decides.
    harness.Drag(200, 160, 239, 160, 3);
    std::string seq = Sequence(from);
    harness.Check(CountFrom(from, "Button OnClick") == 1 && CountFrom(from, "Button OnDragStart") == 0,
                  ("a touch moved 39 pixels clicks: " + seq).c_str());

    from = Events().Count();
    // Two steps of 20.5 pixels: the first stays below 40 and the second reaches 41. The drag must
    // therefore start in the frame of the last move.
    harness.Drag(200, 160, 241, 160, 2);
    const int start = Events().Find("Button OnDragStart", from);
    harness.Check(start >= 0 && Events().Frame(start) == LastFrameStarting("input move ", from) &&
                      CountFrom(from, "Button OnClick") == 0,
                  ("41 pixels drag from the frame that passes 40 and do not click: " + Sequence(from)).c_str());

    from = Events().Count();
    // Just six pixels in one step, but they cross the border at 290. Leaving the pressed object
    // starts the drag here, long before 40 pixels are reached.
    harness.Drag(285, 160, 291, 160, 1);
    seq = Sequence(from);
    // The button first gets a drag-over for itself and then the drag-out, so that over and out
    // stay paired. The "; " between the parts also demands that all of it happens in one frame.
    harness.Check(seq.find("Button OnDragStart; Button OnDragOver Button; Button OnDragOut Button; Next OnDragOver "
                           "Button; Button OnDrag 6") != std::string::npos,
                  ("sliding off after 5 pixels: the drag starts at once, in one frame: " + seq).c_str());
    harness.Check(CountFrom(from, "Button OnClick") == 0 && CountFrom(from, "Next OnDrop Button") == 0,
                  "released over the other object within 40 pixels: neither click nor drop");
    harness.Check(seq.find("Next OnDragOut Button; Button OnDragEnd; Button OnPress false") != std::string::npos,
                  ("the release: drag out, drag end, then the press ends: " + seq).c_str());

    from = Events().Count();
    // 65 pixels in five steps of 13, ending on Next. Compared with the slide above, only the
    // distance is new, and it turns the release into a drop.
    harness.Drag(285, 160, 350, 160, 5);
    harness.Check(CountFrom(from, "Next OnDrop Button") == 1, ("released elsewhere past 40 pixels drops there: " +
                                                               Sequence(from)).c_str());

    from = Events().Count();
    // The release after a long press still sends OnPress false, but the click is given up.
    harness.Hold(240, 160, 1.2f);
    harness.Check(CountFrom(from, (std::string("Button ") + LudraLiterals::kWidgetLongPressMessage).c_str()) == 1 &&
                      CountFrom(from, "Button OnPress false") == 1 && CountFrom(from, "Button OnClick") == 0,
                  ("a press held 1.2 s: one long press, no click: " + Sequence(from)).c_str());
    return harness.Finish();
}

// --- The mouse (touches stand in for it on this platform), keys and the stick.

int RunMouseKeysAndStick()
{
    ScreenHarness& harness = Start();
    UICamera* eye = NewInputCamera("Eye", 0);
    // With touch off, the taps and drags made by the harness reach the input camera as mouse
    // input.
    eye->useTouch = false;
    GameObject* button = NewTarget("Button", 0, 0, 100, 100);
    GameObject* next = NewTarget("Next", 100, 0, 100, 100);
    harness.RunFrames(3);

    // A press that brings the pointer onto a new object in its own frame
    // clears the hover, and the release that hovers the object again drops
    // the click: the button hears the press and no click.
    int from = Events().Count();
    harness.Tap(240, 160);
    harness.Check(CountFrom(from, "Button OnPress true") == 1 && CountFrom(from, "Button OnPress false") == 1 &&
                      CountFrom(from, "Button OnClick") == 0,
                  ("a press that moves onto the button does not click: " + Sequence(from)).c_str());

    // From here the pointer rests over the button before it presses.
    harness.RunFrames(30);
    // The pointer has been over the button for thirty frames, so from here on a press no longer
    // meets a new object.
    from = Events().Count();
    // Seven steps of one pixel each. The drag starts far earlier than a touch's 40 pixels, and
    // having dragged does not rule out the click.
    harness.Drag(240, 160, 247, 160, 7);
    harness.Check(CountFrom(from, "Button OnDragStart") == 1 && CountFrom(from, "Button OnClick") == 1,
                  ("a mouse press moved 7 pixels drags and still clicks: " + Sequence(from)).c_str());

    // Clicks 0.3 s and 0.4 s apart (a tap takes two frames from press to click).
    struct Gap
    {
        float seconds;
        int doubles;
    };
    for (const Gap gap : {Gap{0.3f, 1}, Gap{0.4f, 0}})
    {
        // Keeps each pair of clicks apart from those before it, so that its first click cannot
        // complete an earlier double click.
        harness.RunFrames(30);
        from = Events().Count();
        harness.Tap(240, 160);
        const float first = RealTime::get_time();
        const float frame = LudraEngine::Time::get_unscaledDeltaTime();
        // Stops waiting two frames early, because the second tap needs two frames to become a
        // click. At 60 frames a second and a gap of 0.3 s, the wait ends about 0.267 s after the
        // first click. The 200 bounds the wait.
        harness.RunUntil([&] { return RealTime::get_time() + 2 * frame >= first + gap.seconds; }, "the gap passes", 200);
        harness.Tap(240, 160);
        // The distance really reached is measured for the message, since frames make it differ a
        // little from the wanted gap.
        const float apart = RealTime::get_time() - first;
        // Both pairs must give two clicks; the double click comes on top of the second click and
        // does not replace it.
        harness.Check(CountFrom(from, "Button OnClick") == 2 && CountFrom(from, "Button OnDoubleClick") == gap.doubles,
                      ("clicks " + std::to_string(apart) + " s apart: " + Sequence(from)).c_str());
    }

    // Hover: the old object hears it end before the new one hears it begin.
    UICamera::set_hoveredObject(nullptr);
    from = Events().Count();
    UICamera::set_hoveredObject(button);
    UICamera::set_hoveredObject(button);
    UICamera::set_hoveredObject(next);
    harness.Check(Sequence(from) == "Button OnHover true; Button OnHover false; Next OnHover true",
                  ("hovering the same object again sends nothing; out before in: " + Sequence(from)).c_str());
    UICamera::set_hoveredObject(nullptr);

    // Keys go to the controller's object, and only while the mouse is used.
    UICamera::controller->current = button;
    for (const bool mouse : {true, false})
    {
        eye->useMouse = mouse;
        from = Events().Count();
        // Down for one frame and up in the next, with a frame run after each, so that the input
        // camera sees both changes.
        harness.Key("a", true);
        harness.RunFrames(1);
        harness.Key("a", false);
        harness.RunFrames(1);
        // 97 is the number of the letter a. The count must be exactly 1, so neither the release
        // nor a repeat may send a second OnKey.
        harness.Check(CountFrom(from, "Button OnKey 97") == (mouse ? 1 : 0),
                      (std::string(mouse ? "a key reaches the focus object" : "with the mouse off no key does") + ": " +
                       Sequence(from))
                          .c_str());
    }
    eye->useMouse = true;

    // The stick: 0.8 steps at most four times a second, 0.7 never.
    button->AddComponent<UIKeyNavigation>()->startsSelected = true;
    // Takes the focus away again. The steps can then reach the button only if its navigation
    // component brings the focus back.
    UICamera::controller->current = nullptr;
    static float stick = 0;
    // Only the vertical axis gets the test's value. Other axes read 0, so the steps seen can only
    // be vertical.
    UICamera::GetAxis = UICamera::GetAxisFunc::FromLambda([](System::String* name) {
        return name->ToUTF8() == LudraLiterals::kInputVerticalAxis ? stick : 0.0f;
    });
    for (const float value : {0.7f, 0.8f})
    {
        stick = value;
        from = Events().Count();
        const float began = RealTime::get_time();
        harness.RunUntil([&] { return RealTime::get_time() >= began + 1.0f; }, "a second passes", 200);
        std::vector<float> times;
        // The prefix "Button OnNavigate 273 " is 22 characters long: 6 + 1 + 10 + 1 + 3 + 1. What
        // follows from index 22 is the time that Target wrote.
        for (int i = from; i < Events().Count(); ++i)
            if (std::string(Events().Text(i)).starts_with("Button OnNavigate 273 "))
                times.push_back(std::stof(std::string(Events().Text(i)).substr(22)));
        bool spaced = true;
        // The tolerance covers the rounding of the times, which went through text with six
        // decimals.
        for (size_t i = 1; i < times.size(); ++i)
            spaced = spaced && times[i] - times[i - 1] >= 0.25f - 1e-4f;
        // At 0.7 no step is allowed. At 0.8 one second holds steps at about 0, 0.25, 0.5, 0.75 and
        // perhaps 1.0, so 4 or 5, depending on how the frames fall. The conditions joined by &&
        // all belong to the second branch.
        const bool expected = value < 0.75f ? times.empty() : times.size() >= 4 && times.size() <= 5 && spaced;
        harness.Check(expected, ("the stick at " + std::to_string(value) + ": " + std::to_string(times.size()) +
                                 " steps up")
                                    .c_str());
    }
    stick = 0;
    return harness.Finish();
}

// --- The event listener.

int RunListener()
{
    ScreenHarness& harness = Start();
    NewInputCamera("Eye", 0);
    GameObject* button = NewTarget("Button", 0, 0, 100, 100);
    harness.RunFrames(2);
    UIEventListener* listener = UIEventListener::Get(button);
    // The count of components is checked too, since Get could return the first listener and still
    // have added another.
    harness.Check(Same(UIEventListener::Get(button), listener) && button->GetComponents<UIEventListener>()->m_Length == 1,
                  "Get returns the listener already there");
    gHeard = Heard{};
    // Captures the button by value, so each callback below can keep its own copy. It reports a
    // wrong object through the flag and leaves the counting to the caller.
    auto own = [button](GameObject* go) {
        if (!Same(go, button))
            gHeard.firstIsOwn = false;
    };
    listener->onClick = UIEventListener::VoidDelegate::FromLambda([own](GameObject* go) { own(go), ++gHeard.click; });
    listener->onPress = UIEventListener::BoolDelegate::FromLambda([own](GameObject* go, bool) { own(go), ++gHeard.press; });
    listener->onHover = UIEventListener::BoolDelegate::FromLambda([own](GameObject* go, bool) { own(go), ++gHeard.hover; });
    listener->onDrag =
        UIEventListener::VectorDelegate::FromLambda([own](GameObject* go, Vector2) { own(go), ++gHeard.drag; });
    listener->onDragStart = UIEventListener::VoidDelegate::FromLambda([own](GameObject* go) { own(go), ++gHeard.dragStart; });
    listener->onDragEnd = UIEventListener::VoidDelegate::FromLambda([own](GameObject* go) { own(go), ++gHeard.dragEnd; });
    // The expected dropped object is read from the generic handler, which is set to the argument a
    // few lines below. That assignment has to stay ahead of the first OnDrop.
    listener->onDrop = UIEventListener::ObjectDelegate::FromLambda([own](GameObject* go, GameObject* dropped) {
        own(go), ++gHeard.drop;
        if (!Same(dropped, UICamera::get_genericEventHandler()))
            gHeard.firstIsOwn = false;
    });
    listener->onKey = UIEventListener::KeyCodeDelegate::FromLambda([own](GameObject* go, KeyCode) { own(go), ++gHeard.key; });

    // Each message with the collider on and off: only the drags pass while it is off.
    auto* argument = Kelto::New<GameObject>(Kelto::Str("Dropped"));
    // The argument object carries no script, so the copies it receives as generic handler have no
    // effect on the counters.
    UICamera::set_genericEventHandler(argument);
    struct Message
    {
        const char* name;
        System::Object* value;
        // A pointer to member names the counter that a message should raise, so one loop can serve
        // all eight messages.
        int Heard::*counter;
        bool passesOff;
    };
    const Message messages[] = {
        {"OnClick", nullptr, &Heard::click, false},
        {"OnPress", Kelto::Box(true), &Heard::press, false},
        {"OnHover", Kelto::Box(false), &Heard::hover, false},
        {"OnKey", Kelto::Box(KeyCode::A), &Heard::key, false},
        {"OnDrop", argument, &Heard::drop, false},
        {"OnDragStart", nullptr, &Heard::dragStart, true},
        {"OnDrag", Kelto::Box(Vector2(1, 2)), &Heard::drag, true},
        {"OnDragEnd", nullptr, &Heard::dragEnd, true},
    };
    for (const bool on : {true, false})
    {
        // The collider is switched off but the object stays active, so Notify still delivers.
        // Whether a callback runs is then the listener's decision.
        button->GetComponent<LudraEngine::Collider>()->set_enabled(on);
        for (const Message& m : messages)
        {
            const int before = gHeard.*m.counter;
            UICamera::Notify(button, Kelto::Str(m.name), m.value);
            // Exactly one more than before: a callback run twice fails just as one that did not
            // run when it should.
            const bool heard = gHeard.*m.counter == before + 1;
            harness.Check(heard == (on || m.passesOff),
                          (std::string(m.name) + (on ? " with the collider on" : " with it off") +
                           (heard ? " reached" : " did not reach") + " its callback")
                              .c_str());
        }
    }
    UICamera::set_genericEventHandler(nullptr);
    harness.Check(gHeard.firstIsOwn, "callbacks get the listener's object first, the dropped one second");

    // Through the input: a drag that outlives its collider still moves and ends.
    button->GetComponent<LudraEngine::Collider>()->set_enabled(true);
    // Counts from the direct sends are dropped here, after the flag for the first argument has
    // been checked.
    gHeard = Heard{};
    // The same finger id, 7, runs through press, moves and release, which makes them one touch.
    harness.Press(7, 230, 160);
    harness.RunFrames(1);
    // Moves 50 pixels, past the 40 a touch needs, to 280, which is still on the button. The drag
    // is thus under way before the collider goes.
    harness.Move(7, 280, 160);
    harness.RunFrames(1);
    const int dragsBefore = gHeard.drag;
    button->GetComponent<LudraEngine::Collider>()->set_enabled(false);
    harness.Move(7, 300, 160);
    harness.RunFrames(1);
    harness.Release(7, 300, 160);
    harness.RunFrames(1);
    // Drag counts are compared with the value taken before the collider was switched off: at least
    // one drag came before it and at least one more after it.
    harness.Check(gHeard.dragStart == 1 && dragsBefore >= 1 && gHeard.drag > dragsBefore && gHeard.dragEnd == 1 &&
                      gHeard.click == 0,
                  "the drag goes on and ends after the collider was switched off, and nothing clicks");
    return harness.Finish();
}

// --- End to end: a button prefab with an atlas sprite under a root and camera.

constexpr const char* kButtonScreen =
    "bundle ui\n"
    "object 2 GameObject\nset name Root\nset active 1\nref component 3\nref component 4\nref component 5\n"
    "object 3 Transform\n"
    "behaviour 4 Vask.dll vask.widgets UIRoot\n"
    "behaviour 5 Vask.dll vask.widgets UIPanel\n"
    "object 6 GameObject\nset name Camera\nset active 1\nref component 7\nref component 8\nref component 9\n"
    "object 7 Transform\nref parent 3\n"
    "object 8 Camera\nset orthographic 1\nset orthographicSize 1\nset clipPlanes -10 10\nset clearFlags 2\n"
    "behaviour 9 Vask.dll vask.widgets UICamera\n"
    "object 10 GameObject\nset name Atlas\nset active 1\nref component 11\nref component 12\n"
    "object 11 Transform\nref parent 3\n"
    "behaviour 12 Vask.dll vask.widgets UIAtlas\nfield material ref 31 Material\n"
    "field mSprites list UISpriteData\n"
    "item\nfield name string button\nfield x int 0\nfield y int 0\nfield width int 40\nfield height int 40\n"
    "field borderLeft int 10\nfield borderRight int 10\nfield borderTop int 10\nfield borderBottom int 10\n"
    "item\nfield name string other\nfield x int 64\nfield y int 0\nfield width int 32\nfield height int 32\n"
    "field borderLeft int 0\nfield borderRight int 0\nfield borderTop int 0\nfield borderBottom int 0\n"
    "end\nfield mPixelSize float 1\n"
    "object 13 GameObject\nset name OK\nset active 1\nref component 14\nref component 15\nref component 16\n"
    "ref component 17\n"
    "object 14 Transform\nref parent 3\n"
    "object 15 BoxCollider\nset size 120 60 1\n"
    "behaviour 16 Vask.dll vask.widgets UISprite\nfield mWidth int 120\nfield mHeight int 60\nfield mDepth int 1\n"
    "field mType int 1\nfield mAtlas ref 12 UIAtlas\nfield mSpriteName string button\n"
    "behaviour 17 Vask.dll vask.widgets UIEventListener\n"
    "object 30 Shader\nset builtin Wexo-Transparent-Colored.shader\n"
    "object 31 Material\nset name Atlas\nref shader 30\nref texture 32\n"
    "object 32 Texture2D\nset solid 256 256 255 255 255 255\n"
    "asset Assets/UI/Button.prefab 2\n";

// Takes the whole path from loading to drawing: prefab, root, camera, atlas sprite and listener
// all come from the bundle text, and only the click callback is attached in code.
int RunButtonTap()
{
    ScreenHarness& harness = Start(kButtonScreen);
    GameObject* screen = harness.Instantiate("ui", "Assets/UI/Button.prefab");
    harness.RunFrames(3);
    GameObject* ok = GameObject::Find(Kelto::Str("OK"));
    harness.Check(screen != nullptr && ok != nullptr, "the prefab is on screen");
    // The failed check is already recorded; going on would follow a null object.
    if (ok == nullptr)
        return harness.Finish();
    gHeard = Heard{};
    // The prefab already holds a listener on this object, so Get hands that one back and the
    // callback sits on the loaded component.
    UIEventListener::Get(ok)->onClick = UIEventListener::VoidDelegate::FromLambda([](GameObject*) {
        ++gHeard.click;
        gHeard.clickFrame = LudraEngine::Time::get_frameCount();
    });
    const int from = Events().Count();
    harness.Tap(240, 160);
    harness.RunFrames(2);
    const int release = Events().FindStarting("input release ", from);
    // Compares the frame noted inside the callback with the frame logged for the release, so a
    // click that comes a frame late fails even though it is counted.
    harness.Check(gHeard.click == 1 && release >= 0 && gHeard.clickFrame == Events().Frame(release),
                  ("the tap clicks once, in the frame that delivers the release (" + std::to_string(gHeard.clickFrame) +
                   ")")
                      .c_str());
    // A sliced sprite is drawn as nine cells, four corners, four sides and the middle, with four
    // vertices each: 9 x 4 = 36.
    bool sliced = false;
    for (int i = 0; i < DrawCalls().Count(); ++i)
        sliced = sliced || std::string(DrawCalls().Text(i)).find("vertices=36 ") != std::string::npos;
    harness.Check(sliced, "the sliced sprite's 36 vertices are drawn");
    if (!sliced)
    {
        // Lists the draw calls when the check fails, to show what was drawn instead.
        DrawCalls().Print();
    }
    return harness.Finish();
}
}  // namespace cameratest

namespace cameratest
{
// --- End to end in 2D: a box dropped onto an edge floor, a 2D button under
// a UI_2D input camera tapped through the shell, and a 2D collider under a
// plain camera hearing the mouse messages.

// The plain camera (layer 0) sees the Sprite at the screen's centre; the
// input camera (layer 5 only, an orthographic view 3 x 2 units around
// x = 100) puts the Button under screen point (120, 160); the box falls far
// from both.
constexpr const char* kScene2D =
    "object 2 GameObject\nset name Eye\nset active 1\nref component 3\nref component 4\n"
    "object 3 Transform\nset position 0 0 -10\n"
    "object 4 Camera\nset cullingMask 1\n"
    "object 5 GameObject\nset name Sprite\nset active 1\nref component 6\nref component 7\nref component 8\n"
    "object 6 Transform\n"
    "object 7 BoxCollider2D\nset size 2 2\n"
    "behaviour 8 Vask.dll Tests EventRecorder\n"
    "object 10 GameObject\nset name UIEye\nset layer 5\nset active 1\nref component 11\nref component 12\n"
    "ref component 13\n"
    "object 11 Transform\nset position 100 0 -10\n"
    "object 12 Camera\nset orthographic 1\nset orthographicSize 1\nset clipPlanes 1 100\nset cullingMask 32\n"
    "set clearFlags 3\nset depth 1\n"
    "behaviour 13 Vask.dll vask.widgets UICamera\nfield eventType int 3\n"
    "object 14 GameObject\nset name Button\nset layer 5\nset active 1\nref component 15\nref component 16\n"
    "ref component 17\n"
    "object 15 Transform\nset position 99.25 0 0\n"
    "object 16 BoxCollider2D\nset size 0.5 0.5\nset isTrigger 1\n"
    "behaviour 17 Vask.dll Tests Target\n"
    "object 20 GameObject\nset name Floor\nset active 1\nref component 21\nref component 22\n"
    "object 21 Transform\nset position 50 0 0\n"
    "object 22 EdgeCollider2D\nset points -5 0 5 0\n"
    "object 23 GameObject\nset name Box\nset active 1\nref component 24\nref component 25\nref component 26\n"
    "object 24 Transform\nset position 50 3 0\n"
    "object 25 Rigidbody2D\n"
    "object 26 BoxCollider2D\n";

// Sets up its own options rather than calling Start, because the byte order of the player's
// content is a parameter here.
int RunScene2D(bool bigEndian)
{
    ScreenHarnessOptions options;
    options.player.bigEndian = bigEndian;
    options.classes = [] {
        Kelto::ClassOf<UICamera>();
        Kelto::ClassOf<Target>();
    };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(kScene2D);
    harness.Launch();
    // The box is the one object with a 2D rigid body; the floor has just a collider. Any other
    // number of bodies counts as not asleep.
    const auto asleep = [&harness] {
        const std::vector<ScreenHarness::Body2D> bodies = harness.Bodies2D();
        return bodies.size() == 1 && bodies[0].sleeping;
    };
    // Also stops at 3 s of game time, so a box that stays awake is reported by the checks below
    // and not by the limit of 600.
    harness.RunUntil([&] { return asleep() || LudraEngine::Time::get_time() >= 3.0f; },
                     "the box asleep or 3 s of fixed steps", 600);
    const std::vector<ScreenHarness::Body2D> bodies = harness.Bodies2D();
    harness.Check(asleep() && LudraEngine::Time::get_time() < 3.0f, "the box sleeps within 3 s");
    // The box falls from y 3 onto a floor at y 0. With its default size of one unit, its centre
    // comes to rest half a unit above the floor.
    harness.Check(bodies.size() == 1 && std::fabs(bodies[0].y - 0.5f) < 0.05f, "the box rests on the floor at y 0.5");

    const int first = Events().Count();
    // The input camera shows 2 units over 320 pixels, 160 pixels to a unit. Pixel 120 lies 120
    // left of the middle, so 0.75 units left of x 100, which is the button's 99.25.
    harness.Tap(120, 160);
    harness.RunFrames(2);
    // The count covers the whole log and the search starts at this tap. Together they show that
    // the one click came from this tap and not from earlier frames.
    harness.Check(Events().CountOf("Button OnClick") == 1 && Events().Find("Button OnClick", first) >= 0,
                  "the tap clicks the 2D button once");
    harness.Check(Events().Find("Sprite OnMouseDown", first) < 0, "the button's tap leaves the sprite alone");

    const int second = Events().Count();
    // The screen's centre is x 100 for the input camera, while the button ends at 99.5, so this
    // tap passes it by.
    harness.Tap(240, 160);
    harness.RunFrames(2);
    const int down = Events().Find("Sprite OnMouseDown", second);
    const int up = Events().Find("Sprite OnMouseUpAsButton", second);
    // Both values are positions in the log. A missing release gives a negative one, which cannot
    // be greater than `down`, so that case fails too.
    harness.Check(down >= 0 && up > down, "the sprite hears the press, then the release as a button");
    harness.Check(Events().CountOf("Button OnClick") == 1, "the sprite's tap leaves the button alone");
    return harness.Finish();
}
}  // namespace cameratest

TEST(Physics2DWidgetScene, HeadlessPlayerDropsABoxAndTapsA2DWidget)
{
    // In this style the child process runs the test binary afresh instead of continuing from a
    // fork, so each player starts with clean static state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Builds and runs the same scene in both byte orders, each in its own process. The flag is
    // added to the failure message to tell them apart.
    for (bool bigEndian : {false, true})
        EXPECT_EXIT(std::exit(cameratest::RunScene2D(bigEndian)), ::testing::ExitedWithCode(0), "") << bigEndian;
}

namespace
{
// Runs a scenario in a child process and takes its return value as the exit code. The static state
// that scenarios leave behind, such as handlers, replaced input sources and counters, thus cannot
// reach the next one.
#define CAMERA_SCENARIO(Name_, Run_)                                                  \
    TEST(UICamera, Name_)                                                             \
    {                                                                                 \
        GTEST_FLAG_SET(death_test_style, "threadsafe");                               \
        EXPECT_EXIT(std::exit(cameratest::Run_()), ::testing::ExitedWithCode(0), ""); \
    }

// A new scenario needs a line here as well as its Run function; without one it is compiled but not
// run.
CAMERA_SCENARIO(RayCastsTakeTheHighestVisibleDepthThroughTheCamerasInDepthOrder, RunRaycasts)
CAMERA_SCENARIO(TwoDCastsFindRootBodiesAndWidgetsGetTwoDTriggersOfTheirSize, RunRaycasts2D)
CAMERA_SCENARIO(TouchesClickDragSlideOffDropAndHoldFrameByFrame, RunTouches)
CAMERA_SCENARIO(TheMouseDragsClicksAndDoubleClicksKeysNeedTheMouseAndTheStickRepeatsQuarterly, RunMouseKeysAndStick)
CAMERA_SCENARIO(TheListenerForwardsToItsObjectAndLetsOnlyDragsPastADisabledCollider, RunListener)
CAMERA_SCENARIO(AButtonPrefabTappedEndToEndClicksOnceAndDrawsItsSlicedSprite, RunButtonTap)
CAMERA_SCENARIO(SendsReachActiveObjectsAndTheTrackedObjectsFollowTheirSetters, RunSendsAndTrackedObjects)
CAMERA_SCENARIO(ReplacedSourcesGiveTouchesAndKeysSingleTouchAndKeypadEnter, RunCustomSources)
}  // namespace
