/*
 * Collects canvas elements in a layout queue and a graphic queue and rebuilds them when the
 * canvases' will-render callback calls PerformUpdate. The static methods reach a single instance,
 * made on first use, and its constructor subscribes the callback. An update first drops destroyed
 * elements, then sorts, runs and empties the layout queue, and then runs and empties the graphic
 * queue. Two flags mark the pass in progress, and the static methods read them to decide which
 * queue changes to refuse.
 */
#include "LudraUI/UI/Core/CanvasUpdateRegistry.h"

#include "LudraEngine/Canvas.h"
#include "LudraEngine/Debug.h"
#include "Runtime/Kelto/Runtime/Kelto.h"

namespace LudraEngine::UI
{
void CanvasUpdateRegistry::Ctor()
{
    m_LayoutRebuildQueue = Kelto::New<Queue>();
    m_GraphicRebuildQueue = Kelto::New<Queue>();
    LudraEngine::Canvas::add_willRenderCanvases(
        LudraEngine::Canvas::WillRenderCanvases::Bind<&CanvasUpdateRegistry::PerformUpdate>(this));
}

CanvasUpdateRegistry* CanvasUpdateRegistry::get_instance()
{
    if (s_Instance == nullptr)
        s_Instance = Kelto::New<CanvasUpdateRegistry>();
    return s_Instance;
}

void CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(ICanvasElement* element)
{
    get_instance()->m_LayoutRebuildQueue->Add(element);
}

void CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(ICanvasElement* element)
{
    CanvasUpdateRegistry* registry = get_instance();
    // Only the graphic pass blocks this. A graphic queued by a layout stage is accepted and
    // rebuilt in the same update, since the graphic pass comes later.
    if (registry->m_PerformingGraphicUpdate)
    {
        LogRefused(kGraphicRebuildRefusedText, element);
        return;
    }
    registry->m_GraphicRebuildQueue->Add(element);
}

void CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(ICanvasElement* element)
{
    CanvasUpdateRegistry* registry = get_instance();
    // Each queue is judged by its own flag: during the layout pass an element stays in the layout
    // queue but still leaves the graphic queue. A removal could move elements under the index that
    // RunStages is walking.
    if (registry->m_PerformingLayoutUpdate)
        LogRefused(kRemovalRefusedText, element);
    else
        registry->m_LayoutRebuildQueue->Remove(element);
    if (registry->m_PerformingGraphicUpdate)
        LogRefused(kRemovalRefusedText, element);
    else
        registry->m_GraphicRebuildQueue->Remove(element);
}

bool CanvasUpdateRegistry::IsRebuildingLayout()
{
    return get_instance()->m_PerformingLayoutUpdate;
}

bool CanvasUpdateRegistry::IsRebuildingGraphics()
{
    return get_instance()->m_PerformingGraphicUpdate;
}

void CanvasUpdateRegistry::LogRefused(const char* text, ICanvasElement* element)
{
    System::Object* object = Kelto::ToObject(element);
    System::String* name = object != nullptr ? object->ToString() : Kelto::Str("null").Get();
    LudraEngine::Debug::LogError(System::String::Concat(Kelto::Str(text), name));
}

bool CanvasUpdateRegistry::ObjectValidForUpdate(ICanvasElement* element)
{
    System::Object* object = Kelto::ToObject(element);
    if (object == nullptr)
        return false;
    // By the class record: a C++ cast would search the whole hierarchy of
    // every element twice a frame.
    if (Kelto::IsSubclassOf(object->GetKeltoClass(), Kelto::ClassOf<LudraEngine::Object>()))
        return LudraEngine::Object::op_Implicit(static_cast<LudraEngine::Object*>(object));
    // An element that is not an engine object has no destroyed state to ask about here, so being
    // non-null is enough.
    return true;
}

int32_t CanvasUpdateRegistry::ParentCount(LudraEngine::Transform* child)
{
    // A missing or destroyed transform counts as depth 0, the same as a root; a root's child has 1
    // and a grandchild 2.
    if (!LudraEngine::Object::op_Implicit(child))
        return 0;
    int32_t count = 0;
    for (LudraEngine::Transform* parent = child->get_parent(); parent != nullptr; parent = parent->get_parent())
        ++count;
    return count;
}

// Each depth is counted once: an insertion sort compares neighbours many
// times, and a count walks the whole parent chain.
void CanvasUpdateRegistry::SortLayoutQueue()
{
    if (s_LayoutDepths == nullptr)
        s_LayoutDepths = Kelto::New<System::Collections::Generic::List<int32_t>>();
    // The list is reused from one sort to the next, so it is emptied first. Entry i must belong to
    // queue item i: depths 2, 0, 1 make the second item run first, then the third, then the first.
    s_LayoutDepths->Clear();
    for (int32_t i = 0; i < m_LayoutRebuildQueue->get_Count(); ++i)
        s_LayoutDepths->Add(ParentCount(m_LayoutRebuildQueue->get_Item(i)->get_transform()));
    m_LayoutRebuildQueue->SortByKeys(s_LayoutDepths);
}

// The count is read again before every element, so what a stage queues is
// visited later in that stage and in the stages after it. A failing element
// is logged with its transform and the stage goes on.
void CanvasUpdateRegistry::RunStages(Queue* queue, CanvasUpdate first, CanvasUpdate last)
{
    for (int32_t stage = static_cast<int32_t>(first); stage <= static_cast<int32_t>(last); ++stage)
    {
        for (int32_t j = 0; j < queue->get_Count(); ++j)
        {
            ICanvasElement* element = queue->get_Item(j);
            try
            {
                // Asked before every rebuild, because an earlier one in this pass may have
                // destroyed an element that was still alive when PerformUpdate cleaned the queues.
                if (ObjectValidForUpdate(element))
                    element->Rebuild(static_cast<CanvasUpdate>(stage));
            }
            catch (const Kelto::ScriptThrow& thrown)
            {
                LudraEngine::Object* context = nullptr;
                // Asking a failing element for its transform can raise as well; the inner catch
                // keeps that from ending the pass for the elements behind it.
                try
                {
                    context = element->get_transform();
                }
                catch (const Kelto::ScriptThrow&)
                {
                    // An element without a transform is logged without context.
                }
                LudraEngine::Debug::LogException(thrown.Get(), context);
            }
        }
    }
}

void CanvasUpdateRegistry::PerformUpdate()
{
    if (s_RemovalPredicate == nullptr)
        s_RemovalPredicate = Queue::Predicate::FromLambda(
            [](ICanvasElement* element) { return element == nullptr || element->IsDestroyed(); });

    // Must come before the sort, which calls get_transform on every queued element without a null
    // check or a catch.
    m_LayoutRebuildQueue->RemoveAll(s_RemovalPredicate);
    m_GraphicRebuildQueue->RemoveAll(s_RemovalPredicate);

    m_PerformingLayoutUpdate = true;
    // Once: what the layout stages queue runs in registration order.
    SortLayoutQueue();
    RunStages(m_LayoutRebuildQueue, CanvasUpdate::Prelayout, CanvasUpdate::PostLayout);
    // RunStages also reaches what was queued during its walk, even by the last element of the last
    // stage, so emptying the queue here loses no waiting element.
    m_LayoutRebuildQueue->Clear();
    m_PerformingLayoutUpdate = false;

    m_PerformingGraphicUpdate = true;
    RunStages(m_GraphicRebuildQueue, CanvasUpdate::PreRender, CanvasUpdate::LatePreRender);
    m_GraphicRebuildQueue->Clear();
    m_PerformingGraphicUpdate = false;
}

KELTO_DEFINE_ENUM(CanvasUpdate, kKeltoAssembly, "LudraEngine.UI", "CanvasUpdate")
}  // namespace LudraEngine::UI

KELTO_DEFINE(LudraEngine::UI::ICanvasElement)
KELTO_DEFINE(LudraEngine::UI::CanvasUpdateRegistry)
