// What the toolkit core asks of a pop-up list: whether one is open, the one
// open (or notifying its change) and the object that opened it. The
// interaction controls open and close it.
#pragma once

#include "LudraEngine/Component.h"
#include "vask/widgets/core/WidgetSupport.h"

namespace LudraEngine
{
class GameObject;
}

namespace vask::widgets
{
class UIPopupList : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_STATIC_MEMBER(UIPopupList*, current);
    // The object that opened the list.
    KELTO_MEMBER(LudraEngine::GameObject*, source, WEXO_PUBLIC_STATE);

    // Open while its list of items exists.
    KELTO_STATIC_PROPERTY_GET_DECL(bool, isOpen, { return Alive(mChild); })

protected:
    KELTO_STATIC_MEMBER(LudraEngine::GameObject*, mChild);
};
}  // namespace vask::widgets
