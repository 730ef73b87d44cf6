/*
 * Climbs from a changed rectangle to its layout root, hands the registry a small rebuilder object
 * for that root, and lays out the subtree when Rebuild is called for it. Marking only queues: no
 * size is computed and no rectangle is set until then. The calculation and control walks both
 * collect a rectangle's enabled components for one role and apply one of the four static actions
 * to them, so they need MakeStatics to have run first.
 */
#include "LudraUI/UI/Layout/LayoutRebuilder.h"

#include "LudraUI/UI/Layout/LayoutInterfaces.h"
#include "LudraUI/UI/Core/EngineObjects.h"

namespace LudraEngine::UI
{
namespace
{
// Gives the interface call the PassAction shape, so one tree walk serves both axes; the cast
// relies on the walk having collected its list by this role.
void CalculateHorizontal(LudraEngine::Component* e)
{
    Kelto::Cast<ILayoutElement>(e)->CalculateLayoutInputHorizontal();
}
void SetHorizontal(LudraEngine::Component* e)
{
    Kelto::Cast<ILayoutController>(e)->SetLayoutHorizontal();
}
void CalculateVertical(LudraEngine::Component* e)
{
    Kelto::Cast<ILayoutElement>(e)->CalculateLayoutInputVertical();
}
void SetVertical(LudraEngine::Component* e)
{
    Kelto::Cast<ILayoutController>(e)->SetLayoutVertical();
}

// A child that is a plain transform is not part of layout.
LudraEngine::RectTransform* AsRect(LudraEngine::Transform* transform)
{
    return dynamic_cast<LudraEngine::RectTransform*>(transform);
}
}  // namespace

void LayoutRebuilder::MakeStatics()
{
    s_CalculateHorizontal = PassAction::Bind<&CalculateHorizontal>();
    s_SetHorizontal = PassAction::Bind<&SetHorizontal>();
    s_CalculateVertical = PassAction::Bind<&CalculateVertical>();
    s_SetVertical = PassAction::Bind<&SetVertical>();
    LudraEngine::RectTransform::add_reapplyDrivenProperties(
        LudraEngine::RectTransform::ReapplyDrivenProperties::Bind<&LayoutRebuilder::ReapplyDrivenProperties>());
}

void LayoutRebuilder::Ctor(LudraEngine::RectTransform* controller)
{
    m_ToRebuild = controller;
    // Taken once, so the hash stays the same for as long as the rebuilder is queued, whatever
    // happens to the rectangle.
    m_CachedHasFromTrasnform = Kelto::NotNull(controller)->GetHashCode();
}

bool LayoutRebuilder::Equals(System::Object* other)
{
    auto* rebuilder = dynamic_cast<LayoutRebuilder*>(other);
    return rebuilder != nullptr && LudraEngine::Object::op_Equality(m_ToRebuild, rebuilder->m_ToRebuild);
}

System::String* LayoutRebuilder::ToString()
{
    System::String* target = m_ToRebuild != nullptr ? m_ToRebuild->ToString() : Kelto::Str("null").Get();
    return System::String::Concat(Kelto::Str(kTextPrefix), target);
}

void LayoutRebuilder::ReapplyDrivenProperties(LudraEngine::RectTransform* driven)
{
    MarkLayoutForRebuild(driven);
}

void LayoutRebuilder::MarkLayoutForRebuild(LudraEngine::RectTransform* rect)
{
    if (IsGone(rect))
        return;
    LudraEngine::RectTransform* root = rect;
    // With enabled groups on G1, G2 and G3 in Root/G1/G2/G3/Leaf, root moves from Leaf to G3, G2
    // and G1 and stops there because Root has no group. Past the top, or at a plain transform,
    // AsRect gives null, which ValidLayoutGroup refuses.
    while (true)
    {
        LudraEngine::RectTransform* parent = AsRect(root->get_parent());
        if (!ValidLayoutGroup(parent))
            break;
        root = parent;
    }
    // A root reached by climbing is known to hold a group. An unmoved one must hold a controller
    // itself, and here a self controller is enough.
    if (root == rect && !ValidController(rect))
        return;
    MarkLayoutRootForRebuild(root);
}

void LayoutRebuilder::MarkLayoutRootForRebuild(LudraEngine::RectTransform* controlledTransform)
{
    if (IsGone(controlledTransform))
        return;
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(Kelto::New<LayoutRebuilder>(controlledTransform));
}

bool LayoutRebuilder::ValidLayoutGroup(LudraEngine::RectTransform* parent)
{
    return HasEnabled(parent, LudraEngine::TypeOfClass<ILayoutGroup>());
}

bool LayoutRebuilder::ValidController(LudraEngine::RectTransform* layoutRoot)
{
    return HasEnabled(layoutRoot, LudraEngine::TypeOfClass<ILayoutController>());
}

bool LayoutRebuilder::HasEnabled(LudraEngine::RectTransform* rect, System::Type* role)
{
    if (IsGone(rect))
        return false;
    BorrowedComponents borrowed;
    CollectEnabled(rect, role, borrowed.list);
    return borrowed.list->get_Count() > 0;
}

void LayoutRebuilder::CollectEnabled(LudraEngine::RectTransform* rect, System::Type* role, ComponentList* into)
{
    rect->GetComponents(role, into);
    StripDisabledBehavioursFromList(into);
}

void LayoutRebuilder::StripDisabledBehavioursFromList(ComponentList* components)
{
    // Compacts in place and keeps the order: [A, off, C] becomes [A, C, C], and the loop below
    // trims the tail to [A, C]. Since kept never passes i, no unread entry is overwritten.
    int32_t kept = 0;
    const int32_t count = components->get_Count();
    for (int32_t i = 0; i < count; ++i)
    {
        LudraEngine::Component* component = components->get_Item(i);
        if (!IsSwitchedOff(component))
            components->set_Item(kept++, component);
    }
    while (components->get_Count() > kept)
        components->RemoveAt(components->get_Count() - 1);
}

void LayoutRebuilder::Rebuild(CanvasUpdate executing)
{
    if (executing != CanvasUpdate::Layout)
        return;
    PerformLayoutCalculation(m_ToRebuild, s_CalculateHorizontal);
    PerformLayoutControl(m_ToRebuild, s_SetHorizontal);
    PerformLayoutCalculation(m_ToRebuild, s_CalculateVertical);
    PerformLayoutControl(m_ToRebuild, s_SetVertical);
}

// Children first, so a group sums sizes its children already computed; a
// rectangle without an enabled element ends the descent.
void LayoutRebuilder::PerformLayoutCalculation(LudraEngine::RectTransform* rect, PassAction* action)
{
    if (IsGone(rect))
        return;
    // Each level needs its own list, because this one is read again after the recursion.
    BorrowedComponents borrowed;
    CollectEnabled(rect, LudraEngine::TypeOfClass<ILayoutElement>(), borrowed.list);
    if (borrowed.list->get_Count() == 0)
        return;
    for (int32_t i = 0; i < rect->get_childCount(); ++i)
        PerformLayoutCalculation(AsRect(rect->GetChild(i)), action);
    for (int32_t i = 0; i < borrowed.list->get_Count(); ++i)
        action->Invoke(borrowed.list->get_Item(i));
}

// Parents first; on one rectangle the self controllers size it before its
// groups place the children inside it.
void LayoutRebuilder::PerformLayoutControl(LudraEngine::RectTransform* rect, PassAction* action)
{
    if (IsGone(rect))
        return;
    BorrowedComponents borrowed;
    CollectEnabled(rect, LudraEngine::TypeOfClass<ILayoutController>(), borrowed.list);
    ComponentList* controllers = borrowed.list;
    if (controllers->get_Count() == 0)
        return;
    // Two loops make the result independent of component order: a group added before a self
    // controller still runs after it. The type test puts a controller in just one loop, even if it
    // has both roles.
    for (int32_t i = 0; i < controllers->get_Count(); ++i)
        if (dynamic_cast<ILayoutSelfController*>(controllers->get_Item(i)) != nullptr)
            action->Invoke(controllers->get_Item(i));
    for (int32_t i = 0; i < controllers->get_Count(); ++i)
        if (dynamic_cast<ILayoutSelfController*>(controllers->get_Item(i)) == nullptr)
            action->Invoke(controllers->get_Item(i));
    // Last, since the children's own controllers work from the rectangles this level has just set.
    for (int32_t i = 0; i < rect->get_childCount(); ++i)
        PerformLayoutControl(AsRect(rect->GetChild(i)), action);
}
}  // namespace LudraEngine::UI

KELTO_DEFINE(LudraEngine::UI::LayoutRebuilder)
