// What tweens ask of a table, the layout control that arranges its children
// in a grid: the interaction controls implement it.
#pragma once

#include "LudraEngine/Component.h"

namespace vask::widgets
{
class UITable : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // True asks for the children to be laid out again on the next update.
    KELTO_METHOD_DECL(virtual void, set_repositionNow, (bool value)) = 0;
};
}  // namespace vask::widgets
