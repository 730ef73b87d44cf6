// Drag and drop and dragging on the engine's frames, through an input
// camera under a root that shows 640 units on the 320-pixel screen
// (pixelSizeAdjustment 2): swipes that a restricted item refuses, press and
// hold, the right button, drops on nothing and on a container's child, a
// second touch; a dragged window's axes, first event and time scales,
// coasting, a resize's minimum and a draggable camera's wheel.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "LudraEngine/Camera.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Physics2D.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/interaction/UIDragDropItem.h"
#include "vask/widgets/interaction/UIDragObject.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/render/UIRoot.h"
#include "vask/widgets/render/UIWidget.h"

using namespace vask::widgets;
using LudraEngine::GameObject;
using LudraEngine::Transform;
using LudraEngine::Vector2;
using LudraEngine::Vector3;

namespace dragtest
{
Transform* gRoot;

// Root units to the harness's points (from the top left).
float Px(float x)
{
    return 240 + x / 2;
}
float Py(float y)
{
    return 160 - y / 2;
}

GameObject* NewObject(const char* name, Transform* parent, float x, float y, float size)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    go->get_transform()->set_parent(parent);
    go->get_transform()->set_localPosition(Vector3(x, y, 0));
    go->get_transform()->set_localScale(Vector3(1, 1, 1));
    if (size > 0)
        go->AddComponent<LudraEngine::BoxCollider>()->set_size(Vector3(size, size, 1));
    return go;
}

UIDragDropItem* NewItem(const char* name, Transform* parent, float x, float y,
                        UIDragDropItem::Restriction restriction = UIDragDropItem::Restriction::None)
{
    UIDragDropItem* item = NewObject(name, parent, x, y, 80)->AddComponent<UIDragDropItem>();
    item->restriction = restriction;
    return item;
}

Vector3 At(LudraEngine::Component* c)
{
    return c->get_transform()->get_localPosition();
}

bool Carried(UIDragDropItem* item)
{
    return UIDragDropItem::Dragged()->Contains(item);
}

ScreenHarness& Start()
{
    ScreenHarnessOptions options;
    options.classes = [] {
        Kelto::ClassOf<UIRoot>();
        Kelto::ClassOf<UICamera>();
        Kelto::ClassOf<UIPanel>();
        Kelto::ClassOf<UIWidget>();
        Kelto::ClassOf<UIGrid>();
        Kelto::ClassOf<UIDragDropItem>();
        Kelto::ClassOf<UIDragDropContainer>();
        Kelto::ClassOf<UIDragDropRoot>();
        Kelto::ClassOf<UIDragObject>();
        Kelto::ClassOf<UIDragResize>();
        Kelto::ClassOf<UIDraggableCamera>();
    };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Launch();
    auto* rootObject = Kelto::New<GameObject>(Kelto::Str("Root"));
    UIRoot* root = rootObject->AddComponent<UIRoot>();
    root->scalingStyle = UIRoot::Scaling::Constrained;
    root->manualHeight = 640;
    gRoot = rootObject->get_transform();
    GameObject* eye = NewObject("Camera", gRoot, 0, 0, 0);
    auto* cam = eye->AddComponent<LudraEngine::Camera>();
    cam->set_orthographic(true);
    cam->set_orthographicSize(1);
    cam->set_nearClipPlane(-10);
    cam->set_farClipPlane(10);
    eye->AddComponent<UICamera>();
    harness.RunFrames(2);
    return harness;
}

int RunDragAndDrop()
{
    ScreenHarness& harness = Start();
    harness.Check(std::fabs(UIRoot::GetPixelSizeAdjustment(gRoot->get_gameObject()) - 2) < 1e-4f,
                  "the root shows two units a pixel");

    // A horizontal item refuses a vertical swipe and follows a horizontal
    // one at two units a pixel (the camera's drag threshold eats the start).
    UIDragDropItem* h = NewItem("Horizontal", gRoot, -300, 0, UIDragDropItem::Restriction::Horizontal);
    harness.RunFrames(1);
    harness.Drag(Px(-300), Py(0), Px(-300), Py(-200), 5);
    harness.Check(At(h).x == -300 && At(h).y == 0 && !Carried(h), "a vertical swipe leaves a horizontal item");
    harness.Drag(Px(-300), Py(0), Px(-100), Py(0), 5);
    harness.Check(At(h).x == -100 && At(h).y == 0 && !Carried(h),
                  ("a horizontal swipe carries it to " + std::to_string(At(h).x)).c_str());
    h->get_gameObject()->SetActive(false);

    // Press and hold: not on a quick swipe; after 1 s of holding still.
    UIDragDropItem* hold = NewItem("Hold", gRoot, 0, 0, UIDragDropItem::Restriction::PressAndHold);
    harness.RunFrames(1);
    harness.Drag(Px(0), Py(0), Px(200), Py(0), 5);
    harness.Check(At(hold).x == 0 && !Carried(hold), "a quick swipe does not carry a hold item");
    harness.Press(1, Px(0), Py(0));
    const float pressed = LudraEngine::Time::get_unscaledTime();
    harness.RunUntil([hold] { return Carried(hold); }, "the hold starts a drag", 120);
    const float held = LudraEngine::Time::get_unscaledTime() - pressed;
    harness.Check(held >= 1 && held < 1.1f, ("carried after " + std::to_string(held)).c_str());
    harness.Release(1, Px(0), Py(0));
    harness.RunFrames(1);
    harness.Check(!Carried(hold) && hold->GetComponent<LudraEngine::Collider>()->get_enabled(),
                  "releasing a held item without moving drops it");

    // The right button neither presses nor drags.
    UICamera::currentTouchID = -2;
    hold->OnPress(true);
    UICamera::currentTouchID = -1;
    harness.RunFrames(70);
    harness.Check(!Carried(hold), "a right-button press never starts the hold");
    hold->get_gameObject()->SetActive(false);

    // A grid of two items and a container whose child lies apart from it.
    GameObject* gridObject = NewObject("Grid", gRoot, -300, 200, 0);
    UIGrid* grid = gridObject->AddComponent<UIGrid>();
    grid->cellWidth = 100;
    UIDragDropItem* first = NewItem("First", gridObject->get_transform(), 0, 0);
    UIDragDropItem* second = NewItem("Second", gridObject->get_transform(), 100, 0);
    GameObject* box = NewObject("Box", gRoot, 200, -200, 100);
    box->AddComponent<UIDragDropContainer>();
    NewObject("Slot", box->get_transform(), 200, 0, 100);
    harness.RunFrames(2);
    harness.Drag(Px(-300), Py(200), Px(0), Py(-100), 6);
    harness.RunFrames(2);
    const float a = At(first).x;
    const float b = At(second).x;
    harness.Check(first->get_transform()->get_parent() == gridObject->get_transform() && At(first).y == 0 &&
                      a + b == 100 && a * b == 0,
                  ("a drop on nothing goes back into the grid's cells: " + std::to_string(a)).c_str());
    // Onto the container's child: the container takes it.
    const float from = gridObject->get_transform()->get_localPosition().x + At(second).x;
    harness.Drag(Px(from), Py(200), Px(400), Py(-200), 6);
    harness.RunFrames(2);
    harness.Check(second->get_transform()->get_parent() == box->get_transform() && At(second).z == 0,
                  "a drop on a container's child goes into the container");
    harness.Check(At(first).x == 0, "the grid closes the gap");

    // A second touch does not move the item the first one holds.
    UIDragDropItem* held2 = NewItem("Held", gRoot, 0, -250);
    harness.RunFrames(1);
    harness.Press(1, Px(0), Py(-250));
    harness.RunFrames(1);
    harness.Move(1, Px(0) + 50, Py(-250));
    harness.RunFrames(1);
    harness.Move(1, Px(0) + 60, Py(-250));
    harness.RunFrames(1);
    const Vector3 before = At(held2);
    auto* other = Kelto::New<UICamera::MouseOrTouch>();
    UICamera::MouseOrTouch* own = UICamera::currentTouch;
    UICamera::currentTouch = other;
    held2->OnDrag(Vector2(30, 30));
    UICamera::currentTouch = own;
    harness.Check(Carried(held2) && At(held2).x == before.x && At(held2).y == before.y,
                  "another touch's drag does not move it");
    harness.Release(1, Px(0) + 60, Py(-250));
    harness.RunFrames(2);
    harness.Check(!Carried(held2), "its own touch's release drops it");
    held2->get_gameObject()->SetActive(false);

    // An item with a 2D collider is untouchable while carried.
    GameObject* flatObject = NewObject("Flat", gRoot, 0, 250, 0);
    auto* flat = flatObject->AddComponent<LudraEngine::BoxCollider2D>();
    UIDragDropItem* flatItem = flatObject->AddComponent<UIDragDropItem>();
    harness.RunFrames(1);
    auto* touch = Kelto::New<UICamera::MouseOrTouch>();
    UICamera::currentTouch = touch;
    flatItem->OnPress(true);
    flatItem->OnDragStart();
    const bool offWhileCarried = Carried(flatItem) && !flat->get_enabled();
    flatItem->OnDragEnd();
    UICamera::currentTouch = nullptr;
    harness.Check(offWhileCarried && !Carried(flatItem) && flat->get_enabled(),
                  "the 2D collider is off while carried and on again after the drop");
    return harness.Finish();
}

int RunDragging()
{
    ScreenHarness& harness = Start();

    // A window dragged along x only; the first drag event moves nothing.
    GameObject* window = NewObject("Window", gRoot, 0, 0, 100);
    auto* drag = window->AddComponent<UIDragObject>();
    drag->target = window->get_transform();
    drag->set_dragMovement(Vector3(1, 0, 0));
    drag->dragEffect = UIDragObject::DragEffect::Momentum;
    harness.RunFrames(1);
    harness.Press(1, Px(0), Py(0));
    harness.RunFrames(1);
    harness.Move(1, Px(0) + 50, Py(0) + 50);
    harness.RunFrames(1);
    const Vector3 first = At(drag);
    harness.Move(1, Px(0) + 60, Py(0) + 60);
    harness.RunFrames(1);
    const Vector3 second = At(drag);
    harness.Release(1, Px(0) + 60, Py(0) + 60);
    harness.Check(first.x == 0 && first.y == 0, "the first drag event moves nothing");
    harness.Check(std::fabs(second.x - 20) < 0.01f && second.y == 0,
                  ("10 pixels right and down move it 20 units right only: " + std::to_string(second.x)).c_str());
    // It coasts, and stops on whole units.
    harness.RunFrames(240);
    const Vector3 rest = At(drag);
    harness.Check(rest.x > second.x && rest.x == std::round(rest.x) && rest.y == std::round(rest.y),
                  ("coasting ends on whole units at " + std::to_string(rest.x)).c_str());

    // Presses at a time scale of 0.005 are ignored, at 0 they are not.
    for (const float scale : {0.005f, 0.0f})
    {
        LudraEngine::Time::set_timeScale(scale);
        const float x = At(drag).x;
        harness.Drag(Px(x), Py(0), Px(x) + 100, Py(0), 5);
        harness.RunFrames(1);
        harness.Check((At(drag).x != x) == (scale == 0),
                      scale == 0 ? "at time scale 0 a drag moves it" : "at time scale 0.005 a press is ignored");
    }
    LudraEngine::Time::set_timeScale(1);
    window->SetActive(false);

    // Dragging a corner far inwards stops at 100 x 100.
    GameObject* sized = NewObject("Sized", gRoot, 0, 0, 0);
    UIWidget* w = sized->AddComponent<UIWidget>();
    w->set_width(300);
    w->set_height(300);
    GameObject* corner = NewObject("Corner", sized->get_transform(), 150, -150, 40);
    corner->AddComponent<UIDragResize>()->target = w;
    harness.RunFrames(1);
    harness.Drag(Px(150), Py(-150), Px(-400), Py(400), 8);
    harness.Check(w->get_width() == 100 && w->get_height() == 100,
                  ("the widget stays at least 100 x 100: " + std::to_string(w->get_width())).c_str());

    // A draggable camera: a wheel turn against the pending scroll drops it
    // first, so the camera moves the new way.
    GameObject* map = NewObject("Map", gRoot, 0, 0, 0);
    UIWidget* land = NewObject("Land", map->get_transform(), 0, 0, 0)->AddComponent<UIWidget>();
    land->set_width(100000);
    land->set_height(100000);
    GameObject* mapEye = NewObject("MapEye", gRoot, 0, 0, 0);
    mapEye->AddComponent<LudraEngine::Camera>()->set_enabled(false);
    auto* dc = mapEye->AddComponent<UIDraggableCamera>();
    dc->rootForBounds = map->get_transform();
    dc->scrollWheelFactor = 1;
    dc->dragEffect = UIDragObject::DragEffect::Momentum;
    harness.RunFrames(1);
    dc->Scroll(1);
    dc->Scroll(-1);
    harness.RunFrames(30);
    harness.Check(At(dc).y < -1, ("the turn back wins: " + std::to_string(At(dc).y)).c_str());
    return harness.Finish();
}
}  // namespace dragtest

TEST(UIDragDropItem, RestrictionsHoldTheRightButtonDropsAndASecondTouch)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(dragtest::RunDragAndDrop()), ::testing::ExitedWithCode(0), "");
}

TEST(UIDragObject, AxesFirstEventTimeScalesCoastingResizeAndTheCameraWheel)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(dragtest::RunDragging()), ::testing::ExitedWithCode(0), "");
}
