// Resizes its own rectangle, per axis, to the minimum or preferred size of
// what is on it (a text's, or a layout group's totals). It runs in the
// layout rebuild before the groups on the same rectangle, so a group under
// a fitter is sized to the totals its input pass just computed.
#pragma once

#include <cstdint>

#include "LudraEngine/Attributes.h"
#include "LudraEngine/Events/LudraEvent.h"
#include "LudraEngine/ISerializationCallbackReceiver.h"
#include "LudraEngine/RectTransform.h"
#include "LudraUI/EventSystems/UIBehaviour.h"
#include "LudraUI/UI/Layout/LayoutInterfaces.h"

namespace LudraEngine::UI
{
class ContentSizeFitter : public LudraEngine::EventSystems::UIBehaviour,
                          public ILayoutSelfController,
                          public LudraEngine::ISerializationCallbackReceiver
{
    KELTO_SCRIPT_CLASS(LudraEngine::EventSystems::UIBehaviour)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<ILayoutSelfController>())
                            .Implements(Kelto::ClassOf<LudraEngine::ISerializationCallbackReceiver>())
                            .Attribute(Kelto::New<LudraEngine::AddComponentMenu>(Kelto::Str("Layout/Content Size Fitter"), 141))
                            .Attribute(Kelto::ClassOf<LudraEngine::ExecuteInEditMode>())
                            .Attribute(RequiredComponents()))
public:
    enum class FitMode : int32_t
    {
        Unconstrained = 0,
        MinSize = 1,
        PreferredSize = 2,
    };

    KELTO_MEMBER(FitMode, m_HorizontalFit, LUDRA_EVENT_STORED);
    KELTO_MEMBER(FitMode, m_VerticalFit, LUDRA_EVENT_STORED);
    KELTO_MEMBER(LudraEngine::RectTransform*, m_Rect, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::DrivenRectTransformTracker, m_Tracker,
                 .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    void Ctor();

    KELTO_PROPERTY_DECL(FitMode, horizontalFit, { return m_HorizontalFit; }, ;)
    KELTO_PROPERTY_DECL(FitMode, verticalFit, { return m_VerticalFit; }, ;)
    KELTO_PROPERTY_GET_DECL(LudraEngine::RectTransform*, rectTransform, ;)

    KELTO_METHOD_DECL(virtual void, SetLayoutHorizontal, ()) override;
    KELTO_METHOD_DECL(virtual void, SetLayoutVertical, ()) override { HandleSelfFittingAlongAxis(1); }

    KELTO_METHOD_DECL(void, OnEnable, ()) override { SetDirty(); }
    KELTO_METHOD_DECL(void, OnDisable, ()) override;
    KELTO_METHOD_DECL(void, OnRectTransformDimensionsChange, ()) override { SetDirty(); }

    // Stored modes outside their table are Unconstrained (one warning).
    KELTO_METHOD_DECL(void, OnBeforeSerialize, ()) override {}
    KELTO_METHOD_DECL(void, OnAfterDeserialize, ()) override;

protected:
    void SetDirty();

private:
    void HandleSelfFittingAlongAxis(int32_t axis);
    static LudraEngine::RequireComponent* RequiredComponents();
};
KELTO_ENUM(ContentSizeFitter::FitMode)
}  // namespace LudraEngine::UI
