// Lets an author override the sizes a rectangle reports to layout, or take
// the rectangle out of its parent's group. A negative size has no opinion;
// priority 1 beats the built-in sizes of graphics and groups (priority 0).
#pragma once

#include <cstdint>

#include "LudraEngine/Attributes.h"
#include "LudraEngine/Events/LudraEvent.h"
#include "LudraEngine/RectTransform.h"
#include "LudraUI/EventSystems/UIBehaviour.h"
#include "LudraUI/UI/Core/SetPropertyUtility.h"
#include "LudraUI/UI/Layout/LayoutInterfaces.h"

namespace LudraEngine::UI
{
// Holds authored sizes and hands them to layout unchanged. The setters go through Set, which asks
// for a rebuild when a value changes, so code that writes a field directly has to call SetDirty
// itself.
class LayoutElement : public LudraEngine::EventSystems::UIBehaviour, public ILayoutElement, public ILayoutIgnorer
{
    KELTO_SCRIPT_CLASS(LudraEngine::EventSystems::UIBehaviour)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<ILayoutElement>())
                            .Implements(Kelto::ClassOf<ILayoutIgnorer>())
                            .Attribute(Kelto::New<LudraEngine::AddComponentMenu>(Kelto::Str("Layout/Layout Element"), 140))
                            .Attribute(Kelto::ClassOf<LudraEngine::ExecuteInEditMode>())
                            .Attribute(RequiredComponents()))
public:
    KELTO_MEMBER(bool, m_IgnoreLayout, LUDRA_EVENT_STORED);
    // This size and the five below start at -1, which leaves the matter to elements of lower
    // priority. Zero is an opinion: it asks for no room at all. Width and height are independent,
    // so overriding one leaves the other as reported.
    KELTO_MEMBER(float, m_MinWidth, LUDRA_EVENT_STORED);
    KELTO_MEMBER(float, m_MinHeight, LUDRA_EVENT_STORED);
    // Replaces a lower-priority size even when it is smaller: over a graphic's 150, a value of 100
    // gives 100, while -1 gives 150.
    KELTO_MEMBER(float, m_PreferredWidth, LUDRA_EVENT_STORED);
    KELTO_MEMBER(float, m_PreferredHeight, LUDRA_EVENT_STORED);
    KELTO_MEMBER(float, m_FlexibleWidth, LUDRA_EVENT_STORED);
    KELTO_MEMBER(float, m_FlexibleHeight, LUDRA_EVENT_STORED);

    void Ctor();

    KELTO_METHOD_DECL(virtual bool, get_ignoreLayout, ()) override { return m_IgnoreLayout; }
    KELTO_METHOD_DECL(virtual void, set_ignoreLayout, (bool value)) { Set(m_IgnoreLayout, value); }
    // Nothing to compute in either input pass, as the getters return stored values.
    KELTO_METHOD_DECL(virtual void, CalculateLayoutInputHorizontal, ()) override {}
    KELTO_METHOD_DECL(virtual void, CalculateLayoutInputVertical, ()) override {}
    KELTO_METHOD_DECL(virtual float, get_minWidth, ()) override { return m_MinWidth; }
    KELTO_METHOD_DECL(virtual void, set_minWidth, (float value)) { Set(m_MinWidth, value); }
    KELTO_METHOD_DECL(virtual float, get_minHeight, ()) override { return m_MinHeight; }
    KELTO_METHOD_DECL(virtual void, set_minHeight, (float value)) { Set(m_MinHeight, value); }
    KELTO_METHOD_DECL(virtual float, get_preferredWidth, ()) override { return m_PreferredWidth; }
    KELTO_METHOD_DECL(virtual void, set_preferredWidth, (float value)) { Set(m_PreferredWidth, value); }
    KELTO_METHOD_DECL(virtual float, get_preferredHeight, ()) override { return m_PreferredHeight; }
    KELTO_METHOD_DECL(virtual void, set_preferredHeight, (float value)) { Set(m_PreferredHeight, value); }
    KELTO_METHOD_DECL(virtual float, get_flexibleWidth, ()) override { return m_FlexibleWidth; }
    KELTO_METHOD_DECL(virtual void, set_flexibleWidth, (float value)) { Set(m_FlexibleWidth, value); }
    KELTO_METHOD_DECL(virtual float, get_flexibleHeight, ()) override { return m_FlexibleHeight; }
    KELTO_METHOD_DECL(virtual void, set_flexibleHeight, (float value)) { Set(m_FlexibleHeight, value); }
    KELTO_METHOD_DECL(virtual int32_t, get_layoutPriority, ()) override { return 1; }

    // Marking before and after a parent change dirties the old layout and
    // the new.
    KELTO_METHOD_DECL(void, OnEnable, ()) override;
    KELTO_METHOD_DECL(void, OnDisable, ()) override;
    KELTO_METHOD_DECL(void, OnTransformParentChanged, ()) override { SetDirty(); }
    KELTO_METHOD_DECL(void, OnBeforeTransformParentChanged, ()) override { SetDirty(); }
    // Animation changes the fields without going through the setters, so the rebuild they would
    // have requested is requested here.
    KELTO_METHOD_DECL(void, OnDidApplyAnimationProperties, ()) override { SetDirty(); }

protected:
    // Does nothing while the element is inactive; OnEnable marks the layout later, so changes made
    // in the meantime are still picked up.
    void SetDirty();

private:
    // Defined here: the setters above are inline, so every file that calls
    // one instantiates it.
    template <class T>
    void Set(T& field, T value)
    {
        // An unchanged value requests no rebuild, so assigning the same size every frame costs no
        // layout work.
        if (SetPropertyUtility::SetStruct(field, value))
            SetDirty();
    }
    // Feeds the class options above. SetDirty casts the transform to a RectTransform, which this
    // requirement provides.
    static LudraEngine::RequireComponent* RequiredComponents();
};
}  // namespace LudraEngine::UI
