// What the toolkit core asks of key navigation, the component that moves the
// controller's focus between objects: the enabled ones in order, each with
// its constraint, whether it starts selected and the object below it. The
// interaction controls add the navigation itself.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "LudraEngine/KeyCode.h"
#include "vask/widgets/core/BetterList.h"
#include "vask/widgets/core/WidgetSupport.h"

namespace LudraEngine
{
class GameObject;
}

namespace vask::widgets
{
class UIKeyNavigation : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    enum class Constraint : int32_t
    {
        None = 0,
        Vertical = 1,
        Horizontal = 2,
        Explicit = 3,
    };

    // The enabled navigation components, in the order they were enabled.
    KELTO_STATIC_MEMBER(BetterList<UIKeyNavigation*>*, list);

    KELTO_MEMBER(Constraint, constraint);
    KELTO_MEMBER(LudraEngine::GameObject*, onDown);
    KELTO_MEMBER(bool, startsSelected);

    // A navigation key (an input field passes Tab on); the interaction
    // controls move the focus.
    KELTO_METHOD_DECL(virtual void, OnKey, (LudraEngine::KeyCode key)) { (void)key; }

protected:
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
};
KELTO_ENUM(UIKeyNavigation::Constraint)
}  // namespace vask::widgets
