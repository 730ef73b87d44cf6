// The common base of the toolkit's controls (colour buttons, toggles, bars,
// grids, tables, pop-up lists): nothing of its own, so that code can tell a
// control from any other behaviour.
#pragma once

#include "LudraEngine/Component.h"

namespace vask::widgets
{
class UIWidgetContainer : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
};
}  // namespace vask::widgets
