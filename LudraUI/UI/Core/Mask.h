// Clips everything below it to the shape of its own graphic: its canvas
// renderer draws into the stencil buffer (with a colour-mask copy of its
// material, so the graphic itself can stay unseen), the maskable graphics
// below draw only where it did, and pointer hits outside its rectangle
// reach none of them.
#pragma once

#include "LudraEngine/Events/LudraEvent.h"
#include "LudraEngine/ICanvasRaycastFilter.h"
#include "LudraEngine/RectTransform.h"
#include "LudraUI/EventSystems/UIBehaviour.h"
#include "LudraUI/UI/Core/Graphic.h"
#include "LudraUI/UI/Core/IMask.h"
#include "LudraUI/UI/Core/IMaterialModifier.h"

namespace LudraEngine::UI
{
class Mask : public EventSystems::UIBehaviour,
             public IGraphicEnabledDisabled,
             public IMaterialModifier,
             public IMask,
             public ICanvasRaycastFilter
{
    KELTO_SCRIPT_CLASS(EventSystems::UIBehaviour)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<IGraphicEnabledDisabled>())
                            .Implements(Kelto::ClassOf<IMaterialModifier>())
                            .Implements(Kelto::ClassOf<IMask>())
                            .Implements(Kelto::ClassOf<ICanvasRaycastFilter>())
                            .Attribute(Kelto::ClassOf<LudraEngine::ExecuteInEditMode>())
                            .Attribute(MenuEntry()))
public:
    // Colour-mask values: every channel written, or none.
    static constexpr int32_t kColorMaskAll = 15;
    static constexpr int32_t kColorMaskNone = 0;

    // Stored under "m_ShowGraphic" by earlier data.
    KELTO_MEMBER(bool, m_ShowMaskGraphic, LUDRA_EVENT_STORED_AS("m_ShowGraphic"));
    // The colour-mask copy made for the mask's own graphic; owned here.
    KELTO_MEMBER(Material*, m_RenderMaterial, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(Graphic*, m_Graphic, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(RectTransform*, m_RectTransform, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    KELTO_METHOD_DECL(void, Ctor, ());

    // Looked up again whenever the cached one is gone.
    KELTO_PROPERTY_GET_DECL(Graphic*, graphic, ;)
    KELTO_PROPERTY_GET_DECL(RectTransform*, rectTransform, ;)
    KELTO_PROPERTY_DECL(bool, showMaskGraphic, { return m_ShowMaskGraphic; }, ;)

    KELTO_METHOD_DECL(virtual bool, MaskEnabled, ()) override;
    KELTO_METHOD_DECL(virtual void, OnSiblingGraphicEnabledDisabled, ()) override;
    KELTO_METHOD_DECL(virtual bool, IsRaycastLocationValid, (Vector2 sp, Camera* eventCamera)) override;
    KELTO_METHOD_DECL(virtual Material*, GetModifiedMaterial, (Material * baseMaterial)) override;

    KELTO_METHOD_DECL(void, OnEnable, ()) override;
    KELTO_METHOD_DECL(void, OnDisable, ()) override;

private:
    static System::Object* MenuEntry();
    void NotifyMaskStateChanged();
    void ClearCachedMaterial();
};
}  // namespace LudraEngine::UI
