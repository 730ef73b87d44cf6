// Scroll views on the engine's frames (each scenario in a player of its
// own): the edge of the restriction, the bars' arithmetic, fading, the owner
// of a drag, older stored axes, centring on a child with paging, and a
// scroll-view prefab dragged end to end through the shell's touches.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "LudraEngine/Camera.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/Vector4.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/interaction/UIDragScrollView.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/interaction/UISlider.h"
#include "vask/widgets/interaction/UIWrapContent.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/render/UIRoot.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/tween/SpringPosition.h"

using namespace vask::widgets;
using LudraEngine::Bounds;
using LudraEngine::GameObject;
using LudraEngine::Transform;
using LudraEngine::Vector2;
using LudraEngine::Vector3;
using LudraEngine::Vector4;

namespace scrolltest
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// A view whose content bounds are given, and whose drag owner can be read.
class FixedScrollView : public UIScrollView
{
    KELTO_SCRIPT_CLASS(UIScrollView)
public:
    // Returned as it stands, so it does not follow the content when the view moves. A scenario
    // that needs other bounds assigns a new box.
    KELTO_MEMBER(Bounds, fixed);
    KELTO_METHOD_DECL(Bounds, get_bounds, ()) override { return fixed; }
    // mDragID is protected in the base class, so this subclass is what lets a scenario read it.
    // The value is -10 while no touch owns the drag.
    int32_t DragOwner() const { return mDragID; }
};
}  // namespace scrolltest
KELTO_DEFINE_NAMED(scrolltest::FixedScrollView, "Tests", "FixedScrollView")

namespace scrolltest
{
// Prepares and launches the player and hands back the harness that every scenario then drives.
// Bundle text has to be built before the launch; with a null content that step is skipped and the
// scenario creates its objects in code.
ScreenHarness& Start(const char* content = nullptr)
{
    ScreenHarnessOptions options;
    // ClassOf is called here for the script classes that bundle text names only as strings, such
    // as UIRoot or UIGrid, along with others the scenarios add in code. A new class used in a
    // bundle belongs in this list too.
    options.classes = [] {
        Kelto::ClassOf<FixedScrollView>();
        Kelto::ClassOf<UIScrollView>();
        Kelto::ClassOf<UIDragScrollView>();
        Kelto::ClassOf<UICenterOnChild>();
        Kelto::ClassOf<UICenterOnClick>();
        Kelto::ClassOf<UIScrollBar>();
        Kelto::ClassOf<UIProgressBar>();
        Kelto::ClassOf<UIGrid>();
        Kelto::ClassOf<UIPanel>();
        Kelto::ClassOf<UIRoot>();
        Kelto::ClassOf<UICamera>();
        Kelto::ClassOf<UIWidget>();
        Kelto::ClassOf<SpringPanel>();
    };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    if (content != nullptr)
        harness.Build(content);
    harness.Launch();
    return harness;
}

// The comparison is strict and the tolerance absolute, not relative. A NaN on either side compares
// false and so fails the check.
bool Near(float a, float b, float tolerance = 1e-4f)
{
    return std::fabs(a - b) < tolerance;
}

// Takes the lower left corner first, then the upper right, both at z 0: Box(-50, -50, 50, 50) is a
// 100 x 100 square around the origin.
Bounds Box(float minX, float minY, float maxX, float maxY)
{
    Bounds b;
    b.SetMinMax(Vector3(minX, minY, 0), Vector3(maxX, maxY, 0));
    return b;
}

// A fixed view on a panel clipping (0, 0, w, 100).
FixedScrollView* NewView(const char* name, float w = 100)
{
    // The clip region holds a centre and a size, so (0, 0, 100, 100) spans -50 to 50 on both axes.
    // The default content box is that same square and fits exactly; scenarios replace it to create
    // overflow. The panel is added before the view, so it is already on the object when the view
    // arrives.
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    auto* panel = go->AddComponent<UIPanel>();
    panel->set_baseClipRegion(Vector4(0, 0, w, 100));
    auto* view = go->AddComponent<FixedScrollView>();
    view->fixed = Box(-50, -50, 50, 50);
    return view;
}

// A scroll bar whose foreground is a 100 x 10 widget on a child.
UIScrollBar* NewBar(const char* name)
{
    // The bar is not tied to a view here. The caller assigns it to horizontalScrollBar or
    // verticalScrollBar, and the same builder serves both.
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    auto* fg = Kelto::New<GameObject>(Kelto::Str("Foreground"));
    fg->get_transform()->set_parent(go->get_transform());
    auto* widget = fg->AddComponent<UIWidget>();
    widget->set_width(100);
    widget->set_height(10);
    auto* bar = go->AddComponent<UIScrollBar>();
    bar->set_foregroundWidget(widget);
    return bar;
}

// Runs the limit cases one after another in a single player, each on a view with its own name, and
// returns the harness's result as the process's exit code.
int RunLimits()
{
    ScreenHarness& harness = Start();
    // Offsets of exactly representable eighteenth-power fractions whose
    // squared length is 0.1 in single precision.
    const float x = 54441.0f / 262144.0f;
    // The offsets are about 0.2077 and 0.2385, whose squares 0.0431 and 0.0569 add up to 0.1. Both
    // numerators fit a float's 24-bit mantissa, so dividing by a power of two loses nothing.
    const float y = 62515.0f / 262144.0f;
    FixedScrollView* view = NewView("Edge");
    harness.RunFrames(1);
    // Compared with == on purpose: if the sum rounded to a neighbour of 0.1, the next two checks
    // would no longer sit on either side of the limit.
    harness.Check(Vector3(x, y, 0).get_sqrMagnitude() == 0.1f, "the premise: the offset's squared length is 0.1");
    // A 50 x 50 box that sticks out of the window by x on the left and by y at the bottom, so the
    // correction wanted is (x, y).
    view->fixed = Box(-50 - x, -50 - y, -x, -y);
    // The restriction is asked for as instant, so the position can be read straight after the call
    // without running a frame.
    harness.Check(!view->RestrictWithinBounds(true) && view->get_transform()->get_localPosition().x == 0,
                  "a constrain offset of squared length 0.1 is not corrected");
    // One more in the numerator lifts the squared length to about 0.1000016, just over the limit.
    // The content then moves right by the whole overhang, and since x2 is exact and the view stood
    // at 0, the position can be compared with ==.
    const float x2 = 54442.0f / 262144.0f;
    view->fixed = Box(-50 - x2, -50 - y, -x2, -y);
    harness.Check(view->RestrictWithinBounds(true) && view->get_transform()->get_localPosition().x == x2,
                  "one step further it is");

    // Bars: a 101-wide clip counts as 100; content from -100 to 300.
    FixedScrollView* wide = NewView("Wide", 101);
    UIScrollBar* h = NewBar("H");
    wide->horizontalScrollBar = h;
    // The content is 400 wide and the window reaches from -50 to 50, so 50 is hidden on the left
    // and 250 on the right. The bar's size is 100 / 400 = 0.25 and its value 50 / 300, about
    // 0.1667. A width of 101 would give 49.5 / 299, about 0.1656, which Near's default tolerance
    // tells apart.
    wide->fixed = Box(-100, -50, 300, 50);
    harness.RunFrames(1);
    // The bar's first notification placed the content at its value: back to the start.
    wide->get_panel()->set_clipOffset(Vector2(0, 0));
    wide->UpdateScrollbars(false);
    harness.Check(h->get_barSize() == 0.25f && Near(h->get_value(), 1.0f / 6.0f),
                  ("clip width 101 is measured as 100: size " + std::to_string(h->get_barSize())).c_str());

    // Content that fills the view exactly: no overflow on either bar.
    FixedScrollView* fits = NewView("Fits");
    // The view keeps NewView's default box, the same square as its window, so the overflow is 0 on
    // both axes.
    UIScrollBar* fh = NewBar("FH");
    UIScrollBar* fv = NewBar("FV");
    fits->horizontalScrollBar = fh;
    fits->verticalScrollBar = fv;
    // Both bars start halfway, so the expected end values of 1 and 0 can only come from an update
    // and not from a value left untouched.
    fh->set_value(0.5f);
    fv->set_value(0.5f);
    harness.RunFrames(1);
    fits->get_panel()->set_clipOffset(Vector2(0, 0));
    fits->UpdateScrollbars(false);
    harness.Check(fh->get_value() == 1 && fv->get_value() == 0 && fh->get_barSize() == 1,
                  "overflow of 0.001 or less: horizontal 1, vertical 0");

    // Bars shown while dragging fade in at 6 a second and out at 3.
    wide->showScrollBars = UIScrollView::ShowCondition::WhenDragging;
    // The first frame after this is not measured; it gives the alpha room. With frames of equal
    // length, two frames of fading out at 3 a second take off as much as one frame of fading in at
    // 6 puts back. After a single frame out, the rise would run past 1 and the second rate could
    // not be measured.
    h->set_alpha(1);
    harness.RunFrames(1);
    float before = h->get_alpha();
    harness.RunFrames(1);
    // The change is divided by the length of the frame that caused it, so the delta has to be read
    // before another frame runs.
    const float outRate = (before - h->get_alpha()) / RealTime::get_deltaTime();
    // Momentum stands in for a drag: the view is not pressed, yet under WhenDragging a moving view
    // is expected to bring its bars back. The setter also marks the view as needing to move.
    wide->set_currentMomentum(Vector3(1, 0, 0));
    before = h->get_alpha();
    harness.RunFrames(1);
    const float inRate = (h->get_alpha() - before) / RealTime::get_deltaTime();
    harness.Check(Near(outRate, 3, 1e-2f) && Near(inRate, 6, 1e-2f),
                  ("fades at " + std::to_string(outRate) + " and " + std::to_string(inRate)).c_str());

    // Only the touch that owns the drag ends it.
    FixedScrollView* owned = NewView("Owned");
    // The content reaches 200 past the window's right edge, so there is something to scroll.
    owned->fixed = Box(-50, -50, 250, 50);
    harness.RunFrames(1);
    auto* camGo = Kelto::New<GameObject>(Kelto::Str("Camera"));
    camGo->get_transform()->set_position(Vector3(0, 0, -100));
    auto* cam = camGo->AddComponent<LudraEngine::Camera>();
    cam->set_orthographic(true);
    // No UICamera component runs in this scenario, so the current camera, touch, touch id and
    // scheme that the view works from are put into the statics by hand.
    UICamera::currentCamera = cam;
    auto* touch = Kelto::New<UICamera::MouseOrTouch>();
    touch->pos = Vector2(200, 100);
    UICamera::currentTouch = touch;
    // Touch 1 presses and drags and becomes the owner. The id is then switched to 2 for a release
    // that must leave the owner at 1, and back to 1 for the release that sets it to -10. Only the
    // id changes; the touch object stays the same.
    UICamera::currentTouchID = 1;
    UICamera::set_currentScheme(UICamera::ControlScheme::Touch);
    owned->Press(true);
    owned->Drag();
    UICamera::currentTouchID = 2;
    owned->Press(false);
    // Read between the two releases, because after the second one the owner is -10 whether or not
    // the first was ignored.
    const bool kept = owned->DragOwner() == 1;
    UICamera::currentTouchID = 1;
    owned->Press(false);
    harness.Check(kept && owned->DragOwner() == -10, "a release by another touch keeps the drag's owner");
    // The touch was made by hand, so it is taken out of the static before the harness finishes.
    UICamera::currentTouch = nullptr;
    return harness.Finish();
}

// --- Centring: seven children 100 apart, the fourth in the window's middle.

int RunCentring()
{
    ScreenHarness& harness = Start();
    FixedScrollView* view = NewView("Pages");
    // Seven pages of 100 make 700, centred on the origin like the children below.
    view->fixed = Box(-350, -50, 350, 50);
    auto* items = Kelto::New<GameObject>(Kelto::Str("Items"));
    items->get_transform()->set_parent(view->get_transform());
    Transform* child[7];
    for (int i = 0; i < 7; ++i)
    {
        auto* go = Kelto::New<GameObject>(Kelto::Str(("Page" + std::to_string(i)).c_str()));
        go->get_transform()->set_parent(items->get_transform());
        // The children stand at -300, -200 and so on up to 300, which puts index 3 at 0, the
        // middle of the window.
        go->get_transform()->set_localPosition(Vector3(100.0f * i - 300.0f, 0, 0));
        child[i] = go->get_transform();
    }
    // Added to the children's parent and not to the view. After the first frame the component has
    // to have found the view above it and entered itself in centerOnChild, which the check below
    // confirms.
    auto* centre = items->AddComponent<UICenterOnChild>();
    centre->nextPageThreshold = 100;
    harness.RunFrames(1);
    harness.Check(Same(centre->get_centeredObject(), child[3]->get_gameObject()) && Same(view->centerOnChild.Get(), centre),
                  "the child in the middle is centred at start");

    // The rotated total travel of the current touch decides the page.
    struct Case
    {
        float travel;
        int page;
    };
    // The threshold is 100. A travel of 150 to the right passes it and pulls in the previous page,
    // 2; 150 to the left brings the next, 4; 80 falls short, so page 3 stays.
    const Case cases[] = {{150, 2}, {-150, 4}, {80, 3}};
    auto* touch = Kelto::New<UICamera::MouseOrTouch>();
    UICamera::currentTouch = touch;
    for (const Case& c : cases)
    {
        // Puts page 3 back as the centred child, so that each case starts from the same page and
        // not from the result of the one before. No frame runs inside the loop.
        centre->CenterOn(child[3]);
        touch->totalDelta = Vector2(c.travel, 0);
        centre->Recenter();
        harness.Check(Same(centre->get_centeredObject(), child[c.page]->get_gameObject()),
                      ("a drag of " + std::to_string(c.travel) + " centres page " + std::to_string(c.page)).c_str());
    }
    // At the ends paging stays, unless a recycling list wraps it round.
    auto atEnds = [&](const char* what) {
        std::string seen;
        // The first and the last page are tried in turn, and the names they end on are collected
        // into one string, each followed by a space.
        for (int at : {0, 6})
        {
            // The end child in the window's middle.
            for (int i = 0; i < 7; ++i)
                child[i]->set_localPosition(Vector3(100.0f * (i - at), 0, 0));
            // The end child has just been placed at 0: for index 6, child 0 stands at -600 and
            // child 6 in the middle. Making it the centred child gives paging its starting point.
            centre->CenterOn(child[at]);
            // Each travel passes the threshold of 100 and points off the list: to the right on the
            // first page, where no previous one exists, and to the left on the last.
            touch->totalDelta = Vector2(at == 0 ? 150.0f : -150.0f, 0);
            centre->Recenter();
            seen += centre->get_centeredObject()->get_name()->ToUTF8() + " ";
        }
        return seen + what;
    };
    // Has to run before the wrapping component is added, since the second run differs from this
    // one only by its presence.
    const std::string stays = atEnds("without wrapping");
    UIWrapContent* wrap = items->AddComponent<UIWrapContent>();
    wrap->set_enabled(false);  // never started: the children keep their places
    const std::string wraps = atEnds("with wrapping");
    harness.Check(stays == "Page0 Page6 without wrapping" && wraps == "Page6 Page0 with wrapping",
                  ("paging past the ends: " + stays + ", " + wraps).c_str());
    // Removed at once and not at the end of the frame, because the tie below is decided in this
    // same frame and must not see a wrapping list.
    LudraEngine::Object::DestroyImmediate(wrap);
    UICamera::currentTouch = nullptr;

    // Two candidates at the same distance: the earlier one wins.
    for (int i = 0; i < 7; ++i)
        child[i]->get_gameObject()->SetActive(i == 2 || i == 3);
    // The only two active children stand 40 to either side of the middle. With no current touch
    // there is no travel to page by, so distance alone decides, and equal distances leave it to
    // the order of the children.
    child[2]->set_localPosition(Vector3(-40, 0, 0));
    child[3]->set_localPosition(Vector3(40, 0, 0));
    centre->nextPageThreshold = 0;
    centre->Recenter();
    harness.Check(Same(centre->get_centeredObject(), child[2]->get_gameObject()), "a tie centres the earlier child");
    // The spring switching itself off is the sign of arrival. It is looked up on each poll without
    // a null test, so Recenter must already have put one on the view.
    harness.RunUntil([&] { return !view->GetComponent<SpringPanel>()->get_enabled(); }, "the panel arrives", 600);
    // The chosen child sits at -40 inside the view, so the view itself has to come to rest at 40
    // to bring it to the middle.
    harness.Check(Near(view->get_transform()->get_localPosition().x, 40, 1e-3f),
                  "the panel springs until the child sits in the middle");
    return harness.Finish();
}

// --- End to end: a scroll-view prefab under a root and its input camera.
// The view clips 200 x 100 around the screen's centre; a grid of seven
// 50-wide items 60 apart starts at its left edge; two scroll bars.

std::string Item(int id)
{
    // Takes up five ids from the one given: the object, its transform, a collider, the widget and
    // the drag component. Callers have to space their ids by at least that much. The transform
    // hangs under 21, the grid's, and has no position of its own because the grid lays the items
    // out.
    const std::string n = std::to_string(id);
    return "object " + n + " GameObject\nset name Item" + n + "\nset active 1\nref component " + std::to_string(id + 1) +
           "\nref component " + std::to_string(id + 2) + "\nref component " + std::to_string(id + 3) +
           "\nref component " + std::to_string(id + 4) + "\nobject " + std::to_string(id + 1) +
           " Transform\nref parent 21\nobject " + std::to_string(id + 2) + " BoxCollider\nset size 50 50 1\n" +
           "behaviour " + std::to_string(id + 3) +
           " Vask.dll vask.widgets UIWidget\nfield mWidth int 50\nfield mHeight int 50\nfield mDepth int 1\n" +
           "behaviour " + std::to_string(id + 4) + " Vask.dll vask.widgets UIDragScrollView\n";
}

std::string Bar(int id, const char* name, float y)
{
    // Takes up six ids: the bar's object, transform and UIScrollBar, then the thumb's object,
    // transform and widget. For 100 the scroll bar is 102 and its thumb's widget 105. The bar
    // hangs under the root's transform and not the view's, so it stays in place while the content
    // slides.
    const std::string n = std::to_string(id);
    return "object " + n + " GameObject\nset name " + name + "\nset active 1\nref component " + std::to_string(id + 1) +
           "\nref component " + std::to_string(id + 2) + "\nobject " + std::to_string(id + 1) +
           " Transform\nref parent 3\nset position 0 " + std::to_string(y) + " 0\n" + "behaviour " +
           std::to_string(id + 2) + " Vask.dll vask.widgets UIScrollBar\nfield mValue float 0\nfield mFG ref " +
           std::to_string(id + 5) + " UIWidget\n" + "object " + std::to_string(id + 3) +
           " GameObject\nset name " + name + "Thumb\nset active 1\nref component " + std::to_string(id + 4) +
           "\nref component " + std::to_string(id + 5) + "\nobject " + std::to_string(id + 4) + " Transform\nref parent " +
           std::to_string(id + 1) + "\nbehaviour " + std::to_string(id + 5) +
           " Vask.dll vask.widgets UIWidget\nfield mWidth int 200\nfield mHeight int 10\nfield mDepth int 2\n";
}

std::string ScrollScreen()
{
    // The grid starts at -75, so its first 50-wide item spans -100 to -50 and touches the left
    // edge of the 200-wide window. The view's bar references 102 and 112 have to agree with the
    // ids that Bar hands out below.
    std::string s =
        "bundle ui\n"
        "object 2 GameObject\nset name Root\nset active 1\nref component 3\nref component 4\n"
        "object 3 Transform\n"
        "behaviour 4 Vask.dll vask.widgets UIRoot\n"
        "object 6 GameObject\nset name Camera\nset active 1\nref component 7\nref component 8\nref component 9\n"
        "object 7 Transform\nref parent 3\n"
        "object 8 Camera\nset orthographic 1\nset orthographicSize 1\nset clipPlanes -10 10\nset clearFlags 2\n"
        "behaviour 9 Vask.dll vask.widgets UICamera\n"
        "object 10 GameObject\nset name View\nset active 1\nref component 11\nref component 12\nref component 13\n"
        "object 11 Transform\nref parent 3\n"
        "behaviour 12 Vask.dll vask.widgets UIPanel\nfield mClipping int 3\nfield mClipRange vector4 0 0 200 100\n"
        "field mClipSoftness vector2 0 0\n"
        "behaviour 13 Vask.dll vask.widgets UIScrollView\nfield movement int 0\nfield scale vector3 0 0 0\n"
        "field horizontalScrollBar ref 102 UIScrollBar\nfield verticalScrollBar ref 112 UIScrollBar\n"
        "object 20 GameObject\nset name Grid\nset active 1\nref component 21\nref component 22\n"
        "object 21 Transform\nref parent 11\nset position -75 0 0\n"
        "behaviour 22 Vask.dll vask.widgets UIGrid\nfield cellWidth float 60\nfield cellHeight float 60\n"
        "field maxPerLine int 0\n";
    // Gives the items the ids 30 to 90 in steps of ten, clear of each other's five ids and of the
    // bars from 100 on.
    for (int i = 0; i < 7; ++i)
        s += Item(30 + 10 * i);
    // At -80 and 80 the bars lie outside the window, which reaches only from -50 to 50 in height.
    s += Bar(100, "HBar", -80) + Bar(110, "VBar", 80);
    s += "asset Assets/UI/Scroll.prefab 2\n";
    // An older view whose axes are stored as factors.
    s += "bundle legacy\n"
         "object 2 GameObject\nset name Legacy\nset active 1\nref component 3\nref component 4\nref component 5\n"
         "object 3 Transform\n"
         "behaviour 4 Vask.dll vask.widgets UIPanel\nfield mClipping int 3\nfield mClipRange vector4 0 0 200 100\n"
         "field mClipSoftness vector2 0 0\n"
         "behaviour 5 Vask.dll vask.widgets UIScrollView\nfield movement int 0\nfield scale vector3 0.5 1 0\n"
         "asset Assets/UI/Legacy.prefab 2\n";
    // A view stored with Custom movement keeps its older factors.
    s += "bundle custom\n"
         "object 2 GameObject\nset name Factors\nset active 1\nref component 3\nref component 4\nref component 5\n"
         "object 3 Transform\n"
         "behaviour 4 Vask.dll vask.widgets UIPanel\nfield mClipping int 3\nfield mClipRange vector4 0 0 200 100\n"
         "field mClipSoftness vector2 0 0\n"
         "behaviour 5 Vask.dll vask.widgets UIScrollView\nfield movement int 3\nfield scale vector3 1 0 0\n"
         "field restrictWithinPanel bool false\n"
         "asset Assets/UI/Factors.prefab 2\n";
    return s;
}

template <class T>
T* Found(const char* name)
{
    // Looks the object up by name, so the names in the bundles have to be unique. Null means that
    // either the object or the component is absent.
    GameObject* go = GameObject::Find(Kelto::Str(name));
    return go == nullptr ? nullptr : go->GetComponent<T>();
}

int RunEndToEnd()
{
    // Kept in a local variable because only its character pointer is handed on, and that stays
    // valid no longer than the string.
    const std::string content = ScrollScreen();
    ScreenHarness& harness = Start(content.c_str());
    GameObject* legacy = harness.Instantiate("legacy", "Assets/UI/Legacy.prefab");
    UIScrollView* old = legacy != nullptr ? legacy->GetComponent<UIScrollView>() : nullptr;
    // Both factors are exact in binary, so they can be compared with ==. The bundle stores this
    // view as Horizontal, so Custom can only come from the conversion.
    harness.Check(old != nullptr && old->movement == UIScrollView::Movement::Custom && old->customMovement.x == 0.5f &&
                      old->customMovement.y == 1.0f,
                  "older factors (0.5, 1) become Custom movement (0.5, 1)");
    // A pan without bars scrolls only a view that kept its older factors.
    GameObject* factors = harness.Instantiate("custom", "Assets/UI/Factors.prefab");
    UIScrollView* kept = factors != nullptr ? factors->GetComponent<UIScrollView>() : nullptr;
    harness.Check(kept != nullptr, "the view with kept factors is on screen");
    if (kept == nullptr)
        return harness.Finish();
    harness.RunFrames(2);
    // The other view is stored with the restriction off. Turning it off here as well rules it out
    // as the reason why this view stays where it is.
    old->restrictWithinPanel = false;
    old->OnPan(Vector2(40, 40));
    kept->OnPan(Vector2(40, 40));
    // A few frames pass before the positions are read, so that any movement the pan started has
    // had time to show.
    harness.RunFrames(5);
    harness.Check(legacy->get_transform()->get_localPosition().x == 0 &&
                      legacy->get_transform()->get_localPosition().y == 0 &&
                      kept->get_transform()->get_localPosition().x != 0,
                  ("a pan moves only the view with kept factors: " +
                   std::to_string(kept->get_transform()->get_localPosition().x))
                      .c_str());

    GameObject* screen = harness.Instantiate("ui", "Assets/UI/Scroll.prefab");
    auto* view = Found<UIScrollView>("View");
    auto* h = Found<UIScrollBar>("HBar");
    auto* v = Found<UIScrollBar>("VBar");
    auto* grid = Found<UIGrid>("Grid");
    harness.Check(screen != nullptr && view != nullptr && h != nullptr && v != nullptr && grid != nullptr &&
                      Found<UIWidget>("HBarThumb") != nullptr,
                  "the prefab is on screen");
    // A failed check does not leave the function, so missing objects have to end the scenario
    // here, before the pointers are used.
    if (view == nullptr || h == nullptr || v == nullptr || grid == nullptr)
        return harness.Finish();
    harness.Check(view->horizontalScrollBar == h && view->verticalScrollBar == v &&
                      h->get_foregroundWidget() == Found<UIWidget>("HBarThumb"),
                  "the prefab's references reach the bars and their thumbs");
    harness.RunFrames(3);
    Transform* content3 = view->get_transform();
    // Item 6 stands at 6 x 60 = 360. With half an item beyond each end the content is 360 + 50 =
    // 410 wide, of which the window shows 200, so the bar's size is about 0.488.
    harness.Check(Near(grid->get_transform()->GetChild(6)->get_localPosition().x, 360) && Near(h->get_value(), 0) &&
                      Near(h->get_barSize(), 200.0f / 410.0f, 1e-3f),
                  ("the grid is laid out and the bar at its start: size " + std::to_string(h->get_barSize())).c_str());

    // Drag the content left by 100 points: it follows, the bar follows,
    // the momentum runs on after the release and stops.
    harness.Drag(240, 160, 140, 160, 10);
    const float afterDrag = content3->get_localPosition().x;
    const float barAfterDrag = h->get_value();
    // The limits are looser than the full 100 points and fit together: 410 - 200 leaves 210 to
    // scroll, so content moved by 50 puts the bar at 50 / 210, about 0.24.
    harness.Check(afterDrag < -50 && barAfterDrag > 0.2f,
                  ("the drag moves the content and the bar: " + std::to_string(afterDrag) + ", " +
                   std::to_string(barAfterDrag))
                      .c_str());
    // Waits for exactly zero, so the view has to end its momentum outright and not just let it
    // shrink.
    harness.RunUntil([&] { return view->get_currentMomentum().get_magnitude() == 0; }, "the momentum stops", 600);
    harness.Check(content3->get_localPosition().x < afterDrag && h->get_value() > barAfterDrag,
                  "the momentum carried the content on");

    // Past the left edge: the spring brings the content back within bounds.
    harness.Drag(200, 160, 400, 160, 10);
    // The pointer may be null even after the check, which is why the wait below tests it before
    // use.
    SpringPanel* spring = view->GetComponent<SpringPanel>();
    harness.Check(spring != nullptr, "pulled past the edge, a spring starts");
    // Both conditions are needed: a spring can still be pulling when the momentum is gone, and
    // momentum can still carry the content while the spring is off.
    harness.RunUntil([&] { return view->get_currentMomentum().get_magnitude() == 0 && spring != nullptr &&
                                  !spring->get_enabled(); },
                     "the spring settles", 900);
    const Vector4 clip = view->get_panel()->get_finalClipRegion();
    const Bounds b = view->get_bounds();
    // The region holds a centre and a width, so x minus half of z is the window's left edge. The
    // bar's check is the tighter of the two: 0.001 of the 210 to scroll is about 0.2 points,
    // against the 0.5 allowed for the edge.
    harness.Check(Near(b.get_min().x, clip.x - clip.z * 0.5f, 0.5f) && Near(h->get_value(), 0, 1e-3f),
                  ("the spring restores the content's left edge to the window's: " + std::to_string(b.get_min().x) +
                   " against " + std::to_string(clip.x - clip.z * 0.5f))
                      .c_str());
    return harness.Finish();
}
}  // namespace scrolltest

TEST(UIScrollView, RestrictionEdgeBarsFadingAndTheDragOwner)
{
    // In this style the child process runs the test binary afresh instead of carrying on from a
    // fork, so the player starts with no threads or statics inherited from the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The scenario runs inside the child, and its result becomes the exit code that is expected to
    // be 0. Each scenario thus has its own player, and statics such as UICamera::currentTouch
    // cannot leak into the next.
    EXPECT_EXIT(std::exit(scrolltest::RunLimits()), ::testing::ExitedWithCode(0), "");
}

TEST(UICenterOnChild, PagesByTheTouchsTravelAndTiesKeepTheEarlierChild)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(scrolltest::RunCentring()), ::testing::ExitedWithCode(0), "");
}

TEST(UIScrollView, APrefabDraggedEndToEndMovesTheGridTheBarFollowsAndTheSpringRestores)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The bundles, the harness and all the views live and end in the child process; the parent
    // sees only the exit code.
    EXPECT_EXIT(std::exit(scrolltest::RunEndToEnd()), ::testing::ExitedWithCode(0), "");
}
