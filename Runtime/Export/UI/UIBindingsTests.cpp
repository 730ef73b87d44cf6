// The scripts' RectTransformUtility on rect transforms made by script code:
// screen points into a rectangle's plane, the hit test through its internal
// call, and mirrored layouts.
#include "Runtime/Export/UI/UIBindings.h"

#include <gtest/gtest.h>

#include <cmath>

#include "LudraEngine/Canvas.h"
#include "LudraEngine/CanvasGroup.h"
#include "LudraEngine/CanvasRenderer.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/RectTransform.h"
#include "LudraEngine/RectTransformUtility.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Export/Objects/ObjectBindings.h"
#include "Runtime/KeltoBridge/KeltoManager.h"
#include "Runtime/Scripting/KeltoManager.h"
#include "Runtime/Scripting/Scripting.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/UIClasses.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/Runtime/KeltoBridge/KeltoBridgeTestSupport.h"

namespace bridgetest
{
// The game assembly is declared with an empty class list, because these tests use script classes
// of the engine assembly and define none of their own.
void DeclareBridgeTestAssembly()
{
    Kelto::DeclareAssembly(::Kelto::kGameAssembly, [] {});
}
void SetRoutinesTarget(ScriptingObject*) {}
void SetRoutinesRefusals(int) {}
// The order matters: the script runtime comes up first, since the internal calls are registered
// into it. Both assemblies are declared next, and the manager is made last because it is handed
// their names.
void StartBridgeTestRuntime()
{
    Kelto::Initialize();
    RegisterAllStrippedInternalCalls();
    RegisterObjectInternalCalls();
    RegisterUIInternalCalls();
    DeclareLudraEngineAssembly();
    DeclareBridgeTestAssembly();
    MakeKeltoManager({"LudraEngine.dll", ::Kelto::kGameAssembly});
}
}  // namespace bridgetest

namespace
{
// Listed before the bridge's environment registers and initialises the classes.
const bool gListed = [] {
    // A namespace-scope constant runs its initialiser during static initialisation, ahead of any
    // test body. The value is only a carrier for that side effect and is not read.
    RegisterUIClasses();
    return true;
}();

using LudraEngine::RectTransformUtility;
using LudraEngine::Vector2;
using LudraEngine::Vector3;
using SRect = LudraEngine::RectTransform;

// The tolerance is absolute and per component. Near 200, the largest coordinate used here,
// neighbouring floats lie about 0.000015 apart, so 0.0001 allows a few rounding steps and still
// tells apart the values compared. A NaN fails the test.
bool Near(Vector2 a, Vector2 b)
{
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f;
}
bool Near(Vector3 a, Vector3 b)
{
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f;
}

class UIBindingsTest : public bridgetest::BridgeTest
{
protected:
    // A game object made by script code whose transform is a rect transform.
    SRect* MakeRect(const char* name)
    {
        // The object starts as a script-side instance, and its native half is reached through the
        // wrapper's cached pointer. The fixture's list records the instance ID, not the pointer.
        auto* go = Kelto::New<LudraEngine::GameObject>(Kelto::Str(name));
        m_Objects.push_back(go->GetInstanceID());
        std::string error;
        EXPECT_NE(AddComponent(*static_cast<Ludra::GameObject*>(Scripting::GetCachedPtrFromScriptingWrapper(go)),
                               ClassID_RectTransform, &error),
                  nullptr)
            << error;
        // The transform is read only after the rect transform was added. The cast gives null if
        // the object carries some other transform, so a caller can assert on the result.
        return dynamic_cast<SRect*>(go->get_transform());
    }
    // A component of the class on a script-made game object with a rect
    // transform, under `parent` when one is given.
    template <class Script>
    Script* MakeComponent(const char* name, int32_t classID, SRect* parent = nullptr)
    {
        // The parent is set before the component is added, so a nested canvas already sits below
        // its parent canvas when it is created.
        SRect* rect = MakeRect(name);
        if (parent != nullptr)
            rect->SetParent(parent, false);
        auto& native = *static_cast<Ludra::GameObject*>(
            Scripting::GetCachedPtrFromScriptingWrapper(rect->get_gameObject()));
        std::string error;
        EXPECT_NE(AddComponent(native, classID, &error), nullptr) << error;
        // The component was added natively, so the script object for it is fetched by its script
        // class afterwards.
        return rect->GetComponent<Script>();
    }
};

TEST_F(UIBindingsTest, ScreenPointsMeetARectangleWithoutACamera)
{
    SRect* rect = MakeRect("Panel");
    ASSERT_NE(rect, nullptr);
    // With the pivot in the middle, a size of 100 by 50 at (200, 100) covers x from 150 to 250 and
    // y from 75 to 125. The hit test cases below are picked around these edges.
    rect->set_sizeDelta(Vector2{100, 50});
    rect->set_position(Vector3{200, 100, 0});

    // Without a camera the screen is the plane z = 0 in pixels.
    Vector3 world{};
    EXPECT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(rect, Vector2{230, 90}, nullptr, world));
    EXPECT_TRUE(Near(world, Vector3{230, 90, 0}));
    Vector2 local{};
    EXPECT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, Vector2{230, 90}, nullptr, local));
    // The local point is measured from the rectangle's position: 230 - 200 = 30 and 90 - 100 =
    // -10.
    EXPECT_TRUE(Near(local, Vector2{30, -10}));
    const LudraEngine::Ray ray = RectTransformUtility::ScreenPointToRay(nullptr, Vector2{3, 4});
    // The ray starts 100 units before the plane z = 0 and runs along +z, so it meets the plane at
    // the very pixel that was asked for.
    EXPECT_TRUE(Near(ray.get_origin(), Vector3{3, 4, -100}));
    EXPECT_TRUE(Near(ray.get_direction(), Vector3{0, 0, 1}));

    struct Case
    {
        Vector2 point;
        bool inside;
    };
    // (249, 124) lies one unit inside the right and top edges, (251, 100) one unit past the right
    // edge, and (200, 70) five units below the bottom edge at 75.
    for (const Case& c : {Case{{200, 100}, true}, Case{{249, 124}, true}, Case{{251, 100}, false}, Case{{200, 70}, false}})
        EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(rect, c.point, nullptr), c.inside)
            << c.point.x << ", " << c.point.y;
    // A null rectangle sets no bound, so even a point off the screen counts as inside.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(nullptr, Vector2{-5, -5}, nullptr));
    EXPECT_EQ(RectTransformUtility::GetTransposed(Vector2{1, 2}).x, 2.0f);
}

TEST_F(UIBindingsTest, LayoutsFlipOnAnAxisAndSwapAxes)
{
    SRect* rect = MakeRect("Row");
    SRect* child = MakeRect("Cell");
    child->SetParent(rect, false);
    for (SRect* r : {rect, child})
    {
        // Parent and child get the same values, so comparing the two after a flip shows whether
        // the recursion reached the child.
        r->set_pivot(Vector2{0.2f, 0.5f});
        r->set_anchorMin(Vector2{0, 0});
        r->set_anchorMax(Vector2{0.3f, 1});
        r->set_anchoredPosition(Vector2{10, 5});
        r->set_sizeDelta(Vector2{40, 20});
    }
    // On axis 0 each horizontal value is mirrored. The pivot becomes 1 - 0.2 = 0.8, the anchors 0
    // and 0.3 become 1 - 0.3 = 0.7 and 1 - 0 = 1, and the position 10 becomes -10. The vertical
    // values stay, and the child stays too because recursion is off.
    RectTransformUtility::FlipLayoutOnAxis(rect, 0, false, false);
    EXPECT_TRUE(Near(rect->get_pivot(), Vector2{0.8f, 0.5f}));
    EXPECT_TRUE(Near(rect->get_anchorMin(), Vector2{0.7f, 0}));
    EXPECT_TRUE(Near(rect->get_anchorMax(), Vector2{1, 1}));
    EXPECT_TRUE(Near(rect->get_anchoredPosition(), Vector2{-10, 5}));
    EXPECT_TRUE(Near(child->get_pivot(), Vector2{0.2f, 0.5f}));

    // Keeping the positioning moves only the pivot, but children recursed
    // into are flipped whole.
    RectTransformUtility::FlipLayoutOnAxis(rect, 0, true, true);
    // The second flip takes the parent's pivot from 0.8 back to 0.2 while its position stays at
    // -10. The child is flipped for the first time, so its pivot goes to 0.8, its left anchor to
    // 0.7 and its position to -10.
    EXPECT_TRUE(Near(rect->get_pivot(), Vector2{0.2f, 0.5f}));
    EXPECT_TRUE(Near(rect->get_anchoredPosition(), Vector2{-10, 5}));
    EXPECT_TRUE(Near(child->get_pivot(), Vector2{0.8f, 0.5f}));
    EXPECT_TRUE(Near(child->get_anchoredPosition(), Vector2{-10, 5}));
    EXPECT_TRUE(Near(child->get_anchorMin(), Vector2{0.7f, 0}));

    // Swapping the axes twice restores everything.
    RectTransformUtility::FlipLayoutAxes(rect, false, true);
    // Each pair trades x and y: size (40, 20) becomes (20, 40), anchor (0.7, 0) becomes (0, 0.7)
    // and pivot (0.2, 0.5) becomes (0.5, 0.2). The child's upper anchor (1, 1) reads the same
    // either way.
    EXPECT_TRUE(Near(rect->get_sizeDelta(), Vector2{20, 40}));
    EXPECT_TRUE(Near(child->get_anchorMax(), Vector2{1, 1}));
    EXPECT_TRUE(Near(rect->get_anchorMin(), Vector2{0, 0.7f}));
    EXPECT_TRUE(Near(rect->get_pivot(), Vector2{0.5f, 0.2f}));
    RectTransformUtility::FlipLayoutAxes(rect, false, true);
    EXPECT_TRUE(Near(rect->get_sizeDelta(), Vector2{40, 20}));
    EXPECT_TRUE(Near(rect->get_anchorMin(), Vector2{0.7f, 0}));
    EXPECT_TRUE(Near(child->get_pivot(), Vector2{0.8f, 0.5f}));

    // Nothing happens to none.
    RectTransformUtility::FlipLayoutOnAxis(nullptr, 1, false, true);
    // There is nothing to assert on here; the check is that both calls return when given null,
    // even with recursion asked for.
    RectTransformUtility::FlipLayoutAxes(nullptr, false, true);
}

TEST_F(UIBindingsTest, ScriptsReadACanvasGroupsFlags)
{
    auto* go = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Faded"));
    m_Objects.push_back(go->GetInstanceID());
    auto& native = *static_cast<Ludra::GameObject*>(Scripting::GetCachedPtrFromScriptingWrapper(go));
    std::string error;
    // The native component is kept so that a flag can be changed behind the script object's back
    // further down.
    auto* group = static_cast<UI::CanvasGroup*>(AddComponent(native, ClassID_CanvasGroup, &error));
    ASSERT_NE(group, nullptr) << error;
    LudraEngine::CanvasGroup* script = go->GetComponent<LudraEngine::CanvasGroup>();
    ASSERT_NE(script, nullptr);
    EXPECT_TRUE(script->get_interactable());
    EXPECT_TRUE(script->get_blocksRaycasts());
    EXPECT_FALSE(script->get_ignoreParentGroups());
    EXPECT_TRUE(script->IsRaycastLocationValid(Vector2{1, 2}, nullptr));
    // Changed on the native side and read by the script, the flag shows that the getter asks the
    // native group and does not return an earlier copy.
    group->SetIgnoreParentGroups(true);
    EXPECT_TRUE(script->get_ignoreParentGroups());

    LudraEngine::Object::DestroyImmediate(script);
    // Destroying the component leaves the script object in memory without a native half, so its
    // getters raise and do not read freed memory.
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { script->get_interactable(); }), "NullReferenceException");
}
TEST_F(UIBindingsTest, ACanvasTreeAnswersWithItsRootsValues)
{
    auto* root = MakeComponent<LudraEngine::Canvas>("Root", ClassID_Canvas);
    auto* child = MakeComponent<LudraEngine::Canvas>(
        "Child", ClassID_Canvas, dynamic_cast<SRect*>(root->get_transform()));
    ASSERT_NE(root, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(root->get_isRootCanvas());
    EXPECT_FALSE(child->get_isRootCanvas());
    EXPECT_EQ(root->get_renderMode(), LudraEngine::RenderMode::WorldSpace);

    // Set on the child, the scale lands on the root, raised to 0.0001.
    child->set_scaleFactor(0.0f);
    // Both canvases answer with the root's value, so a zero scale set on the child shows up as the
    // minimum on each of them.
    EXPECT_EQ(root->get_scaleFactor(), 0.0001f);
    EXPECT_EQ(child->get_scaleFactor(), 0.0001f);
    child->set_referencePixelsPerUnit(50.0f);
    EXPECT_EQ(root->get_referencePixelsPerUnit(), 50.0f);

    // A camera canvas without its camera draws as an overlay.
    auto& native = *static_cast<UI::Canvas*>(Scripting::GetCachedPtrFromScriptingWrapper(root));
    // The mode and the sorting order are changed while the canvas is disabled, so it becomes
    // active again with both already in place.
    native.SetEnabled(false);
    native.SetRenderMode(UI::kRenderModeScreenSpaceCamera);
    native.SetSortingOrder(-7);
    native.SetEnabled(true);
    // The child is asked on purpose: it answers with the root's mode, and the root, set to the
    // camera mode but lacking a camera, reports an overlay.
    EXPECT_EQ(child->get_renderMode(), LudraEngine::RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(root->get_worldCamera(), nullptr);
    EXPECT_EQ(root->get_sortingOrder(), -7);
    EXPECT_EQ(root->get_renderOrder(), 0);
    // A nested canvas is not listed: its order is the list's length.
    EXPECT_EQ(child->get_renderOrder(), 1);

    // The module's will-render hook reaches the script event's listeners.
    static int heard = 0;
    // The counter is static so that a lambda without captures can reach it. It therefore outlives
    // the test body and has to be reset here for a repeated run.
    heard = 0;
    auto* listener = LudraEngine::Canvas::WillRenderCanvases::FromLambda([] { ++heard; });
    LudraEngine::Canvas::add_willRenderCanvases(listener);
    UI::GetCanvasManager().WillRenderCanvases();
    // Removal takes the same listener object that was added. The second call below must not reach
    // it, so the count stays at 1.
    LudraEngine::Canvas::remove_willRenderCanvases(listener);
    UI::GetCanvasManager().WillRenderCanvases();
    EXPECT_EQ(heard, 1);

    LudraEngine::Object::DestroyImmediate(child);
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { child->get_scaleFactor(); }), "NullReferenceException");
}

TEST_F(UIBindingsTest, VertexListsAndArraysAreCutToTheLimitAndToWhatTheyHold)
{
    auto* renderer = MakeComponent<LudraEngine::CanvasRenderer>("Element", ClassID_CanvasRenderer);
    ASSERT_NE(renderer, nullptr);
    auto& native = *static_cast<UI::CanvasRenderer*>(Scripting::GetCachedPtrFromScriptingWrapper(renderer));
    EXPECT_EQ(renderer->get_absoluteDepth(), -1);  // under no canvas
    renderer->SetColor(LudraEngine::Color(1, 0, 0, 0.5f));
    EXPECT_EQ(renderer->GetColor().a, 0.5f);

    LudraEngine::UIVertex vertex = LudraEngine::UIVertex::simpleVert;
    auto* array = Kelto::Array<LudraEngine::UIVertex>::New(10);
    for (int32_t i = 0; i < 10; ++i)
    {
        // Each vertex carries its index as x, so a vertex that reached the renderer can be traced
        // back to its place in the array.
        vertex.position.x = float(i);
        (*array)[i] = vertex;
    }
    struct Case
    {
        Kelto::Array<LudraEngine::UIVertex>* array;
        int32_t size;
        int32_t drawn;
    };
    // The drawn count is the requested size held between zero and the array's length: 4 of 10
    // gives 4, 40 gives 10, and -3 gives 0. A null array draws nothing, whatever the size.
    for (const Case& c : {Case{array, 4, 4}, Case{array, 40, 10}, Case{array, -3, 0}, Case{nullptr, 5, 0}})
    {
        renderer->SetVertices(c.array, c.size);
        EXPECT_EQ(native.GetVertexCount(), c.drawn) << c.size;
    }
    renderer->SetVertices(array, 3);
    // Cutting to 3 keeps the front of the array, so the last vertex drawn is index 2.
    EXPECT_EQ(native.GetVertices()[2].position.x, 2.0f);

    // A list: exactly 65535 vertices draw; one more warns, draws nothing
    // and empties the list.
    auto* list = Kelto::New<LudraEngine::CanvasRenderer::VertexList>();
    // Only the number of vertices matters for the list, so the same vertex is added again and
    // again.
    for (int32_t i = 0; i < 65535; ++i)
        list->Add(vertex);
    renderer->SetVertices(list);
    EXPECT_EQ(native.GetVertexCount(), 65535);
    // No message so far also shows that the shorter cuts above, with sizes 40 and -3 and the null
    // array, happen silently.
    EXPECT_TRUE(bridgetest::Entries().empty());
    list->Add(vertex);
    renderer->SetVertices(list);
    EXPECT_EQ(native.GetVertexCount(), 0);
    EXPECT_EQ(list->get_Count(), 0);
    ASSERT_EQ(bridgetest::Entries().size(), 1u);
    EXPECT_NE(bridgetest::Entries()[0].text.find("65535"), std::string::npos);
    // An array past the limit likewise.
    renderer->SetVertices(array, 65536);
    // The array holds just 10 vertices, yet nothing is drawn: the requested size is tested against
    // the limit before it would be cut to the array's length.
    EXPECT_EQ(native.GetVertexCount(), 0);
    EXPECT_EQ(bridgetest::Entries().size(), 2u);
    // With one argument the list overload is chosen, and a null list raises, unlike the null array
    // above.
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { renderer->SetVertices(nullptr); }), "NullReferenceException");

    renderer->Clear();
    // Clearing also drops the colour set at the start, so the alpha goes from 0.5 back to 1.
    EXPECT_EQ(renderer->GetColor().a, 1.0f);
}
TEST_F(UIBindingsTest, PointsSnapToCanvasPixelsExceptOnAWorldCanvas)
{
    auto* canvas = MakeComponent<LudraEngine::Canvas>("Canvas", ClassID_Canvas);
    SRect* element = MakeRect("Element");
    element->SetParent(canvas->get_transform(), false);
    // The element's offset is a fraction on purpose: a point that is whole in the element's own
    // space would not be whole on the canvas.
    element->set_localPosition(Vector3{10.3f, 0, 0});
    const Vector2 point{0.3f, 0.6f};
    // A world canvas, or none, leaves the point as it is.
    EXPECT_TRUE(Near(RectTransformUtility::PixelAdjustPoint(point, element, canvas), point));
    EXPECT_TRUE(Near(RectTransformUtility::PixelAdjustPoint(point, element, nullptr), point));

    // On an overlay the point moves onto the canvas's whole pixels, (11, 1).
    auto& native = *static_cast<UI::Canvas*>(Scripting::GetCachedPtrFromScriptingWrapper(canvas));
    native.SetEnabled(false);
    native.SetRenderMode(UI::kRenderModeScreenSpaceOverlay);
    native.SetEnabled(true);
    // On the canvas the point lies at (10.3 + 0.3, 0.6) = (10.6, 0.6), which rounds to (11, 1).
    // Taken back into the element's space that is (11 - 10.3, 1) = (0.7, 1).
    EXPECT_TRUE(Near(RectTransformUtility::PixelAdjustPoint(point, element, canvas), Vector2{0.7f, 1.0f}));
    // A null rect transform yields a rectangle of zeros and does not raise.
    const LudraEngine::Rect none = RectTransformUtility::PixelAdjustRect(nullptr, canvas);
    EXPECT_EQ(none.get_width(), 0.0f);
    EXPECT_EQ(none.get_x(), 0.0f);
}
}  // namespace
