// A rectangle's minimum, preferred and flexible sizes as its layout elements
// say them: the highest priority that has an opinion (a value of at least 0)
// wins outright, and among elements of that priority the largest value.
// A preferred size is never below the minimum.
#pragma once

#include "LudraEngine/RectTransform.h"
#include "LudraUI/UI/Layout/LayoutInterfaces.h"
#include "Runtime/Kelto/System/Delegate.h"

namespace LudraEngine::UI
{
class LayoutUtility : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Property = Kelto::Delegate<float(ILayoutElement*)>;

    // Axis 0 is the width, any other the height.
    KELTO_METHOD_DECL(static float, GetMinSize, (LudraEngine::RectTransform * rect, int32_t axis));
    KELTO_METHOD_DECL(static float, GetPreferredSize, (LudraEngine::RectTransform * rect, int32_t axis));
    KELTO_METHOD_DECL(static float, GetFlexibleSize, (LudraEngine::RectTransform * rect, int32_t axis));
    // 0 when the rectangle has no element with an opinion.
    KELTO_METHOD_DECL(static float, GetMinWidth, (LudraEngine::RectTransform * rect));
    KELTO_METHOD_DECL(static float, GetPreferredWidth, (LudraEngine::RectTransform * rect));
    KELTO_METHOD_DECL(static float, GetFlexibleWidth, (LudraEngine::RectTransform * rect));
    KELTO_METHOD_DECL(static float, GetMinHeight, (LudraEngine::RectTransform * rect));
    KELTO_METHOD_DECL(static float, GetPreferredHeight, (LudraEngine::RectTransform * rect));
    KELTO_METHOD_DECL(static float, GetFlexibleHeight, (LudraEngine::RectTransform * rect));
    // Disabled elements are passed over; source is the winning element, or
    // null. A null or destroyed rectangle answers 0, not defaultValue.
    KELTO_STATIC_OVERLOAD_DECL(float, GetLayoutProperty,
                               (LudraEngine::RectTransform * rect, Property* property, float defaultValue,
                                ILayoutElement*& source));
    KELTO_STATIC_OVERLOAD_DECL(float, GetLayoutProperty,
                               (LudraEngine::RectTransform * rect, Property* property, float defaultValue));

private:
    // The six size readers, made once so that the queries allocate nothing.
    KELTO_STATIC_MEMBER(Property*, s_MinWidth, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(Property*, s_PreferredWidth, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(Property*, s_FlexibleWidth, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(Property*, s_MinHeight, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(Property*, s_PreferredHeight, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(Property*, s_FlexibleHeight, .Flags(Kelto::kFieldPrivate));
};
}  // namespace LudraEngine::UI
