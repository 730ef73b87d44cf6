// What a mask tells the graphics below it, and what they hear back: a mask
// reports whether it clips, a maskable element is told that a mask above
// it changed.
#pragma once

#include "Runtime/Kelto/System/Object.h"

namespace LudraEngine::UI
{
class IMask
{
    KELTO_SCRIPT_INTERFACE()
public:
    KELTO_METHOD_DECL(virtual bool, MaskEnabled, ()) = 0;

protected:
    ~IMask() = default;
};

class IMaskable
{
    KELTO_SCRIPT_INTERFACE()
public:
    KELTO_METHOD_DECL(virtual void, ParentMaskStateChanged, ()) = 0;

protected:
    ~IMaskable() = default;
};
}  // namespace LudraEngine::UI
