#include "LudraUI/UI/Controls/ControlsClasses.h"

#include "LudraUI/UI/Controls/Selectable.h"

namespace LudraEngine::UI
{
void DeclareControlsClasses()
{
    Kelto::ClassOf<ColorBlock>();
    Kelto::ClassOf<SpriteState>();
    Kelto::ClassOf<AnimationTriggers>();
    Kelto::ClassOf<Navigation::Mode>();
    Kelto::ClassOf<Navigation>();
    Kelto::ClassOf<Selectable::Transition>();
    Kelto::ClassOf<Selectable::SelectionState>();
    Kelto::ClassOf<Selectable>();
}
}  // namespace LudraEngine::UI
