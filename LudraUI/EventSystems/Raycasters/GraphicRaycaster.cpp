/*
 * Finds the graphics of one canvas under a screen point and appends them to the caller's list. The
 * public Raycast rejects points outside the view, asks BlockingDistance how far the physics worlds
 * leave the view open, and has the second overload collect the graphics, greatest depth first. It
 * then drops those that face away, lie behind the ray's start or are blocked. The canvas's render
 * mode steers much of this: an overlay canvas has no event camera, is never blocked and reports
 * distance 0. The working lists are kept between calls, so each is cleared before it is filled.
 */
#include "LudraUI/EventSystems/Raycasters/GraphicRaycaster.h"

#include <limits>

#include "LudraEngine/Attributes.h"
#include "LudraEngine/Camera.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Physics2D.h"
#include "LudraEngine/RectTransformUtility.h"
#include "LudraEngine/Screen.h"
#include "LudraEngine/Transform.h"
#include "LudraUI/UI/Core/GraphicRegistry.h"
#include "LudraUI/UI/Core/ListSort.h"
#include "LudraUI/UI/Core/StoredValues.h"

namespace LudraEngine::UI
{
namespace
{
// The limit when nothing is in the way: every ordinary distance is below it.
constexpr float kNothingBlocks = std::numeric_limits<float>::max();
constexpr int32_t kNoPriority = LudraEngine::EventSystems::BaseRaycaster::kLowestPriority;
}  // namespace

System::Object* GraphicRaycaster::RequiresCanvas()
{
    return Kelto::New<LudraEngine::RequireComponent>(LudraEngine::TypeOfClass<LudraEngine::Canvas>());
}

System::Object* GraphicRaycaster::MenuEntry()
{
    return Kelto::New<LudraEngine::AddComponentMenu>(Kelto::Str("Event/Graphic Raycaster"));
}

void GraphicRaycaster::Ctor()
{
    BaseRaycaster::Ctor();
    m_IgnoreReversedGraphics = true;
    m_BlockingObjects = BlockingObjects::None;
    // All bits set: objects on every layer can block.
    m_BlockingMask = -1;
    m_RaycastResults = Kelto::New<GraphicList>();
}

GraphicRaycaster::BlockingObjects GraphicRaycaster::get_blockingObjects()
{
    // The checked value is written back, so the field itself holds a usable one from then on.
    m_BlockingObjects =
        StoredEnumOrDefault(m_BlockingObjects, 4, BlockingObjects::None, "GraphicRaycaster", "m_BlockingObjects");
    return m_BlockingObjects;
}

// Looked up on first use and again if the cached canvas was destroyed. The result can still be
// null, so callers test it.
LudraEngine::Canvas* GraphicRaycaster::get_canvas()
{
    if (LudraEngine::Object::op_Equality(m_Canvas, nullptr))
        m_Canvas = GetComponent<LudraEngine::Canvas>();
    return m_Canvas;
}

// Only an overlay canvas competes by its sorting order; with a camera, or without a canvas, the
// raycaster stays at the lowest priority.
int32_t GraphicRaycaster::get_sortOrderPriority()
{
    LudraEngine::Canvas* on = get_canvas();
    if (LudraEngine::Object::op_Inequality(on, nullptr) &&
        on->get_renderMode() == LudraEngine::RenderMode::ScreenSpaceOverlay)
        return on->get_sortingOrder();
    return kNoPriority;
}

int32_t GraphicRaycaster::get_renderOrderPriority()
{
    LudraEngine::Canvas* on = get_canvas();
    if (LudraEngine::Object::op_Inequality(on, nullptr) &&
        on->get_renderMode() == LudraEngine::RenderMode::ScreenSpaceOverlay)
        return on->get_renderOrder();
    return kNoPriority;
}

// Null means that screen coordinates are used directly. A screen-space camera canvas without a
// camera falls back to that, while a world-space canvas without one uses the main camera.
LudraEngine::Camera* GraphicRaycaster::get_eventCamera()
{
    LudraEngine::Canvas* on = get_canvas();
    if (LudraEngine::Object::op_Equality(on, nullptr))
        return nullptr;
    const LudraEngine::RenderMode mode = on->get_renderMode();
    if (mode == LudraEngine::RenderMode::ScreenSpaceOverlay)
        return nullptr;
    LudraEngine::Camera* world = on->get_worldCamera();
    if (LudraEngine::Object::op_Inequality(world, nullptr))
        return world;
    if (mode == LudraEngine::RenderMode::ScreenSpaceCamera)
        return nullptr;
    return LudraEngine::Camera::get_main();
}

// A 2D hit replaces a 3D one whether nearer or farther: with both kinds
// asked for, the 2D world is taken as the one in front.
float GraphicRaycaster::BlockingDistance(LudraEngine::Camera* eventCamera, LudraEngine::Ray ray)
{
    const BlockingObjects blocking = get_blockingObjects();
    // The ray starts on the near plane, so this length ends at the far plane: with planes at 0.5
    // and 100 it is 99.5.
    const float reach = eventCamera->get_farClipPlane() - eventCamera->get_nearClipPlane();
    float hitDistance = kNothingBlocks;
    if (blocking == BlockingObjects::ThreeD || blocking == BlockingObjects::All)
    {
        LudraEngine::RaycastHit hit{};
        if (LudraEngine::Physics::Raycast(ray, hit, reach, m_BlockingMask))
            hitDistance = hit.get_distance();
    }
    if (blocking == BlockingObjects::TwoD || blocking == BlockingObjects::All)
    {
        const LudraEngine::Vector3 origin = ray.get_origin();
        const LudraEngine::Vector3 direction = ray.get_direction();
        LudraEngine::RaycastHit2D hit =
            LudraEngine::Physics2D::Raycast(LudraEngine::Vector2(origin.x, origin.y),
                                            LudraEngine::Vector2(direction.x, direction.y), reach, m_BlockingMask);
        // The fraction is of the ray's length, so scaling by reach makes it comparable with the
        // graphics' distances: 0.25 of a reach of 100 is 25.
        if (hit.get_collider() != nullptr)
            hitDistance = hit.get_fraction() * reach;
    }
    return hitDistance;
}

void GraphicRaycaster::Raycast(LudraEngine::EventSystems::PointerEventData* eventData, ResultList* resultAppendList)
{
    LudraEngine::Canvas* on = get_canvas();
    if (LudraEngine::Object::op_Equality(on, nullptr))
        return;
    Kelto::NotNull(resultAppendList);
    const LudraEngine::Vector2 position = Kelto::NotNull(eventData)->get_position();
    LudraEngine::Camera* eventCamera = get_eventCamera();
    const bool hasCamera = LudraEngine::Object::op_Inequality(eventCamera, nullptr);

    LudraEngine::Vector2 viewport;
    if (hasCamera)
    {
        const LudraEngine::Vector3 point =
            eventCamera->ScreenToViewportPoint(LudraEngine::Vector3(position.x, position.y, 0.0f));
        viewport = LudraEngine::Vector2(point.x, point.y);
    }
    else
    {
        // A screen of no size has no point inside it.
        const float width = static_cast<float>(LudraEngine::Screen::get_width());
        const float height = static_cast<float>(LudraEngine::Screen::get_height());
        if (width <= 0.0f || height <= 0.0f)
            return;
        viewport = LudraEngine::Vector2(position.x / width, position.y / height);
    }
    // Exactly 0 and 1 are inside; NaN is outside.
    if (!(viewport.x >= 0.0f && viewport.x <= 1.0f && viewport.y >= 0.0f && viewport.y <= 1.0f))
        return;

    const bool overlay = on->get_renderMode() == LudraEngine::RenderMode::ScreenSpaceOverlay;
    LudraEngine::Ray ray{};
    if (hasCamera)
        ray = eventCamera->ScreenPointToRay(LudraEngine::Vector3(position.x, position.y, 0.0f));
    float hitDistance = kNothingBlocks;
    // BlockingDistance uses the camera unchecked, so hasCamera has to be tested before the call.
    if (!overlay && hasCamera && get_blockingObjects() != BlockingObjects::None)
        hitDistance = BlockingDistance(eventCamera, ray);

    m_RaycastResults->Clear();
    Raycast(on, eventCamera, position, m_RaycastResults);

    const LudraEngine::Vector3 unitForward(0.0f, 0.0f, 1.0f);
    // Facing is judged against the camera's forward direction, or against plain +z without a
    // camera.
    const LudraEngine::Vector3 reference =
        hasCamera ? eventCamera->get_transform()->get_rotation() * unitForward : unitForward;
    for (int32_t i = 0; i < m_RaycastResults->get_Count(); ++i)
    {
        Graphic* graphic = m_RaycastResults->get_Item(i);
        LudraEngine::GameObject* go = graphic->get_gameObject();
        LudraEngine::Transform* transform = go->get_transform();
        const LudraEngine::Vector3 forward = transform->get_rotation() * unitForward;
        // A graphic turned half round gives -1 and is skipped, and so is one seen exactly edge-on,
        // at 0.
        if (m_IgnoreReversedGraphics && !(LudraEngine::Vector3::Dot(reference, forward) > 0.0f))
            continue;
        float distance = 0.0f;
        if (hasCamera && !overlay)
        {
            // Where the ray meets the graphic's plane: with the origin at z 0, the graphic at z 10
            // and both directions along +z, this is 10 / 1 = 10. A negative value puts the plane
            // behind the origin.
            distance = LudraEngine::Vector3::Dot(forward, transform->get_position() - ray.get_origin()) /
                       LudraEngine::Vector3::Dot(forward, ray.get_direction());
            if (distance < 0.0f)
                continue;
        }
        // A tie goes to the blocker: with a hit at 8, graphics at 8 and 10 are dropped and one at
        // 5 is kept.
        if (distance >= hitDistance)
            continue;
        LudraEngine::EventSystems::RaycastResult result{};
        result.set_gameObject(go);
        result.module = this;
        result.distance = distance;
        // Taken before the append: with three hits already listed, this one gets 3, which keeps
        // the order across raycasters.
        result.index = static_cast<float>(resultAppendList->get_Count());
        result.depth = graphic->get_depth();
        result.sortingLayer = on->get_sortingLayerID();
        result.sortingOrder = on->get_sortingOrder();
        resultAppendList->Add(result);
    }
}

// The rectangle test comes first: it is cheap and rejects most graphics
// before their own (possibly pixel-based) test runs.
void GraphicRaycaster::Raycast(LudraEngine::Canvas* canvas, LudraEngine::Camera* eventCamera,
                               LudraEngine::Vector2 pointerPosition, GraphicList* results)
{
    GraphicRegistry::GraphicSet* graphics = GraphicRegistry::GetGraphicsForCanvas(canvas);
    // The list and the comparison are created once and reused, sparing an allocation on each
    // raycast. A graphic's own Raycast must not start another of these searches, as that would
    // clear the list being filled.
    if (s_SortedGraphics == nullptr)
        s_SortedGraphics = Kelto::New<GraphicList>();
    if (s_DepthComparison == nullptr)
        s_DepthComparison = DepthComparison::Bind<&GraphicRaycaster::GreaterDepthFirst>();
    GraphicList* sorted = s_SortedGraphics;
    sorted->Clear();
    for (int32_t i = 0; i < graphics->get_Count(); ++i)
    {
        Graphic* graphic = graphics->get_Item(i);
        if (graphic->get_depth() == -1)
            continue;
        if (!LudraEngine::RectTransformUtility::RectangleContainsScreenPoint(graphic->get_rectTransform(),
                                                                             pointerPosition, eventCamera))
            continue;
        if (!graphic->Raycast(pointerPosition, eventCamera))
            continue;
        sorted->Add(graphic);
    }
    // Depths 2, 7, 7, 5 come out as 7, 7, 5, 2, the two equal ones in the order the registry gave
    // them.
    SortListStably(sorted, s_DepthComparison.Get());
    // Appended without clearing results, which is the caller's task.
    for (int32_t i = 0; i < sorted->get_Count(); ++i)
        results->Add(sorted->get_Item(i));
    // Emptied so that the kept list holds no references to graphics between raycasts.
    sorted->Clear();
}

// Negative puts lhs first. Comparing instead of subtracting cannot overflow, however far apart the
// depths are.
int32_t GraphicRaycaster::GreaterDepthFirst(Graphic* lhs, Graphic* rhs)
{
    const int32_t left = lhs->get_depth();
    const int32_t right = rhs->get_depth();
    return left > right ? -1 : (left < right ? 1 : 0);
}
KELTO_DEFINE_ENUM(GraphicRaycaster::BlockingObjects, kKeltoAssembly, "LudraEngine.UI",
                  "GraphicRaycaster/BlockingObjects")
}  // namespace LudraEngine::UI

KELTO_DEFINE(LudraEngine::UI::GraphicRaycaster)
