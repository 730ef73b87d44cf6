// Queues the layout of the topmost rectangle a change can affect (the layout
// root) for the registry's layout stage, where its subtree runs four passes:
// horizontal sizes (children first), horizontal placing (parents first),
// then the same vertically. Rebuilders of one root are equal, so marking a
// root many times in a frame costs one rebuild.
#pragma once

#include "LudraEngine/Component.h"
#include "LudraEngine/RectTransform.h"
#include "LudraUI/UI/Core/CanvasUpdateRegistry.h"
#include "LudraUI/UI/Core/ComponentListPool.h"
#include "Runtime/Kelto/System/Delegate.h"

namespace LudraEngine::UI
{
class LayoutRebuilder : public System::Object, public ICanvasElement
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<ICanvasElement>()).Initialize(&MakeStatics))
public:
    using ComponentList = ComponentListPool::ComponentList;
    using PassAction = Kelto::Delegate<void(LudraEngine::Component*)>;

    KELTO_MEMBER(LudraEngine::RectTransform*, m_ToRebuild, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, m_CachedHasFromTrasnform, .Flags(Kelto::kFieldPrivate));

    void Ctor(LudraEngine::RectTransform* controller);

    // Nothing for a null or destroyed rectangle, or when nothing on or
    // above it takes part in layout.
    KELTO_METHOD_DECL(static void, MarkLayoutForRebuild, (LudraEngine::RectTransform * rect));

    // Only the Layout stage does anything.
    KELTO_METHOD_DECL(void, Rebuild, (CanvasUpdate executing)) override;
    KELTO_METHOD_DECL(LudraEngine::Transform*, get_transform, ()) override { return m_ToRebuild; }
    KELTO_METHOD_DECL(bool, IsDestroyed, ()) override { return LudraEngine::Object::op_Equality(m_ToRebuild, nullptr); }

    // Equal when they rebuild the same rectangle.
    bool Equals(System::Object* other) override;
    int32_t GetHashCode() override { return m_CachedHasFromTrasnform; }
    System::String* ToString() override;

    static constexpr const char* kTextPrefix = "Layout rebuilder of ";

private:
    // The four passes' actions, made once and kept.
    KELTO_STATIC_MEMBER(PassAction*, s_CalculateHorizontal, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(PassAction*, s_SetHorizontal, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(PassAction*, s_CalculateVertical, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(PassAction*, s_SetVertical, .Flags(Kelto::kFieldPrivate));

    KELTO_METHOD_DECL(static void, MarkLayoutRootForRebuild, (LudraEngine::RectTransform * controlledTransform));
    KELTO_METHOD_DECL(static bool, ValidLayoutGroup, (LudraEngine::RectTransform * parent));
    KELTO_METHOD_DECL(static bool, ValidController, (LudraEngine::RectTransform * layoutRoot));
    KELTO_METHOD_DECL(static void, StripDisabledBehavioursFromList, (ComponentList * components));
    KELTO_METHOD_DECL(static void, PerformLayoutCalculation, (LudraEngine::RectTransform * rect, PassAction* action));
    KELTO_METHOD_DECL(static void, PerformLayoutControl, (LudraEngine::RectTransform * rect, PassAction* action));
    KELTO_METHOD_DECL(static void, ReapplyDrivenProperties, (LudraEngine::RectTransform * driven));

    // Where a static constructor runs: the pass actions, and the one
    // subscription to the rectangles' reapply notice (never removed).
    static void MakeStatics();
    // Whether an enabled component of that role is on the rectangle.
    static bool HasEnabled(LudraEngine::RectTransform* rect, System::Type* role);
    // Fills the list with the rectangle's components of that role that are
    // enabled.
    static void CollectEnabled(LudraEngine::RectTransform* rect, System::Type* role, ComponentList* into);
};
}  // namespace LudraEngine::UI
