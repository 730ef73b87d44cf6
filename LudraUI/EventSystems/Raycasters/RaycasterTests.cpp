// The raycasters: graphics of an overlay canvas topmost first and ahead of
// raycasters without priorities, what the screen's edge and undrawn graphics
// mean, the physics raycaster's camera depth, mask and hit order, and a
// world-space canvas seen by a camera: turned away, and behind a cube.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/Camera.h"
#include "LudraEngine/Screen.h"
#include "LudraUI/EventSystems/EventSystem.h"
#include "LudraUI/EventSystems/Raycasters/GraphicRaycaster.h"
#include "LudraUI/EventSystems/Raycasters/PhysicsRaycaster.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Graphics/ScreenManagerIPhone.h"
#include "Runtime/UI/Canvas.h"
#include "Tests/LudraUI/CanvasUITestSupport.h"

namespace RaycasterTests
{
using namespace LudraEngine::EventSystems;
using Kelto::Game::kKeltoAssembly;
using LudraEngine::GameObject;
using LudraEngine::Vector2;
using LudraEngine::UI::Graphic;
using LudraEngine::UI::GraphicRaycaster;

// A raycaster with no camera and no priorities that hits one object.
class PlainRaycaster : public BaseRaycaster
{
    KELTO_SCRIPT_CLASS(BaseRaycaster)
public:
    KELTO_METHOD_DECL(LudraEngine::Camera*, get_eventCamera, ()) override { return nullptr; }
    // Ignores the pointer, so it reports a hit wherever the pointer is. Distance is left at its
    // initial value, which means a test that expects another raycaster ahead of this one is
    // testing the priorities.
    KELTO_METHOD_DECL(void, Raycast, (PointerEventData*, ResultList* resultAppendList)) override
    {
        RaycastResult hit{};
        hit.set_gameObject(get_gameObject());
        hit.module = this;
        hit.index = static_cast<float>(resultAppendList->get_Count());
        resultAppendList->Add(hit);
    }
};

// Gives each test an empty result list, a fixed view size and helpers that build canvases and
// graphics from native components plus scripts. Objects a test creates directly must have their
// instance ID pushed to m_Objects, as the tests below do, so that teardown can destroy them.
class RaycasterTest : public canvasuitest::CanvasUITest
{
protected:
    void SetUp() override
    {
        canvasuitest::CanvasUITest::SetUp();
        RenderManager::InitializeClass();
        InitScreenManager();
        // Saved before the two writes below, since g_ViewInfo is global and TearDown puts this
        // copy back for the tests that follow.
        m_HeldView = g_ViewInfo;
        g_ViewInfo.screenWidth = 960;
        g_ViewInfo.screenHeight = 640;
        m_Results = Kelto::New<BaseRaycaster::ResultList>();
    }
    void TearDown() override
    {
        // The bridge destroys the objects; the current system goes with them.
        EventSystem::set_current(nullptr);
        g_ViewInfo = m_HeldView;
        canvasuitest::CanvasUITest::TearDown();
    }
    // An overlay canvas at the screen's origin with a graphic raycaster.
    GraphicRaycaster* OverlayCanvas(const char* name, int16_t sortingOrder = 0)
    {
        LudraEngine::RectTransform* rect = NewRect(name);
        // The native canvas must be on the object before the next two lines, because NativeCanvas
        // looks it up and dereferences the result. It also satisfies the raycaster's canvas
        // requirement before the script is added.
        AddNative(rect->get_gameObject(), ClassID_Canvas);
        NativeCanvas(rect).SetRenderMode(UI::kRenderModeScreenSpaceOverlay);
        NativeCanvas(rect).SetSortingOrder(sortingOrder);
        return AddScript<GraphicRaycaster>(rect);
    }
    // Reaches the engine object behind the script wrapper, for settings the tests make on the
    // native side. The component's object must already carry a canvas; there is no null check.
    static UI::Canvas& NativeCanvas(LudraEngine::Component* on)
    {
        return *static_cast<UI::Canvas*>(
            Scripting::GetCachedPtrFromScriptingWrapper(on->GetComponent<LudraEngine::Canvas>()));
    }
    // A graphic whose rectangle spans `min` to `max` from the lower left of
    // the canvas's (default-sized) rectangle.
    Graphic* Rect(const char* name, GraphicRaycaster* canvas, Vector2 min, Vector2 max)
    {
        LudraEngine::RectTransform* rect = NewRect(name, canvas->get_transform());
        // With both anchors and the pivot at the lower left, the anchored position is the
        // rectangle's lower left corner and the size delta is its full size. A span from (100,
        // 100) to (300, 300) becomes position (100, 100) and size (200, 200).
        rect->set_anchorMin(Vector2{0, 0});
        rect->set_anchorMax(Vector2{0, 0});
        rect->set_pivot(Vector2{0, 0});
        rect->set_anchoredPosition(min);
        rect->set_sizeDelta(Vector2{max.x - min.x, max.y - min.y});
        AddNative(rect->get_gameObject(), ClassID_CanvasRenderer);
        return AddScript<Graphic>(rect);
    }
    // Numbers the canvas's graphics in drawing order, as drawing does.
    static void Draw(GraphicRaycaster* canvas) { NativeCanvas(canvas).UpdateBatchOrder(); }
    // The event belongs to no event system, and its position is the one thing set here.
    PointerEventData* At(float x, float y)
    {
        auto* pointer = Kelto::New<PointerEventData>(static_cast<EventSystem*>(nullptr));
        pointer->set_position(Vector2{x, y});
        return pointer;
    }
    // Joins the object names in list order with single spaces, so one string comparison checks
    // both membership and order. A result without an object shows as "-", and an empty list gives
    // an empty string.
    static std::string Names(BaseRaycaster::ResultList* results)
    {
        std::string names;
        for (int32_t i = 0; i < results->get_Count(); ++i)
        {
            RaycastResult hit = results->get_Item(i);
            names += (names.empty() ? "" : " ") +
                     (hit.get_gameObject() != nullptr ? hit.get_gameObject()->get_name()->ToUTF8() : "-");
        }
        return names;
    }
    BaseRaycaster::ResultList* m_Results = nullptr;
    ViewInfo m_HeldView{};
};

TEST_F(RaycasterTest, OverlayGraphicsComeTopmostFirstAtNoDistanceAheadOfPlainRaycasters)
{
    // The negative order matters: even -5 has to rank ahead of a raycaster that has no priority at
    // all.
    GraphicRaycaster* canvas = OverlayCanvas("Canvas", -5);
    Graphic* below = Rect("Below", canvas, Vector2{0, 0}, Vector2{200, 200});
    Graphic* above = Rect("Above", canvas, Vector2{100, 100}, Vector2{300, 300});
    Draw(canvas);
    // If drawing had not numbered the two in creation order, the expected names below would mean
    // nothing, so the test stops here.
    ASSERT_LT(below->get_depth(), above->get_depth());
    EXPECT_EQ(canvas->get_sortOrderPriority(), -5);

    // Registered first, so only the priorities can put the canvas ahead.
    GameObject* plainObject = Kelto::New<GameObject>(Kelto::Str("Plain"));
    m_Objects.push_back(plainObject->GetInstanceID());
    AddScript<PlainRaycaster>(plainObject->get_transform());
    // Switching the canvas off and on registers it again, this time behind the plain raycaster.
    // Without this, registration order alone could produce the expected result.
    canvas->set_enabled(false);
    canvas->set_enabled(true);

    GameObject* systemObject = Kelto::New<GameObject>(Kelto::Str("EventSystem"));
    m_Objects.push_back(systemObject->GetInstanceID());
    EventSystem* system = AddScript<EventSystem>(systemObject->get_transform());
    // The point lies in both rectangles: Below spans 0 to 200 and Above 100 to 300 on each axis.
    system->RaycastAll(At(120, 120), m_Results);
    EXPECT_EQ(Names(m_Results), "Above Below Plain");
    // Covers the canvas's two hits; the third result is the plain raycaster's, which has a
    // different module.
    for (int32_t i = 0; i < 2; ++i)
    {
        RaycastResult hit = m_Results->get_Item(i);
        EXPECT_EQ(hit.distance, 0.0f);
        EXPECT_EQ(hit.module.Get(), canvas);
        EXPECT_EQ(hit.sortingOrder, -5);
    }
    EXPECT_EQ(m_Results->get_Item(0).depth, above->get_depth());
}

TEST_F(RaycasterTest, TheScreensEdgeIsInsideAndUndrawnGraphicsAreNeverHit)
{
    GraphicRaycaster* canvas = OverlayCanvas("Canvas");
    // Far larger than the screen, so the rectangle holds every point tried below and a miss can
    // come only from the screen's bounds.
    Rect("Wide", canvas, Vector2{-5000, -5000}, Vector2{5000, 5000});
    Draw(canvas);
    // Added after drawing: no depth yet.
    Rect("Undrawn", canvas, Vector2{-5000, -5000}, Vector2{5000, 5000});

    struct Case
    {
        float x, y;
        const char* hits;
    };
    // The screen as the engine reports it (another suite may stand in for it).
    const float w = static_cast<float>(LudraEngine::Screen::get_width());
    const float h = static_cast<float>(LudraEngine::Screen::get_height());
    // A zero size would collapse the edge cases onto the origin, and the fractions of the screen
    // below would no longer be distinct points.
    ASSERT_GT(w, 0.0f);
    ASSERT_GT(h, 0.0f);
    const std::vector<Case> cases = {
        {w, h / 2, "Wide"},            // viewport x exactly 1
        {w * 1.0001f, h / 2, ""},      // viewport x 1.0001
        {0.0f, 0.0f, "Wide"},          // the origin corner
        {w / 2, -0.5f, ""},            // below the screen
    };
    for (const Case& c : cases)
    {
        // Raycast appends without clearing, so hits from the previous case would otherwise show up
        // in this one.
        m_Results->Clear();
        canvas->Raycast(At(c.x, c.y), m_Results);
        EXPECT_EQ(Names(m_Results), c.hits) << "at " << c.x << ", " << c.y;
    }
}

TEST_F(RaycasterTest, ResultsAreNumberedFromTheListsCountAndOnlyAppended)
{
    GraphicRaycaster* canvas = OverlayCanvas("Canvas");
    Rect("A", canvas, Vector2{0, 0}, Vector2{100, 100});
    // Same rectangle as A but created later, so it is drawn over A and has to come first in the
    // results.
    Rect("B", canvas, Vector2{0, 0}, Vector2{100, 100});
    Draw(canvas);
    // A placeholder without an object. It must stay in front, and it shifts the numbering: the
    // list's count is 1 when the first real hit is added, so B gets index 1 and A gets 2.
    RaycastResult earlier{};
    m_Results->Add(earlier);
    canvas->Raycast(At(50, 50), m_Results);
    ASSERT_EQ(m_Results->get_Count(), 3);
    EXPECT_EQ(Names(m_Results), "- B A");
    EXPECT_EQ(m_Results->get_Item(1).index, 1.0f);
    EXPECT_EQ(m_Results->get_Item(2).index, 2.0f);
}

TEST_F(RaycasterTest, PhysicsRaycasterDepthAndMaskFollowItsCamera)
{
    GameObject* lone = Kelto::New<GameObject>(Kelto::Str("NoCamera"));
    m_Objects.push_back(lone->GetInstanceID());
    auto* noCamera = AddScript<PhysicsRaycaster>(lone->get_transform());
    // Adding the raycaster added the camera it requires; without it, and
    // with no main camera, there is none.
    if (auto* added = lone->GetComponent<LudraEngine::Camera>())
        DestroyObjectHighLevel(static_cast<Object*>(Scripting::GetCachedPtrFromScriptingWrapper(added)));
    // The numbers are written out instead of using the class constants, so a changed constant
    // fails here.
    EXPECT_EQ(noCamera->get_depth(), 16777215);
    EXPECT_EQ(noCamera->get_finalEventMask(), -1);
    m_Results->Clear();
    noCamera->Raycast(At(10, 10), m_Results);
    EXPECT_EQ(m_Results->get_Count(), 0);

    GameObject* seeing = Kelto::New<GameObject>(Kelto::Str("Camera"));
    m_Objects.push_back(seeing->GetInstanceID());
    // Adds a camera if the object has none, so that the raycaster below finds one on its own
    // object.
    if (seeing->GetComponent<LudraEngine::Camera>() == nullptr)
        AddNative(seeing, ClassID_Camera);
    auto* withCamera = AddScript<PhysicsRaycaster>(seeing->get_transform());
    LudraEngine::Camera* camera = seeing->GetComponent<LudraEngine::Camera>();
    // A negative fraction tells truncation from rounding down: -1.7 becomes -1, where a floor
    // would give -2.
    camera->set_depth(-1.7f);
    // Each mask has a bit the other lacks, so 0b0100 can only come from combining them: 0b0101 and
    // 0b0110 share just that bit.
    camera->set_cullingMask(0b0101);
    withCamera->set_eventMask(0b0110);
    EXPECT_EQ(withCamera->get_eventCamera(), camera);
    EXPECT_EQ(withCamera->get_depth(), -1);
    EXPECT_EQ(withCamera->get_finalEventMask(), 0b0100);
}

// The masks are stored with the other settings: a copy made through the
// stored form keeps every one of them.
TEST_F(RaycasterTest, ACopiedRaycasterKeepsItsMasksAndSettings)
{
    GameObject* seeing = Kelto::New<GameObject>(Kelto::Str("Camera"));
    m_Objects.push_back(seeing->GetInstanceID());
    if (seeing->GetComponent<LudraEngine::Camera>() == nullptr)
        AddNative(seeing, ClassID_Camera);
    AddScript<PhysicsRaycaster>(seeing->get_transform())->set_eventMask(0b0110);
    GraphicRaycaster* canvas = OverlayCanvas("Canvas");
    // Written straight to the field, which has no accessor; the other two settings go through
    // their properties.
    canvas->m_BlockingMask = 0b1010;
    canvas->set_ignoreReversedGraphics(false);
    canvas->set_blockingObjects(GraphicRaycaster::BlockingObjects::ThreeD);

    // Clones through Instantiate and registers the clone for teardown, since the clone is an
    // object of its own that outlives this lambda.
    auto copy = [&](GameObject* original) {
        auto* made = static_cast<GameObject*>(LudraEngine::Object::Instantiate(original));
        m_Objects.push_back(made->GetInstanceID());
        return made;
    };
    EXPECT_EQ(copy(seeing)->GetComponent<PhysicsRaycaster>()->get_eventMask(), 0b0110);
    auto* copied = copy(canvas->get_gameObject())->GetComponent<GraphicRaycaster>();
    EXPECT_EQ(copied->m_BlockingMask, 0b1010);
    EXPECT_FALSE(copied->get_ignoreReversedGraphics());
    EXPECT_EQ(copied->get_blockingObjects(), GraphicRaycaster::BlockingObjects::ThreeD);
}

// The single priority is superseded by the two and marked so.
TEST_F(RaycasterTest, TheOldPriorityIsZeroAndMarkedObsolete)
{
    EXPECT_EQ(AddScript<PlainRaycaster>(NewRect("Plain"))->get_priority(), 0);
    System::ObsoleteAttribute* note = canvasuitest::ObsoleteNoteOf(Kelto::ClassOf<BaseRaycaster>(), "priority");
    // Stops the test when the attribute is missing, because the next line dereferences it.
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->get_Message()->ToUTF8(), "Please use sortOrderPriority and renderOrderPriority");
}

TEST_F(RaycasterTest, PhysicsHitsAppendNearestFirstNumberedAfterTheListsCount)
{
    GameObject* go = Kelto::New<GameObject>(Kelto::Str("Camera"));
    m_Objects.push_back(go->GetInstanceID());
    auto* raycaster = AddScript<PhysicsRaycaster>(go->get_transform());
    auto* hits = Kelto::Array<LudraEngine::RaycastHit>::New(3);
    // Out of order on purpose, and each hit's point has its distance as x, so the point found in
    // the event at the end tells which hit supplied it.
    const float distances[] = {4.0f, 2.0f, 3.0f};
    for (int32_t i = 0; i < 3; ++i)
    {
        LudraEngine::RaycastHit hit{};
        hit.m_Distance = distances[i];
        hit.m_Point = LudraEngine::Vector3(distances[i], 0.0f, 0.0f);
        (*hits)[i] = hit;
    }
    // Two earlier results make the numbering start at 2. The sorted distances are 2, 3 and 4 as
    // well, so the loop below can use one formula for distance and index.
    m_Results->Add(RaycastResult{});
    m_Results->Add(RaycastResult{});
    PointerEventData* pointer = At(0, 0);
    // Called directly with hand-made hits, so the test needs no physics world. The hits carry no
    // collider, and they must be appended all the same.
    raycaster->AppendHitsNearestFirst(hits, pointer, m_Results);
    ASSERT_EQ(m_Results->get_Count(), 5);
    for (int32_t i = 0; i < 3; ++i)
    {
        RaycastResult hit = m_Results->get_Item(2 + i);
        EXPECT_EQ(hit.distance, 2.0f + static_cast<float>(i));
        EXPECT_EQ(hit.index, 2.0f + static_cast<float>(i));
        EXPECT_EQ(hit.module.Get(), raycaster);
    }
    EXPECT_EQ(pointer->get_worldPosition().x, 2.0f) << "the nearest hit's point";
}

// A camera at the origin looking along +z at a world-space canvas 10 m
// away (10 m square, its graphics filling halves or all of it), with the
// physics world a blocking object lives in.
class WorldRaycasterTest : public RaycasterTest
{
protected:
    // The base fixture comes first because it brings up what object creation relies on. The
    // physics manager is then registered in the context before a test can add a collider.
    void SetUp() override
    {
        RaycasterTest::SetUp();
        m_Physics = static_cast<PhysicsManager*>(
            Object::Produce(ClassID_PhysicsManager, 0, kMemBaseObject, kCreateAndRegister));
        SetManagerPtrInContext(ManagerContext::kPhysicsManager, m_Physics);
        GameObject* eye = Kelto::New<GameObject>(Kelto::Str("Camera"));
        m_Objects.push_back(eye->GetInstanceID());
        AddNative(eye, ClassID_Camera);
        m_Camera = eye->GetComponent<LudraEngine::Camera>();
    }
    // The reverse order of SetUp: the base destroys the objects, cubes included, while the physics
    // manager is still in place. The context pointer is cleared before the manager is destroyed,
    // so it never points at a dead one.
    void TearDown() override
    {
        RaycasterTest::TearDown();
        SetManagerPtrInContext(ManagerContext::kPhysicsManager, nullptr);
        DestroySingleObject(m_Physics);
    }
    GraphicRaycaster* WorldCanvas(float turnedDegrees)
    {
        LudraEngine::RectTransform* rect = NewRect("Canvas");
        AddNative(rect->get_gameObject(), ClassID_Canvas);
        NativeCanvas(rect).SetRenderMode(UI::kRenderModeWorldSpace);
        // Names the camera explicitly, so the canvas does not fall back to the main camera.
        NativeCanvas(rect).SetCamera(
            static_cast<::Camera*>(Scripting::GetCachedPtrFromScriptingWrapper(m_Camera)));
        // Ten units square around (0, 0, 10), so x and y run from -5 to 5 when it is not turned.
        // Child rectangles still count from the lower left corner: their x of 5 is world x 0.
        rect->set_sizeDelta(Vector2{10, 10});
        rect->set_position(LudraEngine::Vector3(0, 0, 10));
        rect->set_rotation(LudraEngine::Quaternion::Euler(0, turnedDegrees, 0));
        return AddScript<GraphicRaycaster>(rect);
    }
    // A unit cube collider at `at`.
    void Cube(LudraEngine::Vector3 at)
    {
        GameObject* cube = Kelto::New<GameObject>(Kelto::Str("Cube"));
        m_Objects.push_back(cube->GetInstanceID());
        cube->get_transform()->set_position(at);
        AddNative(cube, ClassID_BoxCollider);
    }
    // The pointer where the camera sees the world point.
    PointerEventData* Over(LudraEngine::Vector3 world)
    {
        // The screen point's z is dropped, as a pointer has only x and y; the raycast rebuilds the
        // depth from its ray.
        const LudraEngine::Vector3 screen = m_Camera->WorldToScreenPoint(world);
        return At(screen.x, screen.y);
    }
    // Asks this one canvas directly, with no event system involved. The results stay in m_Results,
    // so a test can look at distances after comparing names.
    std::string Hits(GraphicRaycaster* canvas, PointerEventData* pointer)
    {
        m_Results->Clear();
        canvas->Raycast(pointer, m_Results);
        return Names(m_Results);
    }
    PhysicsManager* m_Physics = nullptr;
    LudraEngine::Camera* m_Camera = nullptr;
};

TEST_F(WorldRaycasterTest, ACanvasTurnedAwayIsHitOnlyWhenReversedGraphicsCount)
{
    struct Case
    {
        float turned;
        bool ignoreReversed;
        const char* hits;
    };
    // Half a turn about y leaves the square covering the same area around its centre, so the
    // pointer is over the graphic in all three cases. What changes is the side that faces the
    // camera, and the flag decides whether that matters.
    for (const Case& c : {Case{0, true, "Whole"}, Case{180, true, ""}, Case{180, false, "Whole"}})
    {
        GraphicRaycaster* canvas = WorldCanvas(c.turned);
        Rect("Whole", canvas, Vector2{0, 0}, Vector2{10, 10});
        Draw(canvas);
        canvas->set_ignoreReversedGraphics(c.ignoreReversed);
        EXPECT_EQ(canvas->get_eventCamera(), m_Camera);
        PointerEventData* pointer = Over(LudraEngine::Vector3(0, 0, 10));
        EXPECT_EQ(Hits(canvas, pointer), c.hits) << c.turned << " " << c.ignoreReversed;
        // The case that expects no hit has no result to measure, so the distance is checked only
        // when there is one.
        if (m_Results->get_Count() == 1)
        {
            // The ray starts on the camera's near plane.
            EXPECT_NEAR(m_Results->get_Item(0).distance, 10.0f - m_Camera->get_nearClipPlane(), 1e-3f);
        }
        // The canvas stays alive until teardown, so it is switched off here to keep it out of the
        // next case, which builds another in the same place.
        canvas->get_gameObject()->SetActive(false);
    }
}

TEST_F(WorldRaycasterTest, ACubeInFrontBlocksOnlyTheGraphicsBehindIt)
{
    GraphicRaycaster* canvas = WorldCanvas(0);
    Rect("Left", canvas, Vector2{0, 0}, Vector2{5, 10});
    Rect("Right", canvas, Vector2{5, 0}, Vector2{10, 10});
    // Over the left half, 8 m nearer the camera than the canvas.
    Graphic* nearer = Rect("Near", canvas, Vector2{0, 0}, Vector2{5, 10});
    // Read back first so that only z changes and the x and y set by the layout stay. The canvas
    // stands at z 10, so a local -8 puts the graphic at world z 2, in front of the cube.
    LudraEngine::Vector3 at = nearer->get_transform()->get_localPosition();
    at.z = -8;
    nearer->get_transform()->set_localPosition(at);
    // Numbered once all three graphics exist. Near was added last, so it gets the greatest depth
    // and is listed before Left.
    Draw(canvas);
    // Halfway along the line of sight to the left half's middle.
    Cube(LudraEngine::Vector3(-1.25f, 0, 5));

    using Blocking = GraphicRaycaster::BlockingObjects;
    struct Case
    {
        Blocking blocking;
        float x;
        const char* hits;
    };
    // The line to (-2.5, 0, 10) passes x -0.5 at z 2, inside Near, and x -1.25 at z 5, the cube's
    // centre, so blocking removes Left and keeps Near. The line to (2.5, 0, 10) is at x 1.25 by
    // then, clear of a cube that spans -1.75 to -0.75, so Right is hit although blocking is on.
    const Case cases[] = {
        {Blocking::None, -2.5f, "Near Left"},
        {Blocking::ThreeD, -2.5f, "Near"},
        {Blocking::ThreeD, 2.5f, "Right"},
    };
    for (const Case& c : cases)
    {
        canvas->set_blockingObjects(c.blocking);
        EXPECT_EQ(Hits(canvas, Over(LudraEngine::Vector3(c.x, 0, 10))), c.hits)
            << static_cast<int32_t>(c.blocking) << " at " << c.x;
    }
}
}  // namespace RaycasterTests

KELTO_DEFINE(RaycasterTests::PlainRaycaster)
