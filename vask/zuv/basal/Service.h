// The base of the request services that the central context holds and hands
// out by type; it adds nothing to the element.
#pragma once

#include "vask/zuv/core/AppContext.h"

namespace vask::zuv::basal
{
class Service : public vask::core::AbstractElement
{
    KELTO_SCRIPT_CLASS(vask::core::AbstractElement)
};
}  // namespace vask::zuv::basal
