// The base of the feature modules' event handlers: an element of the central
// context that subscribes to the game's events once the container has taken
// it (AfterAdded) and lives for the whole run.
#pragma once

#include "vask/zuv/core/AppContext.h"

namespace vask::zuv
{
class ZuvEventHandler : public vask::core::AbstractElement
{
    KELTO_SCRIPT_CLASS(vask::core::AbstractElement)
};
}  // namespace vask::zuv
