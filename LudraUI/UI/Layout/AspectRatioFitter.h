// Keeps its own rectangle at a width-to-height ratio: from its own width or
// height, or as large as fits in (or as small as covers) its parent. It
// resizes at once, whenever it is enabled, a property changes or the
// rectangle's size changes, not in the layout rebuild; it still counts as
// a layout controller, so its rectangle is a valid layout root.
#pragma once

#include <cstdint>

#include "LudraEngine/Attributes.h"
#include "LudraEngine/Events/LudraEvent.h"
#include "LudraEngine/ISerializationCallbackReceiver.h"
#include "LudraEngine/RectTransform.h"
#include "LudraEngine/Vector2.h"
#include "LudraUI/EventSystems/UIBehaviour.h"
#include "LudraUI/UI/Layout/LayoutInterfaces.h"

namespace LudraEngine::UI
{
class AspectRatioFitter : public LudraEngine::EventSystems::UIBehaviour,
                          public ILayoutSelfController,
                          public LudraEngine::ISerializationCallbackReceiver
{
    KELTO_SCRIPT_CLASS(LudraEngine::EventSystems::UIBehaviour)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<ILayoutSelfController>())
                            .Implements(Kelto::ClassOf<LudraEngine::ISerializationCallbackReceiver>())
                            .Attribute(Kelto::New<LudraEngine::AddComponentMenu>(Kelto::Str("Layout/Aspect Ratio Fitter"), 142))
                            .Attribute(Kelto::ClassOf<LudraEngine::ExecuteInEditMode>())
                            .Attribute(RequiredComponents()))
public:
    enum class AspectMode : int32_t
    {
        None = 0,
        WidthControlsHeight = 1,
        HeightControlsWidth = 2,
        FitInParent = 3,
        EnvelopeParent = 4,
    };

    KELTO_MEMBER(AspectMode, m_AspectMode, LUDRA_EVENT_STORED);
    KELTO_MEMBER(float, m_AspectRatio, LUDRA_EVENT_STORED);
    KELTO_MEMBER(LudraEngine::RectTransform*, m_Rect, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::DrivenRectTransformTracker, m_Tracker,
                 .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    // The ratio last warned about, so a bad ratio is reported once, not on
    // every resize.
    KELTO_MEMBER(float, m_WarnedRatio, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, m_HasWarned, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    void Ctor();

    KELTO_PROPERTY_DECL(AspectMode, aspectMode, { return m_AspectMode; }, ;)
    KELTO_PROPERTY_DECL(float, aspectRatio, { return m_AspectRatio; }, ;)
    KELTO_PROPERTY_GET_DECL(LudraEngine::RectTransform*, rectTransform, ;)

    KELTO_METHOD_DECL(virtual void, SetLayoutHorizontal, ()) override {}
    KELTO_METHOD_DECL(virtual void, SetLayoutVertical, ()) override {}

    KELTO_METHOD_DECL(void, OnEnable, ()) override { SetDirty(); }
    KELTO_METHOD_DECL(void, OnDisable, ()) override;
    KELTO_METHOD_DECL(void, OnRectTransformDimensionsChange, ()) override { UpdateRect(); }

    // A stored mode outside its table is None (one warning).
    KELTO_METHOD_DECL(void, OnBeforeSerialize, ()) override {}
    KELTO_METHOD_DECL(void, OnAfterDeserialize, ()) override;

    static constexpr const char* kBadRatioText =
        "AspectRatioFitter: the aspect ratio must be a finite number above 0; the rectangle is left as it is.";

protected:
    // Resizes at once while active.
    void SetDirty();

private:
    // A ratio of 0 or less, or not finite, leaves the rectangle as it is
    // (after the tracker is cleared): sizes from it would be 0, infinite
    // or not a number.
    void UpdateRect();
    float GetSizeDeltaToProduceSize(float size, int32_t axis);
    LudraEngine::Vector2 GetParentSize();
    static LudraEngine::RequireComponent* RequiredComponents();
};
KELTO_ENUM(AspectRatioFitter::AspectMode)
}  // namespace LudraEngine::UI
