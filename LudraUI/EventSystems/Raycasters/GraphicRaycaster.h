// Finds the graphics of one canvas under a screen point: those its registry
// lists, already drawn, whose rectangle holds the point and whose own filters
// agree, topmost first. Physics objects in front of a camera-based canvas can
// block it.
#pragma once

#include <cstdint>

#include "LudraEngine/Canvas.h"
#include "LudraEngine/Events/LudraEvent.h"
#include "LudraUI/EventSystems/Raycasters/BaseRaycaster.h"
#include "LudraUI/UI/Core/Graphic.h"
#include "Runtime/Kelto/System/Delegate.h"

namespace LudraEngine::UI
{
class GraphicRaycaster : public LudraEngine::EventSystems::BaseRaycaster
{
    KELTO_SCRIPT_CLASS(LudraEngine::EventSystems::BaseRaycaster)
    KELTO_CLASS_OPTIONS(.Attribute(RequiresCanvas()).Attribute(MenuEntry()))
public:
    using GraphicList = System::Collections::Generic::List<Graphic*>;
    using DepthComparison = Kelto::Delegate<int32_t(Graphic*, Graphic*)>;

    // Which physics objects in front of the canvas block it.
    enum class BlockingObjects : int32_t
    {
        None = 0,
        TwoD = 1,
        ThreeD = 2,
        All = 3,
    };

    KELTO_MEMBER(bool, m_IgnoreReversedGraphics, LUDRA_EVENT_STORED_AS("ignoreReversedGraphics"));
    KELTO_MEMBER(BlockingObjects, m_BlockingObjects, LUDRA_EVENT_STORED_AS("blockingObjects"));
    KELTO_MEMBER(int32_t, m_BlockingMask,
                 .Flags(Kelto::kFieldFamily).Attribute(Kelto::ClassOf<LudraEngine::SerializeField>()));
    KELTO_MEMBER(LudraEngine::Canvas*, m_Canvas, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(GraphicList*, m_RaycastResults, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    // Shared by every graphic raycaster; empty between calls.
    KELTO_STATIC_MEMBER(GraphicList*, s_SortedGraphics, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(DepthComparison*, s_DepthComparison, .Flags(Kelto::kFieldPrivate));

    KELTO_METHOD_DECL(void, Ctor, ());

    KELTO_PROPERTY_DECL(bool, ignoreReversedGraphics, const { return m_IgnoreReversedGraphics; },
                        { m_IgnoreReversedGraphics = value; })
    // A stored value outside the table counts as None (warned).
    KELTO_PROPERTY_DECL(BlockingObjects, blockingObjects, ;, { m_BlockingObjects = value; })
    // Overlay canvases order among themselves by these; others by their cameras.
    KELTO_METHOD_DECL(int32_t, get_sortOrderPriority, ()) override;
    KELTO_METHOD_DECL(int32_t, get_renderOrderPriority, ()) override;
    // Null for an overlay canvas, and for a camera-space one without a camera;
    // a world canvas without a camera uses the main camera.
    KELTO_METHOD_DECL(LudraEngine::Camera*, get_eventCamera, ()) override;
    KELTO_OVERLOAD_DECL(void, Raycast,
                        (LudraEngine::EventSystems::PointerEventData * eventData, ResultList* resultAppendList)) override;

private:
    KELTO_PROPERTY_GET_DECL(LudraEngine::Canvas*, canvas, ;)
    // The canvas's drawn graphics under the point, greatest depth first
    // (equal depths in registry order).
    KELTO_STATIC_OVERLOAD_DECL(void, Raycast,
                               (LudraEngine::Canvas * canvas, LudraEngine::Camera* eventCamera,
                                LudraEngine::Vector2 pointerPosition, GraphicList* results));
    KELTO_METHOD_DECL(static int32_t, GreaterDepthFirst, (Graphic * lhs, Graphic* rhs));
    // The distance to the nearest blocking object along the ray, or the
    // largest float when nothing blocks.
    float BlockingDistance(LudraEngine::Camera* eventCamera, LudraEngine::Ray ray);

    static System::Object* RequiresCanvas();
    static System::Object* MenuEntry();
};
KELTO_ENUM(GraphicRaycaster::BlockingObjects)
}  // namespace LudraEngine::UI
