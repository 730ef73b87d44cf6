// The last step of the game's step builders: each earlier step is a small
// interface whose one method stores its value and hands the builder on as
// the next step, and this one builds what they gathered. An instance's class
// record is defined beside the type it builds.
#pragma once

#include "Runtime/Kelto/System/Object.h"

namespace vask::zuv::common
{
template <class T>
class Builder
{
    KELTO_SCRIPT_INTERFACE()
public:
    virtual T* Build() = 0;

protected:
    ~Builder() = default;
};
}  // namespace vask::zuv::common
