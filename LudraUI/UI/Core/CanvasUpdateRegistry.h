// The once-a-frame rebuild of the canvas interface. Elements never rebuild
// when they change: they queue here, and just before canvases are drawn the
// registry runs every layout stage over the queued layout elements (parents
// first) and then every render stage over the queued graphics.
#pragma once

#include <cstdint>

#include "LudraEngine/Transform.h"
#include "LudraUI/UI/Core/IndexedSet.h"
#include "LudraUI/UI/UIAssembly.h"

namespace LudraEngine::UI
{
// In the order the stages run.
enum class CanvasUpdate : int32_t
{
    Prelayout = 0,
    Layout = 1,
    PostLayout = 2,
    PreRender = 3,
    LatePreRender = 4,
    MaxUpdateValue = 5,
};
KELTO_ENUM(CanvasUpdate)

class ICanvasElement
{
    KELTO_SCRIPT_INTERFACE()
public:
    KELTO_METHOD_DECL(virtual void, Rebuild, (CanvasUpdate executing)) = 0;
    // Sorts layout work by depth; the context of a logged failure.
    KELTO_METHOD_DECL(virtual LudraEngine::Transform*, get_transform, ()) = 0;
    KELTO_METHOD_DECL(virtual bool, IsDestroyed, ()) = 0;

protected:
    ~ICanvasElement() = default;
};

class CanvasUpdateRegistry : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Queue = IndexedSet<ICanvasElement*>;

    KELTO_STATIC_MEMBER(CanvasUpdateRegistry*, s_Instance, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(bool, m_PerformingLayoutUpdate, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(bool, m_PerformingGraphicUpdate, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Queue*, m_LayoutRebuildQueue, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Queue*, m_GraphicRebuildQueue, .Flags(Kelto::kFieldPrivate));
    // Drops the queues' destroyed elements.
    KELTO_STATIC_MEMBER(Queue::Predicate*, s_RemovalPredicate, .Flags(Kelto::kFieldPrivate));
    // The layout queue's depths while it is sorted.
    KELTO_STATIC_MEMBER(System::Collections::Generic::List<int32_t>*, s_LayoutDepths, .Flags(Kelto::kFieldPrivate));

    // Subscribes the update to the canvases' will-render notice, for good.
    void Ctor();

    KELTO_METHOD_DECL(static CanvasUpdateRegistry*, get_instance, ());
    // Accepted at any time, during the layout stages too.
    KELTO_METHOD_DECL(static void, RegisterCanvasElementForLayoutRebuild, (ICanvasElement * element));
    // Refused (logged) while the render stages run.
    KELTO_METHOD_DECL(static void, RegisterCanvasElementForGraphicRebuild, (ICanvasElement * element));
    // Each removal is refused (logged) while its own pass runs.
    KELTO_METHOD_DECL(static void, UnRegisterCanvasElementForRebuild, (ICanvasElement * element));
    KELTO_METHOD_DECL(static bool, IsRebuildingLayout, ());
    KELTO_METHOD_DECL(static bool, IsRebuildingGraphics, ());

    static constexpr const char* kGraphicRebuildRefusedText =
        "CanvasUpdateRegistry: a graphic asked for a rebuild while graphics are being rebuilt; it was not queued: ";
    static constexpr const char* kRemovalRefusedText =
        "CanvasUpdateRegistry: an element asked to leave the rebuild queue while that queue is running; it stays queued: ";

private:
    KELTO_METHOD_DECL(void, PerformUpdate, ());
    KELTO_METHOD_DECL(static bool, ObjectValidForUpdate, (ICanvasElement * element));
    KELTO_METHOD_DECL(static int32_t, ParentCount, (LudraEngine::Transform * child));
    // Parents before their children, equal depths in registration order.
    void SortLayoutQueue();

    static void RunStages(Queue* queue, CanvasUpdate first, CanvasUpdate last);
    static void LogRefused(const char* text, ICanvasElement* element);
};
}  // namespace LudraEngine::UI
